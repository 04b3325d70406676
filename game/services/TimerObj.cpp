/*
 * Runs a countdown as a small state machine that Update advances once per frame. The control
 * methods mainly set status; Step does the counting, raises action and then acts on whatever
 * status the callbacks left behind. A callback can therefore steer the timer: calling Replay while
 * the end or the destruction is being reported starts a new run and keeps the object alive.
 */
#include "game/services/TimerObj.h"

#include "engine/core/World.h"
#include "game/data/Debugger.h"

namespace pellorin {

const char* TimerStatusName(TimerStatus status) {
    switch (status) {
        case TimerStatus::prepared:
            return "prepared";
        case TimerStatus::playing:
            return "playing";
        case TimerStatus::pausing:
            return "pausing";
        case TimerStatus::stop:
            return "stop";
        case TimerStatus::ended:
            return "ended";
        case TimerStatus::destroy:
            return "destroy";
    }
    return "unknown";
}

// The timer is not started here. Step raises action for a prepared timer too, so callbacks must
// check status even before Play.
TimerObj* TimerObj::CreateOne(engine::World& world, float duration, const Callback& action, bool unTimeScale,
                              bool autoDestroy, bool loop) {
    engine::SceneObject* obj = world.CreateObject("TimerObj");
    TimerObj* timer = obj->AddComponent<TimerObj>();
    timer->autoDestroy = autoDestroy;
    timer->duration = duration;
    if (action) timer->action.Add(action);
    timer->unTimeScale = unTimeScale;
    timer->loop = loop;
    return timer;
}

TimerObj* TimerObj::PlayOne(engine::World& world, float duration, const Callback& action, bool unTimeScale,
                            bool autoDestroy, bool loop) {
    return CreateOne(world, duration, action, unTimeScale, autoDestroy, loop)->Play();
}

// Adds to the callbacks already registered and leaves status and countdown alone, so a running
// timer keeps its remaining time.
void TimerObj::SetUp(float newDuration, const Callback& newAction, bool newUnTimeScale) {
    duration = newDuration;
    if (newAction) action.Add(newAction);
    unTimeScale = newUnTimeScale;
}

TimerObj* TimerObj::Play() {
    switch (status) {
        case TimerStatus::stop:
        case TimerStatus::ended:
            status = TimerStatus::prepared;
            [[fallthrough]];
        case TimerStatus::prepared:
            countdown = duration;
            status = TimerStatus::playing;
            break;
        case TimerStatus::playing:
            break;
        case TimerStatus::pausing:
            // Resume: the remaining time is kept.
            status = TimerStatus::playing;
            break;
        case TimerStatus::destroy:
            Debugger::LogError("play error!timer is destroyed!");
            break;
    }
    return this;
}

// Going through prepared makes Play refill countdown even from playing, pausing or destroy, where
// Play alone would not.
TimerObj* TimerObj::Replay() {
    status = TimerStatus::prepared;
    return Play();
}

TimerObj* TimerObj::Pause() {
    switch (status) {
        case TimerStatus::playing:
            status = TimerStatus::pausing;
            action.Raise(*this);
            break;
        case TimerStatus::prepared:
        case TimerStatus::ended:
            Debugger::LogWarning("timer status is not playing");
            break;
        case TimerStatus::pausing:
        case TimerStatus::stop:
        case TimerStatus::destroy:
            break;
    }
    return this;
}

// autoDestroy stays set, so a later Replay also destroys the object when its run ends. A Play
// before the next Step overwrites stop, which then goes unreported.
TimerObj* TimerObj::Stop(bool destroyObj) {
    status = TimerStatus::stop;
    if (destroyObj) autoDestroy = true;
    return this;
}

void TimerObj::Complete() {
    status = TimerStatus::ended;
}

void TimerObj::Destroy() {
    DestroyObject();
}

float TimerObj::GetProgress() const {
    // With 4 s left and duration lowered to 2, this returns 2, which Step takes as the end;
    // lowered to 0.5, it returns 0.5 and the run goes on.
    if (countdown > duration) return duration;
    // A zero-length run is complete; without this the quotient would be 0/0 before the first Play.
    if (duration == 0.0f) return 1.0f;
    // Before the first Play countdown is 0, so a duration of 5 gives (5 - 0) / 5 = 1, not 0.
    return (duration - countdown) / duration;
}

bool TimerObj::IsComplete() const {
    return status == TimerStatus::stop || status == TimerStatus::ended || status == TimerStatus::destroy;
}

void TimerObj::RegisterTimerEvent(const Callback& handler) {
    if (handler) action.Add(handler);
}

void TimerObj::RemoveTimerEvent(const Callback& handler) {
    action.Remove(handler);
}

void TimerObj::Update() {
    const auto& t = GetWorld().Time();
    Step(unTimeScale ? t.unscaledDeltaTime : t.deltaTime);
}

void TimerObj::Step(float frameTime) {
    // Keeps a finished timer quiet until it is played again, and makes a Complete called between
    // steps silent.
    if (status == TimerStatus::ended) return;
    if (status == TimerStatus::playing) {
        countdown -= frameTime;
        if (countdown <= 0.0f) {
            status = TimerStatus::ended;
        } else if (GetProgress() >= 1.0f) {
            // A remainder too small to change the quotient, or a duration lowered to 1 s or more.
            status = TimerStatus::ended;
        }
    }
    action.Raise(*this);

    if (status == TimerStatus::stop || status == TimerStatus::ended) {
        if (autoDestroy) {
            // Callbacks hear of the end twice in this step: first as stop or ended, then as
            // destroy.
            status = TimerStatus::destroy;
            if (action.Empty()) {
                DestroyObject();
                return;
            }
            action.Raise(*this);
        }
        if (status == TimerStatus::ended) {
            if (!loop) return;
            // Overshoot is dropped: with duration 1 and steps of 0.3, the fourth step ends the run
            // at -0.2 and the next starts from a full 1.
            status = TimerStatus::prepared;
            Play();
        }
    }
    if (status == TimerStatus::destroy) DestroyObject();
}

// Removes the whole owner object, so other components on it go too.
void TimerObj::DestroyObject() {
    GetWorld().Destroy(&Owner());
}

}  // namespace pellorin
