#include "engine/audio/SoundCache.h"

#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <system_error>

namespace engine {

namespace {

constexpr char kMagic[8] = {'P', 'E', 'L', 'S', 'N', 'D', '0', '1'};
// Written as the machine stores it; a file from a machine of the other byte order reads as missing.
constexpr uint16_t kByteOrder = 0xFEFF;
// Far above any sound the synthesiser accepts (120 s of stereo at 44.1 kHz): a larger count is damage.
constexpr uint64_t kMaxSamples = 16ull * 1024 * 1024;
constexpr uint32_t kMaxKeyBytes = 16u * 1024 * 1024;

template <typename T>
void Put(std::ofstream& out, const T& v) {
    out.write(reinterpret_cast<const char*>(&v), sizeof v);
}
template <typename T>
bool Get(std::ifstream& in, T& v) {
    return bool(in.read(reinterpret_cast<char*>(&v), sizeof v));
}

}  // namespace

std::filesystem::path UserCacheFolder(const std::string& app) {
    if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && *xdg == '/') return std::filesystem::path(xdg) / app;
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".cache" / app;
    return {};
}

std::string SoundKey(const Json& description) {
    return "synth " + std::to_string(kSynthVersion) + "\n" + description.dump();
}

std::string HashHex(const std::string& text) {
    uint64_t h = 1469598103934665603ull;
    for (unsigned char c : text) {
        h ^= c;
        h *= 1099511628211ull;
    }
    static const char* digits = "0123456789abcdef";
    std::string out(16, '0');
    for (int i = 15; i >= 0; --i, h >>= 4) out[size_t(i)] = digits[h & 15];
    return out;
}

std::filesystem::path SoundCache::FileFor(const std::string& key) const {
    return folder_ / "sounds" / (HashHex(key) + ".pcm");
}

std::optional<RenderedSound> SoundCache::Load(const std::string& key) const {
    if (!Enabled()) return std::nullopt;
    std::ifstream in(FileFor(key), std::ios::binary);
    if (!in) return std::nullopt;
    char magic[sizeof kMagic];
    uint16_t order = 0;
    uint32_t keyBytes = 0;
    if (!in.read(magic, sizeof magic) || std::memcmp(magic, kMagic, sizeof magic) != 0) return std::nullopt;
    if (!Get(in, order) || order != kByteOrder) return std::nullopt;
    if (!Get(in, keyBytes) || keyBytes != key.size() || keyBytes > kMaxKeyBytes) return std::nullopt;
    std::string stored(keyBytes, '\0');
    if (!in.read(stored.data(), std::streamsize(keyBytes)) || stored != key) return std::nullopt;
    uint32_t rate = 0, channels = 0, loop = 0;
    float peak = 0.0f;
    uint64_t count = 0;
    if (!Get(in, rate) || !Get(in, channels) || !Get(in, loop) || !Get(in, peak) || !Get(in, count))
        return std::nullopt;
    if ((channels != 1 && channels != 2) || rate == 0 || rate > 192000 || count > kMaxSamples ||
        count % channels != 0)
        return std::nullopt;
    RenderedSound s;
    s.sampleRate = int(rate);
    s.channels = int(channels);
    s.loop = loop != 0;
    s.peakBeforeLimiter = peak;
    s.samples.resize(size_t(count));
    if (!in.read(reinterpret_cast<char*>(s.samples.data()), std::streamsize(count * sizeof(int16_t))))
        return std::nullopt;
    // Nothing may follow: a longer file is not one this code wrote.
    if (in.peek() != std::ifstream::traits_type::eof()) return std::nullopt;
    return s;
}

std::optional<std::string> SoundCache::Store(const std::string& key, const RenderedSound& sound) const {
    if (!Enabled()) return std::nullopt;
    const std::filesystem::path file = FileFor(key);
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    if (ec) return "cannot create " + file.parent_path().string() + ": " + ec.message();
    // A name of its own for every writer (process and call), then renamed into place whole.
    static std::atomic<uint64_t> counter{0};
    std::filesystem::path temp = file;
    temp += ".tmp" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out) return "cannot write " + temp.string();
        out.write(kMagic, sizeof kMagic);
        Put(out, kByteOrder);
        Put(out, uint32_t(key.size()));
        out.write(key.data(), std::streamsize(key.size()));
        Put(out, uint32_t(sound.sampleRate));
        Put(out, uint32_t(sound.channels));
        Put(out, uint32_t(sound.loop ? 1 : 0));
        Put(out, sound.peakBeforeLimiter);
        Put(out, uint64_t(sound.samples.size()));
        out.write(reinterpret_cast<const char*>(sound.samples.data()),
                  std::streamsize(sound.samples.size() * sizeof(int16_t)));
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

}  // namespace engine
