#pragma once
// Base of the timed features: one activation is one real-time TimerObj run of `duration` seconds.
// Starting applies the effect (Behavior) and plays the timer; when the timer ends the feature closes
// itself. A holder's handler hears every report of the timer while an activation lasts.
#include "engine/core/Object.h"
#include "game/features/AbsFeatureObject.h"
#include "game/services/TimerObj.h"

namespace pellorin {

class TimerFeature : public AbsFeatureObject {
  public:
    using AbsFeatureObject::AbsFeatureObject;
    ~TimerFeature() override;

    float duration = 0.0f;
    engine::Ref<TimerObj> Timer;
    TimerObj::Callback timerHandler;

    void Startup() override;
    void Closedown() override;
    // A full new run of the length the timer was created with; the effect is not applied again.
    void Restart() override;
    void Pause() override;
    // The feature's effect, applied when an activation starts.
    virtual void Behavior() = 0;

    // Replaces any earlier handler.
    void AddTimerHandler(const TimerObj::Callback& handler) { timerHandler = handler; }

  private:
    void OnTimer(TimerObj& timer);
};

}  // namespace pellorin
