/*
 * Converts between a canvas's reference units and viewport pixels, and fills the fields of
 * canvases and canvas groups from JSON. Size and both point conversions start from ScaleFactor and
 * work it out afresh on each call, so a changed viewport counts at once. Awake and OnDestroy form
 * a pair that enters the canvas in the UI system's list and takes it out again.
 */
#include "engine/ui/Canvas.h"

#include <cmath>

#include "engine/assets/Template.h"
#include "engine/ui/UiSystem.h"

namespace engine {

Vec2 Canvas::ViewportSize() const {
    if (UiSystem* ui = UiSystem::Of(GetWorld())) return ui->ViewportSize();
    return referenceResolution_;
}

float Canvas::ScaleFactor() const {
    Vec2 vp = ViewportSize();
    // The negated tests also catch NaN. Falling back to 1 keeps log2 off zero or negative ratios
    // and lets Size divide by the result.
    if (!(vp.x > 0.0f) || !(vp.y > 0.0f) || !(referenceResolution_.x > 0.0f) ||
        !(referenceResolution_.y > 0.0f))
        return 1.0f;
    // Blend in log space so that half-way between a 2× and a 0.5× ratio is 1×.
    float lw = std::log2(vp.x / referenceResolution_.x), lh = std::log2(vp.y / referenceResolution_.y);
    // With a 1080 × 1920 reference, a 2160 × 1920 viewport and a match of 0.5, the logs are 1 and
    // 0, giving 2^0.5, about 1.41.
    return std::exp2(Lerp(lw, lh, match_));
}

Vec2 Canvas::Size() const {
    float s = ScaleFactor();
    return ViewportSize() / s;
}

Vec2 Canvas::CanvasToViewport(Vec2 p) const {
    float s = ScaleFactor();
    Vec2 half = Size() * 0.5f;
    // The y axis flips here: at scale 2 with half (540, 960), the canvas corner (540, 960) lands
    // on pixel (2160, 0), the top right.
    return {(p.x + half.x) * s, (half.y - p.y) * s};
}

Vec2 Canvas::ViewportToCanvas(Vec2 px) const {
    float s = ScaleFactor();
    Vec2 half = Size() * 0.5f;
    return {px.x / s - half.x, half.y - px.y / s};
}

void Canvas::Awake() {
    // Its object's activity and place are the layout's business, with or without a RectTransform.
    Owner().TrackPositionChanges();
    if (UiSystem* ui = UiSystem::Of(GetWorld())) ui->AddCanvas(this);
}

void Canvas::OnDestroy() {
    if (UiSystem* ui = UiSystem::Of(GetWorld())) ui->RemoveCanvas(this);
}

void Canvas::ReadFields(Canvas& c, const JsonReader& r, const TemplateContext&) {
    Vec2 res = r.ReadVec2("referenceResolution", c.referenceResolution_);
    if (!(res.x > 0.0f) || !(res.y > 0.0f) || !std::isfinite(res.x) || !std::isfinite(res.y))
        r.Fail("referenceResolution", "expected two sizes above 0");
    c.referenceResolution_ = res;
    float m = r.Float("matchWidthOrHeight", c.match_);
    if (!(m >= 0.0f && m <= 1.0f)) r.Fail("matchWidthOrHeight", "expected a number from 0 to 1");
    c.match_ = m;
    c.sortingOrder_ = r.Int("sortingOrder", c.sortingOrder_);
}

void CanvasGroup::ReadFields(CanvasGroup& g, const JsonReader& r, const TemplateContext&) {
    float a = r.Float("alpha", g.alpha_);
    if (!(a >= 0.0f && a <= 1.0f)) r.Fail("alpha", "expected a number from 0 to 1");
    g.alpha_ = a;
    g.interactable_ = r.Bool("interactable", g.interactable_);
    g.blocksRaycasts_ = r.Bool("blocksRaycasts", g.blocksRaycasts_);
    g.ignoreParentGroups_ = r.Bool("ignoreParentGroups", g.ignoreParentGroups_);
}

}  // namespace engine
