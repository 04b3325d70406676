#pragma once
// A 2D rigid body on a scene object. The Box2D body behind it is made by the PhysicsWorld just before
// the first physics step after the component is enabled, so whoever creates an object can place it and
// throw it in the same frame: velocities, forces and impulses given before the body exists are kept in
// call order and applied when it is made.
//
// Units: positions in world units, angles in degrees and angular velocities in degrees per second (as
// the scene's rotation); mass in kg, forces in N, impulses in N·s, torques in N·m and angular impulses
// in kg·m²/s (Box2D's own units, so an angular impulse J changes the spin by J / inertia radians/s).
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/Scene.h"

class b2Body;

namespace engine {

class PhysicsWorld;

enum class BodyType2D { Dynamic = 0, Kinematic = 1, Static = 2 };
enum class ForceMode2D { Force = 0, Impulse = 1 };

class Rigidbody2D final : public Component {
  public:
    Rigidbody2D() = default;
    ~Rigidbody2D() override;

    BodyType2D BodyType() const { return type_; }
    void SetBodyType(BodyType2D type);

    // The body's mass. Until it is set explicitly the mass comes from the colliders' areas and densities
    // (1 kg for a body without area). Setting it keeps the centre of mass and scales the inertia along.
    float Mass() const;
    void SetMass(float kg);
    // Rotational inertia about the centre of mass.
    float Inertia() const;

    Vec2 Velocity() const;
    void SetVelocity(Vec2 v);
    // Degrees per second, counter-clockwise.
    float AngularVelocity() const;
    void SetAngularVelocity(float degreesPerSecond);

    // Force mode: applied during the next physics step. Impulse mode: changes the velocity now.
    void AddForce(Vec2 force, ForceMode2D mode = ForceMode2D::Force);
    void AddForceAtPosition(Vec2 force, Vec2 worldPoint, ForceMode2D mode = ForceMode2D::Force);
    void AddImpulse(Vec2 impulse) { AddForce(impulse, ForceMode2D::Impulse); }
    void AddTorque(float torque, ForceMode2D mode = ForceMode2D::Force);

    float GravityScale() const { return gravityScale_; }
    void SetGravityScale(float scale);
    // Centre of mass in the body's own frame (rotated with the object, not scaled). Until it is set it
    // is the colliders' centroid.
    Vec2 CentreOfMass() const;
    void SetCentreOfMass(Vec2 local);
    Vec2 WorldCentreOfMass() const;
    // Moves the centre of mass to a world point (converted into the body's frame now).
    void SetWorldCentreOfMass(Vec2 world);

    // A body that is not simulated takes no part in physics: no motion, no contacts.
    bool Simulated() const { return simulated_; }
    void SetSimulated(bool simulated);
    // Linear and angular damping.
    float Drag() const { return drag_; }
    void SetDrag(float drag);
    float AngularDrag() const { return angularDrag_; }
    void SetAngularDrag(float drag);
    bool FreezeRotation() const { return freezeRotation_; }
    void SetFreezeRotation(bool freeze);

    // World pose of the body (the object's pose until the body exists).
    Vec2 Position() const;
    float Rotation() const;
    // Teleports the body and its object (keeps the velocity).
    void SetPosition(Vec2 world);
    void SetRotation(float degrees);

    // True once the physics world has made the Box2D body.
    bool HasBody() const { return body_ != nullptr; }

    void Awake() override;
    void OnEnable() override;

  private:
    friend class PhysicsWorld;
    struct PendingOp {
        enum Kind {
            SetVelocity,
            SetAngularVelocity,
            Force,
            Impulse,
            ForceAt,
            ImpulseAt,
            Torque,
            AngularImpulse
        };
        Kind kind;
        Vec2 v;
        Vec2 point;
        float f = 0.0f;
    };
    void Register();
    void Apply(const PendingOp& op);
    float PredictedMass() const { return massOverride_ ? *massOverride_ : 1.0f; }

    PhysicsWorld* physics_ = nullptr;
    b2Body* body_ = nullptr;
    BodyType2D type_ = BodyType2D::Dynamic;
    std::optional<float> massOverride_;
    std::optional<Vec2> centreOverride_;
    float gravityScale_ = 1.0f;
    bool simulated_ = true;
    float drag_ = 0.0f;
    float angularDrag_ = 0.0f;
    bool freezeRotation_ = false;
    // Before the body exists: what has been asked for, and what Velocity() reports meanwhile.
    std::vector<PendingOp> pending_;
    Vec2 predictedVelocity_;
    float predictedAngularVelocity_ = 0.0f;
    // The object's pose as last written by (or read into) the body: a difference means game code moved it.
    Vec2 syncedPosition_;
    float syncedRotation_ = 0.0f;
    bool massDirty_ = false;
};

}  // namespace engine
