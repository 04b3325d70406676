#pragma once
// A sprite drawn in the world: an image stretched over a rectangle of `size` world units around the
// pivot, placed by the owner's world position, rotation and scale, tinted by `color`.
#include <array>
#include <optional>
#include <string>

#include "engine/render/Drawable.h"

namespace engine {

class JsonReader;
struct TemplateContext;

class SpriteRenderer : public Drawable {
  public:
    // Asset-relative path of the image ("sprites/enemies/chicken_1_normal.svg"); empty draws nothing.
    const std::string& Sprite() const { return sprite_; }
    // With an automatic size (no SetSize yet), the width follows the new image's aspect.
    void SetSprite(std::string path);

    // Multiplies the image's colour and alpha.
    Color GetColor() const { return color_; }
    void SetColor(Color c) { color_ = c; }
    bool FlipX() const { return flipX_; }
    void SetFlipX(bool f) { flipX_ = f; }
    bool FlipY() const { return flipY_; }
    void SetFlipY(bool f) { flipY_ = f; }

    // World size of the drawn rectangle before the object's scale. Until SetSize is called: height 1
    // and width from the image's aspect.
    Vec2 Size() const;
    void SetSize(Vec2 size);
    bool HasAutomaticSize() const { return autoSize_; }
    // The point of the rectangle at the object's position: (0, 0) bottom left, (1, 1) top right.
    Vec2 Pivot() const { return pivot_; }
    void SetPivot(Vec2 p) { pivot_ = p; }

    // Width ÷ height of the image file (1 when it cannot be read).
    float NaturalAspect() const;
    // The rectangle's corners in the world: the image's top-left, top-right, bottom-right, bottom-left.
    std::array<Vec2, 4> WorldCorners() const;
    // Axis-aligned world bounds of the drawn rectangle (x = left, y = bottom).
    Rect Bounds() const;

    void Draw(RenderContext& context, const Camera& camera) override;

    // Template fields: sprite, color, flipX, flipY, sortingLayer, order, size, pivot.
    static void ReadFields(SpriteRenderer& s, const JsonReader& r, const TemplateContext& ctx);

  private:
    std::string sprite_;
    Color color_ = Color::White();
    bool flipX_ = false;
    bool flipY_ = false;
    Vec2 size_{1.0f, 1.0f};
    bool autoSize_ = true;
    Vec2 pivot_{0.5f, 0.5f};
    mutable std::optional<float> aspect_;  // of sprite_, once known
};

}  // namespace engine
