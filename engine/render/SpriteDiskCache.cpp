/*
 * Turns SVG text into RGBA pixels and keeps them as checked files for later starts. The path runs
 * from a key to Load and, on a miss, through RasteriseSvg to StoreLater, whose queue one worker
 * thread empties. Until EndFirstFrame the names of used files are collected, and that call turns
 * them into the list Prefetch reads at the next start. Prefetch has to be called before the cache
 * is constructed, because the constructor is where the running job is picked up. The mutex guards
 * what the worker shares: the queue, the pending list, the flags and the failure count.
 */
#include "engine/render/SpriteDiskCache.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <fstream>

#include "engine/core/CacheFiles.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

constexpr char kMagic[8] = {'P', 'E', 'L', 'S', 'P', 'R', '0', '1'};
// Bumped whenever the way pictures are rasterised or stored changes.
constexpr int kRasterRevision = 1;
// An SVG far larger than any of ours is damage rather than a sprite.
constexpr uint32_t kMaxKeyBytes = 64u * 1024 * 1024;

// A check over the picture's size and pixels, so a file damaged after the key (a changed size, a
// flipped pixel) is a miss too. Eight bytes a step: cheap beside reading the file.
uint64_t PixelCheck(const SpritePixels& p) {
    uint64_t h = 1469598103934665603ull;
    auto mix = [&h](uint64_t v) { h = (h ^ v) * 1099511628211ull; };
    // Both sides go into one word, width in the upper half, so 2 x 1 and 1 x 2 give different
    // checks even over the same bytes.
    mix(uint64_t(uint32_t(p.width)) << 32 | uint32_t(p.height));
    const size_t words = p.rgba.size() / 8;
    for (size_t i = 0; i < words; ++i) {
        uint64_t v;
        std::memcpy(&v, p.rgba.data() + i * 8, 8);
        mix(v);
    }
    // The bytes left after the last full word are padded with zeros. A 3 x 1 picture has 12 bytes:
    // one word in the loop and 4 bytes here.
    uint64_t tail = 0;
    std::memcpy(&tail, p.rgba.data() + words * 8, p.rgba.size() - words * 8);
    mix(tail);
    return h;
}

constexpr char kListName[] = "first-frame.list";
// What a first frame may list, and the most its pictures may take in memory.
constexpr size_t kMaxListed = 256;
// A picture of the largest side takes 4096 x 4096 x 4 bytes, or 64 MiB, so four of those fit
// exactly.
constexpr size_t kMaxPrefetchBytes = 256u * 1024 * 1024;

// Accepts 16 lower-case hex digits followed by ".rgba", 21 characters in all. A path separator
// fails the digit test, so a listed name cannot leave the folder.
bool IsPictureName(const std::string& name) {
    if (name.size() != 16 + 5 || name.compare(16, 5, ".rgba") != 0) return false;
    for (size_t i = 0; i < 16; ++i)
        if (!std::isdigit(static_cast<unsigned char>(name[i])) && (name[i] < 'a' || name[i] > 'f')) return false;
    return true;
}

// A cache file's key and picture; nothing when it is missing, damaged, cut short, followed by anything
// or (with `expected`) made from another key.
std::optional<std::pair<std::string, SpritePixels>> ReadPicture(const std::filesystem::path& file,
                                                                const std::string* expected) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::optional<std::string> key = GetKeyedHeader(in, kMagic, kMaxKeyBytes, expected);
    if (!key) return std::nullopt;
    std::pair<std::string, SpritePixels> out;
    out.first = std::move(*key);
    uint32_t w = 0, h = 0;
    uint64_t check = 0;
    if (!GetRaw(in, w) || !GetRaw(in, h) || !GetRaw(in, check)) return std::nullopt;
    // Tested before the resize below, so a damaged size cannot ask for more than 64 MiB.
    if (w == 0 || h == 0 || w > uint32_t(kMaxCachedSpriteSide) || h > uint32_t(kMaxCachedSpriteSide))
        return std::nullopt;
    SpritePixels& p = out.second;
    p.width = int(w);
    p.height = int(h);
    p.rgba.resize(size_t(w) * size_t(h) * 4);
    if (!in.read(reinterpret_cast<char*>(p.rgba.data()), std::streamsize(p.rgba.size()))) return std::nullopt;
    // Nothing may follow: a longer file is not one this code wrote.
    if (in.peek() != std::ifstream::traits_type::eof() || PixelCheck(p) != check) return std::nullopt;
    return out;
}

// Carries a running prefetch from the static Prefetch call to the cache constructed later. There
// is one slot for the whole process.
struct PrefetchSlot {
    std::filesystem::path folder;
    std::future<SpriteDiskCache::PrefetchResult> job;
};
PrefetchSlot& Slot() {
    static PrefetchSlot slot;
    return slot;
}

}  // namespace

