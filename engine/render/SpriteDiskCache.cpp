#include "engine/render/SpriteDiskCache.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <cstring>
#include <fstream>

#include "engine/core/CacheFiles.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

constexpr char kMagic[8] = {'P', 'E', 'L', 'S', 'P', 'R', '0', '1'};
// Written as the machine stores it; a file from a machine of the other byte order reads as missing.
constexpr uint16_t kByteOrder = 0xFEFF;
// Bumped whenever the way pictures are rasterised or stored changes.
constexpr int kRasterRevision = 1;
// An SVG far larger than any of ours is damage rather than a sprite.
constexpr uint32_t kMaxKeyBytes = 64u * 1024 * 1024;

// A check over the picture's size and pixels, so a file damaged after the key (a changed size, a
// flipped pixel) is a miss too. Eight bytes a step: cheap beside reading the file.
uint64_t PixelCheck(const SpritePixels& p) {
    uint64_t h = 1469598103934665603ull;
    auto mix = [&h](uint64_t v) { h = (h ^ v) * 1099511628211ull; };
    mix(uint64_t(uint32_t(p.width)) << 32 | uint32_t(p.height));
    const size_t words = p.rgba.size() / 8;
    for (size_t i = 0; i < words; ++i) {
        uint64_t v;
        std::memcpy(&v, p.rgba.data() + i * 8, 8);
        mix(v);
    }
    uint64_t tail = 0;
    std::memcpy(&tail, p.rgba.data() + words * 8, p.rgba.size() - words * 8);
    mix(tail);
    return h;
}

}  // namespace

std::string SvgRasteriserTag() {
    const SDL_version* v = IMG_Linked_Version();
    return "SDL_image " + std::to_string(v->major) + "." + std::to_string(v->minor) + "." +
           std::to_string(v->patch) + ", revision " + std::to_string(kRasterRevision);
}

std::string SpriteKey(const std::string& svg, int bucket, bool byHeight) {
    static const std::string tag = SvgRasteriserTag();
    return "svg " + tag + "\n" + (byHeight ? "height " : "width ") + std::to_string(bucket) + "\n" + svg;
}

std::optional<SpritePixels> RasteriseSvg(const std::string& svg, int bucket, bool byHeight, std::string* error) {
    SDL_RWops* rw = SDL_RWFromConstMem(svg.data(), int(svg.size()));
    if (!rw) {
        if (error) *error = SDL_GetError();
        return std::nullopt;
    }
    SDL_Surface* surface = IMG_LoadSizedSVG_RW(rw, byHeight ? 0 : bucket, byHeight ? bucket : 0);
    SDL_RWclose(rw);
    if (!surface) {
        if (error) *error = std::string("cannot decode: ") + SDL_GetError();
        return std::nullopt;
    }
    // SDL_image gives RGBA32 today; any other layout is converted so that every picture, fresh or from
    // the disk, reaches the renderer in the same one.
    if (surface->format->format != SDL_PIXELFORMAT_RGBA32) {
        SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(surface);
        surface = converted;
        if (!surface) {
            if (error) *error = std::string("cannot convert the picture: ") + SDL_GetError();
            return std::nullopt;
        }
    }
    SpritePixels p;
    p.width = surface->w;
    p.height = surface->h;
    p.rgba.resize(size_t(p.width) * size_t(p.height) * 4);
    const bool locked = SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) == 0;
    for (int y = 0; y < p.height; ++y)
        std::memcpy(&p.rgba[size_t(y) * size_t(p.width) * 4],
                    static_cast<const uint8_t*>(surface->pixels) + size_t(y) * size_t(surface->pitch),
                    size_t(p.width) * 4);
    if (locked) SDL_UnlockSurface(surface);
    SDL_FreeSurface(surface);
    return p;
}

SpriteDiskCache::~SpriteDiskCache() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    if (worker_.joinable()) worker_.join();
}

std::filesystem::path SpriteDiskCache::FileFor(const std::string& key) const {
    return folder_ / "sprites" / (HashHex(key) + ".rgba");
}

