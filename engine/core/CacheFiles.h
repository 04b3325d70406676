#pragma once
// Helpers for the files the game keeps in the user's cache folder (rendered sounds, rasterised
// sprites): where the folder is, the names files are filed under, and writing a file whole.
#include <filesystem>
#include <functional>
#include <istream>
#include <optional>
#include <ostream>
#include <string>

namespace engine {

// The cache folder of this user for an application: $XDG_CACHE_HOME/<app>, else ~/.cache/<app>; empty
// when neither variable is set (the cache is then not used).
std::filesystem::path UserCacheFolder(const std::string& app);

// 64-bit FNV-1a of the text, as 16 hex digits.
std::string HashHex(const std::string& text);

// Writes `file` through `write`, into a temporary name of its own (per process and call) that is then
// renamed into place, so two running games or a crash mid-write leave either the old file, the new
// one, or none. The folder is created when missing. An error message when it cannot be written.
std::optional<std::string> WriteFileWhole(const std::filesystem::path& file,
                                          const std::function<void(std::ostream&)>& write);

// A cache file begins with an 8-byte magic, the byte order mark 0xFEFF as the machine stores it (a file
// from a machine of the other byte order reads as missing), the key's length and the key itself, which
// the reader compares whole: a hash collision or a stale file is never taken for the entry.
void PutKeyedHeader(std::ostream& out, const char (&magic)[8], const std::string& key);
// The key after a header with this magic; nothing when the header is another, damaged or cut short, its
// key longer than `maxKeyBytes`, or (with `expected`) not that key.
std::optional<std::string> GetKeyedHeader(std::istream& in, const char (&magic)[8], size_t maxKeyBytes,
                                          const std::string* expected = nullptr);

// A value as the machine stores it (cache files are read back only on the machine that wrote them).
template <typename T>
void PutRaw(std::ostream& out, const T& v) {
    out.write(reinterpret_cast<const char*>(&v), sizeof v);
}
template <typename T>
bool GetRaw(std::istream& in, T& v) {
    return bool(in.read(reinterpret_cast<char*>(&v), sizeof v));
}

}  // namespace engine
