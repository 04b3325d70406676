/*
 * Finds the natural size of image files and turns them into SDL textures, remembering failures as
 * well as successes. SpriteCache keeps one SpriteAsset per path with the file's bytes. A draw
 * request runs from SpriteCache::Texture through Get to SpriteAsset::Texture, which picks a size
 * bucket, looks among the textures it holds, then in the disk cache, and rasterises last. The size
 * found at load steers that choice, so a file that gives no size gets no asset. SetRenderer must
 * come before textures are requested, and the textures must be released while their renderer still
 * exists.
 */
#include "engine/render/SpriteAsset.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <fstream>
#include <sstream>
#include <system_error>

#include "engine/core/Log.h"

namespace engine {

namespace {

// `out` is written only on success and `error` may be null. An empty file counts as read and gives
// an empty string, which the size lookup then rejects.
bool ReadWholeFile(const std::filesystem::path& file, std::string& out, std::string* error) {
    // Binary mode keeps the bytes exact where text mode would translate line ends, which would
    // break PNG data.
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        if (error) *error = "cannot open " + file.string();
        return false;
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    if (in.bad()) {
        if (error) *error = "cannot read " + file.string();
        return false;
    }
    out = ss.str();
    return true;
}

bool HasSvgExtension(const std::filesystem::path& file) {
    std::string ext = file.extension().string();
    // The lambda takes unsigned char because tolower is undefined for the negative values a plain
    // char can hold.
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    return ext == ".svg";
}

// The text of the root <svg ...> start tag's attributes, or nothing.
std::optional<std::string> SvgRootTag(const std::string& text) {
    size_t pos = 0;
    while ((pos = text.find('<', pos)) != std::string::npos) {
        // Comments are skipped up to "-->", not the first '>', since a comment may itself contain
        // tags.
        if (text.compare(pos, 4, "<!--") == 0) {
            size_t end = text.find("-->", pos + 4);
            if (end == std::string::npos) return std::nullopt;
            pos = end + 3;
            continue;
        }
        // The XML declaration, processing instructions and a doctype may stand before the root;
        // each is skipped to its next '>'.
        if (text.compare(pos, 2, "<?") == 0 || text.compare(pos, 2, "<!") == 0) {
            size_t end = text.find('>', pos);
            if (end == std::string::npos) return std::nullopt;
            pos = end + 1;
            continue;
        }
        // The first element must be the svg root (with or without a namespace prefix).
        size_t nameStart = pos + 1, nameEnd = nameStart;
        while (nameEnd < text.size() && !std::isspace(static_cast<unsigned char>(text[nameEnd])) &&
               text[nameEnd] != '>' && text[nameEnd] != '/')
            ++nameEnd;
        std::string name = text.substr(nameStart, nameEnd - nameStart);
        // The length test comes first so that size() - 4 cannot wrap around for short names;
        // "x:svg" passes, "svgs" does not.
        if (name != "svg" && (name.size() < 4 || name.compare(name.size() - 4, 4, ":svg") != 0))
            return std::nullopt;
        // Find the end of the tag, skipping '>' inside quoted values.
        char quote = 0;
        for (size_t i = nameEnd; i < text.size(); ++i) {
            char c = text[i];
            if (quote) {
                if (c == quote) quote = 0;
            } else if (c == '"' || c == '\'') {
                quote = c;
            } else if (c == '>') {
                // The result starts right after the element name and leaves out the '>'; a
                // self-closing tag still carries its '/', which Attribute skips.
                return text.substr(nameEnd, i - nameEnd);
            }
        }
        return std::nullopt;
    }
    return std::nullopt;
}

// Walks the tag one name and value at a time instead of searching for the text, so that "width" is
// not found inside "stroke-width" or inside another attribute's value. Names match by exact case,
// and the value comes back without its quotes.
std::optional<std::string> Attribute(const std::string& tag, const std::string& name) {
    size_t pos = 0;
    while (pos < tag.size()) {
        while (pos < tag.size() && (std::isspace(static_cast<unsigned char>(tag[pos])) || tag[pos] == '/'))
            ++pos;
        size_t keyStart = pos;
        while (pos < tag.size() && tag[pos] != '=' && !std::isspace(static_cast<unsigned char>(tag[pos])))
            ++pos;
        std::string key = tag.substr(keyStart, pos - keyStart);
        while (pos < tag.size() && std::isspace(static_cast<unsigned char>(tag[pos]))) ++pos;
        // A name without '=' has no value; `pos` is already at the next name or the end, so the
        // scan goes on from there.
        if (pos >= tag.size() || tag[pos] != '=') {
            if (key.empty()) ++pos;
            continue;
        }
        ++pos;
        while (pos < tag.size() && std::isspace(static_cast<unsigned char>(tag[pos]))) ++pos;
        if (pos >= tag.size()) break;
        std::string value;
        if (tag[pos] == '"' || tag[pos] == '\'') {
            char q = tag[pos++];
            size_t end = tag.find(q, pos);
            // A quote that is not closed ends the search, and the attribute counts as absent.
            if (end == std::string::npos) break;
            value = tag.substr(pos, end - pos);
            pos = end + 1;
        } else {
            size_t start = pos;
            while (pos < tag.size() && !std::isspace(static_cast<unsigned char>(tag[pos]))) ++pos;
            value = tag.substr(start, pos - start);
        }
        if (key == name) return value;
    }
    return std::nullopt;
}

// An absolute SVG length in px; nothing for percentages, font-relative units and junk.
std::optional<float> ParseLength(const std::string& text) {
    const char* s = text.c_str();
    char* end = nullptr;
    // strtof stops at the first character that is not part of the number, so `end` is left at the
    // unit: "12pt" gives 12 and "pt", hence 12 * 96 / 72 = 16 px.
    float v = std::strtof(s, &end);
    if (end == s || !std::isfinite(v)) return std::nullopt;
    std::string unit(end);
    unit.erase(std::remove_if(unit.begin(), unit.end(), [](unsigned char c) { return std::isspace(c); }),
               unit.end());
    float k;
    if (unit.empty() || unit == "px")
        k = 1.0f;
    else if (unit == "pt")
        k = 96.0f / 72.0f;
    else if (unit == "pc")
        k = 16.0f;
    else if (unit == "in")
        k = 96.0f;
    else if (unit == "cm")
        k = 96.0f / 2.54f;
    else if (unit == "mm")
        k = 96.0f / 25.4f;
    else
        return std::nullopt;
    float px = v * k;
    // Zero and negative lengths are refused because callers divide by the natural size.
    return px > 0.0f ? std::optional<float>(px) : std::nullopt;
}

// Accepts commas, spaces or both between the four numbers and keeps only the width and height:
// "0,0,24,12" gives 24 × 12. The origin must parse but has no effect on the size.
std::optional<Vec2> ParseViewBox(const std::string& text) {
    std::string t = text;
    std::replace(t.begin(), t.end(), ',', ' ');
    std::istringstream in(t);
    float x, y, w, h;
    if (!(in >> x >> y >> w >> h)) return std::nullopt;
    // Written as !(w > 0) so that NaN is refused along with zero and negative sizes.
    if (!(w > 0.0f) || !(h > 0.0f) || !std::isfinite(w) || !std::isfinite(h)) return std::nullopt;
    return Vec2{w, h};
}

// Explicit width and height win over the viewBox. A side given as a percentage counts as not
// given, so width="100%" height="100%" falls through to the viewBox.
std::optional<Vec2> SvgSize(const std::string& text, std::string* error) {
    auto tag = SvgRootTag(text);
    if (!tag) {
        if (error) *error = "no <svg> root element";
        return std::nullopt;
    }
    auto w = Attribute(*tag, "width"), h = Attribute(*tag, "height");
    std::optional<float> wl = w ? ParseLength(*w) : std::nullopt;
    std::optional<float> hl = h ? ParseLength(*h) : std::nullopt;
    if (wl && hl) return Vec2{*wl, *hl};
    std::optional<Vec2> vb;
    if (auto v = Attribute(*tag, "viewBox")) vb = ParseViewBox(*v);
    if (vb) {
        // One absolute side with a viewBox: the other follows the viewBox's aspect.
        if (wl) return Vec2{*wl, *wl * vb->y / vb->x};
        // With height 48 and a viewBox of 24 × 12, the width becomes 48 * 24 / 12 = 96.
        if (hl) return Vec2{*hl * vb->x / vb->y, *hl};
        return vb;
    }
    if (error) *error = "the <svg> element has neither width and height nor a viewBox";
    return std::nullopt;
}

// Reads the size from the header alone, without decoding any pixels, so damage further into the
// file is not noticed here.
std::optional<Vec2> PngSize(const std::string& data, std::string* error) {
    static const unsigned char kSig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // 24 bytes cover all that is read below: the 8-byte signature, the chunk's length and type (4
    // each), then width at offset 16 and height at 20.
    if (data.size() < 24 || std::memcmp(data.data(), kSig, 8) != 0 || data.compare(12, 4, "IHDR") != 0) {
        if (error) *error = "not a PNG file";
        return std::nullopt;
    }
    // PNG stores integers with the highest byte first, so the value is put together byte by byte
    // whatever the machine's order: 00 00 02 00 gives 512.
    auto be32 = [&](size_t at) {
        const auto* p = reinterpret_cast<const unsigned char*>(data.data() + at);
        return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
    };
    uint32_t w = be32(16), h = be32(20);
    if (w == 0 || h == 0) {
        if (error) *error = "PNG header gives a zero size";
        return std::nullopt;
    }
    return Vec2{float(w), float(h)};
}

// SVG is recognised by the file's extension but PNG by its first byte, so a PNG under another
// raster extension still takes the quick header path.
std::optional<Vec2> NaturalSizeOf(const std::filesystem::path& file, const std::string& data,
                                  std::string* error) {
    if (HasSvgExtension(file)) return SvgSize(data, error);
    if (data.size() >= 8 && static_cast<unsigned char>(data[0]) == 0x89) return PngSize(data, error);
    // Other raster formats SDL_image reads: decode once for the size.
    SDL_RWops* rw = SDL_RWFromConstMem(data.data(), int(data.size()));
    // The 1 makes SDL_image close `rw` itself, also when decoding fails.
    SDL_Surface* s = rw ? IMG_Load_RW(rw, 1) : nullptr;
    if (!s) {
        if (error) *error = std::string("cannot decode: ") + SDL_GetError();
        return std::nullopt;
    }
    Vec2 size{float(s->w), float(s->h)};
    SDL_FreeSurface(s);
    return size;
}

}  // namespace

std::optional<Vec2> ReadImageNaturalSize(const std::filesystem::path& file, std::string* error) {
    std::string data;
    if (!ReadWholeFile(file, data, error)) return std::nullopt;
    return NaturalSizeOf(file, data, error);
}

// The returned string is the error, so an empty optional means success. Without `rasterise` the
// check ends once a size is found.
std::optional<std::string> CheckImageFile(const std::filesystem::path& file, bool rasterise) {
    std::string data, error;
    if (!ReadWholeFile(file, data, &error)) return error;
    std::optional<Vec2> size = NaturalSizeOf(file, data, &error);
    if (!size) return error;
    if (!rasterise) return std::nullopt;
    SDL_RWops* rw = SDL_RWFromConstMem(data.data(), int(data.size()));
    if (!rw) return std::string(SDL_GetError());
    // The smallest bucket: enough to run the whole rasteriser over the picture.
    const bool svg = HasSvgExtension(file);
    // Only the longer side is given; the 0 lets SDL_image derive the other from the picture's
    // aspect.
    SDL_Surface* surface = svg ? IMG_LoadSizedSVG_RW(rw, size->x >= size->y ? 16 : 0, size->x >= size->y ? 0 : 16)
                               : IMG_Load_RW(rw, 0);
    SDL_RWclose(rw);
    if (!surface) return std::string(svg ? "cannot rasterise: " : "cannot decode: ") + SDL_GetError();
    SDL_FreeSurface(surface);
    return std::nullopt;
}

// Failures are remembered too: an unreadable size stays an empty result until the file's time or
// length changes. A file that cannot be queried is not remembered, so it is looked up again on the
// next call.
std::optional<Vec2> CachedImageNaturalSize(const std::filesystem::path& file) {
    struct Known {
        std::filesystem::file_time_type time;
        uintmax_t bytes;
        std::optional<Vec2> size;
    };
    static std::map<std::string, Known> known;  // main thread only, like everything that draws
    std::error_code ec;
    // Time and length are taken before the contents are read. If the file is rewritten in between,
    // the entry holds the older stamp and the next call reads it again.
    auto time = std::filesystem::last_write_time(file, ec);
    if (ec) return std::nullopt;
    uintmax_t bytes = std::filesystem::file_size(file, ec);
    if (ec) return std::nullopt;
    std::string key = file.string();
    auto it = known.find(key);
    if (it != known.end() && it->second.time == time && it->second.bytes == bytes) return it->second.size;
    std::optional<Vec2> size = ReadImageNaturalSize(file);
    known[key] = Known{time, bytes, size};
    return size;
}

// Rounds up, so that a texture is not stretched beyond its own pixels below the cap. Examples: 150
// gives 160, 600 gives 640 and 2049 gives 2304.
int SpriteSizeBucket(float pixels) {
    if (!(pixels > 16.0f)) return 16;  // also NaN
    // Tested before the conversion to int, which is undefined for infinity and for values too
    // large to fit.
    if (pixels > 4096.0f) return 4096;
    // The small deduction absorbs float error: 160.0005 stays in bucket 160 instead of moving up
    // to 176.
    int p = int(std::ceil(pixels - 1e-3f));
    int step = p <= 512 ? 16 : (p <= 2048 ? 64 : 256);
    return std::min(4096, (p + step - 1) / step * step);
}

// ---- SpriteAsset ----

SpriteAsset::SpriteAsset(std::string path, Kind kind, std::string data, Vec2 naturalSize)
    : path_(std::move(path)), kind_(kind), data_(std::move(data)), natural_(naturalSize) {}

SpriteAsset::~SpriteAsset() {
    ReleaseTextures();
}

// The file's bytes stay, so the next Texture call can make the textures again without reading the
// file.
void SpriteAsset::ReleaseTextures() {
    for (auto& [key, e] : textures_)
        if (e.texture) SDL_DestroyTexture(e.texture);
    textures_.clear();
}

// The returned texture stays owned by this asset and may be destroyed by a later call that needs
// room for a new size. The lookup does not compare renderers, so ReleaseTextures must run before
// another renderer is passed in.
SDL_Texture* SpriteAsset::Texture(SDL_Renderer* renderer, float pixelW, float pixelH, uint64_t frame,
                                  std::string* error, SpriteDiskCache* disk) {
    if (!renderer) {
        if (error) *error = "no renderer";
        return nullptr;
    }
    int key = 0;
    bool byHeight = natural_.y >= natural_.x;
    if (kind_ == Kind::Svg) {
        // The larger of the two ratios is used so that the texture covers the drawn size on both
        // sides. For a 100 × 200 picture drawn at 50 × 150 the scale is 0.75, the longer side
        // needs 150 pixels and the key is 160. Negative sizes count by their magnitude.
        float scale = std::max(std::fabs(pixelW) / natural_.x, std::fabs(pixelH) / natural_.y);
        key = SpriteSizeBucket((byHeight ? natural_.y : natural_.x) * scale);
    }
    auto it = textures_.find(key);
    if (it != textures_.end()) {
        it->second.lastUsed = frame;
        return it->second.texture;
    }

    SDL_Texture* tex = nullptr;
    if (kind_ == Kind::Svg) {
        const bool useDisk = disk && disk->Enabled();
        // The disk key is built from the SVG's bytes as well as the size and side, not from its
        // path.
        const std::string diskKey = useDisk ? SpriteKey(data_, key, byHeight) : std::string();
        std::optional<SpritePixels> pixels = useDisk ? disk->Load(diskKey) : std::nullopt;
        const bool fromDisk = pixels.has_value();
        if (!pixels) pixels = RasteriseSvg(data_, key, byHeight, error);
        if (!pixels) return nullptr;
        ++(fromDisk ? loadedFromDisk_ : rasterised_);
        ++rasterCount_;
        // The surface only points at the pixels in `pixels` and does not copy them, so they must
        // stay in place until it is freed.
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
            pixels->rgba.data(), pixels->width, pixels->height, 32, pixels->width * 4, SDL_PIXELFORMAT_RGBA32);
        if (!surface) {
            if (error) *error = std::string("cannot make a surface: ") + SDL_GetError();
            return nullptr;
        }
        tex = SDL_CreateTextureFromSurface(renderer, surface);
        SDL_FreeSurface(surface);
        // Comes after SDL_FreeSurface because the move takes the pixels away. Pictures that came
        // from the disk are not queued again.
        if (tex && useDisk && !fromDisk) disk->StoreLater(diskKey, std::move(*pixels));
    } else {
        SDL_RWops* rw = SDL_RWFromConstMem(data_.data(), int(data_.size()));
        if (!rw) {
            if (error) *error = SDL_GetError();
            return nullptr;
        }
        SDL_Surface* surface = IMG_Load_RW(rw, 0);
        SDL_RWclose(rw);
        if (!surface) {
            if (error) *error = std::string("cannot decode: ") + SDL_GetError();
            return nullptr;
        }
        ++rasterCount_;
        tex = SDL_CreateTextureFromSurface(renderer, surface);
        SDL_FreeSurface(surface);
    }
    if (!tex) {
        if (error) *error = std::string("cannot create a texture: ") + SDL_GetError();
        return nullptr;
    }
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    // An SVG texture is usually a little larger than the drawn size because of the bucket, so it
    // is scaled on nearly every draw.
    SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);

    // Makes room before inserting, so the count does not pass kMaxBuckets. The new key is known to
    // be absent because the lookup above failed. Rasters use only key 0 and do not get here with a
    // full map.
    if (textures_.size() >= kMaxBuckets) {
        auto oldest = std::min_element(textures_.begin(), textures_.end(), [](auto& a, auto& b) {
            return a.second.lastUsed < b.second.lastUsed;
        });
        SDL_DestroyTexture(oldest->second.texture);
        textures_.erase(oldest);
    }
    textures_[key] = Entry{tex, frame};
    return tex;
}

