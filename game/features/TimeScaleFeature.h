#pragma once
// Slow time: while it runs the global time scale is `speed`; every close-down puts the game speed back.
#include "game/features/TimerFeature.h"

namespace pellorin {

class TimeScaleFeature : public TimerFeature {
  public:
    using TimerFeature::TimerFeature;

    // The global time scale while the feature runs.
    float speed = 1.0f;

    TimeScaleFeature* SetUp(float newSpeed, float newDuration) {
        speed = newSpeed;
        duration = newDuration;
        return this;
    }
    void Behavior() override;
    // Also when the feature was not running: the level's end relies on it to leave slow motion.
    void Closedown() override;
};

}  // namespace pellorin
