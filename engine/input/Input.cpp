/*
 * Turns SDL mouse and touch events into queued pointer events and delivers them once per input
 * phase. A press decides who owns the pointer: the UI if its handler takes it, otherwise the
 * gesture recognisers, and the rest of that pointer's events follow the same way. Two sets of
 * state are kept apart: mouseDown_ and fingers_ follow the device as events are fed in, while
 * pointers_ follows what has been delivered, so they can differ until the queue is drained.
 * Recognisers register themselves when they awake or are enabled.
 */
#include "engine/input/Input.h"

#include <SDL.h>

#include <algorithm>

#include "engine/core/Log.h"

namespace engine {

// ---- feeding ----

void Input::Enqueue(PointerEvent::Kind kind, PointerId id, Vec2 pos) {
    queue_.push_back(PointerEvent{kind, id, pos});
    // The observer hears of an event as it is queued, before the UI or a recogniser does.
    if (observer_) observer_(queue_.back());
}

void Input::PointerDown(PointerId id, Vec2 viewportPixel) {
    Enqueue(PointerEvent::Kind::Down, id, viewportPixel);
}
void Input::PointerMove(PointerId id, Vec2 viewportPixel) {
    Enqueue(PointerEvent::Kind::Move, id, viewportPixel);
}
void Input::PointerUp(PointerId id, Vec2 viewportPixel) {
    Enqueue(PointerEvent::Kind::Up, id, viewportPixel);
}
void Input::PointerCancel(PointerId id) {
    // The position is only a placeholder; Deliver puts in the pointer's last known one.
    Enqueue(PointerEvent::Kind::Cancel, id, {});
}

void Input::CancelAll() {
    // Pointers pressed by events still in the queue are cancelled after them.
    std::vector<PointerId> down;
    for (auto& [id, p] : pointers_) down.push_back(id);
    for (auto& e : queue_)
        if (e.kind == PointerEvent::Kind::Down && std::find(down.begin(), down.end(), e.id) == down.end())
            down.push_back(e.id);
    // A pointer whose release is already queued gets a cancel too; Deliver drops it, because the
    // release has removed the pointer by then.
    for (PointerId id : down) PointerCancel(id);
    // With the device state cleared, a button or finger still held produces nothing more until it
    // is pressed again.
    mouseDown_ = false;
    fingers_.clear();
}

bool Input::HandleSdlEvent(const SDL_Event& e, const WindowToViewport& toViewport, Vec2 windowSize) {
    auto map = [&](Vec2 window) { return toViewport ? toViewport(window) : window; };
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
            // SDL also reports touches as mouse events under this id; letting them through would
            // make one touch act as two pointers.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return false;
            mouseDown_ = true;
            PointerDown(kMousePointer, map({float(e.button.x), float(e.button.y)}));
            return true;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_) return false;
            PointerMove(kMousePointer, map({float(e.motion.x), float(e.motion.y)}));
            return true;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !mouseDown_)
                return false;
            mouseDown_ = false;
            PointerUp(kMousePointer, map({float(e.button.x), float(e.button.y)}));
            return true;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // A finger id is only distinct within its touch device, so the key holds both.
            const auto key = std::make_pair(int64_t(e.tfinger.touchId), int64_t(e.tfinger.fingerId));
            // SDL gives finger positions as fractions of the window: x 0.25 in a window 800 wide
            // is 200, which is then mapped to the viewport.
            const Vec2 pos = map({e.tfinger.x * windowSize.x, e.tfinger.y * windowSize.y});
            auto it = fingers_.find(key);
            if (e.type == SDL_FINGERDOWN) {
                if (it != fingers_.end()) return true;  // a repeated press of a finger that is down
                // Each press gets a new id, so a finger that lifts and lands again within one
                // frame is not mistaken for the earlier press.
                PointerId id = nextFingerId_++;
                fingers_.emplace(key, id);
                PointerDown(id, pos);
            } else if (it == fingers_.end()) {
                return false;
            } else if (e.type == SDL_FINGERMOTION) {
                PointerMove(it->second, pos);
            } else {
                PointerUp(it->second, pos);
                fingers_.erase(it);
            }
            return true;
        }
        default:
            return false;
    }
}

// ---- delivery ----

