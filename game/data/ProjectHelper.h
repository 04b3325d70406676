#pragma once
// Display helpers of the screens: large numbers abbreviated with "K", "M" and "B".
#include <cstdint>
#include <string>

namespace pellorin {

class ProjectHelper {
  public:
    // Integer form: ≥ 1e9 "B", ≥ 1e7 "M", ≥ 1e4 "K", else the plain integer. With decimalPoint the
    // scaled value shows up to two decimals without trailing zeros ("12.34K"), else it is rounded
    // to a whole number ("12K").
    static std::string ShowNumber(int32_t num, bool decimalPoint);
    // The same rules for 64-bit counts (scores), so they need no narrowing at the call site.
    static std::string ShowNumber(int64_t num, bool decimalPoint);
    // Float form, tested on the whole part: > 1e10 "B", > 9,999,999 "M", > 9,999 "K", else the value
    // truncated toward zero (9999.9 gives "9999").
    static std::string ShowNumber(float num, bool decimalPoint);
    // The float form under the name the settlement screen uses.
    static std::string ShowNumber_2(float num, bool decimalPoint) { return ShowNumber(num, decimalPoint); }

    // A scaled value in "#.##" (decimalPoint) or "#" form.
    static std::string FormatScaled(float value, bool decimalPoint);
};

}  // namespace pellorin
