#include "game/level/GameLogicController.h"

#include <cmath>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>

#include "engine/core/ServiceRegistry.h"
#include "engine/core/World.h"
#include "game/data/AlbumData.h"
#include "game/data/LevelStarsData.h"
#include "game/data/TutorialData.h"
#include "game/economy/GameServices.h"
#include "game/economy/LevelPayout.h"
#include "game/economy/OfflineRevenueManager.h"
#include "game/settings/GameSetting.h"
#include "game/settings/ItemSettings.h"
#include "game/settings/StoreSettings.h"
#include "game/data/PlayerPrefsGame.h"
#include "game/data/UserData.h"
#include "game/level/AbstractItem.h"
#include "game/level/LevelStars.h"
#include "game/level/SpawnPoint.h"
#include "game/services/Analytics.h"
#include "game/services/AttribTracking.h"
#include "game/services/AudioMgr.h"
#include "game/data/Debugger.h"
#include "game/services/SettingManager.h"

namespace pellorin {

namespace {

// Truncation toward zero of a 32-bit float result; values beyond the integer range saturate and a
// NaN (a broken multiplier) counts as 0, so no authored value can make the conversion undefined.
template <class Int>
Int TruncateToward0(float v) {
    if (std::isnan(v)) return 0;
    constexpr float lo = float(std::numeric_limits<Int>::min());
    constexpr float hi = float(std::numeric_limits<Int>::max());
    if (v <= lo) return std::numeric_limits<Int>::min();
    if (v >= hi) return std::numeric_limits<Int>::max();
    return static_cast<Int>(v);
}

}  // namespace

GameLogicController::GameLogicController() = default;

GameLogicController::~GameLogicController() {
    if (TimerObj* t = gameTimer.Get())
        t->RemoveTimerEvent(TimerObj::Callback(this, &GameLogicController::GameTimerHandler));
    if (SpawnPoint* sp = spawnPoint.Get()) sp->RemoveSpawnEvent({this, &GameLogicController::SpawnDelegate});
    // Features unsubscribe from our events while we still exist.
    featureMgr.reset();
}

// ---------------------------------------------------------------- creation

void GameLogicController::Awake() {
    // The world's level: items, features, weapons and the gestures find it through LevelContext::Of.
    auto& registry = engine::ServiceRegistry::Of(GetWorld());
    if (!registry.Get<GameLogicController>()) registry.Set<GameLogicController>(this);
    if (SpawnPoint* sp = GetSpawnPoint()) sp->SetEnabled(false);
}

void GameLogicController::OnDestroy() {
    engine::ServiceRegistry::Of(GetWorld()).Clear<GameLogicController>(this);
}

LevelContext* LevelContext::Of(engine::World& world) {
    auto& registry = engine::ServiceRegistry::Of(world);
    if (auto* c = registry.Get<GameLogicController>()) return c;
    auto* found = world.FindComponent<GameLogicController>();
    if (found) registry.Set<GameLogicController>(found);
    return found;
}

SpawnPoint* GameLogicController::GetSpawnPoint() {
    if (SpawnPoint* sp = spawnPoint.Get()) return sp;
    GameServices* game = GameServices::Find(GetWorld());
    engine::SceneObject* field = game ? game->GetGameSceneObj() : nullptr;
    if (!field) return nullptr;
    SpawnPoint* sp = field->GetComponentInChildren<SpawnPoint>(/*includeInactive=*/false);
    if (sp) BindSpawnPoint(sp);
    return sp;
}

void GameLogicController::BindSpawnPoint(SpawnPoint* sp) {
    spawnPoint = sp;
    sp->BindController(this);
    sp->RegisterSpawnEvent({this, &GameLogicController::SpawnDelegate});
}

// ---------------------------------------------------------------- the game's services

GameServices& GameLogicController::Main() const {
    return GameServices::Of(GetWorld(), "GameLogicController");
}

const GameSetting& GameLogicController::GetGameSetting() const {
    return Main().GetGameSetting();
}

const GoldStoreSetting& GameLogicController::GetGoldStoreSetting() const {
    return Main().GetGoldStoreSetting();
}

UserData& GameLogicController::Profile() const {
    return Main().Profile();
}

const CityData& GameLogicController::GetCurCity() const {
    return Main().GetCurCity();
}

AudioMgr* GameLogicController::Audio() const {
    // The scene's audio manager (a headless run without one plays silently).
    return GetWorld().FindComponent<AudioMgr>(/*includeInactive=*/true);
}

bool GameLogicController::IsTest() const {
    GameServices* game = GameServices::Find(GetWorld());
    return game && game->IsTest();
}

// ---------------------------------------------------------------- level start

void GameLogicController::StartGame(int32_t levelId) {
    // Past the last city's authored levels the level is generated from its number.
    std::optional<LevelData> level = Main().GetLevel(levelId);
    if (!level)
        throw std::out_of_range("level " + std::to_string(levelId) + " is not a level of city " +
                                std::to_string(GetCurCity().id));
    // A copy: the record outlives whatever list the level came from.
    StartGame(*level);
}

void GameLogicController::StartGame(const LevelData& given) {
    // Settings edited since the last start: the level is the same one, with its new values (a
    // generated one made again from them).
    LevelData level = given;
    if (links.beforeLevelStart && links.beforeLevelStart()) {
        const CityData& city = GetCurCity();
        if (city.levelSetting && given.id >= 0)
            if (std::optional<LevelData> fresh = Main().GetLevel(given.id)) level = *fresh;
    }
    const GameSetting& S = GetGameSetting();
    // Everything that can fail is looked up before the level's state changes.
    const CarLevel* car = Main().GetCarLevel(Profile().CarLevelId());
    if (!car)
        throw std::out_of_range("the truck level " + std::to_string(Profile().CarLevelId()) +
                                " has no entry in the store settings; the level cannot start");
    const int32_t capacity = car->capacity;

    InPlayGame = true;
    pauseSources_ = 0;
    crawlScale_ = 0.0f;
    // The album counts this level from nothing: a level left without a settlement counted nothing.
    Main().Album().DiscardTally();

    if (!gameScene) gameScene = std::make_unique<GameScene>();
    gameScene->InitData(level, capacity, GetWorld().Time().unscaledTime);
    if (engine::SceneObject* field = Main().GetGameSceneObj()) field->SetActive(true);
    OnChange_HP.Raise(gameScene->hpCurrent(), 0, false);

    if (SpawnPoint* sp = GetSpawnPoint()) {
        const LevelData& L = gameScene->level;
        sp->SetSpawnData(
            &L.Items, S.spawnSetting, L.Interval, L.Probability, L.intervalCurve, sp->Owner().Position(),
            engine::Vec2{S.spawnSetting.spawnOffset.x, S.spawnSetting.spawnOffset.y}, L.abilitys);
        sp->SetEnabled(true);
    } else {
        Debugger::LogError("GameLogicController: no SpawnPoint below GameSceneObj; the level spawns nothing");
    }

    // A clock left over from a level that never settled must not end this one.
    if (TimerObj* old = gameTimer.Get()) {
        old->RemoveTimerEvent(TimerObj::Callback(this, &GameLogicController::GameTimerHandler));
        old->Stop(true);
    }
    // Real time: slow motion and pauses of the time scale do not lengthen a level.
    gameTimer = TimerObj::CreateOne(GetWorld(), float(level.TotalTime),
                                    TimerObj::Callback(this, &GameLogicController::GameTimerHandler),
                                    /*unTimeScale=*/true, /*autoDestroy=*/false, /*loop=*/false);
    gameTimer->Play();

    featureMgr->StartUpContinueScore(S.comboSetting.holdTime);
    featureMgr->StartUpContinueFail(S.failPunishSetting.punishMuli, S.failPunishSetting.punishCount);

    if (AudioMgr* audio = Audio()) audio->Play_GameBG();

    SetTimeScale(S.GameSpeed);

    if (links.levelStarted) links.levelStarted(*this);
}

void GameLogicController::GameTimerHandler(TimerObj& timer) {
    if (lockProgress || !gameScene) return;
    gameScene->playTime = timer.duration - timer.countdown;
    if (timer.countdown <= GetGameSetting().SpawnOverTime) PauseSpawn();
    if (timer.status == TimerStatus::ended) {
        SettleGame(true);
        return;
    }
    if (timer.status == TimerStatus::playing) OnGameProgress.Raise(GetPlayProgress(), gameScene->playTime);
}

void GameLogicController::LockProgress(bool lock) {
    lockProgress = lock;
    if (!lock)
        if (TimerObj* t = gameTimer.Get()) t->Replay();
}

void GameLogicController::SetSpawnPointEnabled(bool enabled) {
    if (SpawnPoint* sp = GetSpawnPoint()) sp->SetEnabled(enabled);
}

void GameLogicController::PauseSpawn() {
    if (gameScene && !gameScene->hadSettle()) SetSpawnPointEnabled(false);
}

void GameLogicController::RestoreSpawn() {
    if (gameScene && !gameScene->hadSettle()) SetSpawnPointEnabled(true);
}

// ---------------------------------------------------------------- pause and time scale

void GameLogicController::PauseGame(PauseSource source) {
    // Only the first source stops the level: a second pause would record 0 as the scale to resume with
    // and leave the game frozen; the first pause's record stands until the last source lets go.
    const uint8_t bit = uint8_t(source);
    if (pauseSources_ & bit) return;
    const bool first = pauseSources_ == 0;
    pauseSources_ |= bit;
    if (!first) {
        // A lesson's near-freeze still crawls: any other pause stops the level dead, and the crawl
        // comes back when only the lesson holds it again.
        if (source != PauseSource::Guide && !StandsStill(pauseSources_ & ~bit) && GetWorld().TimeScale() != 0.0f) {
            crawlScale_ = GetWorld().TimeScale();
            ApplyTimeScale(0.0f);
        }
        return;
    }
    RecordTimeScale = GetWorld().TimeScale();
    ApplyTimeScale(0.0f);
    featureMgr->PauseAll();
    if (TimerObj* t = gameTimer.Get())
        if (t->status == TimerStatus::playing) t->Pause();
    SetSpawnPointEnabled(false);
    if (AudioMgr* audio = Audio()) audio->Pause_GameBG();
}

void GameLogicController::RestoreGame(PauseSource source) {
    const uint8_t bit = uint8_t(source);
    if (!(pauseSources_ & bit)) return;
    pauseSources_ &= uint8_t(~bit);
    // Another source still holds the level (the player's pause outlasts a loss of focus).
    if (pauseSources_ != 0) {
        if (!StandsStill(pauseSources_) && crawlScale_ != 0.0f) {
            ApplyTimeScale(crawlScale_);
            crawlScale_ = 0.0f;
        }
        return;
    }
    crawlScale_ = 0.0f;
    ApplyTimeScale(RecordTimeScale);
    featureMgr->RestoreAll();
    if (TimerObj* t = gameTimer.Get())
        if (t->status == TimerStatus::pausing) t->Play();
    SetSpawnPointEnabled(true);
    if (AudioMgr* audio = Audio()) audio->Restore_GameBG();
}

bool GameLogicController::StandsStill(uint8_t sources) {
    // Every source but a lesson stops the level dead; a lesson may let it crawl.
    return (sources & ~uint8_t(PauseSource::Guide)) != 0;
}

float GameLogicController::SetTimeScale(float scale) {
    // Under the player's (or any other still) pause a scale asked for is kept for later: the crawl a
    // lesson sets, or the speed to resume with.
    if (StandsStill(pauseSources_)) {
        const float previous = IsPausedBy(PauseSource::Guide) && crawlScale_ != 0.0f ? crawlScale_ : RecordTimeScale;
        if (IsPausedBy(PauseSource::Guide))
            crawlScale_ = scale;
        else
            RecordTimeScale = scale;
        return previous;
    }
    return ApplyTimeScale(scale);
}

float GameLogicController::ApplyTimeScale(float scale) {
    const float previous = currentTimeScale;
    currentTimeScale = scale;
    // The world's physics step follows its time scale (scale × SysDefine::FixedDeltaTime).
    GetWorld().SetTimeScale(scale);
    return previous;
}

void GameLogicController::OnApplicationFocus(bool focus) {
    if (!InPlayGame) return;
    if (focus)
        RestoreGame(PauseSource::Focus);
    else
        PauseGame(PauseSource::Focus);
}

// ---------------------------------------------------------------- points

void GameLogicController::BonusPoints(int32_t point) {
    if (!gameScene) return;
    const LevelData& L = gameScene->level;
    const float F = featureMgr->CalcFeatureScoreMultiple();
    // 32-bit floats, in exactly this order, truncated toward zero.
    const float scaled = (F + 1.0f) * ((L.bonusMultiplier + 1.0f) * float(point)) * L.sourceMultiplier;
    ChangePoints(TruncateToward0<int64_t>(scaled), true, false);
}

void GameLogicController::TakeDamage(int32_t point, bool isBomb) {
    if (!gameScene) return;
    const LevelData& L = gameScene->level;
    const float m = isBomb ? 1.0f : featureMgr->CalcFeaturePunishMultiple() + 1.0f;
    const float damage = m * ((L.multiplier + 1.0f) * float(point));
    // The bomb flag travels on, so that a bomb's hit neither counts in the failure streak nor is
    // reported as an ordinary miss.
    ChangePoints(-int64_t(TruncateToward0<int32_t>(damage)), false, isBomb);
}

void GameLogicController::ChangePoints(int64_t realPoint, bool isBonus, bool isBomb) {
    if (!gameScene) return;
    if (isBonus) {
        gameScene->gameScore += realPoint;
        OnChange_GameScore.Raise(gameScene->gameScore, realPoint);
    } else {
        const int64_t hp = int64_t(gameScene->hpCurrent()) + realPoint;
        gameScene->SetHpCurrent(int32_t(std::clamp<int64_t>(hp, 0, std::numeric_limits<int32_t>::max())));
        // The first level of a city cannot be lost through hit points.
        if (gameScene->level.id == 0 && gameScene->hpCurrent() <= 10) {
            gameScene->SetHpCurrent(10);
            Analytics::CustomEvent("lockHp");
            AttribGameTracking::GameEvent("lockHp");
        }
        OnChange_HP.Raise(gameScene->hpCurrent(), int32_t(realPoint), isBomb);
    }
    if (gameScene->hpCurrent() < 1) SettleGame(false);
}

// ---------------------------------------------------------------- settlement

void GameLogicController::SettleGame(bool isPass) {
    if (!gameScene || gameScene->hadSettle()) return;
    InPlayGame = false;
    pauseSources_ = 0;
    crawlScale_ = 0.0f;

    if (TimerObj* t = gameTimer.Get()) t->Stop(true);
    featureMgr->CloseDownAll();
    if (engine::SceneObject* field = Main().GetGameSceneObj()) field->SetActive(false);
    if (AudioMgr* audio = Audio()) audio->Stop_GameBG();

    UserData& user = Profile();
    // The seeds, the unlocks and their weapons, the stars and the lessons of one settlement are saved
    // together.
    PlayerPrefsGame::SaveScope save(user.Prefs());
    const CityData& city = GetCurCity();
    const int32_t seeds = user.PickupSeeds(city.seedId);
    const LevelData& L = gameScene->level;
    int32_t unlockedCity = -1;
    if (isPass) {
        AutoUnlock(L.id + 1);
        if (auto* offline = engine::ServiceRegistry::Of(GetWorld()).FindObject<OfflineRevenueManager>())
            offline->AddOfflineSeeds(city.seedId, seeds);
        unlockedCity = UnlockNextCity(city, L.id);
    }

    gameScene->isPass = isPass;
    gameScene->SetHadSettle(true);
    gameScene->DestroyItems();

    SettlementRecord record;
    record.levelId = L.id;
    record.pass = isPass;
    record.gameScore = CalcGameScore();
    record.score = CalcTotalScore();
    record.combo = featureMgr->LongestCombo();
    record.gold = CalcTotalGold();
    record.hp = gameScene->hpCurrent();
    record.seeds = seeds;
    record.hpMax = gameScene->hpMax;
    record.stars = LevelStars::ForResult(isPass, record.hp, record.hpMax);
    // The level select shows the best result; a weaker run never lowers it.
    LevelStarsData& best = *Main().GetDataMgr().GetLevelStarsData();
    record.cityId = city.id;
    record.unlockedCity = unlockedCity;
    record.newBest = best.RecordStars(city.id, L.id, record.stars);
    record.bestStars = best.GetStars(city.id, L.id);
    // What the level met and delivered goes into the album with the rest of the settlement.
    Main().Album().Commit();
    LastSettlement = record;
    // The gold waits for the player to collect it (plain or doubled) on the settlement screen.
    LevelPayout::Of(GetWorld()).Offer(record.gold);
    if (links.openSettlement) links.openSettlement(isPass);

    if (LevelWeapons* skills = links.weapons ? links.weapons() : nullptr) skills->StopSkill();

    // The tutorial counts settled levels; the first lesson of the main screen and the level's first
    // two lessons end with the first settlement.
    TutorialData& tutorial = *Main().GetDataMgr().GetTutorialData();
    tutorial.AddPlayTimers();
    if (tutorial.Main_1) {
        tutorial.CompleteMain_1();
        tutorial.CompleteGame_1();
        tutorial.CompleteGame_2();
    }
    // A lesson's lock on the level clock never outlives the level.
    lockProgress = false;

    Analytics::CustomEvent(
        "Level Over",
        {{"level_num", L.id + 1}, {"level_pass", isPass}, {"level_carLv", user.CarLevelId() + 1}});
    AttribGameTracking::GameEvent(
        debugger_detail::Format("Level Over {0}_{1}", {std::to_string(L.id + 1), isPass ? "pass" : "noPass"}));

    ApplyTimeScale(1.0f);
    OnSettled.Raise(record);
}

void GameLogicController::AbandonGame() {
    if (!InPlayGame || !gameScene || gameScene->hadSettle()) return;
    SetSpawnPointEnabled(false);
    InPlayGame = false;
    pauseSources_ = 0;
    crawlScale_ = 0.0f;
    if (TimerObj* t = gameTimer.Get()) t->Stop(true);
    featureMgr->CloseDownAll();
    if (engine::SceneObject* field = Main().GetGameSceneObj()) field->SetActive(false);
    if (AudioMgr* audio = Audio()) audio->Stop_GameBG();
    // Marked over so that nothing late (a hit, the clock) can still settle it.
    gameScene->SetHadSettle(true);
    gameScene->DestroyItems();
    Main().Album().DiscardTally();
    if (LevelWeapons* skills = links.weapons ? links.weapons() : nullptr) skills->StopSkill();
    lockProgress = false;
    Analytics::CustomEvent("Level Abandon", {{"level_num", gameScene->level.id + 1}});
    ApplyTimeScale(1.0f);
    OnAbandoned.Raise();
}

int32_t GameLogicController::UnlockNextCity(const CityData& city, int32_t levelId) {
    // The last level of a city opens the next one, once; the last city's last level opens nothing.
    if (!city.levelSetting || levelId + 1 != int32_t(city.levelSetting->levels.size())) return -1;
    const int32_t next = city.id + 1;
    if (size_t(next) >= Main().GetCitySetting().cities.size()) return -1;
    UserData& user = Profile();
    if (user.UnlockedCity() >= next) return -1;
    user.UnlockCity(next);
    Analytics::CustomEvent("City Unlock", {{"city_num", next + 1}});
    return next;
}

void GameLogicController::AutoUnlock(int32_t levelId) {
    UserData& user = Profile();
    // A level beyond the city's list is only logged by the profile; the weapons are still looked at.
    user.UnlockLevel(levelId);
    for (const SkillProduct& skill : GetGoldStoreSetting().skills)
        if (skill.UnlockLevel == levelId) user.UnlockSkill(skill.id);
}

// ---------------------------------------------------------------- result figures

int64_t GameLogicController::CalcGameScore() const {
    return gameScene ? gameScene->gameScore : 0;
}

int32_t GameLogicController::CalcComboScore() const {
    if (!gameScene) return 0;
    const LevelData& L = gameScene->level;
    const float C = float(featureMgr->LongestCombo());
    return TruncateToward0<int32_t>(L.comboMultiple * C * L.sourceMultiplier);
}

int64_t GameLogicController::CalcTotalScore() const {
    return CalcGameScore() + int64_t(CalcComboScore());
}

int64_t GameLogicController::CalcTotalGold() const {
    if (!gameScene) return 0;
    return TruncateToward0<int64_t>(float(CalcTotalScore()) / gameScene->level.sourceMultiplier);
}

void GameLogicController::EndGame() {
    if (links.returnToMain) links.returnToMain();
}

// ---------------------------------------------------------------- items and weapons

void GameLogicController::SpawnDelegate(AbstractItem* item) {
    if (item && gameScene) {
        // Delivered and escaped items are gone already; the lists keep only the live ones.
        std::erase_if(gameScene->enemies, [](const engine::Ref<AbstractItem>& r) { return !r; });
        std::erase_if(gameScene->props, [](const engine::Ref<AbstractItem>& r) { return !r; });
        if (item->IsEnemy())
            gameScene->enemies.emplace_back(item);
        else if (item->IsProp())
            gameScene->props.emplace_back(item);
        if (InPlayGame && !gameScene->hadSettle())
            if (auto entry = AlbumEntryOf(*item)) Main().Album().Meet(*entry);
    }
    OnSpawnHandler.Raise(item);
}

void GameLogicController::ItemDelivered(AbstractItem& item) {
    if (!InPlayGame || !gameScene || gameScene->hadSettle()) return;
    if (auto entry = AlbumEntryOf(item)) Main().Album().CountDelivered(*entry);
}

std::optional<std::string> GameLogicController::AlbumEntryOf(const AbstractItem& item) {
    const AbstractItemSetting* s = item.setting.get();
    if (!s) return std::nullopt;
    if (auto* enemy = dynamic_cast<const EnemySetting*>(s)) {
        const int32_t stage = item.GrowthStage();
        if (stage < AlbumData::kMinStage || stage > AlbumData::kMaxStage) return std::nullopt;
        return AlbumData::AnimalKey(enemy->ProductId, stage);
    }
    if (dynamic_cast<const SlowPropSetting*>(s)) return AlbumData::PropKey(AlbumProp::Slow);
    if (dynamic_cast<const RescuePropSetting*>(s)) return AlbumData::PropKey(AlbumProp::Rescue);
    if (dynamic_cast<const BombPropSetting*>(s)) return AlbumData::PropKey(AlbumProp::Bomb);
    if (dynamic_cast<const MultiBonusPropSetting*>(s)) return AlbumData::PropKey(AlbumProp::DoubleBonus);
    return std::nullopt;
}

void GameLogicController::SkillSwipeDelegate(AbsGameCollider* collider) {
    OnSwipeTrigger.Raise(collider);
}

}  // namespace pellorin
