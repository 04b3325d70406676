/*
 * Turns pointer events into control state, clicks and slider values. Selectable counts the
 * pointers held on a control and derives its tint or scale from that count, its own flag and the
 * canvas groups above. Button adds a click on release. Slider turns the pointer's place into a
 * fraction of its range, and its changes at run time go through Set, which clamps, stores, moves
 * the visuals and then raises the event. The visuals are anchors, so the layout does the actual
 * moving.
 */
#include "engine/ui/Selectable.h"

#include <cmath>

#include "engine/assets/Template.h"
#include "engine/ui/Canvas.h"

namespace engine {

// ---- Selectable ----

bool Selectable::IsInteractable() const {
    return interactable_ && GroupsAllow();
}

// Walks from this object up to the root and stops at the first enabled group that refuses.
// Disabled groups have no say.
bool Selectable::GroupsAllow() const {
    for (const SceneObject* o = &Owner(); o; o = o->Parent()) {
        bool stop = false;
        for (CanvasGroup* g : o->GetComponents<CanvasGroup>()) {
            if (!g->Enabled()) continue;
            if (!g->Interactable()) return false;
            // Only ends the climb after this object: its remaining groups are still asked, and one
            // of them can still refuse.
            if (g->IgnoreParentGroups()) stop = true;
        }
        if (stop) break;
    }
    return true;
}

// hasTarget_ is set when a template names a target. From then on the stored reference is returned
// even if it is null, without falling back to the object's own graphic.
UiGraphic* Selectable::TargetGraphic() const {
    if (hasTarget_ || targetGraphic_) return targetGraphic_.Get();
    return GetComponent<UiGraphic>();
}

float Selectable::DisplayScale() const {
    return transition_ == Transition::Scale && IsPressed() && IsInteractable() ? pressedScale_ : 1.0f;
}

void Selectable::ApplyLook() {
    if (transition_ != Transition::ColorTint) return;
    UiGraphic* g = TargetGraphic();
    if (!g) return;
    // Disabled wins over pressed, because a control that is not interactable still counts presses.
    Color tint = !IsInteractable() ? disabledColor_ : IsPressed() ? pressedColor_ : normalColor_;
    g->SetStateTint(tint);
}

void Selectable::OnPointerDown(const UiPointer&) {
    ++pressCount_;
    pressedOver_ = true;
}

void Selectable::OnPointerMove(const UiPointer&, bool over) {
    pressedOver_ = over;
}

// With two pointers down, the first release leaves the count at 1 and the pressed look stays. A
// release without a press leaves the count at 0.
void Selectable::OnPointerUp(const UiPointer&, bool) {
    if (pressCount_ > 0) --pressCount_;
    if (pressCount_ == 0) pressedOver_ = false;
}

void Selectable::OnPointerCancel(const UiPointer& p) {
    // The qualified call bypasses overrides, so cancelling a press on a Button does not click it.
    Selectable::OnPointerUp(p, false);
}

void Selectable::ReadSelectableFields(Selectable& s, const JsonReader& r, const TemplateContext& ctx) {
    s.interactable_ = r.Bool("interactable", s.interactable_);
    s.transition_ = Transition(ReadEnum(r, "transition", {"None", "ColorTint", "Scale"}, int(s.transition_)));
    s.normalColor_ = r.ReadColor("normalColor", s.normalColor_);
    s.pressedColor_ = r.ReadColor("pressedColor", s.pressedColor_);
    s.disabledColor_ = r.ReadColor("disabledColor", s.disabledColor_);
    float scale = r.Float("pressedScale", s.pressedScale_);
    if (!(scale > 0.0f) || !std::isfinite(scale)) r.Fail("pressedScale", "expected a number above 0");
    s.pressedScale_ = scale;
    ReadComponentRefWith(s, r, "targetGraphic", ctx, "UiImage or UiText", [&s](SceneObject& o) {
        UiGraphic* g = o.GetComponent<UiGraphic>();
        s.targetGraphic_ = g;
        s.hasTarget_ = g != nullptr;
        return g != nullptr;
    });
}

// ---- Button ----

void Button::OnPointerUp(const UiPointer& p, bool over) {
    Selectable::OnPointerUp(p, over);
    // The UI system says `over` only when the release is over the button the press went to.
    if (over) Click();
}

bool Button::Click() {
    if (Press()) return true;
    // Press() has failed, so this tells the reasons apart: only an active button whose own flag is
    // off, under groups that allow it, counts as refusing.
    if (!IsActiveAndEnabled() || Interactable() || !GroupsAllow()) return false;
    GetWorld().Guard("Button.onRefused on '" + Owner().Path() + "'", [this] { onRefused.Raise(); });
    return true;
}

bool Button::Press() {
    if (!IsActiveAndEnabled() || !IsInteractable()) return false;
    GetWorld().Guard("Button.onClick on '" + Owner().Path() + "'", [this] { onClick.Raise(); });
    return true;
}

void Button::ReadFields(Button& b, const JsonReader& r, const TemplateContext& ctx) {
    ReadSelectableFields(b, r, ctx);
}

// ---- Slider ----

void Slider::SetRange(float min, float max) {
    min_ = min;
    max_ = max;
    Set(value_, true);
}

void Slider::SetWholeNumbers(bool w) {
    wholeNumbers_ = w;
    Set(value_, true);
}

float Slider::Clamped(float v) const {
    float lo = std::min(min_, max_), hi = std::max(min_, max_);
    v = Clamp(v, lo, hi);
    if (wholeNumbers_) v = std::round(v);
    return v;
}

// Non-finite input is dropped and leaves the old value. Visuals are refreshed even when the value
// stays the same, which SetRange needs: 5 in 0..10 sits at 0.5, but at 0.25 once the range is
// 0..20, with no event raised.
void Slider::Set(float v, bool notify) {
    if (!std::isfinite(v)) return;
    float c = Clamped(v);
    bool changed = c != value_;
    value_ = c;
    UpdateVisuals();
    if (changed && notify) {
        // Listeners get this copy, so one that sets the slider again does not change the argument
        // of this raise.
        float now = value_;
        GetWorld().Guard("Slider.onValueChanged on '" + Owner().Path() + "'",
                         [this, now] { onValueChanged.Raise(now); });
    }
}

void Slider::SetValue(float v) {
    Set(v, true);
}
void Slider::SetValueWithoutNotify(float v) {
    Set(v, false);
}

float Slider::NormalizedValue() const {
    // An empty range would divide by zero.
    if (std::fabs(max_ - min_) < 1e-12f) return 0.0f;
    return Clamp01((value_ - min_) / (max_ - min_));
}

void Slider::SetNormalizedValue(float n) {
    Set(Lerp(min_, max_, Clamp01(n)), true);
}

void Slider::SetFillRect(RectTransform* r) {
    fillRect_ = r;
    UpdateVisuals();
}

void Slider::SetHandleRect(RectTransform* r) {
    handleRect_ = r;
    UpdateVisuals();
}

void Slider::UpdateVisuals() {
    float n = NormalizedValue();
    int axis = Axis();
    if (RectTransform* fill = fillRect_.Get()) {
        auto* img = fill->GetComponent<UiImage>();
        if (img && img->GetType() == UiImage::Type::Filled) {
            img->SetFillAmount(n);
            // A filled image shows the value by its fill amount, so its rectangle spans the whole
            // parent.
            fill->SetAnchors({0, 0}, {1, 1});
        } else {
            Vec2 lo{0, 0}, hi{1, 1};
            // Picks the one edge that moves. At 0.3, LeftToRight puts the right edge at 0.3, while
            // RightToLeft puts the left edge at 0.7.
            float& end = Reversed() ? (axis == 0 ? lo.x : lo.y) : (axis == 0 ? hi.x : hi.y);
            end = Reversed() ? 1.0f - n : n;
            fill->SetAnchors(lo, hi);
        }
    }
    if (RectTransform* handle = handleRect_.Get()) {
        Vec2 lo{0, 0}, hi{1, 1};
        float at = Reversed() ? 1.0f - n : n;
        // Both anchors meet at the value along the slider's axis and stay stretched across it.
        if (axis == 0)
            lo.x = hi.x = at;
        else
            lo.y = hi.y = at;
        handle->SetAnchors(lo, hi);
    }
}

void Slider::DragTo(const UiPointer& p) {
    // The value follows the pointer along the area the fill (or the handle) moves in.
    RectTransform* area = nullptr;
    // Anchors are fractions of the parent's rectangle, so the pointer is measured in the parent of
    // the fill, else of the handle, else in the slider's own rectangle.
    if (RectTransform* f = fillRect_.Get())
        area = f->Owner().Parent() ? f->Owner().Parent()->GetComponent<RectTransform>() : nullptr;
    if (!area)
        if (RectTransform* h = handleRect_.Get())
            area = h->Owner().Parent() ? h->Owner().Parent()->GetComponent<RectTransform>() : nullptr;
    if (!area) area = GetComponent<RectTransform>();
    if (!area) return;
    auto node = UiLayoutAccess::NodeOf(area->Owner());
    if (!node) return;
    auto inv = node->toCanvas.Inverse();
    // A scale of 0 has no inverse, so the value stays as it is.
    if (!inv) return;
    Vec2 local = inv->Apply(p.canvas);
    int axis = Axis();
    float size = axis == 0 ? node->rectSize.x : node->rectSize.y;
    if (!(size > 0.0f)) return;
    // Local space starts at the pivot, hence the subtraction: with rectMin.x -100 and width 200, a
    // local x of 50 gives 150 / 200 = 0.75.
    float n = ((axis == 0 ? local.x - node->rectMin.x : local.y - node->rectMin.y)) / size;
    n = Clamp01(n);
    if (Reversed()) n = 1.0f - n;
    SetNormalizedValue(n);
}

void Slider::OnPointerDown(const UiPointer& p) {
    Selectable::OnPointerDown(p);
    if (IsInteractable()) DragTo(p);
}

void Slider::OnPointerMove(const UiPointer& p, bool over) {
    Selectable::OnPointerMove(p, over);
    if (IsInteractable()) DragTo(p);
}

void Slider::ReadFields(Slider& s, const JsonReader& r, const TemplateContext& ctx) {
    ReadSelectableFields(s, r, ctx);
    s.min_ = r.Float("minValue", s.min_);
    s.max_ = r.Float("maxValue", s.max_);
    if (!std::isfinite(s.min_) || !std::isfinite(s.max_) || s.max_ < s.min_)
        r.Fail("maxValue", "expected minValue <= maxValue");
    s.wholeNumbers_ = r.Bool("wholeNumbers", s.wholeNumbers_);
    s.direction_ = Direction(ReadEnum(
        r, "direction", {"LeftToRight", "RightToLeft", "BottomToTop", "TopToBottom"}, int(s.direction_)));
    float v = r.Float("value", s.value_);
    if (!std::isfinite(v)) r.Fail("value", "expected a number");
    // Clamped needs the range and wholeNumbers read above. Assigning directly raises no event
    // while loading.
    s.value_ = s.Clamped(v);
    // SetFillRect and SetHandleRect update the visuals at once, so value and direction must be
    // read before them.
    ReadComponentRefWith(s, r, "fillRect", ctx, "RectTransform", [&s](SceneObject& o) {
        auto* t = o.GetComponent<RectTransform>();
        if (t) s.SetFillRect(t);
        return t != nullptr;
    });
    ReadComponentRefWith(s, r, "handleRect", ctx, "RectTransform", [&s](SceneObject& o) {
        auto* t = o.GetComponent<RectTransform>();
        if (t) s.SetHandleRect(t);
        return t != nullptr;
    });
}

}  // namespace engine
