/*
 * Turns the events of one pointer into a drag with start, move, completion and cancel events. A
 * press sets tracking_ and pointer_, and moves, releases and cancels with another id are ignored.
 * State and positions are updated before each event is raised, so listeners read current values
 * from the gesture they are handed. Listeners may disable the gesture, so tracking_ is checked
 * again after raising wherever more work follows.
 */
#include "engine/input/ScreenTransformGesture.h"

#include "engine/assets/Template.h"

namespace engine {

void ScreenTransformGesture::BeginInputPhase() {
    if (!tracking_ && (state_ == GestureState::Ended || state_ == GestureState::Cancelled))
        state_ = GestureState::Idle;
}

void ScreenTransformGesture::OnPointerDown(const PointerEvent& e) {
    if (tracking_) return;  // one finger: later pointers are ignored
    tracking_ = true;
    pointer_ = e.id;
    start_ = position_ = previous_ = e.position;
    state_ = GestureState::Possible;
}

void ScreenTransformGesture::OnPointerMove(const PointerEvent& e) {
    if (!tracking_ || e.id != pointer_) return;
    if (state_ == GestureState::Possible) {
        // With a threshold of 10 and a press at (100, 100), a move to (106, 100) stays Possible;
        // one to (112, 100) begins the drag with a delta of (12, 0). The equality test covers a
        // threshold of 0, where the distance test is never true.
        if (e.position == start_ || Vec2::Distance(e.position, start_) < minMovement_) {
            position_ = e.position;
            return;
        }
        // The first movement spans from the press point.
        previous_ = start_;
        position_ = e.position;
        state_ = GestureState::Began;
        TransformStarted.Raise(*this);
        if (!tracking_ || state_ != GestureState::Began) return;  // a handler cancelled or disabled it
        state_ = GestureState::Changed;
        Transformed.Raise(*this);
        return;
    }
    if (e.position == position_) return;
    previous_ = position_;
    position_ = e.position;
    state_ = GestureState::Changed;
    Transformed.Raise(*this);
}

void ScreenTransformGesture::OnPointerUp(const PointerEvent& e) {
    if (!tracking_ || e.id != pointer_) return;
    // A release away from the last reported point is a last movement.
    if (e.position != position_) {
        // Sent through OnPointerMove, so a quick drag whose only movement arrives with the release
        // still raises TransformStarted and Transformed before completing.
        PointerEvent move = e;
        move.kind = PointerEvent::Kind::Move;
        OnPointerMove(move);
        if (!tracking_) return;
    }
    // Cleared before raising, so a listener that disables the gesture does not cause a Cancelled
    // after the completion.
    tracking_ = false;
    state_ = GestureState::Ended;
    TransformCompleted.Raise(*this);
}

void ScreenTransformGesture::OnPointerCancel(const PointerEvent& e) {
    if (!tracking_ || e.id != pointer_) return;
    Cancel();
}

void ScreenTransformGesture::Reset() {
    if (!tracking_) return;
    // Going away with its object: nobody is told (listeners may already be gone).
    if (IsDestroying() || Owner().IsDestroying()) {
        tracking_ = false;
        state_ = GestureState::Cancelled;
        return;
    }
    Cancel();
}

void ScreenTransformGesture::Cancel() {
    tracking_ = false;
    state_ = GestureState::Cancelled;
    Cancelled.Raise(*this);
}

void RegisterInputComponents(ComponentRegistry& registry) {
    registry.Register<ScreenTransformGesture>(
        "ScreenTransformGesture", [](ScreenTransformGesture& g, const JsonReader& r, const TemplateContext&) {
            float m = r.Float("minMovement", g.MinMovement());
            // Checked here because SetMinMovement would silently turn a negative value into 0.
            if (m < 0.0f) r.Fail("minMovement", "must not be negative, found " + std::to_string(m));
            g.SetMinMovement(m);
        });
}

}  // namespace engine
