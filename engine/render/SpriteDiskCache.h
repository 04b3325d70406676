#pragma once
// Rasterised SVG sprites kept on disk, so a later start uploads them without rasterising them again.
//
// A picture is filed under a hash of its key (SpriteKey): the rasteriser's tag, the size it was
// rasterised at and the SVG file's whole content. The whole key is stored in the file too and compared
// on reading, with a check over the picture's size and pixels, so a hash collision, a stale or a
// damaged file can never give a wrong picture; it only costs a new rasterisation. Files are written
// whole under a temporary name and renamed into place.
//
// Writing happens on a worker thread of the cache's own (started on the first StoreLater), so a first
// start does not wait for the disk; the destructor writes what is still queued and joins it. A failed
// write is logged once, at warning level; drawing never depends on the cache.
//
// The pictures the first frame drew are listed in sprites/first-frame.list (file names only). A start
// calls Prefetch early: a thread of its own reads the listed files while the window opens, and the
// cache made for the same folder then takes its pictures from memory. A listed file that is missing or
// damaged, or a list that names anything but cache files, only costs the usual read.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <future>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace engine {

// The pixels of a rasterised picture: 4 bytes a pixel in SDL_PIXELFORMAT_RGBA32 order, rows from the
// top, no padding.
struct SpritePixels {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
    bool operator==(const SpritePixels& o) const {
        return width == o.width && height == o.height && rgba == o.rgba;
    }
};

// The largest side the cache keeps (the largest size bucket); anything larger in a file is damage.
constexpr int kMaxCachedSpriteSide = 4096;

// SDL_image's version and our own revision of how it is called: a new one of either rasterises anew.
std::string SvgRasteriserTag();

// What rasterising `svg` with its width (or, `byHeight`, its height) at `bucket` pixels depends on.
std::string SpriteKey(const std::string& svg, int bucket, bool byHeight);

// Rasterises an SVG with its width (or, `byHeight`, its height) at `bucket` pixels, the other side
// following the picture's aspect. Nothing, with `error` set, when the rasteriser refuses it.
std::optional<SpritePixels> RasteriseSvg(const std::string& svg, int bucket, bool byHeight, std::string* error);

class SpriteDiskCache {
  public:
    // Pictures go to `folder`/sprites (created on the first store). An empty folder turns it off.
    explicit SpriteDiskCache(std::filesystem::path folder);
    // Writes what is still queued, then stops the worker.
    ~SpriteDiskCache();
    SpriteDiskCache(const SpriteDiskCache&) = delete;
    SpriteDiskCache& operator=(const SpriteDiskCache&) = delete;

    bool Enabled() const { return !folder_.empty(); }
    const std::filesystem::path& Folder() const { return folder_; }
    // The file a key is kept in.
    std::filesystem::path FileFor(const std::string& key) const;

    // The picture stored under the key; nothing when there is none, or the file is damaged, cut short
    // or was made from another key. Until EndFirstFrame, the key is noted for the first frame's list.
    std::optional<SpritePixels> Load(const std::string& key);
    // Stores the picture now; an error message when it cannot be written.
    std::optional<std::string> Store(const std::string& key, const SpritePixels& pixels) const;
    // Hands the picture to the worker, which stores it.
    void StoreLater(std::string key, SpritePixels pixels);
    // Returns once everything handed over so far is written (or failed).
    void WaitForWrites();
    // Stores that failed so far (only the first is logged).
    int FailedWrites() const;

    // Starts reading, on a thread of its own, the pictures listed for the first frame in `folder`'s
    // cache (as SpriteDiskCache(folder) files them), for the next cache made for that folder.
    static void Prefetch(const std::filesystem::path& folder);
    // The first frame is drawn: what it used becomes the list the next start prefetches (written by
    // the worker when it differs from the one found), and unused prefetched pictures are let go.
    void EndFirstFrame();
    // Pictures taken from the prefetch so far.
    int Prefetched() const { return prefetchHits_; }
    // The list's file.
    std::filesystem::path FirstFrameList() const;

    // A prefetched picture: its key and pixels, by file name.
    using Pictures = std::map<std::string, std::pair<std::string, SpritePixels>>;
    struct PrefetchResult {
        Pictures pictures;
        std::string list;  // the list as read
    };

  private:
    void Run();
    // Main thread: what the prefetch read, once it is done.
    void TakePrefetch();
    void NoteUsed(const std::filesystem::path& file);

    const std::filesystem::path folder_;
    mutable std::mutex mutex_;
    std::condition_variable wake_, idle_;
    std::deque<std::pair<std::string, SpritePixels>> queue_;
    bool writing_ = false;
    bool stop_ = false;
    int failed_ = 0;
    std::optional<std::string> listToWrite_;
    std::thread worker_;
    // Main thread only.
    std::future<PrefetchResult> prefetch_;
    Pictures prefetched_;
    std::string listRead_;
    std::vector<std::string> used_;
    bool firstFrame_ = true;
    int prefetchHits_ = 0;
};

}  // namespace engine
