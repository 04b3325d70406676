#pragma once
// Text from outside (arguments, script lines, paths) made fit for a one-line message: bytes that are
// not printable (control characters, broken UTF-8) are escaped as \xNN, and long text is cut.
#include <cstddef>
#include <string>
#include <string_view>

namespace pellorin {

// The text in double quotes, escaped, cut after `maxBytes` bytes of the original with "…" and its
// full length, e.g. "abc…" (10485760 bytes).
std::string Quoted(std::string_view text, size_t maxBytes = 80);

// The text escaped the same way and cut after `maxBytes` bytes (for whole messages that may carry
// outside text).
std::string Printable(std::string_view text, size_t maxBytes = 2000);

}  // namespace pellorin
