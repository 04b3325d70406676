#pragma once
// Score multiplier: while it runs, `multipler` is added to the score bonus multiple.
#include "game/features/TimerFeature.h"

namespace pellorin {

class MultiScoreFeature : public TimerFeature {
  public:
    using TimerFeature::TimerFeature;

    float multipler = 0.0f;

    MultiScoreFeature* SetUp(float newMultipler, float newDuration) {
        multipler = newMultipler;
        duration = newDuration;
        return this;
    }
    // The feature manager adds the multiple while `enable` is true; nothing to apply here.
    void Behavior() override {}
    float CalcBonusMulti() const { return multipler; }
};

}  // namespace pellorin
