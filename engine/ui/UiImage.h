#pragma once
// What the UI draws: the graphic base (colour, touch target) and images (simple, 9-sliced, filled).
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Scene.h"
#include "engine/ui/RectTransform.h"

namespace engine {

class JsonReader;
class RenderContext;
class UiSystem;
struct TemplateContext;

struct UiDrawArgs {
    RenderContext& context;
    const UiNode& node;
    UiSystem& ui;
};

class UiGraphic : public Component {
  public:
    Color GetColor() const { return color_; }
    void SetColor(Color c) { color_ = c; }
    float Alpha() const { return color_.a; }
    void SetAlpha(float a) { color_.a = a; }
    // Whether touches hit this graphic (its whole rectangle, whatever its alpha).
    bool RaycastTarget() const { return raycastTarget_; }
    void SetRaycastTarget(bool v) { raycastTarget_ = v; }
    // Set by a button or slider from its state: multiplied into the colour when drawn.
    Color StateTint() const { return stateTint_; }
    void SetStateTint(Color c) { stateTint_ = c; }
    // The colour drawn with, before the canvas groups' alpha.
    Color DrawColor() const { return color_ * stateTint_; }

    RectTransform* Rect() const { return GetComponent<RectTransform>(); }

    virtual void DrawUi(UiDrawArgs& args) = 0;

  protected:
    // Reads color and raycastTarget.
    static void ReadGraphicFields(UiGraphic& g, const JsonReader& r);

  private:
    Color color_ = Color::White();
    Color stateTint_ = Color::White();
    bool raycastTarget_ = true;
};

// Border widths of a 9-sliced image in reference units (also the sprite's own units).
struct SliceBorder {
    float left = 0, bottom = 0, right = 0, top = 0;
    bool Empty() const { return left <= 0 && bottom <= 0 && right <= 0 && top <= 0; }
};

class UiImage : public UiGraphic {
  public:
    enum class Type { Simple, Sliced, Filled };
    // Values as authored (the names, or these positions).
    enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };
    // Fill origins by method: Horizontal Left 0 / Right 1; Vertical Bottom 0 / Top 1; Radial90 corners
    // BottomLeft 0, TopLeft 1, TopRight 2, BottomRight 3; Radial180 edges Bottom 0, Left 1, Top 2,
    // Right 3; Radial360 edges Bottom 0, Right 1, Top 2, Left 3.

    // Asset-relative sprite path; empty draws a flat rectangle of the colour.
    const std::string& Sprite() const { return sprite_; }
    void SetSprite(std::string path) {
        if (path == sprite_) return;
        sprite_ = std::move(path);
        NoteUiLayoutChange();
    }
    Type GetType() const { return type_; }
    void SetType(Type t) { AssignLayoutField(type_, t); }
    FillMethod GetFillMethod() const { return fillMethod_; }
    void SetFillMethod(FillMethod m) { fillMethod_ = m; }
    int FillOrigin() const { return fillOrigin_; }
    void SetFillOrigin(int o) { fillOrigin_ = o; }
    bool FillClockwise() const { return fillClockwise_; }
    void SetFillClockwise(bool c) { fillClockwise_ = c; }
    float FillAmount() const { return fillAmount_; }
    void SetFillAmount(float f) { fillAmount_ = Clamp01(f); }
    bool PreserveAspect() const { return preserveAspect_; }
    void SetPreserveAspect(bool p) { preserveAspect_ = p; }
    const SliceBorder& Border() const { return border_; }
    void SetBorder(SliceBorder b) { border_ = b; }
    bool FillCenter() const { return fillCenter_; }
    void SetFillCenter(bool f) { fillCenter_ = f; }

    // The sprite's size in its own units (reference units at scale 1); nothing without a readable sprite.
    std::optional<Vec2> NaturalSize() const;
    // Sizes the rectangle to the sprite's natural size.
    void SetNativeSize();

    void DrawUi(UiDrawArgs& args) override;

    // Template fields: sprite, color, raycastTarget, imageType ("type" names the component in a
    // template), fillMethod, fillOrigin, fillClockwise,
    // fillAmount, preserveAspect, border [left, bottom, right, top], fillCenter.
    static void ReadFields(UiImage& img, const JsonReader& r, const TemplateContext& ctx);

  private:
    std::string sprite_;
    Type type_ = Type::Simple;
    FillMethod fillMethod_ = FillMethod::Radial360;
    int fillOrigin_ = 0;
    bool fillClockwise_ = true;
    float fillAmount_ = 1.0f;
    bool preserveAspect_ = false;
    SliceBorder border_;
    bool fillCenter_ = true;
};

// The visible part of a filled image as a polygon in the unit square (0..1 on both axes, y up), to be
// drawn as a fan from its first point. Empty when nothing shows.
std::vector<Vec2> FillPolygon(UiImage::FillMethod method, int origin, bool clockwise, float amount);
// Area of a simple polygon (shoelace formula).
float PolygonArea(const std::vector<Vec2>& points);

}  // namespace engine
