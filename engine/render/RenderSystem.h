#pragma once
// The render system: draws the world through the main camera, then the screen-space overlay passes
// (the UI), into a window or into an off-screen surface (headless).
//
//   World world;
//   auto* render = world.AddSubsystem<RenderSystem>(AssetRoot(assetsDir));
//   render->Init({.backend = RenderBackend::Window, .width = 540, .height = 960});  // throws RenderError
//   ... SDL_WINDOWEVENT_SIZE_CHANGED -> render->OnWindowResized(w, h)
//   world.Frame(dt);   // the render phase draws (window: every frame; headless: when requested)
//   render->Screenshot("shot.png");
//   render->Shutdown();
//
// The game is drawn in a viewport of fixed aspect (9:16 portrait) centred in the window, with black
// bars around it; ScreenSize() is that viewport's size in pixels.
//
// Frame order: black, the camera's background colour over the viewport, every active Drawable
// sorted by (sorting layer, order in layer, creation), then the overlay passes by their order.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/assets/Json.h"
#include "engine/core/World.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/RenderContext.h"
#include "engine/render/SpriteAsset.h"

struct SDL_Window;
struct SDL_Surface;

namespace engine {

class Camera;
class Drawable;

enum class RenderBackend { Window, Headless };

struct RenderConfig {
    RenderBackend backend = RenderBackend::Headless;
    // Window: its initial size in window units. Headless: the size of the off-screen image.
    int width = 540;
    int height = 960;
    bool fullscreen = false;  // window backend: desktop fullscreen
    // Window: where its inside's top-left corner goes on the desktop; not placed: centred.
    bool placed = false;
    int x = 0;
    int y = 0;
    std::string title = "Pellorin";
    // Window: the picture (SVG or PNG) the window manager shows for it; empty or unreadable: none
    // (a warning names the file).
    std::filesystem::path iconFile = {};
    // The game's viewport aspect (width : height).
    int aspectWidth = 9;
    int aspectHeight = 16;
    // Rasterised SVGs are kept below this folder (UserCacheFolder), so a later start need not
    // rasterise them again; empty: rasterised every start.
    std::filesystem::path cacheFolder = {};
    // The frame is kept in a texture and only the part where its draw calls differ from the last
    // frame's is drawn again (the window backend always does this; headless only when asked, for
    // tests that compare it with whole frames).
    bool drawChangesOnly = false;
};

// Initialisation failed; the message names the step and carries SDL's own message.
class RenderError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The pixels of one drawn frame: RGBA, 4 bytes a pixel, rows from the top.
struct FrameImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
    // The pixel at (x, y) as 0..1 channels.
    Color At(int x, int y) const;
};

// The largest rectangle of aspect aw:ah centred in a w × h target.
PixelRect LetterboxViewport(int w, int h, int aw, int ah);

class RenderSystem : public Subsystem {
  public:
    static const std::vector<std::string>& DefaultSortingLayers();

    explicit RenderSystem(AssetRoot assets);
    ~RenderSystem() override;
    RenderSystem(const RenderSystem&) = delete;
    RenderSystem& operator=(const RenderSystem&) = delete;

    // Creates the window (SDL's video subsystem is initialised here, and only for it) or the
    // off-screen surface, and the renderer. Throws RenderError. Calling it twice without Shutdown is an
    // error.
    void Init(const RenderConfig& config);
    // Frees textures, renderer, window/surface; quits the video subsystem when Init started it.
    void Shutdown();
    bool Initialized() const { return renderer_ != nullptr; }
    RenderBackend Backend() const { return config_.backend; }
    const RenderConfig& Config() const { return config_; }
    SDL_Window* Window() const { return window_; }
    SDL_Renderer* Renderer() const { return renderer_; }
    // The SDL render driver in use ("opengl", "software", …), empty before Init.
    std::string RendererName() const;

    // ---- sizes ----
    // The game viewport in pixels (before Init: the configured size letterboxed).
    Vec2 ScreenSize() const { return {float(viewport_.w), float(viewport_.h)}; }
    // The viewport inside the render target.
    PixelRect Viewport() const { return viewport_; }
    // The whole render target in pixels (window: may be larger than its size in window units on high-DPI).
    Vec2 OutputSize() const { return {float(outputW_), float(outputH_)}; }
    // A point in window units (as mouse events give them) to viewport pixels; points on the black bars
    // come out outside 0..ScreenSize().
    Vec2 ScreenToViewport(Vec2 windowPoint) const;
    // The window's size changed (the app forwards SDL_WINDOWEVENT_SIZE_CHANGED); recomputes the viewport.
    void OnWindowResized(int width, int height);

