/*
 * Converts colours between hex text and float channels, one byte per channel.
 */
#include "engine/core/Math.h"

#include <cstdio>

namespace engine {

std::optional<Color> Color::Parse(const std::string& text) {
    std::string s = text;
    if (!s.empty() && s[0] == '#') s.erase(0, 1);
    if (s.size() != 6 && s.size() != 8) return std::nullopt;
    // Alpha starts at 255, so six digits give an opaque colour.
    unsigned v[4] = {0, 0, 0, 255};
    for (size_t i = 0; i < s.size() / 2; ++i) {
        unsigned byte = 0;
        for (size_t k = 0; k < 2; ++k) {
            char c = s[i * 2 + k];
            unsigned d;
            if (c >= '0' && c <= '9')
                d = unsigned(c - '0');
            else if (c >= 'a' && c <= 'f')
                d = unsigned(c - 'a' + 10);
            else if (c >= 'A' && c <= 'F')
                d = unsigned(c - 'A' + 10);
            else
                return std::nullopt;
            // The high digit comes first: "8F" gives 8 * 16 + 15 = 143.
            byte = byte * 16 + d;
        }
        v[i] = byte;
    }
    return Color{v[0] / 255.0f, v[1] / 255.0f, v[2] / 255.0f, v[3] / 255.0f};
}

std::string Color::ToHex() const {
    // Adding 0.5 makes the truncating cast round to nearest: 0.5 becomes 128, written "80".
    // Clamping keeps each channel to two digits.
    auto ch = [](float f) { return unsigned(Clamp01(f) * 255.0f + 0.5f); };
    char buf[16];
    std::snprintf(buf, sizeof buf, "#%02X%02X%02X%02X", ch(r), ch(g), ch(b), ch(a));
    return buf;
}

}  // namespace engine
