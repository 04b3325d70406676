#pragma once
// Runs one level from its start to its settlement: hit points, score, the level clock, the global time
// scale, the spawn point and the scoring features. Other parts observe a level through its events and
// reach it through LevelContext; what the level hands upward (the weapons, the screens) goes through
// the links the game's root installs. Lives on GameMain's scene object for the
// whole run.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "game/settings/CitySetting.h"
#include "game/services/TimerObj.h"
#include "game/level/GameScene.h"
#include "game/level/LevelContext.h"
#include "game/level/LevelLinks.h"

namespace engine {
class ScreenTransformGesture;
}

namespace pellorin {

class AbstractItem;
class AbsGameCollider;
class AudioMgr;
class GameServices;
class SpawnPoint;
struct GameSetting;
class UserData;
struct GoldStoreSetting;

// What a settled level came to; kept until the next settlement.
struct SettlementRecord {
    int32_t levelId = 0;
    bool pass = false;
    int64_t score = 0;      // total score: level score plus combo score
    int64_t gameScore = 0;  // without the combo score
    int32_t combo = 0;      // the longest combo (the one the combo score is made of)
    int64_t gold = 0;       // gold the level pays at multiple 1 (offered to LevelPayout)
    int32_t hp = 0;         // hit points left
    int32_t seeds = 0;      // seeds of the city's kind collected
    int32_t hpMax = 0;      // hit points the truck started with (its capacity)
    int32_t stars = 0;      // stars earned: 1 to 3 for a pass, 0 for a failure
    int32_t bestStars = 0;  // the level's best stars, this result included
    bool newBest = false;   // this result beat the level's earlier best
    int32_t cityId = 0;          // the city the level belongs to
    int32_t unlockedCity = -1;   // the city this pass unlocked (its city's last level); -1: none
};

class GameLogicController : public engine::Component, public LevelContext {
  public:
    // The calls the level makes upward to the weapons, the screens and the root.
    LevelLinks links;

    std::unique_ptr<GameScene> gameScene;
    // The scoring features; installed by the game's root right after the controller is created.
    std::unique_ptr<LevelFeatures> featureMgr;
    float currentTimeScale = 1.0f;
    engine::Ref<TimerObj> gameTimer;
    engine::Ref<SpawnPoint> spawnPoint;
    bool lockProgress = false;
    float RecordTimeScale = 0.0f;

    // The result of the last settlement, and an event raised with it at the end of every settlement.
    std::optional<SettlementRecord> LastSettlement;
    engine::Event<const SettlementRecord&> OnSettled;
    // Raised when a running level is given up (restart, back to the main screen) without a settlement.
    engine::Event<> OnAbandoned;

    GameLogicController();
    ~GameLogicController() override;

    void Awake() override;
    void OnDestroy() override;
    void OnApplicationFocus(bool focus) override;

    // Starts a level. Throws (before anything changes) when the truck level has no settings entry.
    void StartGame(const LevelData& level);
    // Starts level `levelId` of the current city; std::out_of_range for an id beyond its list.
    void StartGame(int32_t levelId) override;
    void LockProgress(bool lock);
    void PauseSpawn() override;
    void RestoreSpawn() override;
    // Who holds the level paused. Pauses nest: play resumes only when every source released it.
    enum class PauseSource : uint8_t { Player = 1, Focus = 2, Guide = 4, Advert = 8 };
    void PauseGame(PauseSource source = PauseSource::Player);
    void RestoreGame(PauseSource source = PauseSource::Player);
    bool IsPaused() const { return pauseSources_ != 0; }
    bool IsPausedBy(PauseSource source) const { return (pauseSources_ & uint8_t(source)) != 0; }
    // Sets the global time scale (the physics step follows it); returns the previous one. While the
    // player's or another still pause holds the level, the scale is kept for when it lets go.
    float SetTimeScale(float scale) override;

    void BonusPoints(int32_t point) override;
    void TakeDamage(int32_t point, bool isBomb) override;
    void ChangePoints(int64_t realPoint, bool isBonus, bool isBomb);
    void SettleGame(bool isPass);
    // Unlocks level `levelId` of the current city and the weapons tied to it, as a pass of the level
    // before it does.
    void AutoUnlock(int32_t levelId);
    // After a pass of level `levelId` of `city`: when it is the city's last level and the next city is
    // still locked, unlocks it (its first level and its seed, saved with the settlement) and returns
    // its id; otherwise -1.
    int32_t UnlockNextCity(const CityData& city, int32_t levelId);
    // Gives the running level up without a settlement: nothing is paid, unlocked, recorded or counted,
    // and no item, clock, feature or weapon of it stays behind. Nothing happens outside a level.
    void AbandonGame();
    float GetPlayProgress() const { return gameScene ? gameScene->gameProgress() : 0.0f; }

    GameScene* GetGameScene() const override { return gameScene.get(); }
    LevelFeatures* GetFeatures() const override { return featureMgr.get(); }
    // The first SpawnPoint among the active objects below GameSceneObj, found on first use and kept.
    SpawnPoint* GetSpawnPoint() override;
    engine::World& LevelWorld() const override { return GetWorld(); }

    int64_t CalcGameScore() const;
    int32_t CalcComboScore() const;
    int64_t CalcTotalScore() const;
    int64_t CalcTotalGold() const;
    int32_t CalcHpScore() const { return gameScene ? gameScene->hpCurrent() : 0; }
    int32_t CalcTimeScore() const { return 0; }
    void EndGame();

    // A forwarded gesture: the end of a drag resets the weapon, a movement uses it from the previous
    // to the current point (in world space).
    void SpawnDelegate(AbstractItem* item);
    void SkillSwipeDelegate(AbsGameCollider* collider) override;
    // Counted in the album's tally of the running level, stored with its settlement.
    void ItemDelivered(AbstractItem& item) override;
    // The album entry an item stands for: an animal kind in its stage, or a prop; nothing for others.
    static std::optional<std::string> AlbumEntryOf(const AbstractItem& item);

    // ---- what the level reads from the game's services ----
    GameServices& Main() const;
    const GameSetting& GetGameSetting() const override;
    const GoldStoreSetting& GetGoldStoreSetting() const;
    UserData& Profile() const;
    const CityData& GetCurCity() const;
    bool IsTest() const;
    AudioMgr* Audio() const override;

  private:
    void GameTimerHandler(TimerObj& timer);
    void BindSpawnPoint(SpawnPoint* sp);
    void SetSpawnPointEnabled(bool enabled);

    // Whether `sources` stop the level dead (any but a lesson's, which may let it crawl).
    static bool StandsStill(uint8_t sources);
    // Sets the world's scale whoever holds the level.
    float ApplyTimeScale(float scale);

    uint8_t pauseSources_ = 0;  // PauseSource bits
    // A lesson's crawl held back while a still pause lies over it (0: none).
    float crawlScale_ = 0.0f;
};

}  // namespace pellorin
