#include "game/features/ZeroFailFeature.h"

#include "game/level/LevelContext.h"

namespace pellorin {

ZeroFailFeature::~ZeroFailFeature() {
    if (TimerObj* t = continueTimer.Get())
        t->RemoveTimerEvent(TimerObj::Callback(this, &ZeroFailFeature::OnTimer));
    Unsubscribe();
}

void ZeroFailFeature::Subscribe() {
    if (subscribed_) return;
    subscribed_ = true;
    Controller().AddOnChange_HP({this, &ZeroFailFeature::OnChange_HP});
}

void ZeroFailFeature::Unsubscribe() {
    if (!subscribed_) return;
    subscribed_ = false;
    Controller().RemoveOnChange_HP({this, &ZeroFailFeature::OnChange_HP});
}

void ZeroFailFeature::Startup() {
    enable = true;
    // A new hit-free run has not reached its time yet (a bonus from an earlier level must not carry on).
    zeroFail_ = false;
    Subscribe();
    StartZeroFailTimer();
}

void ZeroFailFeature::StartZeroFailTimer() {
    continueTimer = TimerObj::CreateOne(Controller().LevelWorld(), continueDuration,
                                        TimerObj::Callback(this, &ZeroFailFeature::OnTimer),
                                        /*unTimeScale=*/false, /*autoDestroy=*/true, /*loop=*/false);
    continueTimer->Play();
}

void ZeroFailFeature::OnTimer(TimerObj& timer) {
    if (timer.status != TimerStatus::ended) return;
    zeroFail_ = true;
    ZeroFailEvent.Raise(true, &timer);
}

void ZeroFailFeature::OnChange_HP(int32_t, int32_t, bool) {
    zeroFail_ = false;
    if (TimerObj* t = continueTimer.Get()) {
        // The old timer is dropped: it must not report the hit-free time of a run that a hit broke.
        t->RemoveTimerEvent(TimerObj::Callback(this, &ZeroFailFeature::OnTimer));
        t->Stop(true);
    }
    StartZeroFailTimer();
    ZeroFailEvent.Raise(false, continueTimer.Get());
}

void ZeroFailFeature::Closedown() {
    enable = false;
    Unsubscribe();
    if (TimerObj* t = continueTimer.Get()) t->Stop(true);
}

void ZeroFailFeature::Restart() {
    Closedown();
    Startup();
    if (TimerObj* t = continueTimer.Get()) t->Replay();
}

void ZeroFailFeature::Pause() {
    enable = false;
    if (TimerObj* t = continueTimer.Get()) t->Pause();
}

void ZeroFailFeature::Resume() {
    enable = true;
    Subscribe();
    if (TimerObj* t = continueTimer.Get())
        if (t->status == TimerStatus::pausing) t->Play();
}

}  // namespace pellorin
