/*
 * Holds the opened SDL controllers in a map keyed by joystick instance id; device events fill and
 * empty it, and rumble walks it. A virtual controller enters the map by the same route as a real
 * one: its arrival event has to go through HandleDeviceEvent before the virtual setters have an
 * effect, since they look up a joystick that is already open. Its motor reports through two
 * atomics that all instances of the class share.
 */
#include "engine/input/GameControllers.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cmath>

#include "engine/core/Log.h"

namespace engine {

namespace {
// The virtual controller's motor, as the tests read it (SDL calls it from the thread that rumbles).
std::atomic<int> gVirtualRumbles{0};
std::atomic<float> gVirtualLast{0.0f};

int VirtualRumble(void* /*userdata*/, Uint16 low, Uint16 high) {
    gVirtualRumbles.fetch_add(1);
    // The stronger of the two motors counts, scaled back to 0..1: a level of 39321 is stored as
    // 0.6.
    gVirtualLast.store(float(std::max(low, high)) / 65535.0f);
    return 0;
}
}  // namespace

GameControllers::GameControllers() {
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        error_ = std::string("cannot start SDL's game controllers: ") + SDL_GetError();
        return;
    }
    available_ = true;
}

GameControllers::~GameControllers() {
    // Controllers are closed while the subsystem still runs, and the virtual device is detached
    // only after its handle is closed.
    for (auto& [id, pad] : open_) SDL_GameControllerClose(pad);
    open_.clear();
    if (virtualIndex_ >= 0) SDL_JoystickDetachVirtual(virtualIndex_);
    if (available_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

bool GameControllers::HandleDeviceEvent(const SDL_Event& e) {
    if (!available_) return false;
    if (e.type == SDL_CONTROLLERDEVICEADDED) {
        // For an arrival `which` is a device index, not an instance id, so the map's key is read
        // from the opened joystick.
        SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which);
        if (!pad) {
            log::Warning(std::string("a game controller arrived but cannot be opened: ") + SDL_GetError());
            return true;
        }
        const int32_t id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
        if (open_.count(id)) {
            // Opening an open controller again only raises SDL's reference count, so this close
            // drops the extra reference and the entry in the map stays usable.
            SDL_GameControllerClose(pad);  // SDL reports a controller present at start twice
            return true;
        }
        open_[id] = pad;
        const char* name = SDL_GameControllerName(pad);
        log::Info(std::string("game controller connected: ") + (name ? name : "unnamed") +
                  (SDL_GameControllerHasRumble(pad) ? " (with rumble)" : ""));
        return true;
    }
    if (e.type == SDL_CONTROLLERDEVICEREMOVED) {
        // For a removal `which` is the instance id, which is the map's key.
        auto it = open_.find(e.cdevice.which);
        if (it != open_.end()) {
            SDL_GameControllerClose(it->second);
            open_.erase(it);
            log::Info("game controller disconnected");
        }
        return true;
    }
    return false;
}

bool GameControllers::CanRumble() const {
    return std::any_of(open_.begin(), open_.end(),
                       [](const auto& p) { return SDL_GameControllerHasRumble(p.second) == SDL_TRUE; });
}

void GameControllers::Rumble(float strength, uint32_t milliseconds) {
    // Clamping first keeps the value within 16 bits: 0.6 gives 39321, and 1.5 gives 65535 instead
    // of wrapping.
    const Uint16 level = Uint16(std::lround(std::clamp(strength, 0.0f, 1.0f) * 65535.0f));
    for (auto& [id, pad] : open_)
        if (SDL_GameControllerHasRumble(pad)) SDL_GameControllerRumble(pad, level, level, milliseconds);
}

bool GameControllers::AttachVirtual(std::string* error) {
    if (virtualIndex_ >= 0) return true;
    if (!available_) {
        if (error) *error = error_;
        return false;
    }
    SDL_VirtualJoystickDesc desc;
    SDL_zero(desc);
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "Pellorin virtual controller";
    desc.Rumble = VirtualRumble;
    const int index = SDL_JoystickAttachVirtualEx(&desc);
    if (index < 0) {
        if (error) *error = std::string("cannot make a virtual controller: ") + SDL_GetError();
        return false;
    }
    virtualIndex_ = index;
    // The counter outlives any one instance, so each new attachment starts it from zero.
    gVirtualRumbles = 0;
    return true;
}

namespace {
SDL_Joystick* VirtualJoystick(int index) {
    // Null when nothing is attached or the device has not been opened yet; the setters then do
    // nothing.
    return index < 0 ? nullptr : SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(index));
}
}  // namespace

void GameControllers::SetVirtualButton(Button button, bool down) {
    if (SDL_Joystick* j = VirtualJoystick(virtualIndex_)) SDL_JoystickSetVirtualButton(j, int(button), down ? 1 : 0);
}

void GameControllers::SetVirtualAxis(Axis axis, float value) {
    if (SDL_Joystick* j = VirtualJoystick(virtualIndex_))
        SDL_JoystickSetVirtualAxis(j, int(axis), Sint16(std::lround(std::clamp(value, -1.0f, 1.0f) * 32767.0f)));
}

int GameControllers::VirtualRumbles() const { return gVirtualRumbles.load(); }
float GameControllers::VirtualLastRumble() const { return gVirtualLast.load(); }

}  // namespace engine
