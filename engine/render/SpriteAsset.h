#pragma once
// Sprite images (SVG and PNG) and their textures.
//
// An SVG is rasterised at the pixel size it is drawn at, rounded up to a size bucket, so a sprite whose
// drawn size changes a little from frame to frame (a scale tween) reuses the texture it already has. A
// PNG has one texture at its own size. Textures belong to one SDL_Renderer; the SpriteCache that made
// them must be cleared before that renderer is destroyed. With a disk cache (SetDiskCache), an SVG
// rasterised once at a size is kept in the user's cache folder and later starts upload it from there;
// PNGs decode quickly and are not kept.
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/assets/Json.h"
#include "engine/core/Math.h"
#include "engine/render/SpriteDiskCache.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

// The natural size of an image file in pixels: an SVG's width/height attributes (px or unitless,
// other absolute units converted at 96 dpi), else its viewBox; a PNG's header. Nothing when the file
// cannot be read or says no size; `error` says why. (An SVG without any size is refused rather than
// drawn at whatever default the rasteriser would pick: ours all carry a viewBox.)
std::optional<Vec2> ReadImageNaturalSize(const std::filesystem::path& file, std::string* error = nullptr);

// Whether an image file can be drawn: it is read and its size found (cheap), and with `rasterise` it is
// also decoded or rasterised once at a small size, as drawing it would. Nothing when it is sound, else
// what is wrong.
std::optional<std::string> CheckImageFile(const std::filesystem::path& file, bool rasterise);

// ReadImageNaturalSize, remembered per file (refreshed when the file changes on disk). Used by components
// that need a sprite's aspect before anything is drawn, e.g. while a template is read.
std::optional<Vec2> CachedImageNaturalSize(const std::filesystem::path& file);

// The pixel size an SVG is rasterised at for a wanted size: multiples of 16 up to 512, of 64 up to
// 2048, capped at 4096; never below 16.
int SpriteSizeBucket(float pixels);

class SpriteAsset {
  public:
    enum class Kind { Svg, Raster };
    // Most textures kept for one sprite; the least recently used one goes when a new size is needed.
    static constexpr size_t kMaxBuckets = 6;

    SpriteAsset(std::string path, Kind kind, std::string data, Vec2 naturalSize);
    ~SpriteAsset();
    SpriteAsset(const SpriteAsset&) = delete;
    SpriteAsset& operator=(const SpriteAsset&) = delete;

    const std::string& Path() const { return path_; }
    Kind GetKind() const { return kind_; }
    // Size in the file's own pixels (SVG user units).
    Vec2 NaturalSize() const { return natural_; }
    // Width ÷ height.
    float NaturalAspect() const { return natural_.y > 0 ? natural_.x / natural_.y : 1.0f; }

    // A texture good for drawing at `pixelW` × `pixelH` (the drawn size, any aspect); nullptr with
    // `error` set when rasterising or uploading fails. An SVG size not drawn before is looked up in
    // `disk` (when given and enabled) before it is rasterised, and a new rasterisation is handed to it.
    SDL_Texture* Texture(SDL_Renderer* renderer, float pixelW, float pixelH, uint64_t frame,
                         std::string* error, SpriteDiskCache* disk = nullptr);
    // Number of textures currently held (tests and diagnostics).
    size_t TextureCount() const { return textures_.size(); }
    // Number of textures made for the file (rasterised, read from the disk cache or decoded).
    int RasterCount() const { return rasterCount_; }
    // Of those, SVG pictures rasterised, and SVG pictures read from the disk cache.
    int Rasterised() const { return rasterised_; }
    int LoadedFromDisk() const { return loadedFromDisk_; }
    void ReleaseTextures();

  private:
    struct Entry {
        SDL_Texture* texture = nullptr;
        uint64_t lastUsed = 0;
    };
    std::string path_;
    Kind kind_;
    std::string data_;  // the file's bytes, so a new size needs no file access
    Vec2 natural_;
    std::map<int, Entry> textures_;  // by bucket (of the longer natural side); rasters use key 0
    int rasterCount_ = 0;
    int rasterised_ = 0;
    int loadedFromDisk_ = 0;
};

// The sprites of one renderer, by asset-relative path.
class SpriteCache {
  public:
    explicit SpriteCache(AssetRoot assets) : assets_(std::move(assets)) {}
    ~SpriteCache();
    SpriteCache(const SpriteCache&) = delete;
    SpriteCache& operator=(const SpriteCache&) = delete;

    const AssetRoot& Assets() const { return assets_; }
    // The renderer textures are made for; setting another one (or nullptr) drops every texture.
    void SetRenderer(SDL_Renderer* renderer);
    SDL_Renderer* Renderer() const { return renderer_; }
    // Counts frames for the least-recently-used choice.
    void BeginFrame() { ++frame_; }

    // The sprite, loaded on first use; nullptr when the file is missing or unreadable (logged once per
    // path, at error level; later calls return nullptr quietly).
    SpriteAsset* Get(const std::string& path);
    // Get(path) and its texture for the drawn pixel size; nullptr on any failure (logged once per path).
    SDL_Texture* Texture(const std::string& path, float pixelW, float pixelH);
    // Keeps rasterised SVGs below `folder` (the user's cache folder); empty turns that off. Pictures
    // still queued for the old folder are written first.
    void SetDiskCache(const std::filesystem::path& folder);
    // Null when off.
    SpriteDiskCache* DiskCache() const { return disk_.get(); }
    // Textures rasterised or uploaded by this cache so far, over every sprite.
    int64_t TexturesMade() const { return texturesMade_; }
    // Of those, SVG pictures rasterised, and SVG pictures read from the disk cache.
    int64_t Rasterised() const { return rasterised_; }
    int64_t LoadedFromDisk() const { return loadedFromDisk_; }
    // Whether `path` failed to load before.
    bool Failed(const std::string& path) const { return failed_.count(path) > 0; }
    // Forgets everything (textures, failures): files are read again on next use.
    void Clear();

  private:
    AssetRoot assets_;
    SDL_Renderer* renderer_ = nullptr;
    uint64_t frame_ = 0;
    int64_t texturesMade_ = 0;
    int64_t rasterised_ = 0;
    int64_t loadedFromDisk_ = 0;
    std::unique_ptr<SpriteDiskCache> disk_;
    std::map<std::string, std::unique_ptr<SpriteAsset>> sprites_;
    std::set<std::string> failed_;
};

}  // namespace engine
