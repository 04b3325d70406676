#pragma once
// The stars a settled level earns, from the hit points the truck brought home as a share of what it
// started with (its capacity): at least 90 % three stars, at least 50 % two, anything less one. A
// failed level earns none.
#include <cstdint>

namespace pellorin {

struct LevelStars {
    static constexpr int32_t kThreeStarPercent = 90;
    static constexpr int32_t kTwoStarPercent = 50;

    // 0 for a failure; 1 to 3 for a pass. A truck without capacity (hpMax ≤ 0) brought nothing home
    // that could be measured and earns one star.
    static int32_t ForResult(bool isPass, int32_t hpLeft, int32_t hpMax) {
        if (!isPass) return 0;
        if (hpMax <= 0) return 1;
        const int64_t left = hpLeft < 0 ? 0 : hpLeft;
        // Whole numbers only: 36 of 40 is exactly 90 %, not a float's 89.999.
        if (left * 100 >= int64_t(hpMax) * kThreeStarPercent) return 3;
        if (left * 100 >= int64_t(hpMax) * kTwoStarPercent) return 2;
        return 1;
    }
};

}  // namespace pellorin
