#pragma once
// The orthographic game camera. Its object's world position is the centre of the view; the view is
// 2 × orthographicSize world units high and as wide as the screen's aspect makes it.
//
// Screen points are pixels inside the game's viewport (the letterboxed area the world is drawn in),
// origin at the top left, y pointing down; world y points up.
#include "engine/core/Scene.h"

namespace engine {

class World;

class Camera : public Component {
  public:
    static constexpr const char* kMainCameraTag = "MainCamera";

    // Half the view height in world units (always > 0).
    float OrthographicSize() const { return orthographicSize_; }
    // Values that are not positive or not finite are ignored (with a warning): a zero-height view
    // would make every conversion divide by zero.
    void SetOrthographicSize(float size);
    Color BackgroundColor() const { return backgroundColor_; }
    void SetBackgroundColor(Color c) { backgroundColor_ = c; }

    // The viewport size in pixels from the world's render system (540 × 960 without one).
    Vec2 ScreenSize() const;
    // (height × screen width ÷ screen height, 2 × orthographicSize).
    Vec2 ViewSize() const { return ViewSize(ScreenSize()); }
    Vec2 ViewSize(Vec2 screenSize) const;
    // Viewport pixels per world unit.
    float PixelsPerUnit(Vec2 screenSize) const;

    Vec2 ScreenToWorld(Vec2 screenPixels) const { return ScreenToWorld(screenPixels, ScreenSize()); }
    Vec2 ScreenToWorld(Vec2 screenPixels, Vec2 screenSize) const;
    Vec2 WorldToScreen(Vec2 world) const { return WorldToScreen(world, ScreenSize()); }
    Vec2 WorldToScreen(Vec2 world, Vec2 screenSize) const;
    // The world rectangle in view (x = left, y = bottom).
    Rect WorldViewRect(Vec2 screenSize) const;

    // The first active and enabled camera of the world, one tagged "MainCamera" preferred; nullptr
    // when there is none.
    static Camera* Main(World& world);

  private:
    float orthographicSize_ = 5.0f;
    Color backgroundColor_ = Color::Black();
};

}  // namespace engine