    // ---- frames ----
    // A window that cannot be seen (minimised, hidden) draws nothing until it is shown again, when
    // its next frame is drawn whole.
    void SetHidden(bool hidden);
    bool Hidden() const { return hidden_; }
    // Headless: draw a frame in the next render phase (the window draws every frame anyway).
    void RequestFrame() { frameRequested_ = true; }
    bool FrameRequested() const { return frameRequested_; }
    void OnRenderPhase() override;
    // Draws the current state into the target now, without presenting it.
    void RenderNow();
    // Frames drawn so far.
    int64_t FramesDrawn() const { return framesDrawn_; }
    // Draw calls of the last frame drawn.
    int LastFrameDrawCalls() const { return lastDrawCalls_; }
    // Sprite textures rasterised or uploaded so far (a frame that draws nothing new adds none).
    int64_t SpriteTexturesMade() const { return sprites_.TexturesMade(); }
    // The draw calls of the last frame drawn (benchmarks replay them with the bare renderer).
    const DrawList& LastFrame() const { return lists_[shown_]; }
    // Window frames whose draw calls were the same as those of the frame on screen, so that the
    // screen was left as it was (no drawing, no present).
    int64_t FramesUnchanged() const { return framesUnchanged_; }
    // Frames drawn only where they changed (the rest kept from the frame before), and the pixels
    // those frames drew again, summed.
    int64_t FramesDrawnInPart() const { return framesInPart_; }
    int64_t PixelsRedrawnInPart() const { return pixelsInPart_; }
    // A texture was made or freed outside the sprite cache (text): the next frame is drawn anew.
    void NoteTexturesChanged() { ++textureChanges_; }
    // The window's picture was lost (exposed, restored): the next frame is drawn anew.
    void ForceRedraw() { redraw_ = true; }
    // Draws the current state and reads the viewport's pixels back. An error message on failure.
    std::optional<std::string> Capture(FrameImage& out);
    // Draws the current state and writes it as a PNG (viewport size). An error message on failure.
    std::optional<std::string> Screenshot(const std::filesystem::path& file);
    // Takes a screenshot in the next render phase, after the frame's updates; `done` gets the result.
    void RequestScreenshot(std::filesystem::path file,
                           std::function<void(const std::optional<std::string>& error)> done = {});

    // ---- sorting ----
    // The order of sorting layer names, first drawn first. Unknown names sort as "Default" (or, when
    // the list has no "Default", as the first layer), with one warning per name.
    void SetSortingLayers(std::vector<std::string> names);
    const std::vector<std::string>& SortingLayers() const { return layers_; }
    int SortingLayerIndex(const std::string& name);
    // The active drawables of the world in draw order.
    std::vector<Drawable*> CollectDrawables();
    // Layers whose motion is ambient (drifting backgrounds): while only they move, a window shows
    // their motion at `fps` frames a second instead of every frame, and other motion is drawn
    // without them moving in between. Default: "Background" at 20 frames a second.
    void SetAmbientLayers(std::vector<std::string> names, float fps);

    // ---- overlays ----
    // Adds a screen-space pass drawn after the world, lower order first (ties: in adding order).
    // Returns an id for RemoveOverlayPass.
    int AddOverlayPass(std::function<void(RenderContext&)> pass, int order);
    void RemoveOverlayPass(int id);

    SpriteCache& Sprites() { return sprites_; }

  private:
    struct Overlay {
        int id;
        int order;
        std::function<void(RenderContext&)> pass;
    };
    struct PendingShot {
        std::filesystem::path file;
        std::function<void(const std::optional<std::string>&)> done;
    };
    void CreateWindowBackend();
    void CreateHeadlessBackend();
    void SetWindowIcon();
    void UpdateOutputSize(int fallbackW, int fallbackH);
    // One log line saying how the sprite textures made since the last such line came about.
    void ReportSprites(const std::string& when);
    // Draws the frame. With `mayKeep` (a window frame to be presented), a frame whose draw calls are
    // those of the frame on screen is not drawn: false is returned and the screen stays as it is.
    bool DrawFrame(bool mayKeep = false);
    // The part of the viewport where the new list's calls differ from those of the frame on screen;
    // the whole viewport when they cannot be paired call for call.
    PixelBox ChangedPart(const DrawList& now, const DrawList& shown) const;
    // Draws `list` into the kept frame (only inside `part` unless it is the whole), then the kept
    // frame to the target. False when the kept frame cannot be made (drawn directly instead).
    bool DrawKept(const DrawList& list, const PixelBox& part, bool whole, const Color* background);

    RenderConfig config_;
    SpriteCache sprites_;
    SDL_Window* window_ = nullptr;
    SDL_Surface* surface_ = nullptr;  // headless target
    SDL_Renderer* renderer_ = nullptr;
    bool videoStarted_ = false;
    bool imageStarted_ = false;
    int outputW_ = 0, outputH_ = 0;
    int windowW_ = 0, windowH_ = 0;
    PixelRect viewport_;
    bool frameRequested_ = false;
    bool hidden_ = false;
    int64_t framesDrawn_ = 0;
    int lastDrawCalls_ = 0;
    // This frame's and the last frame's draw calls; shown_ is the one on screen.
    DrawList lists_[2];
    int shown_ = 0;
    bool redraw_ = true;
    int64_t framesUnchanged_ = 0;
    int64_t textureChanges_ = 0;
    int64_t shownTextures_ = -1;  // sprite textures made + texture changes when the shown frame was drawn
    PixelRect shownViewport_;
    int shownOutputW_ = 0, shownOutputH_ = 0;
    bool shownCamera_ = false;
    Color shownBackground_;
    std::vector<PendingShot> pendingShots_;
    // The kept frame (drawChangesOnly), the size it was made at, and whether it holds a frame.
    SDL_Texture* kept_ = nullptr;
    int keptW_ = 0, keptH_ = 0;
    bool keptValid_ = false;
    bool drawChangesOnly_ = false;
    int64_t framesInPart_ = 0, pixelsInPart_ = 0;
    // Sprite textures rasterised and read from the disk cache when last reported.
    int64_t reportedRasterised_ = 0, reportedLoaded_ = 0;
    bool spritesReported_ = false;

    // The last frame's ambient motion is held until this much real time has passed since it was shown.
    void HoldAmbientMotion(DrawList& list, const DrawList& shown);
    std::vector<std::string> ambientNames_{"Background"};
    std::vector<bool> ambientLayer_;  // by layer index
    float ambientInterval_ = 1.0f / 20.0f;
    double ambientShownAt_ = -1.0;

    std::vector<std::string> layers_;
    uint64_t layersStamp_ = 1;
    int defaultLayer_ = 0;
    std::set<std::string> warnedLayers_;

    std::vector<Overlay> overlays_;
    int nextOverlayId_ = 1;
};

}  // namespace engine
