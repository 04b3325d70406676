/*
 * Applies `speed` as the time scale at each new activation and, once the base has closed the
 * timer, restores the configured GameSpeed.
 */
#include "game/features/TimeScaleFeature.h"

#include "game/settings/GameSetting.h"
#include "game/level/LevelContext.h"

namespace pellorin {

void TimeScaleFeature::Behavior() {
    Controller().SetTimeScale(speed);
}

void TimeScaleFeature::Closedown() {
    TimerFeature::Closedown();
    Controller().SetTimeScale(Controller().GetGameSetting().GameSpeed);
}

}  // namespace pellorin
