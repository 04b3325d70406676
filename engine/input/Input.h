#pragma once
// Pointer input: presses, moves and releases of the mouse, of fingers and of scripted pointers, in
// viewport pixels (origin top left, y down: what Camera::ScreenToWorld takes).
//
// Events are queued when they arrive and delivered in the World's input phase, in arrival order:
// a press goes first to the UI hook; when the UI takes it, that pointer's moves and release go to the UI
// as well. Presses the UI does not take (and their moves and release) go to every enabled gesture
// recogniser. The mouse, SDL finger events and scripts all go through the same PointerDown / Move / Up.
#include <cstdint>
#include <functional>
#include <map>
#include <vector>

#include "engine/core/World.h"

union SDL_Event;

namespace engine {

using PointerId = int64_t;

struct PointerEvent {
    enum class Kind { Down, Move, Up, Cancel };
    Kind kind = Kind::Down;
    PointerId id = 0;
    Vec2 position;  // viewport pixels
};

class GestureRecognizer;

class Input final : public Subsystem {
  public:
    // The id the mouse uses (scripts use it too, so they behave exactly like the mouse).
    static constexpr PointerId kMousePointer = 0;

    // Returns true when the UI takes a press. It also receives that pointer's later events (its return
    // value is then ignored).
    using UiHandler = std::function<bool(const PointerEvent&)>;
    void SetUiHandler(UiHandler handler) { ui_ = std::move(handler); }
    // Hears every event as it is queued, before any is delivered (the replay recorder).
    using Observer = std::function<void(const PointerEvent&)>;
    void SetObserver(Observer observer) { observer_ = std::move(observer); }

    void PointerDown(PointerId id, Vec2 viewportPixel);
    void PointerMove(PointerId id, Vec2 viewportPixel);
    void PointerUp(PointerId id, Vec2 viewportPixel);
    // The pointer is gone without a release (focus lost, touch cancelled).
    void PointerCancel(PointerId id);
    // Cancels every pointer that is down.
    void CancelAll();

    // Maps a window position (SDL mouse coordinates) to a viewport pixel; the app knows its letterbox.
    using WindowToViewport = std::function<Vec2(Vec2 windowPixel)>;
    // Feeds one SDL event: left mouse button presses, motion while pressed and releases; finger down,
    // motion and up (normalised to the window of size windowSize, then mapped). Mouse events that SDL
    // synthesises from touches are skipped, since the finger events already carry them. Returns true
    // when the event was a pointer event.
    bool HandleSdlEvent(const SDL_Event& e, const WindowToViewport& toViewport, Vec2 windowSize);

    // Pointers that are down after the last input phase, and where they are.
    size_t PointersDown() const { return pointers_.size(); }
    bool IsDown(PointerId id) const { return pointers_.count(id) > 0; }
    size_t QueuedEvents() const { return queue_.size(); }

    void OnInputPhase() override;

  private:
    friend class GestureRecognizer;
    enum class Owner { Ui, Gestures };
    struct Pointer {
        Owner owner;
        Vec2 position;
    };
    void Enqueue(PointerEvent::Kind kind, PointerId id, Vec2 pos);
    void Deliver(const PointerEvent& e);
    void ToGestures(const PointerEvent& e);
    void Add(GestureRecognizer* g);

    UiHandler ui_;
    Observer observer_;
    std::vector<PointerEvent> queue_;
    std::map<PointerId, Pointer> pointers_;
    std::vector<Ref<GestureRecognizer>> recognizers_;
    // SDL finger ids (touch device, finger) to our pointer ids.
    std::map<std::pair<int64_t, int64_t>, PointerId> fingers_;
    PointerId nextFingerId_ = 1;
    bool mouseDown_ = false;
};

// Base of components that turn pointer events into gestures. They hear from the Input service of their
// world while they are enabled and active.
class GestureRecognizer : public Component {
  public:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

  protected:
    friend class Input;
    // Once per input phase before any event of that phase.
    virtual void BeginInputPhase() {}
    virtual void OnPointerDown(const PointerEvent&) {}
    virtual void OnPointerMove(const PointerEvent&) {}
    virtual void OnPointerUp(const PointerEvent&) {}
    virtual void OnPointerCancel(const PointerEvent&) {}
    // Called when the recogniser is disabled: drop whatever it was tracking.
    virtual void Reset() {}

  private:
    void Join();
};

}  // namespace engine
