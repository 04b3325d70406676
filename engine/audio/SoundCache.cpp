/*
 * Stores rendered sounds as binary files and reads them back. Store writes a keyed header, five
 * fixed fields and then the raw 16-bit samples; Load reads them in the same order and returns
 * nothing as soon as one check fails. The layout is defined only by these two matching sequences
 * of calls, so they must change together.
 */
#include "engine/audio/SoundCache.h"

#include <cstdint>
#include <cstring>
#include <fstream>

namespace engine {

namespace {

constexpr char kMagic[8] = {'P', 'E', 'L', 'S', 'N', 'D', '0', '1'};
// Far above any sound the synthesiser accepts (120 s of stereo at 44.1 kHz): a larger count is damage.
constexpr uint64_t kMaxSamples = 16ull * 1024 * 1024;
constexpr uint32_t kMaxKeyBytes = 16u * 1024 * 1024;

}  // namespace

std::string SoundKey(const Json& description) {
    // The version is part of the key text, so changing kSynthVersion gives a description a new key
    // and files stored under the old one no longer match.
    return "synth " + std::to_string(kSynthVersion) + "\n" + description.dump();
}

std::filesystem::path SoundCache::FileFor(const std::string& key) const {
    return folder_ / "sounds" / (HashHex(key) + ".pcm");
}

std::optional<RenderedSound> SoundCache::Load(const std::string& key) const {
    if (!Enabled()) return std::nullopt;
    std::ifstream in(FileFor(key), std::ios::binary);
    if (!in) return std::nullopt;
    if (!GetKeyedHeader(in, kMagic, kMaxKeyBytes, &key)) return std::nullopt;
    uint32_t rate = 0, channels = 0, loop = 0;
    float peak = 0.0f;
    uint64_t count = 0;
    if (!GetRaw(in, rate) || !GetRaw(in, channels) || !GetRaw(in, loop) || !GetRaw(in, peak) || !GetRaw(in, count))
        return std::nullopt;
    // These bounds come before the resize below, so a damaged count cannot ask for a huge
    // allocation. The count covers both channels together: a stereo file claiming 5 samples is
    // refused, because it would end in half a frame.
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
    return WriteFileWhole(FileFor(key), [&](std::ostream& out) {
        PutKeyedHeader(out, kMagic, key);
        PutRaw(out, uint32_t(sound.sampleRate));
        PutRaw(out, uint32_t(sound.channels));
        PutRaw(out, uint32_t(sound.loop ? 1 : 0));
        PutRaw(out, sound.peakBeforeLimiter);
        PutRaw(out, uint64_t(sound.samples.size()));
        out.write(reinterpret_cast<const char*>(sound.samples.data()),
                  std::streamsize(sound.samples.size() * sizeof(int16_t)));
    });
}

}  // namespace engine
