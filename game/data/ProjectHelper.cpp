#include "game/data/ProjectHelper.h"

#include <cmath>
#include <cstdint>
#include <cstdio>

namespace pellorin {

std::string ProjectHelper::FormatScaled(float value, bool decimalPoint) {
    char buf[64];
    if (!decimalPoint) {
        std::snprintf(buf, sizeof buf, "%.0f", std::round(double(value)));
        return buf;
    }
    std::snprintf(buf, sizeof buf, "%.2f", double(value));
    std::string text = buf;
    // "#.##": no trailing zeros, and no point for a whole value.
    size_t dot = text.find('.');
    if (dot != std::string::npos) {
        while (text.back() == '0') text.pop_back();
        if (text.back() == '.') text.pop_back();
    }
    if (text == "-0") text = "0";
    return text;
}

std::string ProjectHelper::ShowNumber(int32_t num, bool decimalPoint) {
    return ShowNumber(int64_t(num), decimalPoint);
}

std::string ProjectHelper::ShowNumber(int64_t num, bool decimalPoint) {
    // The scaling multiplies in single precision.
    if (num >= 1000000000) return FormatScaled(float(num) * 1e-9f, decimalPoint) + "B";
    if (num >= 10000000) return FormatScaled(float(num) * 1e-6f, decimalPoint) + "M";
    if (num >= 10000) return FormatScaled(float(num) * 0.001f, decimalPoint) + "K";
    if (num == 0) return "0";
    return std::to_string(num);
}

std::string ProjectHelper::ShowNumber(float num, bool decimalPoint) {
    // A NaN or infinite amount (a broken computation upstream) must not reach the integer cast below.
    if (!std::isfinite(num)) return "0";
    // The thresholds are tested on the whole part, so 9999.9 stays "9999" (truncated, as the smaller
    // values are) instead of jumping to "10K"; 10000000000.0 is not above the B threshold either.
    double whole = std::trunc(double(num));
    if (whole > 10000000000.0) return FormatScaled(num * 1e-9f, decimalPoint) + "B";
    if (whole > 9999999.0) return FormatScaled(num * 1e-6f, decimalPoint) + "M";
    if (whole > 9999.0) return FormatScaled(num * 0.001f, decimalPoint) + "K";
    if (num == 0.0f) return "0";
    // A negative value beyond the 64-bit range is clamped, not undefined.
    if (whole < -9.2e18) return std::to_string(INT64_MIN);
    return std::to_string(int64_t(whole));
}

}  // namespace pellorin
