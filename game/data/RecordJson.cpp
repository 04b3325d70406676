/*
 * Checks a JSON value's kind before its contents are fetched, and its range before it is narrowed,
 * so a misfit comes back as an empty optional. Id keys and time stamp texts go through
 * std::from_chars, which must consume the whole text. The loose integer reader tries the strict
 * one first and falls back to a double; the time stamp reader keeps 64-bit values as decimal text.
 */
#include "game/data/RecordJson.h"

#include <charconv>
#include <climits>
#include <cmath>

#include "game/data/PlayerPrefsGame.h"

namespace pellorin::record_json {

std::optional<int32_t> ParseIdKey(const std::string& text) {
    int32_t value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

std::optional<int32_t> ReadInt32(const Json& v) {
    if (!v.is_number_integer()) return std::nullopt;
    // A JSON unsigned also counts as an integer, and above INT64_MAX it would turn negative
    // through get<int64_t>: 18446744073709551615 would read as -1.
    if (v.is_number_unsigned()) {
        auto u = v.get<uint64_t>();
        if (u > uint64_t(INT32_MAX)) return std::nullopt;
        return int32_t(u);
    }
    auto i = v.get<int64_t>();
    if (i < INT32_MIN || i > INT32_MAX) return std::nullopt;
    return int32_t(i);
}

std::optional<int32_t> ReadInt32Loose(const Json& v) {
    if (auto exact = ReadInt32(v)) return exact;
    std::optional<double> d;
    if (v.is_number()) d = v.get<double>();
    if (v.is_string()) d = PlayerPrefsGame::NumberFromText(v.get<std::string>());
    // A fraction names no count: it is no misspelt integer.
    if (!d || !std::isfinite(*d) || std::trunc(*d) != *d) return std::nullopt;
    // Saturation precedes llround, so 1e12 gives INT32_MAX instead of losing its high bits in the
    // cast.
    if (*d <= double(INT32_MIN)) return INT32_MIN;
    if (*d >= double(INT32_MAX)) return INT32_MAX;
    return int32_t(std::llround(*d));
}

bool IsTimeStampText(const std::string& text) {
    int64_t value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return !text.empty() && ec == std::errc() && ptr == end;
}

std::optional<std::string> ReadTimeStamp(const Json& v) {
    if (v.is_string()) {
        std::string text = v.get<std::string>();
        if (!IsTimeStampText(text)) return std::nullopt;
        return text;
    }
    if (v.is_number_integer() && !v.is_number_unsigned()) return std::to_string(v.get<int64_t>());
    if (v.is_number_unsigned() && v.get<uint64_t>() <= uint64_t(INT64_MAX))
        return std::to_string(v.get<uint64_t>());
    return std::nullopt;
}

}  // namespace pellorin::record_json
