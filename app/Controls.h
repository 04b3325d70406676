#pragma once
// The keyboard and game controllers, for a player without a mouse or a touch screen.
//
// In the menus: the arrow keys, the d-pad or the left stick move a visible focus between the buttons a
// tap could reach, Tab and Shift+Tab step through them, Enter or Space (the controller's A) press the
// focused one, Escape (B) goes back. While a lesson's hand points at a button, the focus is there.
// In a level: the arrow keys (or W A S D), the left stick or the d-pad move a pointer over the field,
// holding Space or Enter (A) draws the swipe from it as a held mouse button would (the pat and the
// basket follow it), Shift or E (a shoulder button) sets off the special weapon, Escape or P (Start)
// pauses. Any mouse or touch press hides the focus and the pointer again.
//
// Controllers come and go while the game runs; rumble stands in for a phone's vibration when one has a
// motor. Scripts press keys and a virtual controller through the same calls.
#include <functional>
#include <memory>
#include <set>
#include <string>

#include "engine/core/Math.h"
#include "engine/input/GameControllers.h"

union SDL_Event;

namespace engine {
class FocusNavigator;
class Input;
class RenderContext;
class RenderSystem;
class UiSystem;
class World;
}  // namespace engine

namespace pellorin {

class Controls {
  public:
    // The pointer id of the keyboard's and controller's pointer in a level.
    static constexpr int64_t kPadPointer = -1;
    // Viewport heights per second at full tilt.
    static constexpr float kPointerSpeed = 0.8f;
    // A stick tilted less than this is at rest.
    static constexpr float kDeadZone = 0.25f;
    // A held direction in the menus repeats after this, then every kRepeatSeconds.
    static constexpr float kRepeatDelay = 0.4f;
    static constexpr float kRepeatSeconds = 0.14f;
    static constexpr const char* kCursorSprite = "sprites/ui/pad_cursor.svg";

    struct Hooks {
        // Escape's path: back one step (a level pauses).
        std::function<void()> back;
        // A level is being played in front (no pop-up, pause menu or lesson over it).
        std::function<bool()> levelInFront;
        // Presses the level's button of that name if it is there (the pause and special weapon buttons).
        std::function<bool(const std::string&)> press;
        // Start: pauses a level (also under a lesson), or resumes it from the pause menu.
        std::function<void()> togglePause;
    };

    Controls(engine::World& world, engine::Input& input, engine::UiSystem& ui, Hooks hooks);
    ~Controls();
    Controls(const Controls&) = delete;
    Controls& operator=(const Controls&) = delete;

    // Starts SDL's game controllers (a window does at once; a headless run when a script asks for a
    // controller). False, with the reason logged, when they cannot start.
    bool StartControllers();
    engine::GameControllers* Controllers() { return pads_.get(); }
    // Headless runs pump SDL's controller events here (a window's event loop hands them to HandleEvent).
    void PumpControllerEvents();

    // SDL key names (SDL_GetKeyName). True when the key was used here.
    bool KeyDown(const std::string& key, bool shift);
    void KeyUp(const std::string& key);
    // Controller buttons, axes, arrivals and departures. True when the event was one of those.
    bool HandleEvent(const SDL_Event& event);
    // A mouse or touch press: the focus and the pad pointer hide.
    void PointerUsed();

    // Each frame, before the world's: moves the pad pointer, repeats held directions.
    void Update(float realSeconds);
    // Draws the pad pointer in a level (the render system's overlay pass).
    void Attach(engine::RenderSystem* render);

    // For tests and scripts.
    bool PointerShown() const { return pointerShown_; }
    engine::Vec2 PointerPosition() const { return pointer_; }
    bool Drawing() const { return drawing_; }
    // Rumble for the phone's vibration: to every controller with a motor.
    bool CanRumble() const;
    void Rumble(float strength, uint32_t milliseconds);

  private:
    enum class Dir { None, Up, Down, Left, Right };
    void MenuMove(Dir d);
    void DrawHeld(bool down);
    void ShowPointer();
    void StickToMenu(float realSeconds);
    void Draw(engine::RenderContext& context);
    engine::Vec2 View() const;

    engine::World& world_;
    engine::Input& input_;
    engine::UiSystem& ui_;
    Hooks hooks_;
    std::unique_ptr<engine::GameControllers> pads_;
    std::set<std::string> held_;  // keys down now
    bool padA_ = false;
    bool dpad_[4] = {false, false, false, false};
    engine::Vec2 stick_{0.0f, 0.0f};
    Dir repeatDir_ = Dir::None;
    float repeatIn_ = 0.0f;
    bool inLevel_ = false;
    bool pointerShown_ = false;
    bool drawing_ = false;
    bool keyDraw_ = false;
    engine::Vec2 pointer_{0.0f, 0.0f};
    engine::RenderSystem* render_ = nullptr;
    int overlayId_ = 0;
    std::weak_ptr<int> renderAlive_;
};

}  // namespace pellorin
