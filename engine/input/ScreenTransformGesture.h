#pragma once
// The one-finger screen transform gesture: a drag of one pointer across the screen.
//
// States: Idle until a pointer goes down, Possible while it is down and has not moved (further than
// the movement threshold), Began on the first movement, Changed on every later one, Ended when the
// pointer is released (also after a press without movement: every press ends), Cancelled when the
// pointer is lost. Recognized is another name for Ended. A finished gesture reads Ended (or Cancelled)
// until the next input phase, then Idle again.
//
// Events (each passes the gesture itself):
//   TransformStarted    once, on the first movement, just before its Transformed
//   Transformed         on every movement of the tracked pointer
//   TransformCompleted  once, when the pointer is released (state Ended)
//   Cancelled           once, when the pointer is cancelled or the gesture is disabled mid-drag (not
//                       when it is destroyed)
//
// Only the first pointer that goes down while the gesture is idle is tracked; other pointers are
// ignored until that one is released. Positions are viewport pixels (origin top left, y down).
#include "engine/core/Event.h"
#include "engine/input/Input.h"

namespace engine {

enum class GestureState {
    Idle = 0,
    Possible = 1,
    Began = 2,
    Changed = 3,
    Ended = 4,
    Cancelled = 5,
    Failed = 6
};
constexpr GestureState kGestureRecognized = GestureState::Ended;

class ScreenTransformGesture final : public GestureRecognizer {
  public:
    Event<ScreenTransformGesture&> TransformStarted;
    Event<ScreenTransformGesture&> Transformed;
    Event<ScreenTransformGesture&> TransformCompleted;
    Event<ScreenTransformGesture&> Cancelled;

    GestureState State() const { return state_; }
    // Where the pointer is now, and where it was at the previous movement event (the press point for
    // the first one).
    Vec2 ScreenPosition() const { return position_; }
    Vec2 PreviousScreenPosition() const { return previous_; }
    Vec2 DeltaPosition() const { return position_ - previous_; }
    // The press point of the current (or last) gesture.
    Vec2 StartScreenPosition() const { return start_; }
    bool IsTracking() const { return tracking_; }

    // Distance in viewport pixels the pointer must move from the press point before the gesture begins
    // (0: any movement begins it).
    float MinMovement() const { return minMovement_; }
    void SetMinMovement(float pixels) { minMovement_ = pixels < 0.0f ? 0.0f : pixels; }

  protected:
    void BeginInputPhase() override;
    void OnPointerDown(const PointerEvent& e) override;
    void OnPointerMove(const PointerEvent& e) override;
    void OnPointerUp(const PointerEvent& e) override;
    void OnPointerCancel(const PointerEvent& e) override;
    void Reset() override;

  private:
    void Cancel();

    GestureState state_ = GestureState::Idle;
    bool tracking_ = false;
    PointerId pointer_ = 0;
    Vec2 start_;
    Vec2 position_;
    Vec2 previous_;
    float minMovement_ = 0.0f;
};

// Registers "ScreenTransformGesture" (field "minMovement") for templates.
class ComponentRegistry;
void RegisterInputComponents(ComponentRegistry& registry);

}  // namespace engine
