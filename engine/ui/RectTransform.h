#pragma once
// Layout rectangles of the UI.
//
// Every UI object carries a RectTransform: its rectangle follows the parent's rectangle through two
// anchors (fractions of the parent's size), is offset from them by `anchoredPosition` (the pivot's
// distance from the anchor reference point) and grows by `sizeDelta`. Units are reference pixels of the
// canvas (1080 × 1920 portrait); y points up. Rotation and scale come from the owner's transform, about
// the pivot.
//
// Canvas space: reference units, origin at the root canvas's centre, y up. The owner's local position is
// kept equal to the pivot's place in the parent's rectangle (the parent's pivot is the parent's origin),
// so world positions of UI objects are canvas-space positions; moving the transform (a tween, SetParent
// with keepWorld) moves the anchored position with it.
#include <array>
#include <cstdint>
#include <optional>

#include "engine/core/Math.h"
#include "engine/core/Scene.h"

namespace engine {

class Canvas;
class JsonReader;
struct TemplateContext;

// A 2D affine map: x' = a·x + c·y + tx, y' = b·x + d·y + ty.
struct Affine2 {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    Vec2 ApplyVector(Vec2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
    Affine2 operator*(const Affine2& o) const;
    // Nothing when the map is degenerate (a scale of 0).
    std::optional<Affine2> Inverse() const;
    // Lengths of the images of the unit x and y vectors.
    float ScaleX() const;
    float ScaleY() const;
    static Affine2 Translate(Vec2 t) { return {1, 0, 0, 1, t.x, t.y}; }
    static Affine2 Scale(Vec2 s) { return {s.x, 0, 0, s.y, 0, 0}; }
    static Affine2 Rotate(float degrees);
    // Local position, rotation about z (degrees) and scale, as a transform applies them.
    static Affine2 Trs(Vec2 position, float degrees, Vec2 scale);
};

enum class RectAxis { Horizontal = 0, Vertical = 1 };

// Counts changes to what the UI layout reads besides the scene itself (rectangle fields, texts,
// sprites, fitters, canvas order), in every world: the UI system lays out again only after one.
namespace detail {
inline uint64_t uiLayoutChanges = 0;
}
inline void NoteUiLayoutChange() {
    ++detail::uiLayoutChanges;
}
inline uint64_t UiLayoutChanges() {
    return detail::uiLayoutChanges;
}
// Assigns and counts a layout change when the value differs.
template <class T>
void AssignLayoutField(T& field, const T& value) {
    if (field == value) return;
    field = value;
    NoteUiLayoutChange();
}

class RectTransform : public Component {
  public:
    Vec2 AnchorMin() const { return anchorMin_; }
    Vec2 AnchorMax() const { return anchorMax_; }
    void SetAnchorMin(Vec2 v) { AssignLayoutField(anchorMin_, v); }
    void SetAnchorMax(Vec2 v) { AssignLayoutField(anchorMax_, v); }
    void SetAnchors(Vec2 min, Vec2 max) {
        AssignLayoutField(anchorMin_, min);
        AssignLayoutField(anchorMax_, max);
    }
    // (0, 0) bottom left, (1, 1) top right of the own rectangle.
    Vec2 Pivot() const { return pivot_; }
    void SetPivot(Vec2 v) { AssignLayoutField(pivot_, v); }
    // The pivot's offset from the anchor reference point (reference units).
    Vec2 AnchoredPosition() const;
    void SetAnchoredPosition(Vec2 v);
    Vec2 SizeDelta() const { return sizeDelta_; }
    void SetSizeDelta(Vec2 v) { AssignLayoutField(sizeDelta_, v); }
    // Sets the size on one axis by changing sizeDelta, whatever the anchors.
    void SetSizeWithCurrentAnchors(RectAxis axis, float size);

    // ---- computed (from the current layout of the parents) ----
    // The rectangle's size in reference units.
    Vec2 Size() const;
    // The rectangle in its own local space: x, y = bottom-left corner (relative to the pivot), w, h.
    Rect LocalRect() const;
    // Own local space to canvas space (includes rotation and scale of this object and its parents).
    Affine2 LocalToCanvas() const;
    // The four corners in canvas space: bottom-left, top-left, top-right, bottom-right.
    std::array<Vec2, 4> CanvasCorners() const;
    // Axis-aligned bounds in canvas space (x, y = bottom-left).
    Rect CanvasRect() const;
    // The four corners in viewport pixels (y down): bottom-left, top-left, top-right, bottom-right.
    std::array<Vec2, 4> ViewportCorners() const;
    // Axis-aligned bounds in viewport pixels (x, y = top-left).
    Rect ViewportRect() const;
    // The rectangle's centre in viewport pixels.
    Vec2 ViewportCenter() const;
    // The canvas at the top of this object's hierarchy; nullptr when it is not under one.
    Canvas* RootCanvas() const;

    // Template fields: anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta.
    static void ReadFields(RectTransform& t, const JsonReader& r, const TemplateContext& ctx);

    // The layout keeps the positions it wrote: moving the transform counts as a scene change.
    void Awake() override { Owner().TrackPositionChanges(); }

  private:
    friend struct UiLayoutAccess;
    Vec2 anchorMin_{0.5f, 0.5f};
    Vec2 anchorMax_{0.5f, 0.5f};
    Vec2 pivot_{0.5f, 0.5f};
    Vec2 anchored_;
    Vec2 sizeDelta_{100.0f, 100.0f};
    // The local position last written from the layout: when the transform differs, someone moved it.
    Vec2 written_;
    bool hasWritten_ = false;
};

// One object of a canvas tree as the layout sees it this instant.
struct UiNode {
    SceneObject* object = nullptr;
    RectTransform* rect = nullptr;  // nullptr for an object without one (a point at its local position)
    Canvas* canvas = nullptr;       // the root canvas
    Vec2 rectMin;                   // own rectangle in own local space
    Vec2 rectSize;
    Affine2 toCanvas;    // own local space to canvas space
    Affine2 toViewport;  // own local space to viewport pixels
    float alpha = 1.0f;  // product of the canvas groups above (and on) this object
    bool blocksRaycasts = true;
    bool groupsInteractable = true;
    bool clipped = false;  // inside a RectMask2D: clip holds the visible part in viewport pixels
    Rect clip;

    Vec2 RectMax() const { return rectMin + rectSize; }
};

// Layout steps shared by the UI system and the RectTransform queries.
struct UiLayoutAccess {
    // The node of a root canvas.
    static UiNode CanvasNode(Canvas& canvas);
    // The node of `child` below `parent`. With commit, the child's local position (and the drift of a
    // moved transform into its anchored position) is written back.
    static UiNode ChildNode(const UiNode& parent, SceneObject& child, bool commit);
    // The node of any object below a root canvas, computed down the chain of its parents; nothing when
    // it is not under a canvas.
    static std::optional<UiNode> NodeOf(const SceneObject& object);
    // The anchor reference point of `t` inside the parent rectangle (in the parent's local space).
    static Vec2 AnchorReference(const RectTransform& t, Vec2 parentMin, Vec2 parentSize);
};

}  // namespace engine
