#pragma once
// The farm settings of a city: how much away time counts for the farm's offline income.
#include <cstdint>

#include "game/settings/SettingsCommon.h"

namespace pellorin {

struct FarmSetting {
    int32_t offlineDurationLimitMax = 0;  // s: the longest away time that pays
    int32_t offlineDurationLimitMin = 0;  // s: away time needed before a return is reported
};

// Both limits are required, not negative, and the minimum may not exceed the maximum.
FarmSetting ReadFarmSetting(const engine::JsonReader& r, SettingsLoadContext& ctx);

}  // namespace pellorin
