/*
 * Reads one city's farm object, checking the two away-time limits against each other and each
 * animal id by itself and against those before it.
 */
#include "game/settings/FarmSetting.h"

#include <algorithm>

namespace pellorin {

FarmSetting ReadFarmSetting(const engine::JsonReader& r, SettingsLoadContext&) {
    FarmSetting s;
    s.offlineDurationLimitMax = ReadIntAtLeast(r, "offlineDurationLimitMax", 0);
    s.offlineDurationLimitMin = ReadIntAtLeast(r, "offlineDurationLimitMin", 0);
    if (s.offlineDurationLimitMin > s.offlineDurationLimitMax)
        r.Fail("offlineDurationLimitMin", "expected at most offlineDurationLimitMax (" +
                                              std::to_string(s.offlineDurationLimitMax) + ")");
    if (r.Has("animals")) {
        const engine::Json& list = r.Array("animals");
        for (size_t i = 0; i < list.size(); ++i) {
            const std::string where = r.PathOf("animals") + "/" + std::to_string(i);
            // The type is tested before get, which would throw the JSON library's own error on a
            // string, without this file and path. Comparing as 64-bit keeps the later narrowing
            // exact: 4294967297 is refused here instead of becoming id 1.
            if (!list[i].is_number_integer() || list[i].get<int64_t>() < 0 || list[i].get<int64_t>() > 100000)
                throw engine::AssetError(r.File(), where, "expected the id of a farm animal (an integer of 0 or more)");
            const int32_t id = list[i].get<int32_t>();
            // A linear search of the vector keeps the authored order, which matters because
            // positions carry meaning.
            if (std::find(s.animals.begin(), s.animals.end(), id) != s.animals.end())
                throw engine::AssetError(r.File(), where,
                                         "farm animal " + std::to_string(id) + " is already on this farm");
            s.animals.push_back(id);
        }
    }
    return s;
}

}  // namespace pellorin
