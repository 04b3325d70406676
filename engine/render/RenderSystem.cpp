/*
 * Gathers what the world's drawables and the overlay passes want drawn into a list each frame, and
 * sends it to SDL only where it differs from the list shown before. Two lists take turns:
 * DrawFrame fills the spare one, compares it with the shown one and then swaps their roles.
 * Changed pixels are repainted in a kept texture that is copied to the output; when that is not
 * possible the whole frame is drawn directly. OnRenderPhase decides whether a frame is due, serves
 * queued screenshots and presents. Init has to succeed before anything reaches a renderer, and
 * Shutdown undoes it, even when it stopped halfway.
 */
#include "engine/render/RenderSystem.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <string>

#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Drawable.h"

namespace engine {

namespace {

// SDL_image's loaders are process-wide; the last render system to shut down releases them.
int imageUsers = 0;

// Reads SDL's last error text, so call it right after the failed call, before another SDL call
// replaces the text.
std::string SdlError(const std::string& what) {
    return what + ": " + SDL_GetError();
}

}  // namespace

// Pixels lie row by row, four bytes each: in an image 10 wide, (2, 1) starts at byte (1 * 10 + 2)
// * 4 = 48. A point outside the image gives the clear colour instead of reading out of bounds.
Color FrameImage::At(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return Color::Clear();
    const uint8_t* p = &rgba[(size_t(y) * size_t(width) + size_t(x)) * 4];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

// Finds the largest centred rectangle of aspect aw:ah inside w x h. For 1920x1080 and 9:16, 1920 *
// 16 exceeds 1080 * 9, so the height stays 1080, the width becomes 607.5 rounded to 608, and x is
// (1920 - 608) / 2 = 656. With a size or aspect of zero or less there is nothing to fit, so the
// output itself is returned, negative sizes raised to 0.
PixelRect LetterboxViewport(int w, int h, int aw, int ah) {
    if (w <= 0 || h <= 0 || aw <= 0 || ah <= 0) return {0, 0, std::max(w, 0), std::max(h, 0)};
    PixelRect r;
    // Cross-multiplying compares w/h with aw/ah without dividing; 64 bits keep the products from
    // overflowing an int.
    if (int64_t(w) * ah > int64_t(h) * aw) {
        // Wider than the game: bars left and right.
        r.h = h;
        // The lower limit of 1 keeps an extremely flat output from rounding the viewport to no
        // width at all.
        r.w = std::max(1, int(std::lround(double(h) * aw / ah)));
    } else {
        r.w = w;
        r.h = std::max(1, int(std::lround(double(w) * ah / aw)));
    }
    // When the spare pixels are odd in number, the extra one goes to the right or bottom bar.
    r.x = (w - r.w) / 2;
    r.y = (h - r.h) / 2;
    return r;
}

// The position in this list is the first sort key, so earlier names are drawn beneath later ones.
const std::vector<std::string>& RenderSystem::DefaultSortingLayers() {
    static const std::vector<std::string> layers{"Background", "Field",   "Default",    "Truck",
                                                 "Items",      "Effects", "Foreground", "Top"};
    return layers;
}

// Sets up layers and a layout from the default config, so layer lookups and ScreenToViewport have
// values to work with before Init.
RenderSystem::RenderSystem(AssetRoot assets) : sprites_(std::move(assets)) {
    SetSortingLayers(DefaultSortingLayers());
    viewport_ = LetterboxViewport(config_.width, config_.height, config_.aspectWidth, config_.aspectHeight);
    outputW_ = windowW_ = config_.width;
    outputH_ = windowH_ = config_.height;
}

RenderSystem::~RenderSystem() {
    Shutdown();
}

// The arguments are checked before config_ is replaced, so a rejected config leaves the former one
// in place. A failure after that point releases whatever was already created and passes the
// exception on.
void RenderSystem::Init(const RenderConfig& config) {
    if (Initialized()) throw RenderError("the renderer is already initialised");
    if (config.width <= 0 || config.height <= 0)
        throw RenderError("invalid screen size " + std::to_string(config.width) + "x" +
                          std::to_string(config.height));
    if (config.aspectWidth <= 0 || config.aspectHeight <= 0) throw RenderError("invalid viewport aspect");
    config_ = config;
    try {
        if (imageUsers == 0 && (IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) == 0)
            throw RenderError(std::string("cannot start SDL_image's PNG support: ") + IMG_GetError());
        // Counted only once the start has succeeded, and imageStarted_ remembers that this object
        // holds one count. Shutdown relies on the pair to give back exactly what was taken.
        ++imageUsers;
        imageStarted_ = true;
        if (config_.backend == RenderBackend::Window)
            CreateWindowBackend();
        else
            CreateHeadlessBackend();
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    } catch (...) {
        Shutdown();
        throw;
    }
    sprites_.SetRenderer(renderer_);
    sprites_.SetDiskCache(config_.cacheFolder);
    spritesReported_ = false;
    // The counters are taken as they stand now, so a later report covers only sprites made since
    // this Init.
    reportedRasterised_ = sprites_.Rasterised();
    reportedLoaded_ = sprites_.LoadedFromDisk();
    redraw_ = true;
    // A window uses the kept texture whatever the config says; a headless renderer does so only
    // when the config asks for it.
    drawChangesOnly_ = config_.drawChangesOnly || config_.backend == RenderBackend::Window;
    keptValid_ = false;
    UpdateOutputSize(config_.width, config_.height);
    log::Info("renderer: " + RendererName() + ", " + std::to_string(outputW_) + "x" +
              std::to_string(outputH_) + ", viewport " + std::to_string(viewport_.w) + "x" +
              std::to_string(viewport_.h));
}

// Each handle goes into its member as soon as it exists, so that Shutdown can release the earlier
// ones when a later step throws.
void RenderSystem::CreateWindowBackend() {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) throw RenderError(SdlError("cannot start SDL video"));
    videoStarted_ = true;
    // The game paces itself; waiting for vsync would hide frame-time problems and stall headless tools.
    SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (config_.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    const int x = config_.placed ? config_.x : int(SDL_WINDOWPOS_CENTERED);
    const int y = config_.placed ? config_.y : int(SDL_WINDOWPOS_CENTERED);
    window_ = SDL_CreateWindow(config_.title.c_str(), x, y, config_.width, config_.height, flags);
    if (!window_) throw RenderError(SdlError("cannot create the window"));
    SDL_SetWindowMinimumSize(window_, 90, 160);
    SetWindowIcon();
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
    if (!renderer_) {
        log::Warning(SdlError("no accelerated renderer, drawing in software"));
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
        if (!renderer_) throw RenderError(SdlError("cannot create a renderer"));
    }
}

// An icon is optional: a failure here is logged and the window goes on without one.
void RenderSystem::SetWindowIcon() {
    if (config_.iconFile.empty()) return;
    const std::string file = config_.iconFile.string();
    SDL_RWops* rw = SDL_RWFromFile(file.c_str(), "rb");
    const bool svg = config_.iconFile.extension() == ".svg";
    // An SVG is rasterised at the size its picture gives (the icon is drawn at 256 px).
    SDL_Surface* icon = rw ? (svg ? IMG_LoadSVG_RW(rw) : IMG_Load_RW(rw, 0)) : nullptr;
    // Neither loader closes the stream (the 0 tells IMG_Load_RW not to), so it is closed here once
    // for both.
    if (rw) SDL_RWclose(rw);
    if (!icon) {
        log::Warning("the window has no icon: " + file + " cannot be read (" + IMG_GetError() + ")");
        return;
    }
    SDL_SetWindowIcon(window_, icon);
    // SDL has made its own copy of the icon by now, so the surface is no longer needed.
    SDL_FreeSurface(icon);
}

// While hidden, OnRenderPhase skips the window unless a frame or a screenshot was asked for.
void RenderSystem::SetHidden(bool hidden) {
    if (hidden == hidden_) return;
    hidden_ = hidden;
    // The window system may have dropped the picture meanwhile.
    if (!hidden) redraw_ = true;
}

// The software renderer draws straight into surface_, which must therefore outlive it; Shutdown
// destroys them in that order.
void RenderSystem::CreateHeadlessBackend() {
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, config_.width, config_.height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface_) throw RenderError(SdlError("cannot create the off-screen surface"));
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
    if (!renderer_) throw RenderError(SdlError("cannot create the software renderer"));
}

// Tests every handle on its own and clears it afterwards, so it copes with a half-finished Init
// and with being called twice, as when the destructor follows an explicit call.
void RenderSystem::Shutdown() {
    if (window_ && framesDrawn_ > 0)
        log::Info("renderer: " + std::to_string(framesUnchanged_) + " of " + std::to_string(framesDrawn_) +
                  " frames were the same as the one on screen and were not drawn again; " +
                  std::to_string(framesInPart_) + " were drawn only where they changed (" +
                  std::to_string(framesInPart_ > 0 ? pixelsInPart_ / framesInPart_ : 0) + " pixels a frame)");
    // The report names the disk cache's folder, so it has to come before SetDiskCache({}) below.
    if (renderer_) ReportSprites("at exit, ");
    // Textures belong to the renderer: free them first.
    if (kept_) SDL_DestroyTexture(kept_);
    kept_ = nullptr;
    keptValid_ = false;
    sprites_.SetRenderer(nullptr);
    // Pictures still queued for the disk are written before the renderer goes.
    sprites_.SetDiskCache({});
    if (renderer_) SDL_DestroyRenderer(renderer_);
    renderer_ = nullptr;
    if (surface_) SDL_FreeSurface(surface_);
    surface_ = nullptr;
    if (window_) SDL_DestroyWindow(window_);
    window_ = nullptr;
    if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    videoStarted_ = false;
    // The count drops only if this object added to it; the order of the two conditions matters.
    if (imageStarted_ && --imageUsers == 0) IMG_Quit();
    imageStarted_ = false;
    frameRequested_ = false;
    // Their callbacks may point at objects that are already gone at teardown: say so in the log only.
    for (auto& shot : pendingShots_)
        log::Error("screenshot " + shot.file.string() + " not taken: the renderer shut down");
    pendingShots_.clear();
}

std::string RenderSystem::RendererName() const {
    SDL_RendererInfo info;
    if (!renderer_ || SDL_GetRendererInfo(renderer_, &info) != 0) return "";
    return info.name ? info.name : "";
}

// ---- sizes ----

void RenderSystem::UpdateOutputSize(int fallbackW, int fallbackH) {
    // Output size is in pixels, window size in window units; on a high-DPI screen a window of
    // 400x800 units may have 800x1600 pixels. The viewport is laid out in output pixels.
    int ow = fallbackW, oh = fallbackH;
    // A failed query may leave the variables altered, so the fallback is put back.
    if (renderer_ && SDL_GetRendererOutputSize(renderer_, &ow, &oh) != 0) {
        ow = fallbackW;
        oh = fallbackH;
    }
    // Without a window both sizes are the same, which makes the scale in ScreenToViewport 1.
    int ww = ow, wh = oh;
    if (window_) SDL_GetWindowSize(window_, &ww, &wh);
    // A minimised window reports nothing useful; keep the last layout.
    if (ow <= 0 || oh <= 0 || ww <= 0 || wh <= 0) return;
    outputW_ = ow;
    outputH_ = oh;
    windowW_ = ww;
    windowH_ = wh;
    viewport_ = LetterboxViewport(ow, oh, config_.aspectWidth, config_.aspectHeight);
}

// Logs the difference from the previous report and then moves the marks: with 10 rasterised
// sprites already reported and 14 made, it says 4. Nothing new means no line in the log.
void RenderSystem::ReportSprites(const std::string& when) {
    const int64_t rasterised = sprites_.Rasterised(), loaded = sprites_.LoadedFromDisk();
    if (rasterised == reportedRasterised_ && loaded == reportedLoaded_) return;
    const SpriteDiskCache* disk = sprites_.DiskCache();
    // The first report says how many pictures came from the read-ahead.
    const bool ahead = disk && !spritesReported_ && disk->Prefetched() > 0;
    const std::string aheadNote = ahead ? std::to_string(disk->Prefetched()) + " of them read ahead, " : "";
    log::Info("sprites: " + when + std::to_string(rasterised - reportedRasterised_) + " rasterised, " +
              std::to_string(loaded - reportedLoaded_) + " loaded from the cache (" + aheadNote +
              (disk ? "cache " + disk->Folder().string() : std::string("no sprite cache")) + ")");
    reportedRasterised_ = rasterised;
    reportedLoaded_ = loaded;
}

// The size passed in serves only as a fallback for when the renderer cannot tell its own output
// size.
void RenderSystem::OnWindowResized(int width, int height) {
    if (config_.backend != RenderBackend::Window || !window_) return;
    UpdateOutputSize(width, height);
}

// Scales window units to output pixels, then takes off the viewport's corner. With an output 800
// wide, a window 400 wide and viewport x = 100, a window x of 150 becomes 150 * 2 - 100 = 200.
// Points over the bars are not clamped: they come out negative or beyond the viewport's size.
Vec2 RenderSystem::ScreenToViewport(Vec2 windowPoint) const {
    // High-DPI: the drawable has more pixels than the window has units.
    float sx = windowW_ > 0 ? float(outputW_) / float(windowW_) : 1.0f;
    float sy = windowH_ > 0 ? float(outputH_) / float(windowH_) : 1.0f;
    return {windowPoint.x * sx - float(viewport_.x), windowPoint.y * sy - float(viewport_.y)};
}

// ---- sorting ----

void RenderSystem::SetSortingLayers(std::vector<std::string> names) {
    layers_ = std::move(names);
    // One flag per layer, under the same index as layers_, so both have to be rebuilt together.
    ambientLayer_.assign(layers_.size(), false);
    for (size_t i = 0; i < layers_.size(); ++i)
        ambientLayer_[i] = std::find(ambientNames_.begin(), ambientNames_.end(), layers_[i]) != ambientNames_.end();
    auto it = std::find(layers_.begin(), layers_.end(), "Default");
    // A list without "Default" falls back to its first layer.
    defaultLayer_ = it == layers_.end() ? 0 : int(it - layers_.begin());
    // Drawables cache their layer index together with this stamp; a new value makes
    // CollectDrawables look each of them up again.
    ++layersStamp_;
    warnedLayers_.clear();
}

// insert reports whether the name is new, so an unknown layer is warned about once until the
// layers are set again.
int RenderSystem::SortingLayerIndex(const std::string& name) {
    auto it = std::find(layers_.begin(), layers_.end(), name);
    if (it != layers_.end()) return int(it - layers_.begin());
    if (warnedLayers_.insert(name).second)
        log::Warning("unknown sorting layer \"" + name + "\", drawn as \"Default\"");
    return defaultLayer_;
}

// Returns the active drawables from back to front. The layer name is looked up only when a
// drawable's stamp is out of date, which spares a string search per drawable and frame.
std::vector<Drawable*> RenderSystem::CollectDrawables() {
    std::vector<Drawable*> out = GetWorld().FindComponents<Drawable>();
    out.erase(std::remove_if(out.begin(), out.end(), [](Drawable* d) { return !d->IsActiveAndEnabled(); }),
              out.end());
    for (Drawable* d : out) {
        if (d->layerStamp_ != layersStamp_) {
            d->layerIndex_ = SortingLayerIndex(d->sortingLayer_);
            d->layerStamp_ = layersStamp_;
        }
    }
    // creationIndex_ settles ties because std::sort may reorder equal elements. DrawFrame compares
    // frames op by op, so an order that wavered would look like a change.
    std::sort(out.begin(), out.end(), [](const Drawable* a, const Drawable* b) {
        if (a->layerIndex_ != b->layerIndex_) return a->layerIndex_ < b->layerIndex_;
        if (a->order_ != b->order_) return a->order_ < b->order_;
        return a->creationIndex_ < b->creationIndex_;
    });
    return out;
}

void RenderSystem::SetAmbientLayers(std::vector<std::string> names, float fps) {
    ambientNames_ = std::move(names);
    // 4 fps gives 0.25 seconds between steps; zero or less gives an interval of 0, for which
    // DrawFrame skips the holding altogether.
    ambientInterval_ = fps > 0.0f ? 1.0f / fps : 0.0f;
    // The parameter is taken by value, so this hands over a copy of layers_. The call is made to
    // rebuild the ambient flags from the new names.
    SetSortingLayers(layers_);
}

// Slows ambient layers down by putting the vertices already on screen back into the new list, so
// that the comparison in DrawFrame finds no difference there. With an interval of 0.25 and motion
// last shown at 10.0, a frame at 10.1 is held and one at 10.25 goes through. Must run before the
// lists are compared.
void RenderSystem::HoldAmbientMotion(DrawList& list, const DrawList& shown) {
    const double now = GetWorld().Time().unscaledTime;
    if (list.ops.size() != shown.ops.size()) return;
    bool moved = false;
    for (size_t i = 0; i < list.ops.size(); ++i) {
        const DrawList::Op& a = list.ops[i];
        const DrawList::Op& b = shown.ops[i];
        if (!a.ambient || !b.ambient) continue;
        if (a.kind != DrawList::Kind::Geometry || a.texture != b.texture || a.vertexCount != b.vertexCount ||
            a.indexCount != b.indexCount)
            return;  // not the same picture moved: shown as it is
        if (!std::equal(list.vertices.begin() + a.firstVertex, list.vertices.begin() + a.firstVertex + a.vertexCount,
                        shown.vertices.begin() + b.firstVertex))
            moved = true;
    }
    if (!moved) return;
    // The small slack keeps a frame that is due from being held because of rounding. A negative
    // ambientShownAt_ means no holding.
    if (ambientShownAt_ >= 0.0 && now - ambientShownAt_ < double(ambientInterval_) - 1e-6) {
        // Not due yet: the ambient pictures stay where they are shown.
        for (size_t i = 0; i < list.ops.size(); ++i) {
            const DrawList::Op& a = list.ops[i];
            const DrawList::Op& b = shown.ops[i];
            if (!a.ambient) continue;
            std::copy(shown.vertices.begin() + b.firstVertex, shown.vertices.begin() + b.firstVertex + b.vertexCount,
                      list.vertices.begin() + a.firstVertex);
        }
        return;
    }
    // Noted only when motion is let through, so pictures that stood still longer than the interval
    // start moving at once.
    ambientShownAt_ = now;
}

// ---- overlays ----

int RenderSystem::AddOverlayPass(std::function<void(RenderContext&)> pass, int order) {
    int id = nextOverlayId_++;
    overlays_.push_back(Overlay{id, order, std::move(pass)});
    // The stable sort keeps passes of equal order in the order they were added; lower orders are
    // drawn first and end up beneath.
    std::stable_sort(overlays_.begin(), overlays_.end(),
                     [](const Overlay& a, const Overlay& b) { return a.order < b.order; });
    return id;
}

void RenderSystem::RemoveOverlayPass(int id) {
    overlays_.erase(
        std::remove_if(overlays_.begin(), overlays_.end(), [id](const Overlay& o) { return o.id == id; }),
        overlays_.end());
}

// ---- frames ----

bool RenderSystem::DrawFrame(bool mayKeep) {
    // Returns false when the picture already shown still holds, true when the output was drawn.
    // With mayKeep false an unchanged frame still goes to the output, so its pixels can be read
    // back: the changed part is then empty and DrawKept merely copies its texture.
    SDL_Renderer* r = renderer_;
    sprites_.BeginFrame();
    World& world = GetWorld();
    Camera* camera = Camera::Main(world);

    // What to draw is gathered first; it reaches the renderer only when it differs from what is shown.
    const int next = 1 - shown_;
    // The other list still describes the frame on screen and has to stay untouched until the
    // comparisons below are done.
    DrawList& list = lists_[next];
    list.Clear();
    RenderContext context(r, viewport_, sprites_, camera);
    context.Defer(&list);
    if (camera) {
        for (Drawable* d : CollectDrawables()) {
            // Ops from this index on come from this drawable: if the list held 12 and Draw adds 3,
            // ops 12 to 14 get the ambient mark.
            const size_t first = list.ops.size();
            try {
                d->Draw(context, *camera);
                // The bounds check matters when the layer list is empty, since the default index
                // is then 0 with no flag behind it.
                if (size_t(d->layerIndex_) < ambientLayer_.size() && ambientLayer_[size_t(d->layerIndex_)])
                    for (size_t i = first; i < list.ops.size(); ++i) list.ops[i].ambient = true;
            } catch (...) {
                // Guard logs and counts it like any other failing component call; the frame goes on.
                world.Guard(d->TypeName() + ".Draw on '" + d->Owner().Path() + "'", [] { throw; });
            }
        }
    }
    // A pass may add or remove passes; run over a copy.
    std::vector<Overlay> passes = overlays_;
    for (auto& o : passes) {
        try {
            o.pass(context);
        } catch (...) {
            // The bare throw raises the exception being handled again, so Guard receives the
            // original one. It works only inside a catch block.
            world.Guard("overlay pass " + std::to_string(o.id), [] { throw; });
        }
    }
    ++framesDrawn_;
    lastDrawCalls_ = context.DrawCalls();
    // What the first frame drew is read ahead at the next start.
    if (framesDrawn_ == 1)
        if (SpriteDiskCache* disk = sprites_.DiskCache()) disk->EndFirstFrame();
    // The first frame that drew sprites says how their textures came about; the rest wait for the exit.
    if (!spritesReported_ && sprites_.TexturesMade() > 0) {
        ReportSprites("");
        spritesReported_ = true;
    }
    // Texture pointers are only compared: one made (or freed) since could stand where an old one was.
    const int64_t textures = sprites_.TexturesMade() + textureChanges_;
    const Color bg = camera ? camera->BackgroundColor() : Color::Black();
    // These values shape the picture but do not appear in the list, so equal lists alone would not
    // prove equal frames.
    const bool sameSetting = textures == shownTextures_ && viewport_ == shownViewport_ && outputW_ == shownOutputW_ &&
                             outputH_ == shownOutputH_ && bool(camera) == shownCamera_ && bg == shownBackground_;
    // A window shows ambient motion at its own pace (a picture asked for shows the frame as it is).
    if (mayKeep && !redraw_ && sameSetting && ambientInterval_ > 0.0f) HoldAmbientMotion(list, lists_[shown_]);
    const bool same = mayKeep && !redraw_ && sameSetting && list == lists_[shown_];
    // Where it differs from the frame before (kept in a texture), only that part is drawn again.
    const bool whole = redraw_ || !sameSetting || !keptValid_;
    const PixelBox part = whole ? PixelBox{} : ChangedPart(list, lists_[shown_]);
    // From here on lists_[shown_] is the new list, so everything that needs the previous frame has
    // to be worked out above.
    shown_ = next;
    shownTextures_ = textures;
    shownViewport_ = viewport_;
    shownOutputW_ = outputW_;
    shownOutputH_ = outputH_;
    shownCamera_ = camera != nullptr;
    shownBackground_ = bg;
    if (same) {
        ++framesUnchanged_;
        return false;
    }
    redraw_ = false;

    // A false result means the kept texture could not be used, and the frame is drawn straight to
    // the output below.
    if (drawChangesOnly_ && DrawKept(list, part, whole, camera ? &bg : nullptr)) return true;
    // Drawing directly leaves kept_ showing an older frame, so the next use has to repaint it
    // whole.
    keptValid_ = false;
    SDL_RenderSetViewport(r, nullptr);
    SDL_RenderSetClipRect(r, nullptr);
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    SDL_RenderClear(r);
    SDL_Rect vp{viewport_.x, viewport_.y, viewport_.w, viewport_.h};
    SDL_RenderSetViewport(r, &vp);
    // SDL takes the clip relative to the viewport, hence the origin of 0, 0 even with bars around
    // it.
    SDL_Rect clip{0, 0, vp.w, vp.h};
    SDL_RenderSetClipRect(r, &clip);
    if (camera) {
        SDL_SetRenderDrawColor(r, ColorByte(bg.r), ColorByte(bg.g), ColorByte(bg.b), 255);
        SDL_RenderFillRect(r, &clip);
    }
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
    list.Replay(r);
    SDL_RenderSetClipRect(r, nullptr);
    return true;
}

// Pairs the ops of two frames by index and returns one box around everything that differs. Each
// differing op adds both its new and its old place, since the old one has to be wiped: a sprite
// that went from x 10..20 to 30..40 gives one box across both. Where the pairing breaks down, the
// whole viewport is returned.
PixelBox RenderSystem::ChangedPart(const DrawList& now, const DrawList& shown) const {
    const PixelBox all{0, 0, viewport_.w, viewport_.h};
    if (now.ops.size() != shown.ops.size()) return all;
    // Smoothed edges reach a pixel or so past the vertices.
    constexpr int kMargin = 2;
    PixelBox changed;
    for (size_t i = 0; i < now.ops.size(); ++i) {
        const DrawList::Op& a = now.ops[i];
        const DrawList::Op& b = shown.ops[i];
        if (a.kind != b.kind || a.texture != b.texture || a.vertexCount != b.vertexCount ||
            a.indexCount != b.indexCount)
            return all;
        bool differs = false;
        switch (a.kind) {
            case DrawList::Kind::Clip:
                // A clip that moved changes what every later call may touch.
                if (!std::equal(std::begin(a.rect), std::end(a.rect), std::begin(b.rect))) return all;
                break;
            case DrawList::Kind::FilledRect:
                // A filled rectangle keeps its area and colour in the op itself, while geometry
                // keeps its data in the shared arrays and is compared through its offsets.
                differs = !(a == b);
                break;
            case DrawList::Kind::Geometry:
                differs = !std::equal(now.vertices.begin() + a.firstVertex,
                                      now.vertices.begin() + a.firstVertex + a.vertexCount,
                                      shown.vertices.begin() + b.firstVertex) ||
                          !std::equal(now.indices.begin() + a.firstIndex,
                                      now.indices.begin() + a.firstIndex + a.indexCount,
                                      shown.indices.begin() + b.firstIndex);
                break;
        }
        if (differs) changed = changed.Union(now.Reach(i, kMargin)).Union(shown.Reach(i, kMargin));
    }
    // Cut to the viewport, the box can serve as a clip. It is empty when nothing differs or the
    // change lies off screen.
    return changed.Intersect(all);
}

// Keeps the last frame in a texture of the viewport's size, repaints `part` of it, or everything,
// and copies it to the output. Returns false when the caller has to draw the frame directly.
bool RenderSystem::DrawKept(const DrawList& list, const PixelBox& part, bool whole, const Color* background) {
    SDL_Renderer* r = renderer_;
    const int w = viewport_.w, h = viewport_.h;
    if (w <= 0 || h <= 0) return false;
    if (!kept_ || keptW_ != w || keptH_ != h) {
        if (kept_) SDL_DestroyTexture(kept_);
        kept_ = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
        keptW_ = w;
        keptH_ = h;
        keptValid_ = false;
        if (!kept_) {
            log::Warning(SdlError("cannot keep frames in a texture, every frame is drawn whole"));
            // Stops further attempts until the next Init, so the warning does not repeat every
            // frame.
            drawChangesOnly_ = false;
            return false;
        }
        // Without blending, the copy replaces what lies beneath instead of mixing with it by the
        // texture's alpha.
        SDL_SetTextureBlendMode(kept_, SDL_BLENDMODE_NONE);
    }
    // A new texture, or one that missed a frame, holds nothing to build on. A part as large as the
    // viewport counts as whole too, which keeps it out of the partial-frame figures.
    whole = whole || !keptValid_ || part == PixelBox{0, 0, w, h};
    const PixelBox area = whole ? PixelBox{0, 0, w, h} : part;
    if (SDL_SetRenderTarget(r, kept_) != 0) {
        keptValid_ = false;
        return false;
    }
    // An empty area can only occur when the kept texture is valid, so it is already right and just
    // needs copying.
    if (!area.Empty()) {
        // The texture covers the viewport alone, so drawing into it starts at its own corner,
        // without the offset of the bars.
        SDL_RenderSetViewport(r, nullptr);
        SDL_Rect clip{area.x0, area.y0, area.x1 - area.x0, area.y1 - area.y0};
        SDL_RenderSetClipRect(r, &clip);
        SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
        const Color bg = background ? *background : Color::Black();
        SDL_SetRenderDrawColor(r, ColorByte(bg.r), ColorByte(bg.g), ColorByte(bg.b), 255);
        // The area is wiped first: translucent sprites blended over their own old pixels would
        // grow denser with each repaint.
        SDL_RenderFillRect(r, &clip);
        SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
        // The full list is replayed, not just the changed ops, because whatever lies above or
        // below them inside the area was wiped as well.
        list.Replay(r, &area);
        SDL_RenderSetClipRect(r, nullptr);
        if (!whole) {
            ++framesInPart_;
            pixelsInPart_ += area.Area();
        }
    }
    SDL_SetRenderTarget(r, nullptr);
    keptValid_ = true;
    // The kept frame onto black bars.
    SDL_RenderSetViewport(r, nullptr);
    SDL_RenderSetClipRect(r, nullptr);
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    SDL_RenderClear(r);
    SDL_Rect dst{viewport_.x, viewport_.y, w, h};
    // The whole picture is copied even after a small change, because SDL does not promise that the
    // back buffer survives a present.
    SDL_RenderCopy(r, kept_, nullptr, &dst);
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
    return true;
}

// Draws without presenting, so a window does not show the result by this call alone. Does nothing
// without a renderer.
void RenderSystem::RenderNow() {
    if (renderer_) DrawFrame();
}

namespace {
// Reads the render target as it stands, so it has to run after drawing and before
// SDL_RenderPresent. Rows are packed with no padding, as FrameImage::At expects.
std::optional<std::string> ReadViewport(SDL_Renderer* r, PixelRect vp, FrameImage& out) {
    out.width = vp.w;
    out.height = vp.h;
    out.rgba.assign(size_t(vp.w) * size_t(vp.h) * 4, 0);
    SDL_Rect vr{vp.x, vp.y, vp.w, vp.h};
    SDL_RenderSetViewport(r, &vr);
    // With the viewport set, a null rectangle reads exactly the viewport.
    if (SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_RGBA32, out.rgba.data(), vp.w * 4) != 0)
        return SdlError("cannot read the frame's pixels");
    return std::nullopt;
}

// The PNG is made in memory, then written with checked system calls: SDL's file writer does not
// report a write that fails at close (a full disk), so the picture would be lost without a word.
Sint64 PngBufferSize(SDL_RWops* rw) {
    return Sint64(static_cast<std::string*>(rw->hidden.unknown.data1)->size());
}
Sint64 PngBufferSeek(SDL_RWops* rw, Sint64 offset, int whence) {
    auto* bytes = static_cast<std::string*>(rw->hidden.unknown.data1);
    Sint64& at = *static_cast<Sint64*>(rw->hidden.unknown.data2);
    // The base is the start, the current position or the end: with 10 bytes written, an offset of
    // -4 from the end leads to 6. A position past the end is allowed, and the next write fills the
    // gap with zeros.
    const Sint64 base = whence == RW_SEEK_SET ? 0 : whence == RW_SEEK_CUR ? at : Sint64(bytes->size());
    if (base + offset < 0) return SDL_SetError("seek before the start");
    return at = base + offset;
}
// The stream is for writing only, so a read reports that no objects were read.
size_t PngBufferRead(SDL_RWops*, void*, size_t, size_t) {
    return 0;
}
// Overwrites in place and grows the buffer only as far as needed: 4 bytes written at position 8 of
// a 10-byte buffer make it 12 long. The result counts objects, not bytes, as SDL expects.
size_t PngBufferWrite(SDL_RWops* rw, const void* data, size_t size, size_t count) {
    auto* bytes = static_cast<std::string*>(rw->hidden.unknown.data1);
    Sint64& at = *static_cast<Sint64*>(rw->hidden.unknown.data2);
    const size_t n = size * count;
    if (size_t(at) + n > bytes->size()) bytes->resize(size_t(at) + n);
    std::memcpy(bytes->data() + at, data, n);
    at += Sint64(n);
    return count;
}
// Frees only the stream object; the buffer and the position belong to WritePng.
int PngBufferClose(SDL_RWops* rw) {
    SDL_FreeRW(rw);
    return 0;
}

// Replaces an existing file and returns the error text, or nullopt on success. After an error the
// file may be left incomplete.
std::optional<std::string> WriteWholeFile(const std::filesystem::path& file, const std::string& bytes) {
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return "cannot write screenshot " + file.string() + ": " + std::strerror(errno);
    size_t done = 0;
    int err = 0;
    while (done < bytes.size()) {
        // write may accept fewer bytes than offered, so each round goes on from `done`; an
        // interruption by a signal is simply retried.
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // A write that takes nothing sets no errno, so it is reported as a full disk instead
            // of looping forever.
            err = n < 0 ? errno : ENOSPC;
            break;
        }
        done += size_t(n);
    }
    // Some file systems report a failed write only on close. An earlier error is kept, as it is
    // nearer to the cause.
    if (::close(fd) != 0 && err == 0) err = errno;
    if (err != 0) return "cannot write screenshot " + file.string() + ": " + std::strerror(err);
    return std::nullopt;
}