std::optional<SpritePixels> SpriteDiskCache::Load(const std::string& key) const {
    if (!Enabled()) return std::nullopt;
    std::ifstream in(FileFor(key), std::ios::binary);
    if (!in) return std::nullopt;
    char magic[sizeof kMagic];
    uint16_t order = 0;
    uint32_t keyBytes = 0;
    if (!in.read(magic, sizeof magic) || std::memcmp(magic, kMagic, sizeof magic) != 0) return std::nullopt;
    if (!GetRaw(in, order) || order != kByteOrder) return std::nullopt;
    if (!GetRaw(in, keyBytes) || keyBytes != key.size() || keyBytes > kMaxKeyBytes) return std::nullopt;
    std::string stored(keyBytes, '\0');
    if (!in.read(stored.data(), std::streamsize(keyBytes)) || stored != key) return std::nullopt;
    uint32_t w = 0, h = 0;
    uint64_t check = 0;
    if (!GetRaw(in, w) || !GetRaw(in, h) || !GetRaw(in, check)) return std::nullopt;
    if (w == 0 || h == 0 || w > uint32_t(kMaxCachedSpriteSide) || h > uint32_t(kMaxCachedSpriteSide))
        return std::nullopt;
    SpritePixels p;
    p.width = int(w);
    p.height = int(h);
    p.rgba.resize(size_t(w) * size_t(h) * 4);
    if (!in.read(reinterpret_cast<char*>(p.rgba.data()), std::streamsize(p.rgba.size()))) return std::nullopt;
    // Nothing may follow: a longer file is not one this code wrote.
    if (in.peek() != std::ifstream::traits_type::eof() || PixelCheck(p) != check) return std::nullopt;
    return p;
}

std::optional<std::string> SpriteDiskCache::Store(const std::string& key, const SpritePixels& p) const {
    if (!Enabled()) return std::nullopt;
    if (p.width <= 0 || p.height <= 0 || p.width > kMaxCachedSpriteSide || p.height > kMaxCachedSpriteSide ||
        p.rgba.size() != size_t(p.width) * size_t(p.height) * 4 || key.size() > kMaxKeyBytes)
        return std::string("not stored: the picture is larger than the cache keeps");
    return WriteFileWhole(FileFor(key), [&](std::ostream& out) {
        out.write(kMagic, sizeof kMagic);
        PutRaw(out, kByteOrder);
        PutRaw(out, uint32_t(key.size()));
        out.write(key.data(), std::streamsize(key.size()));
        PutRaw(out, uint32_t(p.width));
        PutRaw(out, uint32_t(p.height));
        PutRaw(out, PixelCheck(p));
        out.write(reinterpret_cast<const char*>(p.rgba.data()), std::streamsize(p.rgba.size()));
    });
}

void SpriteDiskCache::StoreLater(std::string key, SpritePixels pixels) {
    if (!Enabled()) return;
    {
        std::lock_guard lock(mutex_);
        queue_.emplace_back(std::move(key), std::move(pixels));
        if (!worker_.joinable()) worker_ = std::thread([this] { Run(); });
    }
    wake_.notify_one();
}

void SpriteDiskCache::WaitForWrites() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return queue_.empty() && !writing_; });
}

int SpriteDiskCache::FailedWrites() const {
    std::lock_guard lock(mutex_);
    return failed_;
}

void SpriteDiskCache::Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stop_ || !queue_.empty(); });
        // Stopping still writes what is queued: those pictures were made, and a later start wants them.
        if (queue_.empty()) return;
        auto [key, pixels] = std::move(queue_.front());
        queue_.pop_front();
        writing_ = true;
        lock.unlock();
        std::optional<std::string> error = Store(key, pixels);
        lock.lock();
        writing_ = false;
        if (error && failed_++ == 0)
            log::Warning("sprite cache: " + *error + " (sprites are rasterised again on the next start)");
        if (queue_.empty()) idle_.notify_all();
    }
}

}  // namespace engine
