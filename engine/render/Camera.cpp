/*
 * Converts between viewport pixels and world units for an orthographic view centred on the
 * camera's object. Half the view height and the screen height give one scale for both axes, and
 * the conversions flip y because pixels count downwards. Main chooses which camera of a world to
 * use.
 */
#include "engine/render/Camera.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"

namespace engine {

void Camera::SetOrthographicSize(float size) {
    // The negated test also catches NaN.
    if (!(size > 0.0f) || !std::isfinite(size)) {
        log::Warning("camera orthographic size " + std::to_string(size) + " ignored: it must be positive");
        return;
    }
    orthographicSize_ = size;
}

Vec2 Camera::ScreenSize() const {
    if (auto* rs = GetWorld().GetSubsystem<RenderSystem>()) return rs->ScreenSize();
    return {540.0f, 960.0f};
}

Vec2 Camera::ViewSize(Vec2 screenSize) const {
    float h = 2.0f * orthographicSize_;
    // A screen without height has no aspect ratio, so the view is taken as square.
    float w = screenSize.y > 0.0f ? h * screenSize.x / screenSize.y : h;
    return {w, h};
}

float Camera::PixelsPerUnit(Vec2 screenSize) const {
    return screenSize.y / (2.0f * orthographicSize_);
}

Vec2 Camera::ScreenToWorld(Vec2 p, Vec2 screenSize) const {
    float ppu = PixelsPerUnit(screenSize);
    Vec2 c = Owner().Position();
    // With size 5 on a 540 × 960 screen there are 96 pixels per unit, so pixel (270, 0) lies 5
    // units straight above the camera.
    return {c.x + (p.x - screenSize.x * 0.5f) / ppu, c.y - (p.y - screenSize.y * 0.5f) / ppu};
}

Vec2 Camera::WorldToScreen(Vec2 w, Vec2 screenSize) const {
    float ppu = PixelsPerUnit(screenSize);
    Vec2 c = Owner().Position();
    return {screenSize.x * 0.5f + (w.x - c.x) * ppu, screenSize.y * 0.5f - (w.y - c.y) * ppu};
}

Rect Camera::WorldViewRect(Vec2 screenSize) const {
    Vec2 v = ViewSize(screenSize);
    Vec2 c = Owner().Position();
    return {c.x - v.x * 0.5f, c.y - v.y * 0.5f, v.x, v.y};
}

Camera* Camera::Main(World& world) {
    Camera* first = nullptr;
    for (Camera* c : world.FindComponents<Camera>()) {
        if (!c->IsActiveAndEnabled()) continue;
        // A tagged camera ends the search at once; the first untagged one is only remembered in
        // case no tagged one follows.
        if (c->Owner().Tag() == kMainCameraTag) return c;
        if (!first) first = c;
    }
    return first;
}

}  // namespace engine
