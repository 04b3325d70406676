#pragma once
// The game controllers plugged in, through SDL's game controller API: each is opened when it arrives
// and closed when it goes (hot-plugging), rumble goes to every one that has a motor, and a virtual
// controller (SDL's virtual joystick) lets scripts and tests press buttons and tilt the stick headless.
//
//   engine::GameControllers pads;             // starts SDL's controller subsystem
//   pads.HandleDeviceEvent(event);            // for SDL_CONTROLLERDEVICEADDED / REMOVED
//   if (pads.CanRumble()) pads.Rumble(0.6f, 80);
#include <cstdint>
#include <map>
#include <string>

union SDL_Event;
struct _SDL_GameController;

namespace engine {

class GameControllers {
  public:
    // SDL's standard buttons and axes (the values of SDL_GameControllerButton and _Axis).
    enum Button : int { A = 0, B = 1, X = 2, Y = 3, Back = 4, Guide = 5, Start = 6, LeftStick = 7,
                        RightStick = 8, LeftShoulder = 9, RightShoulder = 10, DpadUp = 11, DpadDown = 12,
                        DpadLeft = 13, DpadRight = 14 };
    enum Axis : int { LeftX = 0, LeftY = 1, RightX = 2, RightY = 3, TriggerLeft = 4, TriggerRight = 5 };

    GameControllers();
    ~GameControllers();
    GameControllers(const GameControllers&) = delete;
    GameControllers& operator=(const GameControllers&) = delete;

    // False when SDL's controller subsystem could not start (Error() says why); nothing else works then.
    bool Available() const { return available_; }
    const std::string& Error() const { return error_; }

    // Opens an arriving controller and closes a leaving one. True when the event was one of those.
    bool HandleDeviceEvent(const SDL_Event& event);
    size_t Count() const { return open_.size(); }
    // Whether a controller is of ours (events of joysticks that are not game controllers are not).
    bool IsOpen(int32_t instanceId) const { return open_.count(instanceId) > 0; }

    // Some controller plugged in has a rumble motor.
    bool CanRumble() const;
    // Strength 0..1 for that long, on every controller that can.
    void Rumble(float strength, uint32_t milliseconds);

    // A virtual controller with every standard button and axis and a rumble motor, as if one were
    // plugged in (its arrival comes as an SDL event like a real one's). False, with a reason, when SDL
    // cannot make one.
    bool AttachVirtual(std::string* error = nullptr);
    bool HasVirtual() const { return virtualIndex_ >= 0; }
    void SetVirtualButton(Button button, bool down);
    // value -1..1 (the triggers 0..1).
    void SetVirtualAxis(Axis axis, float value);
    // Rumbles the virtual controller received, and the strength of the last one.
    int VirtualRumbles() const;
    float VirtualLastRumble() const;

  private:
    bool available_ = false;
    std::string error_;
    std::map<int32_t, _SDL_GameController*> open_;
    int virtualIndex_ = -1;
};

}  // namespace engine
