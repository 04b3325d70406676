#pragma once
// The combo: scores that follow each other within the hold time (game time) count as one combo. The
// running count is reported to the HUD through ContinueScoreEvent; the longest combo ever reached
// feeds the settlement's combo score.
#include <cstdint>
#include <map>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "game/features/AbsFeatureObject.h"
#include "game/services/TimerObj.h"

namespace pellorin {

using ContinueScoreDelegate = engine::Delegate<void(int32_t continueCount, TimerObj* continueTimer)>;

class ContinueScoreFeature : public AbsFeatureObject {
  public:
    using AbsFeatureObject::AbsFeatureObject;
    ~ContinueScoreFeature() override;

    float continueDuration = 0.0f;
    engine::Ref<TimerObj> continueTimer;
    engine::Event<int32_t, TimerObj*> ContinueScoreEvent;

    ContinueScoreFeature* SetUp(float duration) {
        continueDuration = duration;
        return this;
    }
    void Startup() override;
    void Closedown() override;
    void Restart() override;
    void Pause() override;
    void Resume() override;

    void OnChange_GameScore(int64_t curScore, int64_t addend);
    void OnChange_Hp(int32_t curScore, int32_t addend, bool isBomb);

    int32_t continueCount() const { return continueCount_; }
    // Combo length (above 1) → how many combos of that length ended since the last start.
    const std::map<int32_t, int32_t>& GetComboCounter() const { return ComboCounter; }
    // The longest combo since this object was created; never reset, not even between levels.
    int32_t ComboCounter_2() const { return comboCounter2_; }
    // The longest combo of the running level, made only of the level's own scores: a combo still
    // running from the level before counts from this level's first score on.
    int32_t LevelLongestCombo() const { return levelLongest_; }
    // A new level begins: its longest combo and its score count start from nothing.
    void BeginLevel() {
        levelLongest_ = 0;
        levelScores_ = 0;
    }

  private:
    void OnHoldTimer(TimerObj& timer);
    void Subscribe();
    void Unsubscribe();

    std::map<int32_t, int32_t> ComboCounter;
    int32_t continueCount_ = 0;
    int32_t comboCounter2_ = 0;
    int32_t levelLongest_ = 0;
    int32_t levelScores_ = 0;
    bool subscribed_ = false;
};

}  // namespace pellorin
