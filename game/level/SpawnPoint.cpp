/*
 * Throws a level's items into play on a timed, weighted random schedule. SetSpawnData loads the
 * entries and clears the spacing records; enabling subscribes to the level's progress, which
 * drives the curve-based interval. Update then watches the clock, and a tick that passes the
 * probability check draws an entry, creates, places and throws its item, gives an enemy an ability
 * if one is drawn, and raises the spawn event. Ticks run on unscaled time, while the spacing
 * between repeats of an entry or ability runs on scaled game time.
 */
#include "game/level/SpawnPoint.h"

#include "engine/assets/Template.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/data/ScriptUtils.h"
#include "game/economy/GameServices.h"
#include "game/level/AbstractItem.h"
#include "game/level/GameItemFactory.h"
#include "game/level/GameLogicController.h"
#include "game/data/Debugger.h"

namespace pellorin {

namespace {
// Rejection draws before a tick gives up. Only reached when the eligible entries can (almost) never
// win against a spaced-out one; a tick then spawns nothing rather than stalling the frame.
constexpr int kMaxRedraws = 10000;
}  // namespace

// Spacing measured on this clock stretches in slow motion: at a time scale of 0.5, an interval of
// 4 lasts 8 real seconds.
double SpawnPoint::GameNow() const {
    return GetWorld().Time().time;
}
double SpawnPoint::RealNow() const {
    return GetWorld().Time().unscaledTime;
}

GameLogicController* SpawnPoint::Controller() const {
    // A controller already set wins; otherwise the world is searched on each call and the result
    // is not kept.
    if (controller_) return controller_;
    return GetWorld().FindComponent<GameLogicController>();
}

// ---------------------------------------------------------------- schedule

void SpawnPoint::SetSpawnData(const std::vector<ItemData>* items, const ItemSpawnSetting& setting,
                              float interval, float prob, const engine::MinMaxCurve& curve,
                              engine::Vec2 position, engine::Vec2 range,
                              const std::vector<AbilityData>& abilities) {
    Owner().SetPosition(position);
    SpawnRange = range;
    SetSpawnData(items, setting, interval, prob, curve, abilities);
}

void SpawnPoint::SetSpawnData(const std::vector<ItemData>* items, const ItemSpawnSetting& setting,
                              float interval, float prob, const engine::MinMaxCurve& curve,
                              const std::vector<AbilityData>& abilities) {
    if (!items) {
        Debugger::LogError("items data is null!!");
        return;
    }
    curTime = 0.0f;
    curProgress = 0.0f;
    // Both records are keyed by list index, so marks left from the previous lists would hold back
    // unrelated entries of the new ones.
    spawnRecord.clear();
    abilityRecord.clear();
    spawnSetting = setting;
    itemData = *items;
    intervalBase = interval;
    probability = prob;
    intervalCurve = curve;
    abilitys = abilities;
    weight = 0;
    for (const ItemData& d : itemData) weight += d.Weight;
}

void SpawnPoint::LoadSetting() {
    GameLogicController* ctrl = Controller();
    // Outside test mode the values from SetSpawnData stand; in it, the running level's values
    // replace them on enabling and before each spawn chance.
    if (!ctrl || !ctrl->IsTest()) return;
    if (GameScene* scene = ctrl->GetGameScene()) {
        intervalBase = scene->level.Interval;
        probability = scene->level.Probability;
    }
}

void SpawnPoint::OnGameProgress(float progress, float playTime) {
    curTime = playTime;
    curProgress = progress;
    // The curve is read at the play time, not at the progress share, and scales the base: a value
    // of 0.5 on a base of 2 gives an interval of 1.
    realInterval = intervalCurve.Evaluate(curTime) * intervalBase;
}

// ---------------------------------------------------------------- enabling and ticking

void SpawnPoint::OnEnable() {
    isStart = true;
    LoadSetting();
    // Enabling twice must not add the handler twice, and a changed controller moves the
    // subscription.
    if (GameLogicController* ctrl = Controller(); ctrl && subscribedTo_ != ctrl) {
        if (subscribedTo_) subscribedTo_->RemoveOnGameProgress({this, &SpawnPoint::OnGameProgress});
        ctrl->AddOnGameProgress({this, &SpawnPoint::OnGameProgress});
        subscribedTo_ = ctrl;
    }
}

void SpawnPoint::OnDisable() {
    isStart = false;
    if (subscribedTo_) {
        subscribedTo_->RemoveOnGameProgress({this, &SpawnPoint::OnGameProgress});
        subscribedTo_ = nullptr;
    }
}

void SpawnPoint::Update() {
    if (!isStart) return;
    const float interval = intervalMode == SpawnIntervalMode::ProgressCurve ? realInterval : intervalBase;
    const double now = RealNow();
    // Missed ticks are not made up: after a long frame one tick runs and the wait starts afresh
    // from now.
    if (now - lastSpawnTime > double(interval)) {
        Spawn();
        // A tick whose spawn chance failed still counts as a tick.
        lastSpawnTime = now;
    }
}

// ---------------------------------------------------------------- the draw

int SpawnPoint::DrawEntry() {
    if (itemData.empty()) return -1;
    const double now = GameNow();
    auto eligible = [&](int k) {
        auto it = spawnRecord.find(k);
        return it == spawnRecord.end() || now - it->second >= double(itemData[size_t(k)].interval);
    };
    // Redrawing can only succeed when some entry is eligible and can actually win the draw: an
    // eligible entry with a weight, or the first entry (it takes the all-zero draws).
    bool anyEligible = false, canWin = false;
    for (int k = 0; k < int(itemData.size()); ++k) {
        if (!eligible(k)) continue;
        anyEligible = true;
        if (k == 0 || itemData[size_t(k)].Weight > 0) canWin = true;
    }
    if (!anyEligible || !canWin) return -1;

    std::vector<int> weights;
    weights.reserve(itemData.size());
    for (const ItemData& d : itemData) weights.push_back(d.Weight);
    // Blocked entries keep their weight and are redrawn: with weights 3 and 1 and the first entry
    // still spaced out, draws repeat until the second comes up, about one in four.
    for (int tries = 0; tries < kMaxRedraws; ++tries) {
        const int k = ScriptUtils::GetWeightRandom(weights, Rng());
        if (!eligible(k)) continue;
        // Marked at the draw, so the entry's spacing starts even if no item can be created for it.
        spawnRecord[k] = now;
        return k;
    }
    return -1;
}

void SpawnPoint::Spawn() {
    LoadSetting();
    const float r = Rng().Value();
    if (!(r < probability)) return;
    const int k = DrawEntry();
    if (k < 0) return;
    AbstractItem* item = SpawnOne(itemData[size_t(k)]);
    if (!item) return;
    // Raised last, so listeners receive the item already placed, thrown and fitted with any
    // ability it drew.
    mSpawnEvent.Raise(item);
}

AbstractItem* SpawnPoint::SpawnOne(const ItemData& data) {
    AbstractItem* item = GameItemFactory::CreateItem(GetWorld(), data.type);
    if (!item) return nullptr;
    InitPerfab(item->Owner());
    if (item->IsEnemy()) AtachAbility(*item);
    return item;
}

engine::Vec3 SpawnPoint::SpawnPosition() {
    // SpawnRange holds half-widths: x = 2 spreads items from -2 to 2 around the point, and zero or
    // less pins that axis without using up a random draw.
    const float dx = SpawnRange.x > 0.0f ? Rng().Range(-SpawnRange.x, SpawnRange.x) : 0.0f;
    const float dy = SpawnRange.y > 0.0f ? Rng().Range(-SpawnRange.y, SpawnRange.y) : 0.0f;
    return {dx, dy, 0.0f};
}

void SpawnPoint::InitPerfab(engine::SceneObject& obj) {
    const engine::Vec3 offset = SpawnPosition();
    obj.SetPosition(Owner().Position() + engine::Vec2{offset.x, offset.y});
    auto* body = obj.GetComponent<engine::Rigidbody2D>();
    if (!body) {
        Debugger::LogWarning("spawned item " + obj.Name() + " has no Rigidbody2D; it is not thrown");
        return;
    }
    const float fx = Rng().Range(spawnSetting.forceXmin, spawnSetting.forceXmax);
    const float fy = Rng().Range(spawnSetting.forceYmin, spawnSetting.forceYmax);
    body->AddImpulse({fx, fy});
    body->AddTorque(Rng().Range(-spawnSetting.torqueRange, spawnSetting.torqueRange),
                    engine::ForceMode2D::Impulse);
}

int SpawnPoint::AtachAbility(AbstractItem& enemy) {
    if (!enemy.IsEnemy()) return -1;
    const int k = DrawAbility();
    if (k >= 0) enemy.AttachAbility(abilitys[size_t(k)].type);
    return k;
}

int SpawnPoint::DrawAbility() {
    if (abilitys.empty()) return -1;
    std::vector<int> weights;
    weights.reserve(abilitys.size());
    for (const AbilityData& a : abilitys) weights.push_back(a.Weight);
    const double now = GameNow();
    int k = ScriptUtils::GetWeightRandom(weights, Rng());
    int tries = 0;
    // Tests at most as many draws as there are abilities, then gives up: with three, three blocked
    // draws in a row leave the enemy without one, even if another ability is ready.
    while (true) {
        auto it = abilityRecord.find(k);
        if (it == abilityRecord.end() || now - it->second >= double(abilitys[size_t(k)].interval)) break;
        k = ScriptUtils::GetWeightRandom(weights, Rng());
        if (++tries >= int(abilitys.size())) return -1;
    }
    abilityRecord[k] = now;
    return k;
}

// ---------------------------------------------------------------- templates

void RegisterLevelComponents(engine::ComponentRegistry& registry) {
    auto read = [](SpawnPoint& sp, const engine::JsonReader& r, const engine::TemplateContext&) {
        sp.intervalMode = static_cast<SpawnIntervalMode>(engine::ReadEnum(
            r, "intervalMode", SpawnIntervalModeNames(), int(SpawnIntervalMode::ProgressCurve)));
    };
    registry.Register<SpawnPoint>("SpawnPoint", read);
    // The reader takes the base type, so the derived registrations wrap it, capturing it by value
    // so as not to depend on a local of this function.
    registry.Register<EnemySpawnPoint>("EnemySpawnPoint",
                                       [read](EnemySpawnPoint& sp, const engine::JsonReader& r,
                                              const engine::TemplateContext& c) { read(sp, r, c); });
    registry.Register<PropSpawnPoint>("PropSpawnPoint",
                                      [read](PropSpawnPoint& sp, const engine::JsonReader& r,
                                             const engine::TemplateContext& c) { read(sp, r, c); });
}

engine::Random& SpawnPoint::Rng() {
    // The point's own generator takes precedence when set, so a seeded one can make the draws
    // repeatable without using the shared generator.
    return random ? *random : GameServices::Of(GetWorld(), "the spawn point").Random();
}

}  // namespace pellorin