// ---- SpriteCache ----

SpriteCache::~SpriteCache() {
    Clear();
}

// Must be called while the old renderer still exists, since its textures are destroyed here. The
// loaded files and the record of failed paths are kept.
void SpriteCache::SetRenderer(SDL_Renderer* renderer) {
    if (renderer == renderer_) return;
    for (auto& [path, s] : sprites_) s->ReleaseTextures();
    renderer_ = renderer;
}

void SpriteCache::SetDiskCache(const std::filesystem::path& folder) {
    // Setting the same folder again keeps the running cache and whatever it has queued.
    if (disk_ && disk_->Folder() == folder) return;
    disk_.reset();  // writes what is queued for the old folder
    if (!folder.empty()) disk_ = std::make_unique<SpriteDiskCache>(folder);
}

// Pointers obtained from Get and Texture are invalid after this. The renderer, the disk cache and
// the counters stay as they are.
void SpriteCache::Clear() {
    sprites_.clear();
    failed_.clear();
}

SpriteAsset* SpriteCache::Get(const std::string& path) {
    auto it = sprites_.find(path);
    if (it != sprites_.end()) return it->second.get();
    if (failed_.count(path)) return nullptr;

    auto fail = [&](const std::string& why) -> SpriteAsset* {
        // Recording the path is what limits the log to one line: later calls return at the failed_
        // check above, until Clear.
        failed_.insert(path);
        log::Error("sprite \"" + path + "\" cannot be drawn: " + why);
        return nullptr;
    };
    if (path.empty()) return fail("no path");
    std::filesystem::path file = assets_.Resolve(path);
    std::string data, error;
    if (!ReadWholeFile(file, data, &error)) return fail(error);
    bool svg = HasSvgExtension(file);
    std::optional<Vec2> natural = NaturalSizeOf(file, data, &error);
    if (!natural) return fail(error);
    auto asset = std::make_unique<SpriteAsset>(path, svg ? SpriteAsset::Kind::Svg : SpriteAsset::Kind::Raster,
                                               std::move(data), *natural);
    // The asset lives on the heap, so the returned pointer stays valid while other sprites are
    // added. It ends with Clear or when Texture fails for this path.
    return sprites_.emplace(path, std::move(asset)).first->second.get();
}

SDL_Texture* SpriteCache::Texture(const std::string& path, float pixelW, float pixelH) {
    // A missing renderer is not recorded as a failure, so the sprite can still be drawn once one
    // is set.
    if (!renderer_) return nullptr;
    SpriteAsset* s = Get(path);
    if (!s) return nullptr;
    std::string error;
    // The asset's counters run over its whole life, so the cache adds only the difference this
    // call makes. A texture already held adds 0. The differences must be taken before the erase
    // below, which destroys `s`.
    const int made = s->RasterCount(), rasterised = s->Rasterised(), loaded = s->LoadedFromDisk();
    SDL_Texture* t = s->Texture(renderer_, pixelW, pixelH, frame_, &error, disk_.get());
    texturesMade_ += s->RasterCount() - made;
    rasterised_ += s->Rasterised() - rasterised;
    loadedFromDisk_ += s->LoadedFromDisk() - loaded;
    if (!t) {
        // A file that reads but does not decode: keep it out of every later frame.
        sprites_.erase(path);
        failed_.insert(path);
        log::Error("sprite \"" + path + "\" cannot be drawn: " + error);
    }
    return t;
}

}  // namespace engine
