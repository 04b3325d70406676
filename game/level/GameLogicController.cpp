#include "game/level/GameLogicController.h"
#include "game/level/SettlementPanel.h"
#include "game/ui/UIManager.h"

#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

#include "engine/core/World.h"
#include "game/bootstrap/GameMain.h"
#include "game/bootstrap/GameSetting.h"
#include "game/bootstrap/StoreSettings.h"
#include "game/bootstrap/SysDefine.h"
#include "game/data/UserData.h"
#include "game/features/ContinueScoreFeature.h"
#include "game/items/AbstractItem.h"
#include "game/items/EnemyItem.h"
#include "game/items/PropItem.h"
#include "game/level/SpawnPoint.h"
#include "game/services/Analytics.h"
#include "game/services/AttribTracking.h"
#include "game/services/AudioMgr.h"
#include "game/services/Debuger.h"
#include "game/services/SettingMananger.h"
#include "game/weapons/GameGestures.h"
#include "game/weapons/SkillManager.h"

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
    if (GameGestures* g = gameGestures.Get()) g->forward = nullptr;
    if (TimerObj* t = gameTimer.Get())
        t->RemoveTimerEvent(TimerObj::Callback(this, &GameLogicController::GameTimerHandler));
    if (SpawnPoint* sp = spawnPoint.Get()) sp->RemoveSpawnEvent({this, &GameLogicController::SpawnDelegate});
    // Features unsubscribe from our events while we still exist.
    featureMgr.reset();
}

// ---------------------------------------------------------------- creation

void GameLogicController::Awake() {
    // The gestures of GameMain's object reach the weapons through OnScreenGesture.
    gameGestures = Owner().GetComponent<GameGestures>();
    if (GameGestures* g = gameGestures.Get())
        g->forward = [this](engine::ScreenTransformGesture& gesture) { OnScreenGesture(gesture); };
    if (SpawnPoint* sp = GetSpawnPoint()) sp->SetEnabled(false);
    featureMgr = std::make_unique<FeatureManager>(*this);
}

SpawnPoint* GameLogicController::GetSpawnPoint() {
    if (SpawnPoint* sp = spawnPoint.Get()) return sp;
    GameMain* gm = GameMain::instance;
    engine::SceneObject* field = gm ? gm->GetGameSceneObj() : nullptr;
    if (!field) return nullptr;
    SpawnPoint* sp = field->GetComponentInChildren<SpawnPoint>(/*includeInactive=*/false);
    if (sp) BindSpawnPoint(sp);
    return sp;
}

void GameLogicController::BindSpawnPoint(SpawnPoint* sp) {
    spawnPoint = sp;
    sp->BindController(this);
    sp->RegistSpawnEvent({this, &GameLogicController::SpawnDelegate});
}

// ---------------------------------------------------------------- GameMain's services

GameMain& GameLogicController::Main() const {
    GameMain* gm = Owner().GetComponent<GameMain>();
    if (!gm) gm = GameMain::instance;
    if (!gm) throw std::logic_error("GameLogicController: no GameMain in the scene");
    return *gm;
}

const GameSetting& GameLogicController::GetGameSetting() const {
    return Main().GetGameSetting();
}

const GoldStoreSetting& GameLogicController::GetGoldStoreSetting() const {
    GameMain& gm = Main();
    if (!gm.settingMgr) throw std::logic_error("GameLogicController: GameMain has no settings manager");
    return gm.settingMgr->GetGoldStoreSetting();
}

UserData& GameLogicController::Profile() const {
    return Main().GetUserData(false);
}

const CityData& GameLogicController::GetCurCity() const {
    return Main().GetCurCity();
}

AudioMgr* GameLogicController::Audio() const {
    // The scene's audio manager (a headless run without one plays silently).
    return GetWorld().FindComponent<AudioMgr>(/*includeInactive=*/true);
}

bool GameLogicController::IsTest() const {
    GameMain* gm = Owner().GetComponent<GameMain>();
    if (!gm) gm = GameMain::instance;
    return gm && gm->IsTest();
}

