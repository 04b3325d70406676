#pragma once
// The carnival: a timed feature without an effect of its own; it only runs its timer and its handler.
#include "game/features/TimerFeature.h"

namespace pellorin {

class CarnivalFeature : public TimerFeature {
  public:
    using TimerFeature::TimerFeature;

    CarnivalFeature* SetUp(float newDuration) {
        duration = newDuration;
        return this;
    }
    void Behavior() override {}
};

}  // namespace pellorin
