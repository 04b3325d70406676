#pragma once
// Keyboard and controller focus for the UI: one control at a time has the focus, a ring shows it, the
// arrow keys (or a d-pad) move it to the nearest control in that direction, Tab steps through the
// controls in reading order, and a press clicks the focused control through the same path as a tap.
//
//   auto* focus = world.AddSubsystem<FocusNavigator>();
//   focus->Attach();                       // after the UiSystem and the RenderSystem
//   focus->Move(FocusNavigator::Direction::Down);
//   focus->Press();
//
// Only what a tap could reach counts: a control whose centre is its own to press (a pop-up's backdrop
// or a lesson's mask over a screen hides the controls under it). A control covering most of the screen
// (a backdrop that closes its sheet, a page tapped to go on) is pressed only when nothing else can be.
// The ring is shown while the keyboard or a controller is in use and hidden at the next pointer press.
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/World.h"

namespace engine {

class RenderContext;
class RenderSystem;
class Selectable;
class UiSystem;

class FocusNavigator : public Subsystem {
  public:
    enum class Direction { Up, Down, Left, Right };
    // Drawn just above the UI.
    static constexpr int kOverlayOrder = 101;
    // A control wider and taller than this share of the viewport is a backdrop.
    static constexpr float kBackdropShare = 0.5f;

    FocusNavigator() = default;
    ~FocusNavigator() override;
    FocusNavigator(const FocusNavigator&) = delete;
    FocusNavigator& operator=(const FocusNavigator&) = delete;

    static FocusNavigator* Of(World& world) { return world.GetSubsystem<FocusNavigator>(); }

    // Adds the ring's drawing pass to the world's RenderSystem (when there is one). Calling again does
    // nothing.
    void Attach();

    // A rectangle wider and taller than kBackdropShare of the viewport: a backdrop, not a control.
    static bool IsBackdrop(const Rect& r, Vec2 view) {
        return r.w > kBackdropShare * view.x && r.h > kBackdropShare * view.y;
    }
    // A control's rectangle in viewport pixels (x, y = top left); nothing when it is not under a canvas.
    static std::optional<Rect> ViewportRectOf(const Selectable& control);

    // Where a tap presses the control (its centre, or beside the sheet on a backdrop); nothing when a
    // tap cannot reach it.
    std::optional<Vec2> PressPoint(const Selectable& control) const;
    // The controls a tap could reach now, backdrops last, each in reading order (rows top to bottom,
    // left to right in a row).
    std::vector<Selectable*> Reachable() const;
    // The focused control while it is still reachable (nullptr otherwise).
    Selectable* Focused() const;
    // Puts the focus on a control (nullptr clears it).
    void Focus(Selectable* control);

    // Moves the focus to the nearest reachable control in that direction; without a focus, places it.
    // False when nothing changed.
    bool Move(Direction direction);
    // Tab: the next (or previous) control in reading order, round at the end.
    bool Step(bool backwards);
    // Clicks the focused control as a tap does (placing the focus first when there is none). False when
    // nothing can be pressed.
    bool Press();

    // The ring is drawn while visible.
    void SetVisible(bool visible) { visible_ = visible; }
    bool Visible() const { return visible_; }

    // The control the game wants the focus on when it is placed anew or the screen changes (the one a
    // lesson's hand points at); asked every frame while the ring is shown.
    void SetPreferred(std::function<Selectable*()> preferred) { preferred_ = std::move(preferred); }

    // Keeps the focus on something reachable: a focus that went (its screen closed) moves to the
    // preferred control or to the screen's main one.
    void OnTimerPhase() override;

  private:
    Selectable* Placement() const;
    // The preferred control when it is among `all`, else the screen's main one of them.
    Selectable* PlacementAmong(const std::vector<Selectable*>& all, Selectable* preferred) const;
    void Draw(RenderContext& context);

    Ref<Selectable> focused_;
    std::function<Selectable*()> preferred_;
    Selectable* lastPreferred_ = nullptr;
    bool visible_ = false;
    float pulse_ = 0.0f;
    int overlayId_ = 0;
    RenderSystem* render_ = nullptr;
    // Expires with the render system (its pass holds the token).
    std::weak_ptr<int> renderAlive_;
};

}  // namespace engine
