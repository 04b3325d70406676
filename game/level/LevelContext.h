#pragma once
// The narrow side of the running level: the level's events, the two point reports, the time scale, the
// scene record, the spawn point, the features, the audio, the game settings and the start of a level.
// The level controller implements it. Items, features, weapons and the menus reach the level only
// through it; the screens that drive a level (the HUD, the settlement, the in-level guide) hold the
// controller itself.
#include <cstdint>

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/World.h"

namespace pellorin {

class AbstractItem;
class AbsGameCollider;
class AudioMgr;
class GameScene;
class SpawnPoint;
struct GameSetting;

// What the level asks of its scoring features (the feature manager answers).
class LevelFeatures {
  public:
    virtual ~LevelFeatures() = default;
    // The two features every level runs from its start: the combo and the failure streak.
    virtual void StartUpContinueScore(float continueDuration) = 0;
    virtual void StartUpContinueFail(float baseMulti, float triggerCount) = 0;
    virtual void CloseDownAll() = 0;
    virtual void PauseAll() = 0;
    virtual void RestoreAll() = 0;
    virtual float CalcFeatureScoreMultiple() const = 0;
    virtual float CalcFeaturePunishMultiple() const = 0;
    // The longest combo of the running level (its own scores only); 0 without a combo feature.
    virtual int32_t LongestCombo() const = 0;
};

// What the level asks of the weapons (the skill manager answers). The player's gestures go to the
// weapons directly (GameGestures), not through the level.
class LevelWeapons {
  public:
    virtual ~LevelWeapons() = default;
    virtual void StopSkill() = 0;
};

class LevelContext {
  public:
    using HpHandler = engine::Delegate<void(int32_t, int32_t, bool)>;
    using ScoreHandler = engine::Delegate<void(int64_t, int64_t)>;
    using SpawnHandler = engine::Delegate<void(AbstractItem*)>;
    using SwipeHandler = engine::Delegate<void(AbsGameCollider*)>;
    using ProgressHandler = engine::Delegate<void(float, float)>;

    virtual ~LevelContext() = default;

    // The world's running level; nullptr in a world without one.
    static LevelContext* Of(engine::World& world);

    engine::Event<int32_t, int32_t, bool> OnChange_HP;   // (hp, change, isBomb)
    engine::Event<int64_t, int64_t> OnChange_GameScore;  // (score, added)
    engine::Event<AbstractItem*> OnSpawnHandler;
    engine::Event<AbsGameCollider*> OnSwipeTrigger;
    engine::Event<float, float> OnGameProgress;  // (progress 0…1, play time in seconds)
    // A double-bonus prop's multiplier started (true) or ended (false); the HUD shows it meanwhile.
    engine::Event<bool> OnDoubleBonus;
    // An animal fell out past a failure fence: (its world position, the hit points it cost).
    engine::Event<engine::Vec2, int32_t> OnEscape;
    bool InPlayGame = false;

    void AddOnChange_HP(const HpHandler& h) { OnChange_HP.Add(h); }
    void RemoveOnChange_HP(const HpHandler& h) { OnChange_HP.Remove(h); }
    void AddOnChange_GameScore(const ScoreHandler& h) { OnChange_GameScore.Add(h); }
    void RemoveOnChange_GameScore(const ScoreHandler& h) { OnChange_GameScore.Remove(h); }
    void AddOnSpawnHandler(const SpawnHandler& h) { OnSpawnHandler.Add(h); }
    void RemoveOnSpawnHandler(const SpawnHandler& h) { OnSpawnHandler.Remove(h); }
    void AddOnSwipeTrigger(const SwipeHandler& h) { OnSwipeTrigger.Add(h); }
    void RemoveOnSwipeTrigger(const SwipeHandler& h) { OnSwipeTrigger.Remove(h); }
    void AddOnGameProgress(const ProgressHandler& h) { OnGameProgress.Add(h); }
    void RemoveOnGameProgress(const ProgressHandler& h) { OnGameProgress.Remove(h); }

    virtual engine::World& LevelWorld() const = 0;
    // Starts level `levelId` of the current city; std::out_of_range for an id beyond its list.
    virtual void StartGame(int32_t levelId) = 0;
    virtual void BonusPoints(int32_t point) = 0;
    virtual void TakeDamage(int32_t point, bool isBomb) = 0;
    // Sets the global time scale (the physics step follows it); returns the previous one.
    virtual float SetTimeScale(float scale) = 0;
    virtual void PauseSpawn() = 0;
    virtual void RestoreSpawn() = 0;
    virtual void SkillSwipeDelegate(AbsGameCollider* collider) = 0;
    // An animal reached the truck (or the basket), or a prop was set off: the album counts it.
    virtual void ItemDelivered(AbstractItem& /*item*/) {}
    virtual GameScene* GetGameScene() const = 0;
    virtual SpawnPoint* GetSpawnPoint() = 0;
    virtual LevelFeatures* GetFeatures() const = 0;
    virtual const GameSetting& GetGameSetting() const = 0;
    // The scene's audio manager; nullptr in a world without sound.
    virtual AudioMgr* Audio() const = 0;
};

}  // namespace pellorin
