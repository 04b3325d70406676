/*
 * Holds collider settings and describes them as circles and segments for the physics world.
 * Setters store a value and mark the collider dirty only when it really changes, which avoids
 * needless fixture rebuilds. Until the rebuild, queries on the fixtures still see the old shapes.
 */
#include "engine/physics/Collider2D.h"

#include <algorithm>

#include <box2d/box2d.h>

#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine {

Collider2D::~Collider2D() {
    if (physics_) physics_->ReleaseCollider(*this);
}

// Does nothing once physics_ is set; without a PhysicsWorld service, each later enabling tries
// again.
void Collider2D::Register() {
    if (physics_) return;
    if (auto* p = GetWorld().GetSubsystem<PhysicsWorld>()) p->Register(this);
}

void Collider2D::Awake() {
    Register();
}
void Collider2D::OnEnable() {
    Register();
}

void Collider2D::SetTrigger(bool trigger) {
    if (isTrigger_ == trigger) return;
    isTrigger_ = trigger;
    MarkDirty();
}

void Collider2D::SetOffset(Vec2 offset) {
    if (offset_ == offset) return;
    offset_ = offset;
    MarkDirty();
}

void Collider2D::SetDensity(float density) {
    // Clamped before comparing, so passing -1 when the density is already 0 causes no rebuild.
    density = std::max(0.0f, density);
    if (density_ == density) return;
    density_ = density;
    MarkDirty();
}

void Collider2D::SetFilter(uint16_t category, uint16_t mask) {
    if (category_ == category && mask_ == mask) return;
    category_ = category;
    mask_ = mask;
    MarkDirty();
}

// While fixtures sit on a body, that body's user data answers; otherwise the parents are searched.
Rigidbody2D* Collider2D::AttachedRigidbody() const {
    if (fixtureBody_) return reinterpret_cast<Rigidbody2D*>(fixtureBody_->GetUserData().pointer);
    return Owner().GetComponentInParent<Rigidbody2D>();
}

SceneObject& Collider2D::BodyObject() const {
    Rigidbody2D* rb = AttachedRigidbody();
    return rb ? rb->Owner() : Owner();
}

bool Collider2D::OverlapPoint(Vec2 world) const {
    for (b2Fixture* f : fixtures_)
        if (f->TestPoint({world.x, world.y})) return true;
    return false;
}

// Compares exactly, without tolerance, so even a tiny difference counts as a change.
bool Collider2D::ShapeTransform::operator==(const ShapeTransform& o) const {
    return std::equal(std::begin(m), std::end(m), std::begin(o.m)) && radiusScale == o.radiusScale;
}

// ---- circle ----

void CircleCollider2D::SetRadius(float radius) {
    radius = std::max(0.0f, radius);
    if (radius_ == radius) return;
    radius_ = radius;
    MarkDirty();
}

void CircleCollider2D::BuildShapes(const ShapeTransform& xf, ShapeSink& sink) const {
    // The radius is scaled by one factor, apart from the matrix, so an unevenly scaled circle
    // stays round: 0.5 with a radiusScale of 2 gives 1.
    sink.Circle(xf.Apply(Offset()), radius_ * xf.radiusScale);
}

// ---- edge ----

void EdgeCollider2D::SetPoints(std::vector<Vec2> points) {
    if (points == points_) return;
    points_ = std::move(points);
    MarkDirty();
}

void EdgeCollider2D::SetEdgeRadius(float radius) {
    radius = std::max(0.0f, radius);
    if (edgeRadius_ == radius) return;
    edgeRadius_ = radius;
    MarkDirty();
}

void EdgeCollider2D::BuildShapes(const ShapeTransform& xf, ShapeSink& sink) const {
    const float r = edgeRadius_ * xf.radiusScale;
    if (points_.size() == 1) {
        // A path that has shrunk to one point is still a rounded dot while it has a radius.
        if (r > 0.0f) sink.Circle(xf.Apply(points_[0] + Offset()), r);
        return;
    }
    // Neighbouring segments share an end point, so 4 points give 3 segments. Starting at 1 means
    // an empty path adds nothing.
    for (size_t i = 1; i < points_.size(); ++i)
        sink.Segment(xf.Apply(points_[i - 1] + Offset()), xf.Apply(points_[i] + Offset()), r);
}

}  // namespace engine
