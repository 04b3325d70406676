#include "game/settings/FarmSetting.h"

namespace pellorin {

FarmSetting ReadFarmSetting(const engine::JsonReader& r, SettingsLoadContext&) {
    FarmSetting s;
    s.offlineDurationLimitMax = ReadIntAtLeast(r, "offlineDurationLimitMax", 0);
    s.offlineDurationLimitMin = ReadIntAtLeast(r, "offlineDurationLimitMin", 0);
    if (s.offlineDurationLimitMin > s.offlineDurationLimitMax)
        r.Fail("offlineDurationLimitMin", "expected at most offlineDurationLimitMax (" +
                                              std::to_string(s.offlineDurationLimitMax) + ")");
    return s;
}

}  // namespace pellorin
