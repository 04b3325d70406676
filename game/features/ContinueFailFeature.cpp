/*
 * Counts misses in a row from the level's HP and score events and turns the streak into a
 * punishment factor. Startup begins a new streak, Resume carries the old one on.
 */
#include "game/features/ContinueFailFeature.h"

#include <cmath>

#include "game/level/LevelContext.h"

namespace pellorin {

ContinueFailFeature::~ContinueFailFeature() {
    // The events hold this object's address and must drop it before it dies.
    Unsubscribe();
}

void ContinueFailFeature::Subscribe() {
    // Pause leaves the handlers in place; without this check Resume would add them again and each
    // miss would count twice.
    if (subscribed_) return;
    subscribed_ = true;
    Controller().AddOnChange_HP({this, &ContinueFailFeature::OnChange_HP});
    Controller().AddOnChange_GameScore({this, &ContinueFailFeature::OnChange_GameScore});
}

void ContinueFailFeature::Unsubscribe() {
    if (!subscribed_) return;
    subscribed_ = false;
    Controller().RemoveOnChange_HP({this, &ContinueFailFeature::OnChange_HP});
    Controller().RemoveOnChange_GameScore({this, &ContinueFailFeature::OnChange_GameScore});
}

void ContinueFailFeature::Startup() {
    enable = true;
    Subscribe();
    failCount = 0;
}

void ContinueFailFeature::Closedown() {
    enable = false;
    Unsubscribe();
}

void ContinueFailFeature::Resume() {
    // The streak goes on across a pause.
    enable = true;
    Subscribe();
}

void ContinueFailFeature::OnChange_HP(int32_t, int32_t, bool isBomb) {
    if (!isBomb) failCount += 1;
}

void ContinueFailFeature::OnChange_GameScore(int64_t, int64_t) {
    failCount = 0;
}

float ContinueFailFeature::CalcFailMulti() const {
    // With base 2 and trigger 3, 2 misses give 0, 3 give 1 and 5 give 4.
    if (triggerCount > float(failCount)) return 0.0f;
    return std::pow(baseMulti, float(failCount) - triggerCount);
}

}  // namespace pellorin
