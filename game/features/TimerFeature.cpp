/*
 * Drives one activation from Startup through the timer's reports to Closedown. The Timer handle
 * marks a live activation: Startup creates a timer only when the handle is empty, and Closedown
 * resets it so that the next start applies the effect again.
 */
#include "game/features/TimerFeature.h"

#include "game/level/LevelContext.h"
#include "game/data/Debugger.h"

namespace pellorin {

TimerFeature::~TimerFeature() {
    // A timer that outlives its feature must not call back into it.
    if (TimerObj* t = Timer.Get()) t->RemoveTimerEvent(TimerObj::Callback(this, &TimerFeature::OnTimer));
}

void TimerFeature::Startup() {
    enable = true;
    // A start during a pause resumes the same timer and skips Behavior, so one activation applies
    // the effect once.
    if (TimerObj* t = Timer.Get()) {
        if (t->status == TimerStatus::playing)
            Debugger::LogWarning("feature obj is playing");
        else if (t->status == TimerStatus::pausing)
            t->Play();
        return;
    }
    Behavior();
    Timer = TimerObj::CreateOne(Controller().LevelWorld(), duration,
                                TimerObj::Callback(this, &TimerFeature::OnTimer),
                                /*unTimeScale=*/true, /*autoDestroy=*/false, /*loop=*/false);
    Timer->Play();
}

void TimerFeature::OnTimer(TimerObj& timer) {
    if (timerHandler) timerHandler(timer);
    // The status is read after the handler has run: a handler that closes the feature itself
    // leaves `stop` here, and no second close follows.
    if (timer.status == TimerStatus::ended) Closedown();
}

void TimerFeature::Closedown() {
    enable = false;
    if (TimerObj* t = Timer.Get()) {
        t->autoDestroy = true;
        t->status = TimerStatus::stop;
        Timer.Reset();
    }
}

void TimerFeature::Restart() {
    if (TimerObj* t = Timer.Get()) {
        t->status = TimerStatus::prepared;
        t->Play();
    }
}

void TimerFeature::Pause() {
    enable = false;
    if (TimerObj* t = Timer.Get()) t->Pause();
}

}  // namespace pellorin
