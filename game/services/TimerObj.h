#pragma once
// The one timing facility of the game: a component on a scene object of its own that counts a duration
// down in its per-frame step and calls its callbacks in every frame while it lives. Callbacks tell a
// tick from the end by reading `status`; a run that ends is reported with `ended` exactly once.
#include <cstdint>

#include "engine/core/Event.h"
#include "engine/core/Scene.h"

namespace engine {
class World;
}

namespace pellorin {

enum class TimerStatus : int32_t {
    prepared = 0,  // created or reset, not counting
    playing = 1,   // counting down
    pausing = 2,   // halted, remaining time kept
    stop = 3,      // stopped by its owner before the end
    ended = 4,     // the countdown ran out (or Complete was called)
    destroy = 5,   // about to be destroyed in this frame
};

const char* TimerStatusName(TimerStatus status);

class TimerObj : public engine::Component {
  public:
    using Callback = engine::Delegate<void(TimerObj&)>;

    // Length of one run in seconds. Owners may overwrite it before Replay; lowering it on a running
    // looping timer ends or stretches the current run (see GetProgress).
    float duration = 0.0f;
    // Called in the order added; a callback added twice runs twice.
    engine::Event<TimerObj&> action;
    // true: counts real (unscaled) time; false: game time, frozen while the time scale is 0.
    bool unTimeScale = false;
    // Plain stored values: writing them changes nothing else.
    TimerStatus status = TimerStatus::prepared;
    float countdown = 0.0f;
    // Destroy the scene object in the frame in which the timer stops or ends.
    bool autoDestroy = false;
    // Start the next run at once when one ends (only without autoDestroy).
    bool loop = false;

    // A new scene object "TimerObj" carrying a prepared timer; a null action registers nothing.
    static TimerObj* CreateOne(engine::World& world, float duration, const Callback& action, bool unTimeScale,
                               bool autoDestroy, bool loop);
    // CreateOne, then Play.
    static TimerObj* PlayOne(engine::World& world, float duration, const Callback& action, bool unTimeScale,
                             bool autoDestroy, bool loop);

    // For a timer component added without CreateOne.
    void SetUp(float duration, const Callback& action, bool unTimeScale);

    // Starts a run, resumes a paused one, or starts a full new run after stop/ended.
    TimerObj* Play();
    // Always a full new run from `duration`, whatever the status.
    TimerObj* Replay();
    // Halts a playing timer and calls back at once (with `pausing`).
    TimerObj* Pause();
    // The next step reports `stop` (and `destroy` when destroyObj or autoDestroy).
    TimerObj* Stop(bool destroyObj = false);
    // Marks the run as ended, silently: no callback, no loop, no destruction.
    void Complete();
    // Destroys the timer's scene object at the end of the frame; no callback.
    void Destroy();

    // 0 at the start of a run, 1 at its end, slightly above 1 after the last step; `duration` itself
    // (seconds, not a fraction) while the remaining countdown exceeds a lowered duration.
    float GetProgress() const;
    bool IsComplete() const;

    void RegisterTimerEvent(const Callback& handler);
    void RemoveTimerEvent(const Callback& handler);

    void Update() override;
    // One per-frame step with the frame time of the timer's time base (Update calls it).
    void Step(float frameTime);

  private:
    void DestroyObject();
};

}  // namespace pellorin
