/*
 * Works out where a UI object lies by starting at its root canvas and deriving each node from its
 * parent's, down to the object. A node carries the rectangle, the matrices to canvas and viewport,
 * and the group state gathered on the way. The RectTransform queries rebuild that chain when
 * called and write nothing, whereas a committing ChildNode stores the position it set. Comparing
 * that stored position with the object's current one tells whether something else has moved it
 * since.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/Template.h"
#include "engine/ui/Canvas.h"

namespace engine {

// ---- Affine2 ----

Affine2 Affine2::operator*(const Affine2& o) const {
    // Applies o first and this second, with x' = a*x + c*y + tx and y' = b*x + d*y + ty, so the
    // order of the operands matters.
    return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
            b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
}

std::optional<Affine2> Affine2::Inverse() const {
    float det = a * d - b * c;
    // The negated comparison turns away NaN as well as a near-zero determinant, such as that of a
    // scale of 0, before anything is divided by it.
    if (!(std::fabs(det) > 1e-12f) || !std::isfinite(det)) return std::nullopt;
    float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
    return Affine2{ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
}

// Length of the transformed x axis, so rotation does not affect it and mirroring does not show.
float Affine2::ScaleX() const {
    return std::sqrt(a * a + b * b);
}
float Affine2::ScaleY() const {
    return std::sqrt(c * c + d * d);
}

Affine2 Affine2::Rotate(float degrees) {
    float r = degrees * kDeg2Rad, cs = std::cos(r), sn = std::sin(r);
    return {cs, sn, -sn, cs, 0, 0};
}

// A point is scaled first, then rotated, then moved.
Affine2 Affine2::Trs(Vec2 position, float degrees, Vec2 scale) {
    Affine2 m = Translate(position);
    if (degrees != 0.0f) m = m * Rotate(degrees);
    if (scale.x != 1.0f || scale.y != 1.0f) m = m * Scale(scale);
    return m;
}

// ---- layout steps ----

namespace {
Vec2 Mul(Vec2 a, Vec2 b) {
    return {a.x * b.x, a.y * b.y};
}

// The root canvas above an object (or the object's own), nullptr when there is none.
Canvas* FindRootCanvas(const SceneObject& object) {
    // The walk does not stop at the first hit: a canvas higher up replaces a nested one.
    Canvas* found = nullptr;
    for (const SceneObject* o = &object; o; o = o->Parent())
        if (auto* c = o->GetComponent<Canvas>()) found = c;
    return found;
}

// Expects the parent's values in the node already. Alpha multiplies, so 0.5 under 0.5 gives 0.25;
// a group that ignores its parents overwrites all three values, including what an earlier group on
// the same object put in.
void ApplyGroup(UiNode& node, const SceneObject& obj) {
    for (CanvasGroup* g : obj.GetComponents<CanvasGroup>()) {
        if (!g->Enabled()) continue;
        if (g->IgnoreParentGroups()) {
            node.alpha = g->Alpha();
            node.blocksRaycasts = g->BlocksRaycasts();
            node.groupsInteractable = g->Interactable();
        } else {
            node.alpha *= g->Alpha();
            node.blocksRaycasts = node.blocksRaycasts && g->BlocksRaycasts();
            node.groupsInteractable = node.groupsInteractable && g->Interactable();
        }
    }
}
}  // namespace

// The pivot's place between the anchors, in the parent's space. With parent x from -100, width
// 200, anchors 0.25 and 0.75 and pivot 0.5, it is -100 + 50 + 0.5 * 100 = 0.
Vec2 UiLayoutAccess::AnchorReference(const RectTransform& t, Vec2 parentMin, Vec2 parentSize) {
    Vec2 lo = Mul(parentSize, t.anchorMin_), hi = Mul(parentSize, t.anchorMax_);
    return parentMin + lo + Mul(hi - lo, t.pivot_);
}

UiNode UiLayoutAccess::CanvasNode(Canvas& canvas) {
    UiNode n;
    n.object = &canvas.Owner();
    n.rect = n.object->GetComponent<RectTransform>();
    n.canvas = &canvas;
    n.rectSize = canvas.Size();
    n.rectMin = n.rectSize * -0.5f;
    float s = canvas.ScaleFactor();
    Vec2 half = n.rectSize * 0.5f;
    n.toCanvas = Affine2{};
    // Canvas space has its origin in the middle and y up, the viewport at the top left and y down.
    // For 1920x1080 at scale 1, (-960, 540) maps to (0, 0).
    n.toViewport = Affine2{s, 0, 0, -s, half.x * s, half.y * s};
    ApplyGroup(n, *n.object);
    return n;
}

UiNode UiLayoutAccess::ChildNode(const UiNode& parent, SceneObject& child, bool commit) {
    UiNode n;
    n.object = &child;
    n.canvas = parent.canvas;
    n.alpha = parent.alpha;
    n.blocksRaycasts = parent.blocksRaycasts;
    n.groupsInteractable = parent.groupsInteractable;
    n.clipped = parent.clipped;
    n.clip = parent.clip;
    Vec2 local = child.LocalPosition();
    if (RectTransform* t = child.GetComponent<RectTransform>()) {
        n.rect = t;
        Vec2 span = Mul(parent.rectSize, t->anchorMax_ - t->anchorMin_);
        // A parent 200 wide, anchors 0 and 1 and a sizeDelta of -20 give a width of 180.
        n.rectSize = span + t->sizeDelta_;
        n.rectMin = Mul(n.rectSize, t->pivot_) * -1.0f;
        Vec2 ref = AnchorReference(*t, parent.rectMin, parent.rectSize);
        Vec2 anchored = t->anchored_;
        // A transform moved since the layout wrote it carries the new anchored position.
        if (t->hasWritten_ && local != t->written_) anchored = local - ref;
        // An object that was not moved follows a change of its parent's size here, through ref.
        local = ref + anchored;
        if (commit) {
            t->anchored_ = anchored;
            t->written_ = local;
            t->hasWritten_ = true;
            if (child.LocalPosition() != local) child.SetLocalPosition(local);
        }
    }
    Affine2 trs = Affine2::Trs(local, child.LocalRotation(), child.LocalScale());
    n.toCanvas = parent.toCanvas * trs;
    n.toViewport = parent.toViewport * trs;
    ApplyGroup(n, child);
    return n;
}

std::optional<UiNode> UiLayoutAccess::NodeOf(const SceneObject& object) {
    Canvas* canvas = FindRootCanvas(object);
    if (!canvas) return std::nullopt;
    // The objects from the canvas down to this one, on the stack for the usual depths.
    constexpr size_t kOnStack = 24;
    SceneObject* near[kOnStack];
    std::vector<SceneObject*> far;
    size_t depth = 0;
    for (const SceneObject* o = &object; o && o != &canvas->Owner(); o = o->Parent(), ++depth) {
        if (depth < kOnStack)
            near[depth] = const_cast<SceneObject*>(o);
        else
            far.push_back(const_cast<SceneObject*>(o));
    }
    UiNode node = CanvasNode(*canvas);
    // Index 0 is the object itself, so counting down goes from the canvas's child to the object.
    // Passing false keeps the query from writing to the objects.
    for (size_t i = depth; i-- > 0;) node = ChildNode(node, i < kOnStack ? *near[i] : *far[i - kOnStack], false);
    return node;
}

// ---- RectTransform ----

Vec2 RectTransform::AnchoredPosition() const {
    // Same rule as in ChildNode: a transform moved since the last write outweighs the stored
    // value.
    if (hasWritten_ && Owner().LocalPosition() != written_) {
        if (auto parent = Owner().Parent() ? UiLayoutAccess::NodeOf(*Owner().Parent()) : std::nullopt)
            return Owner().LocalPosition() -
                   UiLayoutAccess::AnchorReference(*this, parent->rectMin, parent->rectSize);
    }
    return anchored_;
}

void RectTransform::SetAnchoredPosition(Vec2 v) {
    AssignLayoutField(anchored_, v);
    SceneObject* parent = Owner().Parent();
    std::optional<UiNode> p = parent ? UiLayoutAccess::NodeOf(*parent) : std::nullopt;
    if (!p) {
        // There is no anchor reference without a canvas. Clearing the flag keeps the present local
        // position from being taken for a move later, which would discard v.
        hasWritten_ = false;
        return;
    }
    // Keep the transform in step at once, so world positions read right before the next layout.
    written_ = UiLayoutAccess::AnchorReference(*this, p->rectMin, p->rectSize) + v;
    hasWritten_ = true;
    Owner().SetLocalPosition(written_);
}

// Solves ChildNode's size formula for sizeDelta: size 100 in a parent 200 wide with anchors 0 and
// 0.5 gives 100 - 200 * 0.5 = 0. Without a canvas the parent size counts as 0.
void RectTransform::SetSizeWithCurrentAnchors(RectAxis axis, float size) {
    int i = int(axis);
    float parentSize = 0.0f;
    if (SceneObject* parent = Owner().Parent())
        if (auto p = UiLayoutAccess::NodeOf(*parent)) parentSize = i == 0 ? p->rectSize.x : p->rectSize.y;
    if (i == 0)
        AssignLayoutField(sizeDelta_.x, size - parentSize * (anchorMax_.x - anchorMin_.x));
    else
        AssignLayoutField(sizeDelta_.y, size - parentSize * (anchorMax_.y - anchorMin_.y));
}

Vec2 RectTransform::Size() const {
    auto n = UiLayoutAccess::NodeOf(Owner());
    return n ? n->rectSize : sizeDelta_;
}

Rect RectTransform::LocalRect() const {
    auto n = UiLayoutAccess::NodeOf(Owner());
    if (!n) return {-pivot_.x * sizeDelta_.x, -pivot_.y * sizeDelta_.y, sizeDelta_.x, sizeDelta_.y};
    return {n->rectMin.x, n->rectMin.y, n->rectSize.x, n->rectSize.y};
}

Affine2 RectTransform::LocalToCanvas() const {
    auto n = UiLayoutAccess::NodeOf(Owner());
    return n ? n->toCanvas : Affine2{};
}

namespace {
// The order follows the local rectangle, starting at its low x and low y and going up y first; a
// matrix that flips y does not reorder the corners.
std::array<Vec2, 4> Corners(const UiNode& n, const Affine2& m) {
    Vec2 lo = n.rectMin, hi = n.RectMax();
    return {m.Apply({lo.x, lo.y}), m.Apply({lo.x, hi.y}), m.Apply({hi.x, hi.y}), m.Apply({hi.x, lo.y})};
}
// Rotated corners get the upright box around them, which can be larger than the rectangle itself.
Rect Bounds(const std::array<Vec2, 4>& k) {
    float x0 = k[0].x, x1 = k[0].x, y0 = k[0].y, y1 = k[0].y;
    for (const Vec2& p : k) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}
}  // namespace

std::array<Vec2, 4> RectTransform::CanvasCorners() const {
    auto n = UiLayoutAccess::NodeOf(Owner());
    if (!n) return {};
    return Corners(*n, n->toCanvas);
}

Rect RectTransform::CanvasRect() const {
    return Bounds(CanvasCorners());
}

std::array<Vec2, 4> RectTransform::ViewportCorners() const {
    auto n = UiLayoutAccess::NodeOf(Owner());
    if (!n) return {};
    return Corners(*n, n->toViewport);
}

Rect RectTransform::ViewportRect() const {
    return Bounds(ViewportCorners());
}

Vec2 RectTransform::ViewportCenter() const {
    auto n = UiLayoutAccess::NodeOf(Owner());
    if (!n) return {};
    return n->toViewport.Apply(n->rectMin + n->rectSize * 0.5f);
}

Canvas* RectTransform::RootCanvas() const {
    return FindRootCanvas(Owner());
}

void RectTransform::ReadFields(RectTransform& t, const JsonReader& r, const TemplateContext&) {
    t.anchorMin_ = r.ReadVec2("anchorMin", t.anchorMin_);
    t.anchorMax_ = r.ReadVec2("anchorMax", t.anchorMax_);
    t.pivot_ = r.ReadVec2("pivot", t.pivot_);
    t.anchored_ = r.ReadVec2("anchoredPosition", t.anchored_);
    t.sizeDelta_ = r.ReadVec2("sizeDelta", t.sizeDelta_);
    // A NaN compares unequal even to itself, so once written it would make ChildNode take the
    // object as moved each time.
    auto finite = [&](const char* key, Vec2 v) {
        if (!std::isfinite(v.x) || !std::isfinite(v.y)) r.Fail(key, "expected finite numbers");
    };
    finite("anchorMin", t.anchorMin_);
    finite("anchorMax", t.anchorMax_);
    finite("pivot", t.pivot_);
    finite("anchoredPosition", t.anchored_);
    finite("sizeDelta", t.sizeDelta_);
}

// ---- Canvas ----

bool Canvas::IsRootCanvas() const {
    // Starts at the parent, so the object's own canvas does not count against it.
    for (const SceneObject* o = Owner().Parent(); o; o = o->Parent())
        if (o->GetComponent<Canvas>()) return false;
    return true;
}

}  // namespace engine
