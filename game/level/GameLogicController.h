#pragma once
// Runs one level from its start to its settlement: hit points, score, the level clock, the global time
// scale, the spawn point and the scoring features. Other parts observe a level through its five events.
// Lives on GameMain's scene object for the whole run.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "game/bootstrap/CitySetting.h"
#include "game/features/FeatureManager.h"
#include "game/features/TimerObj.h"
#include "game/level/GameScene.h"

namespace engine {
class ScreenTransformGesture;
}

namespace pellorin {

class AbstractItem;
class AbsGameCollider;
class AudioMgr;
class GameGestures;
class SkillManager;
class GameMain;
class SpawnPoint;
class UserData;
struct GameSetting;
struct GoldStoreSetting;
struct CarLevel;

// What a settled level came to; kept until the next settlement.
struct SettlementRecord {
    int32_t levelId = 0;
    bool pass = false;
    int64_t score = 0;      // total score: level score plus combo score
    int64_t gameScore = 0;  // without the combo score
    int32_t combo = 0;      // the longest combo (the one the combo score is made of)
    int64_t gold = 0;       // gold the level pays at multiple 1
    int32_t hp = 0;         // hit points left
    int32_t seeds = 0;      // seeds of the city's kind collected
};

class GameLogicController : public engine::Component {
  public:
    using HpHandler = engine::Delegate<void(int32_t, int32_t, bool)>;
    using ScoreHandler = engine::Delegate<void(int64_t, int64_t)>;
    using SpawnHandler = engine::Delegate<void(AbstractItem*)>;
    using SwipeHandler = engine::Delegate<void(AbsGameCollider*)>;
    using ProgressHandler = engine::Delegate<void(float, float)>;

    // Managers the controller hands results to that GameMain does not offer yet, set by GameMain.
    struct Services {
        // The weapon manager that gestures drive and the settlement stops (GameMain.GetSkillManager()).
        std::function<SkillManager*()> skillManager;
        // Hands a passed level's seeds to the offline account (OfflineRevenueManager.AddOfflineSeeds).
        std::function<void(int32_t seedId, int32_t count)> addOfflineSeeds;
    };
    Services services;

    std::unique_ptr<GameScene> gameScene;
    engine::Ref<GameGestures> gameGestures;
    std::unique_ptr<FeatureManager> featureMgr;
    float currentTimeScale = 1.0f;
    engine::Ref<TimerObj> gameTimer;
    engine::Ref<SpawnPoint> spawnPoint;
    engine::Event<int32_t, int32_t, bool> OnChange_HP;   // (hp, change, isBomb)
    engine::Event<int64_t, int64_t> OnChange_GameScore;  // (score, added)
    engine::Event<AbstractItem*> OnSpawnHandler;
    engine::Event<AbsGameCollider*> OnSwipeTrigger;
    engine::Event<float, float> OnGameProgress;  // (progress 0…1, play time in seconds)
    bool lockProgress = false;
    bool InPlayGame = false;
    float RecordTimeScale = 0.0f;

    // Until the settlement screen exists, the result of the last settlement and an event raised with it
    // at the end of every settlement.
    std::optional<SettlementRecord> LastSettlement;
    engine::Event<const SettlementRecord&> OnSettled;

    GameLogicController();
    ~GameLogicController() override;

    void Awake() override;
    void OnApplicationFocus(bool focus) override;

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

    // Starts a level. Throws (before anything changes) when the truck level has no settings entry.
    void StartGame(const LevelData& level);
    // Starts level `levelId` of the current city; std::out_of_range for an id beyond its list.
    void StartGame(int32_t levelId);
    void LockProgress(bool lock);
    void PauseSpawn();
    void RestoreSpawn();
    void PasueGame();
    void RestoreGame();
    // Sets the global time scale (the physics step follows it); returns the previous one.
    float SetTimeScale(float scale);

    void BoundsPoints(int32_t point);
    void TakePoints(int32_t point, bool isBomb);
    void ChangePoints(int64_t realPoint, bool isBonus, bool isBomb);
    void SettleGame(bool isPass);
    float GetPlayProgress() const { return gameScene ? gameScene->gameProgress() : 0.0f; }

    GameScene* GetGameScene() const { return gameScene.get(); }
    FeatureManager* GetFeatureManager() const { return featureMgr.get(); }
    // The first SpawnPoint among the active objects below GameSceneObj, found on first use and kept.
    SpawnPoint* GetSpawnPoint();

    int64_t CalcGameScore() const;
    int32_t CalcComboScore() const;
    int64_t CalcTotalScore() const;
    int64_t CalcTotalGold() const;
    int32_t CalcHpScore() const { return gameScene ? gameScene->hpCurrent() : 0; }
    int32_t CalcTimeScore() const { return 0; }
    // Pays the level's gold times `multiple` into the profile and returns it.
    int64_t PickupSettleGold(int32_t multiple);
    void AddGold(float gold);
    void EndGame();

    // A forwarded gesture: the end of a drag resets the weapon, a movement uses it from the previous
    // to the current point (in world space).
    void OnScreenGesture(engine::ScreenTransformGesture& sender);
    void SpawnDelegate(AbstractItem* item);
    void SkillSwipeDelegate(AbsGameCollider* collider);

    void DropoutGame() {}
    void LoadGameData() {}
    void StartUpFeature(FeatureManager::FeatureType) {}

    // ---- what the level reads from GameMain ----
    GameMain& Main() const;
    const GameSetting& GetGameSetting() const;
    const GoldStoreSetting& GetGoldStoreSetting() const;
    UserData& Profile() const;
    const CityData& GetCurCity() const;
    bool IsTest() const;
    AudioMgr* Audio() const;

  private:
    void GameTimerHandler(TimerObj& timer);
    void AutoUnlock(int32_t levelId);
    void BindSpawnPoint(SpawnPoint* sp);
    void SetSpawnPointEnabled(bool enabled);

    bool paused_ = false;
};

}  // namespace pellorin
