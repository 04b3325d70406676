#pragma once
// The upgrade levels of one owned weapon inside the profile. Every entry starts at (1, 1).
#include <cstdint>

namespace pellorin {

struct SkillLvData {
    int32_t sizeLv = 1;
    int32_t durationLv = 1;

    bool operator==(const SkillLvData&) const = default;
};

}  // namespace pellorin
