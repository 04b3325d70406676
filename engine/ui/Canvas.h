#pragma once
// The root of a UI tree, canvas groups and rectangular clipping.
//
// A Canvas is drawn over the world in screen space. Its size in reference units follows the viewport:
// the scale factor (viewport pixels per reference unit) blends the width ratio and the height ratio to
// the reference resolution by `matchWidthOrHeight` (0 width, 1 height), so a 9:16 viewport always shows
// a 1080 × 1920 canvas. Root canvases draw by `sortingOrder`, then in scene order. A Canvas below
// another one is only a grouping node.
#include "engine/core/Math.h"
#include "engine/core/Scene.h"
#include "engine/ui/RectTransform.h"

namespace engine {

class JsonReader;
struct TemplateContext;

class Canvas : public Component {
  public:
    static constexpr Vec2 kReferenceResolution{1080.0f, 1920.0f};

    Vec2 ReferenceResolution() const { return referenceResolution_; }
    void SetReferenceResolution(Vec2 r) { AssignLayoutField(referenceResolution_, r); }
    float MatchWidthOrHeight() const { return match_; }
    void SetMatchWidthOrHeight(float m) { AssignLayoutField(match_, Clamp01(m)); }
    int SortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order) { AssignLayoutField(sortingOrder_, order); }

    // Whether no canvas is above this one.
    bool IsRootCanvas() const;
    // The viewport in pixels (from the world's UiSystem; the reference resolution without one).
    Vec2 ViewportSize() const;
    // Viewport pixels per reference unit.
    float ScaleFactor() const;
    // The canvas's size in reference units.
    Vec2 Size() const;
    // Canvas space (origin at the centre, y up) to viewport pixels (origin top left, y down) and back.
    Vec2 CanvasToViewport(Vec2 canvasPoint) const;
    Vec2 ViewportToCanvas(Vec2 viewportPixel) const;

    // Template fields: referenceResolution, matchWidthOrHeight, sortingOrder.
    static void ReadFields(Canvas& c, const JsonReader& r, const TemplateContext& ctx);

    // The world's UI system keeps a list of its canvases rather than searching the scene for them.
    void Awake() override;
    void OnDestroy() override;

  private:
    Vec2 referenceResolution_ = kReferenceResolution;
    float match_ = 1.0f;
    int sortingOrder_ = 0;
};

// Fades, locks or lets touches through a whole subtree.
class CanvasGroup : public Component {
  public:
    // Multiplies the alpha of every graphic below (0..1).
    float Alpha() const { return alpha_; }
    void SetAlpha(float a) { alpha_ = Clamp01(a); }
    // When false, no button or slider below reacts (they still catch touches).
    bool Interactable() const { return interactable_; }
    void SetInteractable(bool v) { interactable_ = v; }
    // When false, touches pass through every graphic below as if it were not there.
    bool BlocksRaycasts() const { return blocksRaycasts_; }
    void SetBlocksRaycasts(bool v) { blocksRaycasts_ = v; }
    // Groups above this one do not count for this subtree.
    bool IgnoreParentGroups() const { return ignoreParentGroups_; }
    void SetIgnoreParentGroups(bool v) { ignoreParentGroups_ = v; }

    // Template fields: alpha, interactable, blocksRaycasts, ignoreParentGroups.
    static void ReadFields(CanvasGroup& g, const JsonReader& r, const TemplateContext& ctx);

  private:
    float alpha_ = 1.0f;
    bool interactable_ = true;
    bool blocksRaycasts_ = true;
    bool ignoreParentGroups_ = false;
};

// Clips the drawing of its children to its rectangle (its axis-aligned bounds on screen), and touches
// outside it miss them.
class RectMask2D : public Component {};

}  // namespace engine
