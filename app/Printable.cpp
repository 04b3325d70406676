/*
 * Turns outside text into text for a one-line message. Both public functions pass their input to
 * one escaping loop, which copies printable ASCII and whole multi-byte sequences and writes other
 * bytes as hex escapes. They differ in the quotes and in the mark left by a cut. The limit counts
 * input bytes, so the escaped result can be longer than it.
 */
#include "app/Printable.h"

#include <cstdio>

namespace pellorin {

namespace {

// Length of the valid UTF-8 sequence starting at s[i] (0 when it is not one).
size_t Utf8Length(std::string_view s, size_t i) {
    const auto b = static_cast<unsigned char>(s[i]);
    size_t n = b >= 0xF0 && b <= 0xF4 ? 4 : b >= 0xE0 ? 3 : b >= 0xC2 && b <= 0xDF ? 2 : 0;
    if (n == 0 || i + n > s.size()) return 0;
    for (size_t k = 1; k < n; ++k)
        if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return 0;
    const auto b1 = static_cast<unsigned char>(s[i + 1]);
    // Overlong forms, surrogates and code points past U+10FFFF.
    if ((b == 0xE0 && b1 < 0xA0) || (b == 0xED && b1 > 0x9F) || (b == 0xF0 && b1 < 0x90) ||
        (b == 0xF4 && b1 > 0x8F))
        return 0;
    return n;
}

// Appends s[0, limit) escaped; `inQuotes` also escapes the quote and the backslash.
void AppendEscaped(std::string& out, std::string_view s, size_t limit, bool inQuotes) {
    size_t i = 0;
    while (i < limit && i < s.size()) {
        const auto b = static_cast<unsigned char>(s[i]);
        if (b >= 0x80) {
            size_t n = Utf8Length(s, i);
            // A sequence that would run past the limit is not copied in part: with limit 1, the
            // two-byte character C3 A9 falls through and comes out as \xC3.
            if (n > 0 && i + n <= limit) {
                out.append(s.substr(i, n));
                i += n;
                continue;
            }
        }
        if (b < 0x20 || b == 0x7F || b >= 0x80) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", b);
            out += hex;
        } else if (inQuotes && (b == '"' || b == '\\')) {
            out += '\\';
            out += char(b);
        } else {
            out += char(b);
        }
        ++i;
    }
}

}  // namespace

std::string Quoted(std::string_view text, size_t maxBytes) {
    std::string out = "\"";
    AppendEscaped(out, text, maxBytes, true);
    out += '"';
    if (text.size() > maxBytes) {
        // The last character is the closing quote, so the mark goes in just before it.
        out.insert(out.size() - 1, "…");
        out += " (" + std::to_string(text.size()) + " bytes)";
    }
    return out;
}

std::string Printable(std::string_view text, size_t maxBytes) {
    std::string out;
    AppendEscaped(out, text, maxBytes, false);
    if (text.size() > maxBytes) out += "…";
    return out;
}

}  // namespace pellorin