std::optional<std::string> WritePng(const FrameImage& img, const std::filesystem::path& file) {
    // The surface uses the image's pixels without copying them, so img must stay alive until the
    // surface is freed. The const_cast only satisfies SDL's signature; saving just reads.
    SDL_Surface* s =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(img.rgba.data()), img.width, img.height, 32,
                                           img.width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!s) return SdlError("cannot write screenshot " + file.string());
    std::string png;
    Sint64 at = 0;
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) {
        SDL_FreeSurface(s);
        return SdlError("cannot write screenshot " + file.string());
    }
    rw->size = PngBufferSize;
    rw->seek = PngBufferSeek;
    rw->read = PngBufferRead;
    rw->write = PngBufferWrite;
    rw->close = PngBufferClose;
    rw->type = SDL_RWOPS_UNKNOWN;
    // Both pointers lead to local variables, so the stream must not outlive this function.
    rw->hidden.unknown.data1 = &png;
    rw->hidden.unknown.data2 = &at;
    // The 1 makes SDL_image close the stream, which frees rw; it must not be used afterwards.
    int rc = IMG_SavePNG_RW(s, rw, 1);
    SDL_FreeSurface(s);
    if (rc != 0) return SdlError("cannot write screenshot " + file.string());
    return WriteWholeFile(file, png);
}
}  // namespace

