#pragma once
// The farm settings of a city: which of the store's farm animals make its farm, and how much away time
// counts for the farm's offline income.
#include <cstdint>
#include <vector>

#include "game/settings/SettingsCommon.h"

namespace pellorin {

struct FarmSetting {
    int32_t offlineDurationLimitMax = 0;  // s: the longest away time that pays
    int32_t offlineDurationLimitMin = 0;  // s: away time needed before a return is reported
    // Ids of the store's farmAnimal products kept on this city's farm, one per animal kind in the order
    // of the kinds (chicken, duck, rabbit, sheep, pig, cow: an enemy's ProductId is its position here).
    // Each animal's UnlockLevel counts in this city's levels. Empty: every product of the store.
    std::vector<int32_t> animals;
};

// Both limits are required, not negative, and the minimum may not exceed the maximum; `animals`, when
// given, holds distinct ids of 0 or more (that they exist is checked against the store).
FarmSetting ReadFarmSetting(const engine::JsonReader& r, SettingsLoadContext& ctx);

}  // namespace pellorin
