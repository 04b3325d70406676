#include "engine/ui/ContentSizeFitter.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/Template.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"

namespace engine {

namespace {
float Axis(Vec2 v, int axis) {
    return axis == 0 ? v.x : v.y;
}
}  // namespace

float ContentSizeFitter::ContentSize(int axis, FitMode mode) const {
    if (auto* text = GetComponent<UiText>()) {
        if (mode == FitMode::MinSize) return 0.0f;
        return axis == 0 ? text->PreferredWidth() : text->PreferredHeight();
    }
    if (auto* img = GetComponent<UiImage>(); img && !img->Sprite().empty()) {
        if (mode == FitMode::MinSize) return 0.0f;
        auto size = img->NaturalSize();
        return size ? Axis(*size, axis) : 0.0f;
    }
    // The smallest size S for which every child anchored to a point on this axis lies inside [0, S]:
    // a child at anchor a with edges e0..e1 around its anchor needs a·S + e0 >= 0 and a·S + e1 <= S.
    float need = 0.0f;
    for (SceneObject* child : Owner().Children()) {
        if (!child->ActiveSelf()) continue;
        auto* t = child->GetComponent<RectTransform>();
        if (!t) continue;
        float a0 = Axis(t->AnchorMin(), axis), a1 = Axis(t->AnchorMax(), axis);
        if (std::fabs(a1 - a0) > 1e-6f) continue;  // stretched children follow this rectangle
        float size = Axis(t->SizeDelta(), axis);
        float e0 = Axis(t->AnchoredPosition(), axis) - Axis(t->Pivot(), axis) * size;
        float e1 = e0 + size;
        if (a0 > 1e-6f) need = std::max(need, -e0 / a0);
        if (a0 < 1.0f - 1e-6f) need = std::max(need, e1 / (1.0f - a0));
    }
    return need;
}

void ContentSizeFitter::Apply() {
    auto* t = GetComponent<RectTransform>();
    if (!t) return;
    if (horizontal_ != FitMode::Unconstrained)
        t->SetSizeWithCurrentAnchors(RectAxis::Horizontal, ContentSize(0, horizontal_));
    if (vertical_ != FitMode::Unconstrained)
        t->SetSizeWithCurrentAnchors(RectAxis::Vertical, ContentSize(1, vertical_));
}

void ContentSizeFitter::ReadFields(ContentSizeFitter& f, const JsonReader& r, const TemplateContext&) {
    static const std::vector<std::string> kModes{"Unconstrained", "MinSize", "PreferredSize"};
    f.horizontal_ = FitMode(ReadEnum(r, "horizontalFit", kModes, int(f.horizontal_)));
    f.vertical_ = FitMode(ReadEnum(r, "verticalFit", kModes, int(f.vertical_)));
}

}  // namespace engine
