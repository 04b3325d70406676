/*
 * Finds the per-user cache folder, turns text into fixed-width hex names, and writes and reads
 * files that open with a keyed header. WriteFileWhole hands an open stream to the caller's
 * function and judges success by that stream's state, so the function need not report failed
 * writes itself. PutKeyedHeader and GetKeyedHeader must keep the same field order. After a
 * successful read the stream stands just behind the key.
 */
#include "engine/core/CacheFiles.h"

#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <system_error>

namespace engine {

std::filesystem::path UserCacheFolder(const std::string& app) {
    // A relative XDG_CACHE_HOME is passed over as if unset, and HOME is tried.
    if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && *xdg == '/') return std::filesystem::path(xdg) / app;
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".cache" / app;
    return {};
}

std::string HashHex(const std::string& text) {
    uint64_t h = 1469598103934665603ull;
    for (unsigned char c : text) {
        h ^= c;
        h *= 1099511628211ull;
    }
    static const char* digits = "0123456789abcdef";
    std::string out(16, '0');
    // Filled from the right, as h & 15 is the lowest digit: 0x1F gives fourteen zeros, then "1f".
    for (int i = 15; i >= 0; --i, h >>= 4) out[size_t(i)] = digits[h & 15];
    return out;
}

std::optional<std::string> WriteFileWhole(const std::filesystem::path& file,
                                          const std::function<void(std::ostream&)>& write) {
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    if (ec) return "cannot create " + file.parent_path().string() + ": " + ec.message();
    static std::atomic<uint64_t> counter{0};
    // The temporary file shares the target's folder because rename cannot cross file systems.
    std::filesystem::path temp = file;
    temp += ".tmp" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out) return "cannot write " + temp.string();
        write(out);
        // Closing flushes the buffer, so a full disk may show only now; the test must come after
        // it.
        out.close();
        if (!out) {
            std::filesystem::remove(temp, ec);
            return "cannot write " + temp.string();
        }
    }
    std::filesystem::rename(temp, file, ec);
    if (ec) {
        std::error_code ignored;
        std::filesystem::remove(temp, ignored);
        return "cannot write " + file.string() + ": " + ec.message();
    }
    return std::nullopt;
}

namespace {
constexpr uint16_t kByteOrder = 0xFEFF;
}  // namespace

void PutKeyedHeader(std::ostream& out, const char (&magic)[8], const std::string& key) {
    out.write(magic, sizeof magic);
    PutRaw(out, kByteOrder);
    PutRaw(out, uint32_t(key.size()));
    out.write(key.data(), std::streamsize(key.size()));
}

std::optional<std::string> GetKeyedHeader(std::istream& in, const char (&magic)[8], size_t maxKeyBytes,
                                          const std::string* expected) {
    char got[sizeof magic];
    uint16_t order = 0;
    uint32_t keyBytes = 0;
    if (!in.read(got, sizeof got) || std::memcmp(got, magic, sizeof got) != 0) return std::nullopt;
    if (!GetRaw(in, order) || order != kByteOrder) return std::nullopt;
    // Checked before the string is allocated, so a damaged length cannot ask for gigabytes.
    if (!GetRaw(in, keyBytes) || keyBytes > maxKeyBytes || (expected && keyBytes != expected->size()))
        return std::nullopt;
    std::string key(keyBytes, '\0');
    if (!in.read(key.data(), std::streamsize(keyBytes)) || (expected && key != *expected)) return std::nullopt;
    return key;
}

}  // namespace engine
