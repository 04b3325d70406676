#include "game/features/ContinueScoreFeature.h"

#include "game/level/LevelContext.h"

namespace pellorin {

ContinueScoreFeature::~ContinueScoreFeature() {
    if (TimerObj* t = continueTimer.Get())
        t->RemoveTimerEvent(TimerObj::Callback(this, &ContinueScoreFeature::OnHoldTimer));
    Unsubscribe();
}

void ContinueScoreFeature::Subscribe() {
    // One subscription per feature: a start after a pause must not make every score count twice.
    if (subscribed_) return;
    subscribed_ = true;
    Controller().AddOnChange_GameScore({this, &ContinueScoreFeature::OnChange_GameScore});
    Controller().AddOnChange_HP({this, &ContinueScoreFeature::OnChange_Hp});
}

void ContinueScoreFeature::Unsubscribe() {
    if (!subscribed_) return;
    subscribed_ = false;
    Controller().RemoveOnChange_GameScore({this, &ContinueScoreFeature::OnChange_GameScore});
    Controller().RemoveOnChange_HP({this, &ContinueScoreFeature::OnChange_Hp});
}

void ContinueScoreFeature::Startup() {
    enable = true;
    Subscribe();
    ComboCounter.clear();
}

void ContinueScoreFeature::Closedown() {
    enable = false;
    if (TimerObj* t = continueTimer.Get()) t->Stop(true);
    Unsubscribe();
}

void ContinueScoreFeature::Restart() {
    Closedown();
    Startup();
    // The stopped hold timer runs again from its full length; the count goes on.
    if (TimerObj* t = continueTimer.Get()) t->Play();
}

void ContinueScoreFeature::Pause() {
    enable = false;
    if (TimerObj* t = continueTimer.Get()) t->Pause();
}

void ContinueScoreFeature::Resume() {
    enable = true;
    Subscribe();
    if (TimerObj* t = continueTimer.Get())
        if (t->status == TimerStatus::pausing) t->Play();
}

void ContinueScoreFeature::OnChange_GameScore(int64_t /*curScore*/, int64_t /*addend*/) {
    continueCount_ += 1;
    if (continueCount_ > comboCounter2_) comboCounter2_ = continueCount_;
    levelScores_ += 1;
    const int32_t levelCombo = continueCount_ < levelScores_ ? continueCount_ : levelScores_;
    if (levelCombo > levelLongest_) levelLongest_ = levelCombo;
    TimerObj* t = continueTimer.Get();
    if (!t) {
        // The first score of a combo: nothing to show yet.
        continueTimer = TimerObj::CreateOne(Controller().LevelWorld(), continueDuration,
                                            TimerObj::Callback(this, &ContinueScoreFeature::OnHoldTimer),
                                            /*unTimeScale=*/false, /*autoDestroy=*/true, /*loop=*/false);
        continueTimer->Play();
        return;
    }
    t->Replay();
    ContinueScoreEvent.Raise(continueCount_, t);
}

void ContinueScoreFeature::OnChange_Hp(int32_t, int32_t, bool) {
    if (TimerObj* t = continueTimer.Get()) t->Stop(true);
}

void ContinueScoreFeature::OnHoldTimer(TimerObj& timer) {
    if (timer.status != TimerStatus::ended && timer.status != TimerStatus::stop) return;
    // A timer of an earlier combo that was replaced meanwhile has nothing more to say.
    if (!(continueTimer == &timer)) return;
    if (continueCount_ > 1) ComboCounter[continueCount_] += 1;
    ContinueScoreEvent.Raise(continueCount_, &timer);
    continueTimer.Reset();
    continueCount_ = 0;
}

}  // namespace pellorin
