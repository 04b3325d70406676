/*
 * Turns keys and controller events into menu focus steps, button presses and, in a level, a
 * pointer the input system sees as kPadPointer. KeyDown, KeyUp and HandleEvent record what is
 * held, and Update turns that into motion, so it must run each frame for a held direction to move
 * or repeat anything. The levelInFront hook is asked again as input arrives and chooses between
 * the menu and the level meaning. The press keys and the controller's A share one stroke: keyDraw_
 * and padA_ remember who holds it, and DrawHeld alone starts or ends it.
 */
#include "app/Controls.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/RenderContext.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/FocusNavigator.h"
#include "engine/ui/UiSystem.h"

namespace pellorin {

namespace {
using engine::FocusNavigator;

bool IsKey(const std::string& key, std::initializer_list<const char*> names) {
    for (const char* n : names)
        if (key == n) return true;
    return false;
}
bool IsPressKey(const std::string& key) { return IsKey(key, {"Return", "Enter", "Space", "Keypad Enter"}); }
bool IsWeaponKey(const std::string& key) { return IsKey(key, {"Left Shift", "Right Shift", "Shift", "E"}); }
}  // namespace

Controls::Controls(engine::World& world, engine::Input& input, engine::UiSystem& ui, Hooks hooks)
    : world_(world), input_(input), ui_(ui), hooks_(std::move(hooks)) {
    if (!FocusNavigator::Of(world_)) world_.AddSubsystem<FocusNavigator>();
}

Controls::~Controls() {
    // The token expires once the overlay callback holding it is destroyed, as when the render
    // system goes first; render_ would then dangle and must not be called.
    if (render_ && !renderAlive_.expired()) render_->RemoveOverlayPass(overlayId_);
}

void Controls::Attach(engine::RenderSystem* render) {
    // Only the first non-null render system is taken, so the pass is not added twice.
    if (render_ || !render) return;
    render_ = render;
    auto token = std::make_shared<int>(0);
    renderAlive_ = token;
    // Once Attach returns, only the callback keeps the token alive, which is how the destructor
    // can tell whether the pass still exists. The callback also captures this, so the pass must
    // not outlive Controls.
    overlayId_ = render_->AddOverlayPass([this, token](engine::RenderContext& ctx) { Draw(ctx); },
                                         FocusNavigator::kOverlayOrder + 1);
    if (auto* focus = FocusNavigator::Of(world_)) focus->Attach();
}

bool Controls::StartControllers() {
    // A second call reports how the first one went instead of trying again: pads_ stays set even
    // when the controllers could not start.
    if (pads_) return pads_->Available();
    pads_ = std::make_unique<engine::GameControllers>();
    if (!pads_->Available()) engine::log::Warning(pads_->Error() + "; the game plays without them");
    return pads_->Available();
}

void Controls::PumpControllerEvents() {
    if (!pads_ || !pads_->Available()) return;
    // SDL_PeepEvents does not gather events itself, so the pump comes first. The type range takes
    // out joystick and controller events in batches of up to 32 and leaves the rest queued; zero
    // (drained) and a negative count (an error) both end the loop.
    SDL_PumpEvents();
    SDL_Event events[32];
    for (;;) {
        const int n = SDL_PeepEvents(events, 32, SDL_GETEVENT, SDL_JOYAXISMOTION, SDL_CONTROLLERSENSORUPDATE);
        if (n <= 0) break;
        for (int i = 0; i < n; ++i) HandleEvent(events[i]);
    }
}

engine::Vec2 Controls::View() const { return ui_.ViewportSize(); }

// Only the first call since the level came to the front places the pointer, at (270, 528) in a
// 540x960 view. Later calls keep its position, so a pointer hidden by a mouse press comes back
// where it was.
void Controls::ShowPointer() {
    // A level's first use puts it in the middle of the field.
    if (!inLevel_) pointer_ = {View().x * 0.5f, View().y * 0.55f};
    inLevel_ = pointerShown_ = true;
}

bool Controls::CanRumble() const { return pads_ && pads_->CanRumble(); }

void Controls::Rumble(float strength, uint32_t milliseconds) {
    if (pads_) pads_->Rumble(strength, milliseconds);
}

// ---- keys ----

bool Controls::KeyDown(const std::string& key, bool shift) {
    auto* focus = FocusNavigator::Of(world_);
    const bool level = hooks_.levelInFront && hooks_.levelInFront();
    // Recorded before the key is interpreted: Update reads the movement keys from held_, and KeyUp
    // looks there for a second press key.
    held_.insert(key);
    if (level) {
        if (IsKey(key, {"Up", "Down", "Left", "Right", "W", "A", "S", "D"})) {
            ShowPointer();
            return true;
        }
        if (IsPressKey(key)) {
            // The pointer must have its place first, because DrawHeld sends the press at pointer_.
            ShowPointer();
            keyDraw_ = true;
            DrawHeld(true);
            return true;
        }
        // The hook's answer is passed on, so the key counts as unused when the level has no such
        // button.
        if (IsWeaponKey(key)) return hooks_.press && hooks_.press("BtnWeapon");
        if (key == "P") return hooks_.press && hooks_.press("BtnPause");
        return false;
    }
    if (!focus) return false;
    if (IsKey(key, {"Up", "Down", "Left", "Right"})) {
        focus->SetVisible(true);
        MenuMove(key == "Up" ? Dir::Up : key == "Down" ? Dir::Down : key == "Left" ? Dir::Left : Dir::Right);
        return true;
    }
    if (key == "Tab") {
        focus->SetVisible(true);
        focus->Step(shift);
        return true;
    }
    if (IsPressKey(key)) {
        focus->SetVisible(true);
        focus->Press();
        return true;
    }
    return false;
}

void Controls::KeyUp(const std::string& key) {
    held_.erase(key);
    if (!IsPressKey(key) || !keyDraw_) return;
    // With Space and Enter both down, releasing one keeps the stroke. The last release gives up
    // the keyboard's hold, and the stroke still goes on while A is down.
    if (std::any_of(held_.begin(), held_.end(), [](const std::string& k) { return IsPressKey(k); })) return;
    keyDraw_ = false;
    if (!padA_) DrawHeld(false);
}

// ---- controllers ----

bool Controls::HandleEvent(const SDL_Event& e) {
    if (!pads_) return false;
    if (pads_->HandleDeviceEvent(e)) return true;
    if (e.type == SDL_CONTROLLERBUTTONDOWN || e.type == SDL_CONTROLLERBUTTONUP) {
        const bool down = e.type == SDL_CONTROLLERBUTTONDOWN;
        const int b = e.cbutton.button;
        if (b >= engine::GameControllers::DpadUp && b <= engine::GameControllers::DpadRight) {
            // The offset from DpadUp is the index, so dpad_ holds up, down, left, right as 0 to 3;
            // Update relies on that order.
            dpad_[b - engine::GameControllers::DpadUp] = down;
            if (down && !(hooks_.levelInFront && hooks_.levelInFront())) {
                const Dir d = b == engine::GameControllers::DpadUp     ? Dir::Up
                              : b == engine::GameControllers::DpadDown ? Dir::Down
                              : b == engine::GameControllers::DpadLeft ? Dir::Left
                                                                       : Dir::Right;
                if (auto* focus = FocusNavigator::Of(world_)) focus->SetVisible(true);
                MenuMove(d);
                // The first step is taken at once; StickToMenu then counts repeatIn_ down and
                // repeats this direction.
                repeatDir_ = d;
                repeatIn_ = kRepeatDelay;
            } else if (!down) {
                repeatDir_ = Dir::None;
            }
            if (down && hooks_.levelInFront && hooks_.levelInFront()) ShowPointer();
            return true;
        }
        const bool level = hooks_.levelInFront && hooks_.levelInFront();
        switch (b) {
            case engine::GameControllers::A:
                if (level) {
                    padA_ = down;
                    ShowPointer();
                    // Releasing A does not end a stroke that a press key still holds.
                    if (down || !keyDraw_) DrawHeld(down);
                } else if (down) {
                    padA_ = false;
                    if (auto* focus = FocusNavigator::Of(world_)) {
                        focus->SetVisible(true);
                        focus->Press();
                    }
                }
                return true;
            case engine::GameControllers::B:
                if (down && hooks_.back) hooks_.back();
                return true;
            case engine::GameControllers::Start:
                if (down && hooks_.togglePause) hooks_.togglePause();
                return true;
            case engine::GameControllers::LeftShoulder:
            case engine::GameControllers::RightShoulder:
                if (down && level && hooks_.press) hooks_.press("BtnWeapon");
                return true;
            default:
                return true;
        }
    }
    if (e.type == SDL_CONTROLLERAXISMOTION) {
        const float v = float(e.caxis.value) / 32767.0f;
        // SDL's axis runs from -32768 to 32767, so full left or up divides to slightly below -1
        // and is clamped.
        if (e.caxis.axis == engine::GameControllers::LeftX) stick_.x = std::clamp(v, -1.0f, 1.0f);
        if (e.caxis.axis == engine::GameControllers::LeftY) stick_.y = std::clamp(v, -1.0f, 1.0f);
        return true;
    }
    return e.type >= SDL_JOYAXISMOTION && e.type <= SDL_CONTROLLERSENSORUPDATE;
}

void Controls::PointerUsed() {
    if (auto* focus = FocusNavigator::Of(world_)) focus->SetVisible(false);
    // The stroke is ended here too, or the pad pointer would stay pressed beside the mouse or
    // finger.
    if (drawing_) DrawHeld(false);
    keyDraw_ = padA_ = false;
    pointerShown_ = false;
}

// ---- each frame ----

void Controls::MenuMove(Dir d) {
    auto* focus = FocusNavigator::Of(world_);
    if (!focus) return;
    using D = FocusNavigator::Direction;
    switch (d) {
        case Dir::Up: focus->Move(D::Up); break;
        case Dir::Down: focus->Move(D::Down); break;
        case Dir::Left: focus->Move(D::Left); break;
        case Dir::Right: focus->Move(D::Right); break;
        case Dir::None: break;
    }
}

void Controls::DrawHeld(bool down) {
    // Repeated key-down events and two holders reach this with no change of state; returning early
    // keeps each press paired with one release.
    if (down == drawing_) return;
    drawing_ = down;
    if (down)
        input_.PointerDown(kPadPointer, pointer_);
    else
        input_.PointerUp(kPadPointer, pointer_);
}

void Controls::StickToMenu(float realSeconds) {
    // The stick in the menus: a tilt past the dead zone is one step, held it repeats like a key.
    Dir d = Dir::None;
    // One axis must pass 0.6, well above kDeadZone, so (0.5, 0.5) does nothing. The larger axis
    // wins: (0.8, 0.7) is Right, and a tie goes to up or down.
    if (std::fabs(stick_.x) > 0.6f || std::fabs(stick_.y) > 0.6f) {
        if (std::fabs(stick_.x) > std::fabs(stick_.y))
            d = stick_.x > 0.0f ? Dir::Right : Dir::Left;
        else
            d = stick_.y > 0.0f ? Dir::Down : Dir::Up;
    }
    // A held d-pad leaves the stick at None but must keep the repeatDir_ that HandleEvent set.
    const bool dpadHeld = dpad_[0] || dpad_[1] || dpad_[2] || dpad_[3];
    if (d == Dir::None && !dpadHeld) {
        repeatDir_ = Dir::None;
        return;
    }
    if (d != Dir::None && d != repeatDir_) {
        if (auto* focus = FocusNavigator::Of(world_)) focus->SetVisible(true);
        MenuMove(d);
        repeatDir_ = d;
        repeatIn_ = kRepeatDelay;
        return;
    }
    repeatIn_ -= realSeconds;
    // A held direction steps at 0 s, about 0.4 s and then about every 0.14 s. The timer is set
    // afresh, not caught up, so a slow frame gives one step at most.
    if (repeatIn_ <= 0.0f && repeatDir_ != Dir::None) {
        MenuMove(repeatDir_);
        repeatIn_ = kRepeatSeconds;
    }
}

void Controls::Update(float realSeconds) {
    const bool level = hooks_.levelInFront && hooks_.levelInFront();
    if (!level) {
        // Out of the level (pause, settlement): a stroke in progress ends where it is.
        if (drawing_) DrawHeld(false);
        keyDraw_ = padA_ = false;
        inLevel_ = false;
        pointerShown_ = false;
        StickToMenu(realSeconds);
        return;
    }
    // A direction held in the menus must not carry on repeating when they come back.
    repeatDir_ = Dir::None;
    // The field is the pad pointer's: the menus' focus ring waits for the next menu.
    if (auto* focus = FocusNavigator::Of(world_); focus && focus->Visible()) focus->SetVisible(false);
    engine::Vec2 v{0.0f, 0.0f};
    auto held = [&](std::initializer_list<const char*> keys) {
        for (const char* k : keys)
            if (held_.count(k)) return true;
        return false;
    };
    // A key and the d-pad count once per direction, and opposite directions cancel. The stick is
    // added on top, so the sum can be longer than 1 until it is limited below.
    if (held({"Left", "A"}) || dpad_[2]) v.x -= 1.0f;
    if (held({"Right", "D"}) || dpad_[3]) v.x += 1.0f;
    if (held({"Up", "W"}) || dpad_[0]) v.y -= 1.0f;
    if (held({"Down", "S"}) || dpad_[1]) v.y += 1.0f;
    const float tilt = std::hypot(stick_.x, stick_.y);
    if (tilt > kDeadZone) {
        // Past the dead zone the speed grows from nothing to full.
        const float k = (tilt - kDeadZone) / (1.0f - kDeadZone) / tilt;
        v = v + stick_ * k;
        ShowPointer();
    }
    const float len = std::hypot(v.x, v.y);
    // Two keys at once give (1, 1), length 1.41; scaling it back keeps diagonals no faster than
    // straight moves.
    if (len > 1.0f) v = v * (1.0f / len);
    if (len <= 0.0f) return;
    const engine::Vec2 view = View();
    // The view's height scales both axes, so the speed is the same sideways: with a height of
    // 1000, a 0.1 s frame at full tilt moves 80 units.
    pointer_ = pointer_ + v * (kPointerSpeed * view.y * realSeconds);
    pointer_ = {std::clamp(pointer_.x, 0.0f, view.x), std::clamp(pointer_.y, 0.0f, view.y)};
    // Without a stroke the move only shifts the drawn cursor; the input system hears nothing of
    // it.
    if (drawing_) input_.PointerMove(kPadPointer, pointer_);
}

void Controls::Draw(engine::RenderContext& context) {
    if (!pointerShown_ || !(hooks_.levelInFront && hooks_.levelInFront())) return;
    // 6 % of the screen's height, 57.6 at 960, but at least 40 before the shrink to 80 % that
    // shows a stroke.
    const float size = std::max(40.0f, context.ScreenSize().y * 0.06f) * (drawing_ ? 0.8f : 1.0f);
    context.DrawSprite(kCursorSprite, engine::Rect{pointer_.x - size * 0.5f, pointer_.y - size * 0.5f, size, size},
                       engine::Color{1.0f, 1.0f, 1.0f, 1.0f});
}

}  // namespace pellorin
