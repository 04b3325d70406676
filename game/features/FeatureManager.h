#pragma once
// One object per kind of in-level feature, created at the kind's first start and kept from then on,
// across levels. Starts, restarts, pauses and closes them and computes the two numbers the level
// controller applies: the score bonus multiple and the damage multiple.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "engine/assets/Curve.h"
#include "engine/core/Event.h"
#include "game/settings/CitySetting.h"
#include "game/settings/ItemSettings.h"
#include "game/features/AbsFeatureObject.h"
#include "game/level/LevelContext.h"
#include "game/services/TimerObj.h"

namespace pellorin {

class LevelContext;
class ContinueScoreFeature;

class FeatureManager : public LevelFeatures {
  public:
    enum class FeatureType : int32_t {
        TimeScale = 0,
        Carnival = 1,
        Rescue = 2,
        ContinueScore = 3,
        ZeroFail = 4,
        ContinueFail = 5,
        MultiScore = 6,
    };
    using FeatureHandler = std::function<void(AbsFeatureObject&)>;

    explicit FeatureManager(LevelContext& controller) : controller_(&controller) {}
    FeatureManager(const FeatureManager&) = delete;
    FeatureManager& operator=(const FeatureManager&) = delete;

    // The feature manager of a running level; nullptr when it has none (or another kind of one).
    static FeatureManager* Of(const LevelContext& level);
    static FeatureManager* Of(const LevelContext* level) { return level ? Of(*level) : nullptr; }
    // Gives the level controller a new feature manager (the game's root does this at creation).
    static void InstallOn(class GameLogicController& controller);

    // A new object of the type's class; nullptr for a type without one.
    std::unique_ptr<AbsFeatureObject> CreateFeatureObj(FeatureType type);
    // Creates the feature on first use, runs the configuration step, then restarts a running feature
    // or starts a stopped one. Returns the feature (nullptr for a type without a class).
    AbsFeatureObject* StartFeature(FeatureType type, const FeatureHandler& featureHandler);

    void StartUpContinueFail(float baseMulti, float triggerCount) override;
    void StartUpContinueScore(float continueDuration) override;
    void StartUpZeroFail(float continueDuration);
    // The timed power-ups. A start while the feature runs restarts its timer from its full length
    // without applying the new values; `handler` replaces the feature's timer handler either way.
    void StartUpTimeSpeed(float speed, float duration, const TimerObj::Callback& handler);
    void StartUpMultiScore(float multiple, float duration, const TimerObj::Callback& handler);
    // The carnival only runs its timer for `duration` and reports to `handler`.
    void StartUpCarnival(float duration, const TimerObj::Callback& handler);
    void StartUpRescue(const std::vector<ItemData>& items, const ItemSpawnSetting& setting, float interval,
                       float probability, const engine::MinMaxCurve& intervalCurve, float duration,
                       const TimerObj::Callback& handler);

    void CloseDownFeature(FeatureType type);
    // Closes every feature, running or not (the level's end).
    void CloseDownAll() override;
    // Pauses the running features and remembers them for RestoreAll.
    void PauseAll() override;
    // Resumes exactly the features the pauses since the last restore stopped, each once.
    void RestoreAll() override;

    float CalcFeatureScoreMultiple() const override;
    float CalcFeaturePunishMultiple() const override;
    int32_t LongestCombo() const override;

    using ContinueScoreHandler = engine::Delegate<void(int32_t, TimerObj*)>;
    using ZeroFailHandler = engine::Delegate<void(bool, TimerObj*)>;
    void AddContinueScoreEvent(const ContinueScoreHandler& action);
    void RemoveContinueScoreEvent(const ContinueScoreHandler& action);
    void AddZeroFailEvent(const ZeroFailHandler& action);
    void RemoveZeroFailEvent(const ZeroFailHandler& action);

    AbsFeatureObject* GetFeatureObj(FeatureType type) const;
    template <class T>
    T* GetFeature(FeatureType type) const {
        return dynamic_cast<T*>(GetFeatureObj(type));
    }
    ContinueScoreFeature* GetComboFeature() const;

  private:
    LevelContext* controller_;
    std::map<FeatureType, std::unique_ptr<AbsFeatureObject>> featuresDic;
    std::vector<AbsFeatureObject*> paused_;
};

}  // namespace pellorin