// ---------------------------------------------------------------- level start

void GameLogicController::StartGame(int32_t levelId) {
    const CityData& city = GetCurCity();
    const auto& levels = city.levelSetting ? city.levelSetting->levels : std::vector<LevelData>{};
    if (levelId < 0 || size_t(levelId) >= levels.size())
        throw std::out_of_range("level " + std::to_string(levelId) + " is not a level of city " +
                                std::to_string(city.id));
    // A copy: the record outlives whatever list the level came from.
    LevelData level = levels[size_t(levelId)];
    StartGame(level);
}

void GameLogicController::StartGame(const LevelData& level) {
    const GameSetting& S = GetGameSetting();
    // Everything that can fail is looked up before the level's state changes.
    const CarLevel* car = Main().GetCarLevel(Profile().CarLevelId());
    if (!car)
        throw std::out_of_range("the truck level " + std::to_string(Profile().CarLevelId()) +
                                " has no entry in the store settings; the level cannot start");
    const int32_t capacity = car->capacity;

    InPlayGame = true;
    paused_ = false;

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
        Debuger::LogError("GameLogicController: no SpawnPoint below GameSceneObj; the level spawns nothing");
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

    // In-game guide: on the first runs (tutorial flags Game_1, Game_3 or Game_4 set) a GameGuider is
    // created here, once per run, when the tutorial guide exists.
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

void GameLogicController::PasueGame() {
    // A second pause (the HUD's button, then a loss of focus) would record 0 as the scale to resume
    // with and leave the game frozen; the first pause's record stands until the resume.
    if (paused_) return;
    paused_ = true;
    RecordTimeScale = GetWorld().TimeScale();
    SetTimeScale(0.0f);
    featureMgr->PauseAll();
    if (TimerObj* t = gameTimer.Get())
        if (t->status == TimerStatus::playing) t->Pause();
    SetSpawnPointEnabled(false);
    if (AudioMgr* audio = Audio()) audio->Pause_GameBG();
}

void GameLogicController::RestoreGame() {
    if (!paused_) return;
    paused_ = false;
    SetTimeScale(RecordTimeScale);
    featureMgr->RestoreAll();
    if (TimerObj* t = gameTimer.Get())
        if (t->status == TimerStatus::pausing) t->Play();
    SetSpawnPointEnabled(true);
    if (AudioMgr* audio = Audio()) audio->Restore_GameBG();
}

float GameLogicController::SetTimeScale(float scale) {
    const float previous = currentTimeScale;
    currentTimeScale = scale;
    // The world's physics step follows its time scale (scale × SysDefine::FixedDeltaTime).
    GetWorld().SetTimeScale(scale);
    return previous;
}

void GameLogicController::OnApplicationFocus(bool focus) {
    if (!InPlayGame) return;
    if (focus)
        RestoreGame();
    else
        PasueGame();
}

// ---------------------------------------------------------------- points

void GameLogicController::BoundsPoints(int32_t point) {
    if (!gameScene) return;
    const LevelData& L = gameScene->level;
    const float F = featureMgr->CalcFeatureScoreMultiple();
    // 32-bit floats, in exactly this order, truncated toward zero.
    const float scaled = (F + 1.0f) * ((L.bonusMultiplier + 1.0f) * float(point)) * L.sourceMultiplier;
    ChangePoints(TruncateToward0<int64_t>(scaled), true, false);
}

void GameLogicController::TakePoints(int32_t point, bool isBomb) {
    if (!gameScene) return;
    const LevelData& L = gameScene->level;
    const float m = isBomb ? 1.0f : featureMgr->CalcFeatureFunishMultiple() + 1.0f;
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
    paused_ = false;

    if (TimerObj* t = gameTimer.Get()) t->Stop(true);
    featureMgr->CloseDownAll();
    if (engine::SceneObject* field = Main().GetGameSceneObj()) field->SetActive(false);
    if (AudioMgr* audio = Audio()) audio->Stop_GameBG();

    UserData& user = Profile();
    const CityData& city = GetCurCity();
    const int32_t seeds = user.PickupSeeds(city.seedId);
    const LevelData& L = gameScene->level;
    if (isPass) {
        AutoUnlock(L.id + 1);
        if (services.addOfflineSeeds) services.addOfflineSeeds(city.seedId, seeds);
    }

    gameScene->isPass = isPass;
    gameScene->SetHadSettle(true);
    gameScene->DestroyItems();

    // The result is also kept in LastSettlement and announced through OnSettled below.
    SettlementRecord record;
    record.levelId = L.id;
    record.pass = isPass;
    record.gameScore = CalcGameScore();
    record.score = CalcTotalScore();
    if (auto* combo = featureMgr->GetComboFeature()) record.combo = combo->ComboCounter_2();
    record.gold = CalcTotalGold();
    record.hp = gameScene->hpCurrent();
    record.seeds = seeds;
    LastSettlement = record;
    // The settlement screen (a bare play field without the main canvas has no screens).
    if (GetWorld().FindWithTag(SysDefine::TAG_MAINCANVAS))
        if (auto* panel = UIManager::Instance(GetWorld())->OpenPanel<SettlementPanel>())
            panel->SetStauts(isPass);

    if (SkillManager* skills = services.skillManager ? services.skillManager() : nullptr) skills->StopSKill();

    // Tutorial record: AddPlayTimers(), and with Main_1 set CompleteMain_1/Game_1/Game_2, once the
    // tutorial record exists.

    Analytics::CustomEvent(
        "Level Over",
        {{"level_num", L.id + 1}, {"level_pass", isPass}, {"level_carLv", user.CarLevelId() + 1}});
    AttribGameTracking::GameEvent(
        debuger_detail::Format("Level Over {0}_{1}", {std::to_string(L.id + 1), isPass ? "pass" : "noPass"}));

    SetTimeScale(1.0f);
    OnSettled.Raise(record);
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
    const auto* combo = featureMgr->GetComboFeature();
    const float C = combo ? float(combo->ComboCounter_2()) : 0.0f;
    return TruncateToward0<int32_t>(L.comboMultiple * C * L.sourceMultiplier);
}

int64_t GameLogicController::CalcTotalScore() const {
    return CalcGameScore() + int64_t(CalcComboScore());
}

int64_t GameLogicController::CalcTotalGold() const {
    if (!gameScene) return 0;
    return TruncateToward0<int64_t>(float(CalcTotalScore()) / gameScene->level.sourceMultiplier);
}

int64_t GameLogicController::PickupSettleGold(int32_t multiple) {
    const int64_t gold = CalcTotalGold() * int64_t(multiple);
    Profile().AddGold(float(gold));
    return gold;
}

void GameLogicController::AddGold(float gold) {
    Profile().AddGold(gold);
}

void GameLogicController::EndGame() {
    UIManager* ui = UIManager::Instance(GetWorld());
    ui->ClosePanel("SettlementPanel");
    ui->OpenPanel("MainPanel");
}

// ---------------------------------------------------------------- items and weapons

void GameLogicController::SpawnDelegate(AbstractItem* item) {
    if (item && gameScene) {
        // Delivered and escaped items are gone already; the lists keep only the live ones.
        std::erase_if(gameScene->enemys, [](const engine::Ref<AbstractItem>& r) { return !r; });
        std::erase_if(gameScene->props, [](const engine::Ref<AbstractItem>& r) { return !r; });
        if (dynamic_cast<EnemyItem*>(item))
            gameScene->enemys.emplace_back(item);
        else if (dynamic_cast<PropItem*>(item))
            gameScene->props.emplace_back(item);
    }
    OnSpawnHandler.Raise(item);
}

void GameLogicController::OnScreenGesture(engine::ScreenTransformGesture& sender) {
    SkillManager* skills = services.skillManager ? services.skillManager() : nullptr;
    if (!skills) return;
    ForwardGestureToSkills(sender, Main().GameCamera(), *skills);
}

void GameLogicController::SkillSwipeDelegate(AbsGameCollider* collider) {
    OnSwipeTrigger.Raise(collider);
}

}  // namespace pellorin
