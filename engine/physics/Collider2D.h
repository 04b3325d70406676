#pragma once
// 2D colliders. A collider on an object with a Rigidbody2D (on the object itself or the nearest parent
// that has one) becomes part of that body; a collider without one sits on a static body of its own that
// follows the object when code moves it. Shapes are given in the object's local space: the object's
// scale (and, for a collider below its body, the placement relative to the body's object) is applied,
// and the fixtures are rebuilt whenever any of that changes.
//
// Trigger reports (OnTriggerEnter2D / Stay2D / Exit2D on Component) go to every component on the
// collider's object and, when the collider belongs to a body on a parent, to the components on the
// body's object too; each side is handed the other collider.
#include <cstdint>
#include <vector>

#include "engine/core/Scene.h"

class b2Body;
class b2Fixture;

namespace engine {

class PhysicsWorld;
class Rigidbody2D;

class Collider2D : public Component {
  public:
    ~Collider2D() override;

    // A trigger (Box2D sensor) reports overlaps and never pushes anything.
    bool IsTrigger() const { return isTrigger_; }
    void SetTrigger(bool trigger);
    // Shift of the shape in the object's local space.
    Vec2 Offset() const { return offset_; }
    void SetOffset(Vec2 offset);
    float Density() const { return density_; }
    void SetDensity(float density);
    // Collision filtering: two colliders meet when each one's category is in the other's mask.
    uint16_t CategoryBits() const { return category_; }
    uint16_t MaskBits() const { return mask_; }
    void SetFilter(uint16_t category, uint16_t mask);

    // The body this collider is part of (nullptr while it sits on its own static body).
    Rigidbody2D* AttachedRigidbody() const;
    // The object whose components hear about this collider's contacts besides its own: the body's
    // object, or this collider's object.
    SceneObject& BodyObject() const;
    // True while the collider has shapes in the physics world.
    bool HasFixtures() const { return !fixtures_.empty(); }
    // Whether the world point lies inside the collider's current shapes.
    bool OverlapPoint(Vec2 world) const;

    void Awake() override;
    void OnEnable() override;

  protected:
    Collider2D() = default;
    // Marks the shapes for a rebuild before the next physics step.
    void MarkDirty() { dirty_ = true; }

    // Receives the shapes of a collider in the body's frame (all transforms applied).
    class ShapeSink {
      public:
        virtual ~ShapeSink() = default;
        virtual void Circle(Vec2 centre, float radius) = 0;
        // A segment; with radius > 0 a capsule around it.
        virtual void Segment(Vec2 a, Vec2 b, float radius) = 0;
    };
    // Maps the collider's local points into the body's frame.
    struct ShapeTransform {
        float m[6] = {1, 0, 0, 1, 0, 0};  // [a c; b d] + (tx, ty): x' = a x + c y + tx
        float radiusScale = 1.0f;
        Vec2 Apply(Vec2 p) const { return {m[0] * p.x + m[2] * p.y + m[4], m[1] * p.x + m[3] * p.y + m[5]}; }
        bool operator==(const ShapeTransform& o) const;
    };
    virtual void BuildShapes(const ShapeTransform& xf, ShapeSink& sink) const = 0;

  private:
    friend class PhysicsWorld;
    void Register();

    PhysicsWorld* physics_ = nullptr;
    bool isTrigger_ = false;
    Vec2 offset_;
    float density_ = 1.0f;
    uint16_t category_ = 0x0001;
    uint16_t mask_ = 0xFFFF;
    bool dirty_ = true;

    // Kept by the PhysicsWorld.
    std::vector<b2Fixture*> fixtures_;
    b2Body* fixtureBody_ = nullptr;     // the body the fixtures are on
    b2Body* ownStatic_ = nullptr;       // the static body this collider owns when it has no Rigidbody2D
    Rigidbody2D* rigidbody_ = nullptr;  // cached lookup, checked against ancestry and generation
    uint64_t rigidbodyGeneration_ = 0;
    std::vector<const SceneObject*> ancestry_;
    ShapeTransform builtTransform_;
    Vec2 staticPosition_;
    float staticRotation_ = 0.0f;
};

class CircleCollider2D final : public Collider2D {
  public:
    // Radius in local units; the world radius is this times the larger of the object's |scale| axes.
    float Radius() const { return radius_; }
    void SetRadius(float radius);

  protected:
    void BuildShapes(const ShapeTransform& xf, ShapeSink& sink) const override;

  private:
    float radius_ = 0.5f;
};

// A polyline of segments. With an edge radius it is a chain of rounded segments (capsules), so a swipe
// path or a fence has thickness; a single point with a radius is a disc.
class EdgeCollider2D final : public Collider2D {
  public:
    const std::vector<Vec2>& Points() const { return points_; }
    void SetPoints(std::vector<Vec2> points);
    size_t PointCount() const { return points_.size(); }
    float EdgeRadius() const { return edgeRadius_; }
    void SetEdgeRadius(float radius);

  protected:
    void BuildShapes(const ShapeTransform& xf, ShapeSink& sink) const override;

  private:
    std::vector<Vec2> points_;
    float edgeRadius_ = 0.0f;
};

}  // namespace engine