std::string SvgRasteriserTag() {
    // Asks for the version of the library loaded at run time, not the one compiled against, so
    // replacing the library alone already changes every key.
    const SDL_version* v = IMG_Linked_Version();
    return "SDL_image " + std::to_string(v->major) + "." + std::to_string(v->minor) + "." +
           std::to_string(v->patch) + ", revision " + std::to_string(kRasterRevision);
}

std::string SpriteKey(const std::string& svg, int bucket, bool byHeight) {
    // The tag is built once per process. For bucket 256 by height the key reads "svg <tag>",
    // "height 256" and the SVG text, each part after a line break.
    static const std::string tag = SvgRasteriserTag();
    return "svg " + tag + "\n" + (byHeight ? "height " : "width ") + std::to_string(bucket) + "\n" + svg;
}

std::optional<SpritePixels> RasteriseSvg(const std::string& svg, int bucket, bool byHeight, std::string* error) {
    // The stream reads straight from `svg` without copying it, so it must be closed before that
    // string goes away.
    SDL_RWops* rw = SDL_RWFromConstMem(svg.data(), int(svg.size()));
    if (!rw) {
        if (error) *error = SDL_GetError();
        return std::nullopt;
    }
    // A side given as 0 is worked out by SDL_image from the picture's aspect. The call does not
    // close the stream, hence the close after it.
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
    // Copied row by row because the surface's pitch may be larger than the row: 3 pixels need 12
    // bytes even where the pitch is 16.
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
        // Set under the mutex so the worker cannot test its wait condition, miss the change and
        // then sleep through the wake-up.
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    if (worker_.joinable()) worker_.join();
}

std::filesystem::path SpriteDiskCache::FileFor(const std::string& key) const {
    return folder_ / "sprites" / (HashHex(key) + ".rgba");
}

SpriteDiskCache::SpriteDiskCache(std::filesystem::path folder) : folder_(std::move(folder)) {
    PrefetchSlot& slot = Slot();
    // Moving the job out leaves the slot's future invalid, so a second cache for the same folder
    // reads from disk. The paths must match as written; two spellings of one folder do not.
    if (Enabled() && slot.job.valid() && slot.folder == folder_) {
        prefetch_ = std::move(slot.job);
        slot.folder.clear();
    }
}

std::filesystem::path SpriteDiskCache::FirstFrameList() const {
    return folder_ / "sprites" / kListName;
}

std::optional<SpritePixels> SpriteDiskCache::Load(const std::string& key) {
    if (!Enabled()) return std::nullopt;
    const std::filesystem::path file = FileFor(key);
    // Waits for the prefetch thread on the first call if it is still reading; later calls return
    // at once.
    TakePrefetch();
    std::optional<SpritePixels> out;
    if (auto it = prefetched_.find(file.filename().string()); it != prefetched_.end()) {
        // The prefetch read the file without knowing which key was wanted, so the whole key is
        // compared here. On a mismatch the file is read in the usual way.
        if (it->second.first == key) {
            out = std::move(it->second.second);
            ++prefetchHits_;
        }
        // The entry goes either way, as its pixels were moved out or belong to another key. A
        // second Load of the same key therefore reads the file.
        prefetched_.erase(it);
    }
    if (!out) {
        std::optional<std::pair<std::string, SpritePixels>> read = ReadPicture(file, &key);
        if (read) out = std::move(read->second);
    }
    if (out) NoteUsed(file);
    return out;
}

void SpriteDiskCache::TakePrefetch() {
    if (!prefetch_.valid()) return;
    PrefetchResult got = prefetch_.get();
    prefetched_ = std::move(got.pictures);
    listRead_ = std::move(got.list);
}

void SpriteDiskCache::NoteUsed(const std::filesystem::path& file) {
    // Repeated names count towards the limit here; EndFirstFrame removes the repeats.
    if (firstFrame_ && used_.size() < kMaxListed) used_.push_back(file.filename().string());
}

void SpriteDiskCache::EndFirstFrame() {
    if (!firstFrame_) return;
    firstFrame_ = false;
    // Needed even when nothing was loaded: it fills listRead_ for the comparison below and lets
    // the prefetched pictures be released.
    TakePrefetch();
    prefetched_.clear();
    if (!Enabled()) return;
    // Sorting makes the text independent of drawing order, so the same set of pictures compares
    // equal to the list read and costs no write. Names b, a, b become a, b.
    std::sort(used_.begin(), used_.end());
    used_.erase(std::unique(used_.begin(), used_.end()), used_.end());
    std::string list;
    for (const std::string& name : used_) list += name + "\n";
    used_.clear();
    if (list == listRead_) return;
    {
        std::lock_guard lock(mutex_);
        listToWrite_ = std::move(list);
        if (!worker_.joinable()) worker_ = std::thread([this] { Run(); });
    }
    wake_.notify_one();
}

