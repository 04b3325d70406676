#pragma once
// Small readers shared by the stored JSON records: integer map keys, 32-bit integers and time stamp
// texts, each refusing what does not fit instead of guessing.
#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace pellorin::record_json {

using Json = nlohmann::ordered_json;

// "12" → 12; anything but a plain decimal 32-bit integer → nothing.
std::optional<int32_t> ParseIdKey(const std::string& text);
// A JSON integer that fits in 32 bits.
std::optional<int32_t> ReadInt32(const Json& v);
// A number as a damaged record may hold it: a JSON integer, a finite JSON float, or a text that reads
// as one number ("11", " 3 ", 1e12), when that number is whole; saturated into 32 bits. Nothing for
// anything else (null, true, an object, "abc", 2.5).
std::optional<int32_t> ReadInt32Loose(const Json& v);
// A time stamp: a string of decimal digits (an optional leading '-') that fits in 64 bits, or a JSON
// integer; given back as its decimal text.
std::optional<std::string> ReadTimeStamp(const Json& v);
// True when the text is a decimal 64-bit integer.
bool IsTimeStampText(const std::string& text);

}  // namespace pellorin::record_json
