#pragma once
// Sizes its object's rectangle to its content on each axis it is asked to: a text's preferred size, an
// image's sprite size, or else the smallest rectangle that holds its children (those anchored to a
// point on that axis, at their anchored places). The UI system applies it every frame before the
// layout; Apply() does it at once.
#include "engine/core/Scene.h"
#include "engine/ui/RectTransform.h"

namespace engine {

class JsonReader;
struct TemplateContext;

class ContentSizeFitter : public Component {
  public:
    // MinSize: a text's or an image's minimum is 0; children give their extent.
    enum class FitMode { Unconstrained, MinSize, PreferredSize };

    FitMode HorizontalFit() const { return horizontal_; }
    FitMode VerticalFit() const { return vertical_; }
    void SetHorizontalFit(FitMode m) { AssignLayoutField(horizontal_, m); }
    void SetVerticalFit(FitMode m) { AssignLayoutField(vertical_, m); }

    // Resizes the rectangle now (horizontal first: a wrapped text's height depends on its width).
    void Apply();
    // What this object's content asks for on an axis (0 horizontal, 1 vertical).
    float ContentSize(int axis, FitMode mode) const;

    // Template fields: horizontalFit, verticalFit.
    static void ReadFields(ContentSizeFitter& f, const JsonReader& r, const TemplateContext& ctx);

  private:
    FitMode horizontal_ = FitMode::Unconstrained;
    FitMode vertical_ = FitMode::Unconstrained;
};

}  // namespace engine