void Input::Add(GestureRecognizer* g) {
    // Awake and OnEnable both join, so a recogniser already listed must not be added twice, or it
    // would get each event twice.
    for (auto& r : recognizers_)
        if (r.Get() == g) return;
    recognizers_.emplace_back(g);
}

void Input::OnInputPhase() {
    std::erase_if(recognizers_, [](const Ref<GestureRecognizer>& r) { return !r; });
    // Handlers may enable or create recognisers, which can grow recognizers_; walking a copy keeps
    // the loop valid. Each entry is checked again when its turn comes, since an earlier handler
    // may have disabled it.
    auto live = recognizers_;
    for (auto& r : live)
        if (GestureRecognizer* g = r.Get(); g && g->IsActiveAndEnabled())
            GetWorld().GuardLazily([g] { return g->TypeName() + ".BeginInputPhase"; },
                                   [g] { g->BeginInputPhase(); });
    // Events queued by handlers during delivery wait for the next phase.
    auto events = std::move(queue_);
    // A moved-from vector has no guaranteed contents, so it is emptied explicitly before handlers
    // queue new events.
    queue_.clear();
    for (const auto& e : events) Deliver(e);
}

void Input::Deliver(const PointerEvent& e) {
    auto it = pointers_.find(e.id);
    if (e.kind == PointerEvent::Kind::Down) {
        if (it != pointers_.end()) {
            // A second press of a pointer that never came up: treat it as a move.
            PointerEvent move = e;
            move.kind = PointerEvent::Kind::Move;
            // The pointer keeps its owner, and the UI is not asked again. The recursion goes one
            // level deep, as a move never enters this branch.
            Deliver(move);
            return;
        }
        bool taken = false;
        // If the UI handler throws, Guard logs it and `taken` normally stays false, so the press
        // goes to the gestures.
        if (ui_) GetWorld().Guard("UI pointer press", [&] { taken = ui_(e); });
        pointers_[e.id] = Pointer{taken ? Owner::Ui : Owner::Gestures, e.position};
        if (!taken) ToGestures(e);
        return;
    }
    if (it == pointers_.end()) return;  // moves and releases of pointers that are not down
    // The owner is copied out because the entry may be erased before it is needed below.
    const Owner owner = it->second.owner;
    PointerEvent ev = e;
    if (ev.kind == PointerEvent::Kind::Cancel)
        ev.position = it->second.position;  // a cancel happens where the pointer was last seen
    else
        it->second.position = ev.position;
    // The entry goes before the handlers run, so the pointer already counts as up while they
    // handle its release or cancel.
    if (ev.kind == PointerEvent::Kind::Up || ev.kind == PointerEvent::Kind::Cancel) pointers_.erase(it);
    if (owner == Owner::Ui) {
        if (ui_) GetWorld().Guard("UI pointer event", [&] { ui_(ev); });
    } else {
        ToGestures(ev);
    }
}

// Every active recogniser gets the event; none can consume it for the others.
void Input::ToGestures(const PointerEvent& e) {
    auto live = recognizers_;
    for (auto& r : live) {
        GestureRecognizer* g = r.Get();
        if (!g || !g->IsActiveAndEnabled()) continue;
        auto where = [g] { return g->TypeName() + " pointer event on '" + g->Owner().Path() + "'"; };
        GetWorld().GuardLazily(where, [g, &e] {
            switch (e.kind) {
                case PointerEvent::Kind::Down:
                    g->OnPointerDown(e);
                    break;
                case PointerEvent::Kind::Move:
                    g->OnPointerMove(e);
                    break;
                case PointerEvent::Kind::Up:
                    g->OnPointerUp(e);
                    break;
                case PointerEvent::Kind::Cancel:
                    g->OnPointerCancel(e);
                    break;
            }
        });
    }
}

// ---- recognisers ----

void GestureRecognizer::Join() {
    // Without an Input service in the world this does nothing, and the recogniser receives no
    // events.
    if (auto* input = GetWorld().GetSubsystem<Input>()) input->Add(this);
}

void GestureRecognizer::Awake() {
    Join();
}
void GestureRecognizer::OnEnable() {
    Join();
}
void GestureRecognizer::OnDisable() {
    // A disabled recogniser is skipped in delivery and would miss the release of a pointer it was
    // following, so its state is dropped here. It stays in the list.
    Reset();
}

}  // namespace engine
