#pragma once
// The single source of items in a level. While enabled it ticks on a real-time interval; each tick
// spawns, with the level's probability, one item drawn by weight from the level's list (each entry
// spaced out by its own interval in game time), places it with a random scatter, throws it, gives an
// enemy an ability drawn from the level's list, and announces the item through its spawn event.
#include <cstdint>
#include <map>
#include <vector>

#include "engine/assets/Curve.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "game/settings/CitySetting.h"
#include "game/settings/ItemSettings.h"

namespace engine {
class ComponentRegistry;
}

namespace pellorin {

class AbstractItem;
class GameLogicController;

class SpawnPoint : public engine::Component {
  public:
    using SpawnHandler = engine::Delegate<void(AbstractItem*)>;

    ItemSpawnSetting spawnSetting;
    bool isStart = false;
    engine::Event<AbstractItem*> mSpawnEvent;
    std::vector<ItemData> itemData;
    std::vector<AbilityData> abilitys;
    std::map<int, double> spawnRecord;    // entry index → game time of its last spawn
    std::map<int, double> abilityRecord;  // ability index → game time of its last attachment
    float intervalBase = 0.0f;
    float probability = 0.0f;
    int32_t weight = 0;  // sum of the entries' weights (for reference; the draw does not use it)
    engine::MinMaxCurve intervalCurve;
    engine::Vec2 SpawnRange;
    SpawnIntervalMode intervalMode = SpawnIntervalMode::ProgressCurve;
    float curProgress = 0.0f;
    float realInterval = 0.0f;
    float curTime = 0.0f;
    double lastSpawnTime = 0.0;  // real time of the last tick that was due

    // The source of every draw; the world's own unless a test hands in a seeded one.
    engine::Random* random = nullptr;

    void RegisterSpawnEvent(const SpawnHandler& h) { mSpawnEvent.Add(h); }
    void RemoveSpawnEvent(const SpawnHandler& h) { mSpawnEvent.Remove(h); }

    // Moves the spawn point to `position`, takes `range` as the scatter and loads the schedule.
    virtual void SetSpawnData(const std::vector<ItemData>* items, const ItemSpawnSetting& setting,
                              float interval, float prob, const engine::MinMaxCurve& curve,
                              engine::Vec2 position, engine::Vec2 range,
                              const std::vector<AbilityData>& abilities);
    // Loads a schedule; without an item list nothing changes. The tick interval of the previous
    // schedule applies until the first progress report of the new one.
    virtual void SetSpawnData(const std::vector<ItemData>* items, const ItemSpawnSetting& setting,
                              float interval, float prob, const engine::MinMaxCurve& curve,
                              const std::vector<AbilityData>& abilities);
    // In the test configuration: interval and probability from the current level (edited values
    // apply at once).
    virtual void LoadSetting();

    // Handler of the controller's progress event.
    void OnGameProgress(float progress, float playTime);
    // One tick's draw: with the spawn chance, one item by weight (respecting each entry's spacing).
    void Spawn();
    // The entry index a tick would spawn now (recording it), or -1 when none may be spawned: an
    // empty list, or every entry still inside its spacing.
    int DrawEntry();
    AbstractItem* SpawnOne(const ItemData& data);
    // Places a new item at the spawn point with the scatter and throws it.
    void InitPerfab(engine::SceneObject& obj);
    // Draws an ability for the enemy, respecting each ability's spacing; the index, or -1 for none.
    int AtachAbility(AbstractItem& enemy);
    // The ability draw alone (recording it): the index, or -1 when the redraws found none eligible.
    int DrawAbility();
    engine::Vec3 SpawnPosition();

    // The controller whose progress the spawn point follows (set when the controller finds it).
    void BindController(GameLogicController* controller) { controller_ = controller; }
    GameLogicController* Controller() const;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

  private:
    engine::Random& Rng();
    double GameNow() const;
    double RealNow() const;
    GameLogicController* controller_ = nullptr;
    GameLogicController* subscribedTo_ = nullptr;
};

class EnemySpawnPoint : public SpawnPoint {};
class PropSpawnPoint : public SpawnPoint {};

// Registers "SpawnPoint", "EnemySpawnPoint" and "PropSpawnPoint" for templates.
void RegisterLevelComponents(engine::ComponentRegistry& registry);

}  // namespace pellorin