// Draws and reads at once with no present in between, so it does not wait for the render phase.
// Returns nullopt on success.
std::optional<std::string> RenderSystem::Capture(FrameImage& out) {
    if (!renderer_) return std::string("cannot take a picture of the frame: the renderer is not initialised");
    DrawFrame();
    return ReadViewport(renderer_, viewport_, out);
}

std::optional<std::string> RenderSystem::Screenshot(const std::filesystem::path& file) {
    FrameImage img;
    if (auto err = Capture(img)) return err;
    return WritePng(img, file);
}

// Only queues the request: OnRenderPhase draws, writes the file and then calls `done`, which may
// be empty, with nullopt or the error text. If Shutdown comes first, the request is logged and
// dropped without a call.
void RenderSystem::RequestScreenshot(std::filesystem::path file,
                                     std::function<void(const std::optional<std::string>&)> done) {
    pendingShots_.push_back(PendingShot{std::move(file), std::move(done)});
}

void RenderSystem::OnRenderPhase() {
    if (!renderer_) {
        for (auto& shot : pendingShots_)
            if (shot.done)
                shot.done(std::string("cannot take a screenshot: the renderer is not initialised"));
        pendingShots_.clear();
        return;
    }
    // A visible window is considered in every phase; a headless renderer or a hidden window draws
    // only when a frame or a screenshot is wanted.
    bool draw = (config_.backend == RenderBackend::Window && !hidden_) || frameRequested_ || !pendingShots_.empty();
    if (!draw) return;
    // Cleared before drawing, so a request made while the frame is being drawn counts for the next
    // one.
    frameRequested_ = false;
    // A window keeps its picture while nothing in it changes: an idle screen costs no drawing.
    const bool changed = DrawFrame(window_ && pendingShots_.empty());
    if (!changed) return;
    if (!pendingShots_.empty()) {
        std::vector<PendingShot> shots;
        // The queue is emptied first, so a callback may ask for another screenshot without
        // disturbing the loop.
        shots.swap(pendingShots_);
        FrameImage img;
        // One read serves all queued shots, and if it fails each of them gets the same error.
        std::optional<std::string> readError = ReadViewport(renderer_, viewport_, img);
        for (auto& shot : shots) {
            std::optional<std::string> err = readError ? readError : WritePng(img, shot.file);
            if (err) log::Error(*err);
            if (shot.done) GetWorld().Guard("screenshot callback", [&] { shot.done(err); });
        }
    }
    // Comes after the pixels are read, because the back buffer's contents are undefined once
    // presented.
    if (window_) SDL_RenderPresent(renderer_);
}

}  // namespace engine
