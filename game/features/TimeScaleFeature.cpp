/*
 * Applies speed as the controller's time scale on a fresh start and returns to the configured
 * GameSpeed on close-down.
 */
#include "game/features/TimeScaleFeature.h"

#include "game/bootstrap/GameSetting.h"
#include "game/level/GameLogicController.h"

namespace pellorin {

void TimeScaleFeature::Behavior() {
    Controller().SetTimeScale(speed);
}

void TimeScaleFeature::Closedown() {
    TimerFeature::Closedown();
    Controller().SetTimeScale(Controller().GetGameSetting().GameSpeed);
}

}  // namespace pellorin
