#pragma once
// The UI system: lays out, draws and routes pointers to the world's canvases.
//
//   auto* input = world.AddSubsystem<Input>();
//   auto* render = world.AddSubsystem<RenderSystem>(assets);
//   auto* ui = world.AddSubsystem<UiSystem>();
//   ui->Attach();          // the pointer hook on Input and the overlay pass on RenderSystem
//   RegisterUiComponents(ComponentRegistry::Global());   // once, before templates are read
//
// Each frame (in the timer phase) the layout runs: content-size fitters, slider visuals, rectangles
// from anchors, the pressed looks. Drawing, a press and a script's click lay out again only when
// something the layout reads changed since (the scene, a rectangle, a text, a sprite, the viewport).
// Drawing walks every root canvas in order (sortingOrder, then scene order), each object before its
// children, children in sibling order, and puts the slider visuals and pressed looks right as it goes.
// A press goes to the topmost raycast-target graphic under the pointer (reverse draw order; inactive
// objects and graphics under a canvas group that does not block raycasts are skipped); the UI takes it
// then, and the control above that graphic (a Button or Slider) gets the press, its moves and release.
// Presses no graphic takes go on to the gestures.
//
// Scripts click through the same path: ui->Click(obj) presses and releases at ScreenCenterOf(obj).
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

class Canvas;
class RenderContext;
class RenderSystem;
class Selectable;
class UiGraphic;
enum class FontStyle;
struct UiPointer;

// A line of text rasterised in white (tinted when drawn).
struct TextTexture {
    SDL_Texture* texture = nullptr;
    int width = 0;
    int height = 0;
};

class UiSystem : public Subsystem {
  public:
    // The UI draws after the world's overlay passes of lower order.
    static constexpr int kOverlayOrder = 100;
    // Text textures kept while unused for this many drawn frames.
    static constexpr int kTextKeepFrames = 120;

    UiSystem();
    ~UiSystem() override;
    UiSystem(const UiSystem&) = delete;
    UiSystem& operator=(const UiSystem&) = delete;

    // The world's UI system, or nullptr.
    static UiSystem* Of(World& world) { return world.GetSubsystem<UiSystem>(); }

    // Takes the world's Input pointer hook and adds the overlay pass to its RenderSystem (either may be
    // missing). Call after adding them; calling again does nothing.
    void Attach();
    // Gives both back.
    void Detach();

    // ---- viewport ----
    // The viewport in pixels: the one set here, else the render system's, else the reference resolution.
    Vec2 ViewportSize() const;
    // For worlds without a renderer (tests, tools) or to force a size.
    void SetViewportSize(Vec2 pixels) { viewportOverride_ = pixels; }
    void ClearViewportSize() { viewportOverride_.reset(); }

    // ---- text size ----
    // The player's text size for every text of this world (1, 1.25 or 1.5; see TextSettings::scale).
    float TextScale() const { return textScale_; }
    void SetTextScale(float scale);

    // ---- canvases ----
    // Root canvases in draw order.
    std::vector<Canvas*> Canvases() const;
    // The first active root canvas whose object has this tag.
    Canvas* CanvasWithTag(const std::string& tag) const;

    // Runs the layout now (fitters, slider visuals, rectangles, looks).
    void Layout();
    // Runs it unless nothing it reads changed since it last ran.
    void EnsureLayout();

    // Canvases tell the system when they wake and when they go.
    void AddCanvas(Canvas* canvas);
    void RemoveCanvas(Canvas* canvas);

    // ---- hit testing ----
    // Raycast-target graphics under a viewport point, topmost first.
    std::vector<UiGraphic*> RaycastAll(Vec2 viewportPixel);
    // The topmost one, or nullptr.
    UiGraphic* Raycast(Vec2 viewportPixel);
    bool IsPointerOverUi(Vec2 viewportPixel) { return Raycast(viewportPixel) != nullptr; }
    // The control a press at this point would go to (nullptr: none, though the UI may still take it).
    Selectable* ControlAt(Vec2 viewportPixel);

    // ---- scripts ----
    // The active UI object of that name (the topmost one in draw order when several are), or nullptr.
    SceneObject* FindActive(const std::string& name) const;
    // The centre of the object's rectangle in viewport pixels; nothing when it is not under a canvas.
    std::optional<Vec2> ScreenCenterOf(const SceneObject* object) const;
    // Presses and releases the mouse pointer at ScreenCenterOf(object) through Input (delivered in the
    // next input phase; without Input, at once). False when the object is missing, inactive or not
    // under a canvas. Whether anything reacts is up to what lies there, as for a real tap.
    bool Click(SceneObject* object);
    bool ClickByName(const std::string& name) { return Click(FindActive(name)); }
    // The same at a viewport point.
    void ClickAt(Vec2 viewportPixel);

    // ---- pointer entry (what the Input hook calls) ----
    // A press: true when the UI takes it. Later events of a taken pointer: always true.
    bool HandlePointer(const PointerEvent& e);
    // Pointers the UI is tracking.
    size_t PointersTaken() const { return presses_.size(); }

    // ---- drawing ----
    // Draws every canvas (the overlay pass).
    void Draw(RenderContext& context);
    // A text line in white at a pixel size; cached by text, size, style and outline.
    TextTexture GetTextTexture(SDL_Renderer* renderer, const std::string& text, int pixelSize,
                               FontStyle style, int outline);
    size_t CachedTextTextures() const { return texts_.size(); }
    // Text textures rasterised and uploaded so far (a frame that changes no text adds none).
    int64_t TextTexturesMade() const { return textTexturesMade_; }

    void OnTimerPhase() override { Layout(); }

  private:
    struct Press {
        Ref<Selectable> control;
        Ref<Canvas> canvas;
    };
    struct TextEntry {
        TextTexture tex;
        int64_t lastUsed = 0;
    };
    // What a layout or the list of root canvases was computed from.
    struct Stamp {
        uint64_t scene = 0;
        uint64_t ui = 0;
        uint64_t canvases = 0;
        Vec2 viewport;
        bool valid = false;
        bool operator==(const Stamp&) const = default;
    };
    Stamp Now() const;
    UiPointer MakePointer(const PointerEvent& e, Canvas* canvas) const;
    void ReleaseTextTextures(bool destroy);

    // Every canvas that woke in this world (found by one search the first time they are asked for).
    mutable std::vector<Ref<Canvas>> canvases_;
    mutable bool canvasesSearched_ = false;
    uint64_t canvasesVersion_ = 0;
    // The root canvases in draw order, while the stamp holds.
    mutable std::vector<Ref<Canvas>> roots_;
    mutable Stamp rootsStamp_;
    Stamp layoutStamp_;

    std::optional<Vec2> viewportOverride_;
    float textScale_ = 1.0f;
    std::map<PointerId, Press> presses_;

    bool attached_ = false;
    int overlayId_ = 0;
    RenderSystem* render_ = nullptr;
    Input* input_ = nullptr;
    // Expire when the render system or the input service is gone (they own the callbacks holding them).
    std::weak_ptr<int> renderAlive_;
    std::weak_ptr<int> inputAlive_;

    std::map<std::string, TextEntry> texts_;
    SDL_Renderer* textRenderer_ = nullptr;
    int64_t drawFrame_ = 0;
    int64_t textTexturesMade_ = 0;
};

}  // namespace engine