void SpriteDiskCache::Prefetch(const std::filesystem::path& folder) {
    if (folder.empty()) return;
    const std::filesystem::path sprites = folder / "sprites";
    Slot().folder = folder;
    // The path is captured by value because the job can outlive the caller's argument. Assigning
    // over a job nobody took first waits for that job to end.
    Slot().job = std::async(std::launch::async, [sprites] {
        PrefetchResult out;
        std::ifstream in(sprites / kListName, std::ios::binary);
        std::string name;
        size_t bytes = 0;
        while (in && out.pictures.size() < kMaxListed && std::getline(in, name)) {
            // Every line read is kept, even one skipped below, so a list with bad or repeated
            // names differs from the fresh one and gets rewritten.
            out.list += name + "\n";
            // Only names the cache gives its files: a damaged list cannot reach anything else.
            if (!IsPictureName(name) || out.pictures.count(name)) continue;
            std::optional<std::pair<std::string, SpritePixels>> read = ReadPicture(sprites / name, nullptr);
            if (!read) continue;
            bytes += read->second.rgba.size();
            // The picture that crosses the limit is dropped and reading ends; those already taken
            // stay.
            if (bytes > kMaxPrefetchBytes) break;
            out.pictures.emplace(name, std::move(*read));
        }
        return out;
    });
}

std::optional<std::string> SpriteDiskCache::Store(const std::string& key, const SpritePixels& p) const {
    if (!Enabled()) return std::nullopt;
    // The byte count must match the sides, since ReadPicture derives the length to read from them:
    // 2 x 3 pixels means exactly 24 bytes.
    if (p.width <= 0 || p.height <= 0 || p.width > kMaxCachedSpriteSide || p.height > kMaxCachedSpriteSide ||
        p.rgba.size() != size_t(p.width) * size_t(p.height) * 4 || key.size() > kMaxKeyBytes)
        return std::string("not stored: the picture is larger than the cache keeps");
    return WriteFileWhole(FileFor(key), [&](std::ostream& out) {
        PutKeyedHeader(out, kMagic, key);
        PutRaw(out, uint32_t(p.width));
        PutRaw(out, uint32_t(p.height));
        PutRaw(out, PixelCheck(p));
        out.write(reinterpret_cast<const char*>(p.rgba.data()), std::streamsize(p.rgba.size()));
    });
}

void SpriteDiskCache::StoreLater(std::string key, SpritePixels pixels) {
    if (!Enabled()) return;
    // Comes before the key is moved into the queue. The name is noted although its file does not
    // exist yet; the worker writes queued pictures before the list.
    NoteUsed(FileFor(key));
    {
        std::lock_guard lock(mutex_);
        queue_.emplace_back(std::move(key), std::move(pixels));
        if (!worker_.joinable()) worker_ = std::thread([this] { Run(); });
    }
    wake_.notify_one();
}

void SpriteDiskCache::WaitForWrites() {
    std::unique_lock lock(mutex_);
    // An empty queue is not enough: the worker takes a job out before writing it, and writing_
    // covers that time.
    idle_.wait(lock, [this] { return queue_.empty() && !listToWrite_ && !writing_; });
}

int SpriteDiskCache::FailedWrites() const {
    std::lock_guard lock(mutex_);
    return failed_;
}

void SpriteDiskCache::Run() {
    std::unique_lock lock(mutex_);
    // Writes outside the lock; only the first failure is logged.
    auto write = [&](const auto& store) {
        // Raised before the lock is released, so WaitForWrites cannot see an empty queue and
        // return in the middle of a write.
        writing_ = true;
        lock.unlock();
        const std::optional<std::string> error = store();
        lock.lock();
        writing_ = false;
        if (error && failed_++ == 0)
            log::Warning("sprite cache: " + *error + " (sprites are rasterised again on the next start)");
    };
    for (;;) {
        wake_.wait(lock, [this] { return stop_ || !queue_.empty() || listToWrite_; });
        // Stopping still writes what is queued: those pictures were made, and a later start wants them.
        // The pictures go first, then the list that names them.
        if (!queue_.empty()) {
            // Not a structured binding: clang 14 cannot capture one in a lambda.
            auto job = std::move(queue_.front());
            queue_.pop_front();
            write([&] { return Store(job.first, job.second); });
        } else if (listToWrite_) {
            // Taken out before the write, while the lock is held, so the member is free again
            // during the write.
            const std::string list = std::move(*listToWrite_);
            listToWrite_.reset();
            write([&] { return WriteFileWhole(FirstFrameList(), [&](std::ostream& out) { out << list; }); });
        } else {
            return;
        }
        // Reached with the lock held and writing_ false, so the waiters' condition holds when they
        // wake.
        if (queue_.empty() && !listToWrite_) idle_.notify_all();
    }
}

}  // namespace engine
