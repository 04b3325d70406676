/*
 * Routes motion requests to a live Box2D body or, while there is none, to a queue. Velocity, force
 * and impulse calls act on body_ at once when it exists; otherwise they are pushed onto pending_
 * in call order, and predicted velocities stand in for the readings meanwhile. Settings such as
 * drag or gravity scale are kept in the component and copied to an existing body, while the body
 * type and the simulated flag are only stored. Angles are degrees on this side and radians in
 * Box2D, so they are converted at each crossing.
 */
#include "engine/physics/Rigidbody2D.h"

#include <algorithm>

#include <box2d/box2d.h>

#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

namespace {
b2Vec2 B2(Vec2 v) {
    return {v.x, v.y};
}
Vec2 V2(const b2Vec2& v) {
    return {v.x, v.y};
}
// Floor for an explicit mass, so the divisions by PredictedMass() never meet zero: SetMass(0)
// stores 0.0001 kg.
constexpr float kMinMass = 1e-4f;
}  // namespace

Rigidbody2D::~Rigidbody2D() {
    if (physics_) physics_->DestroyBody(*this);
}

// Reached from both Awake and OnEnable, so it returns early once physics_ is set. In a world
// without a PhysicsWorld it does nothing, and the next OnEnable tries again.
void Rigidbody2D::Register() {
    if (physics_) return;
    if (auto* p = GetWorld().GetSubsystem<PhysicsWorld>()) p->Register(this);
}

void Rigidbody2D::Awake() {
    Register();
}
void Rigidbody2D::OnEnable() {
    Register();
}

void Rigidbody2D::SetBodyType(BodyType2D type) {
    // Applied by the next sync: changing a Box2D body's type ends its contacts, which must not happen
    // while trigger handlers run.
    type_ = type;
}

// Box2D reports a mass of zero for static and kinematic bodies, so those answer with the override,
// or 1 kg without one.
float Rigidbody2D::Mass() const {
    if (body_ && body_->GetType() == b2_dynamicBody) return body_->GetMass();
    return PredictedMass();
}

void Rigidbody2D::SetMass(float kg) {
    massOverride_ = std::max(kg, kMinMass);
    if (body_ && physics_) physics_->ApplyMassData(*this);
}

// Box2D gives the inertia about the body's origin. The parallel axis theorem moves it to the
// centre of mass by taking off mass times squared distance: 20 about the origin, 2 kg and a centre
// at (3, 0) give 20 - 2 * 9 = 2.
float Rigidbody2D::Inertia() const {
    return body_ ? body_->GetInertia() -
                       body_->GetMass() * b2Dot(body_->GetLocalCenter(), body_->GetLocalCenter())
                 : 0.0f;
}

Vec2 Rigidbody2D::Velocity() const {
    return body_ ? V2(body_->GetLinearVelocity()) : predictedVelocity_;
}

void Rigidbody2D::SetVelocity(Vec2 v) {
    if (body_) {
        body_->SetLinearVelocity(B2(v));
        return;
    }
    pending_.push_back({PendingOp::SetVelocity, v, {}, 0.0f});
    // Replaces the prediction instead of adding to it, which matches replaying the queue in order:
    // impulses queued earlier are overwritten too.
    predictedVelocity_ = v;
}

float Rigidbody2D::AngularVelocity() const {
    return body_ ? body_->GetAngularVelocity() * kRad2Deg : predictedAngularVelocity_;
}

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
    if (body_) {
        body_->SetAngularVelocity(degreesPerSecond * kDeg2Rad);
        return;
    }
    pending_.push_back({PendingOp::SetAngularVelocity, {}, {}, degreesPerSecond});
    predictedAngularVelocity_ = degreesPerSecond;
}

void Rigidbody2D::AddForce(Vec2 force, ForceMode2D mode) {
    PendingOp op{mode == ForceMode2D::Impulse ? PendingOp::Impulse : PendingOp::Force, force, {}, 0.0f};
    if (body_) return Apply(op);
    pending_.push_back(op);
    // Until the body exists the reported velocity follows the mass known so far.
    if (mode == ForceMode2D::Impulse && type_ == BodyType2D::Dynamic)
        predictedVelocity_ += force / PredictedMass();
}

void Rigidbody2D::AddForceAtPosition(Vec2 force, Vec2 worldPoint, ForceMode2D mode) {
    PendingOp op{mode == ForceMode2D::Impulse ? PendingOp::ImpulseAt : PendingOp::ForceAt, force, worldPoint,
                 0.0f};
    if (body_) return Apply(op);
    pending_.push_back(op);
    // The linear change does not depend on where the impulse lands, so AddForce's prediction holds
    // here. The spin would need the inertia, which only a body has.
    if (mode == ForceMode2D::Impulse && type_ == BodyType2D::Dynamic)
        predictedVelocity_ += force / PredictedMass();
}

void Rigidbody2D::AddTorque(float torque, ForceMode2D mode) {
    PendingOp op{
        mode == ForceMode2D::Impulse ? PendingOp::AngularImpulse : PendingOp::Torque, {}, {}, torque};
    if (body_) return Apply(op);
    pending_.push_back(op);
}

// Needs an existing body_ and does not check for it. The true arguments wake a sleeping body,
// which would otherwise ignore the force or impulse.
void Rigidbody2D::Apply(const PendingOp& op) {
    switch (op.kind) {
        case PendingOp::SetVelocity:
            body_->SetLinearVelocity(B2(op.v));
            break;
        case PendingOp::SetAngularVelocity:
            body_->SetAngularVelocity(op.f * kDeg2Rad);
            break;
        case PendingOp::Force:
            body_->ApplyForceToCenter(B2(op.v), true);
            break;
        case PendingOp::Impulse:
            body_->ApplyLinearImpulseToCenter(B2(op.v), true);
            break;
        case PendingOp::ForceAt:
            body_->ApplyForce(B2(op.v), B2(op.point), true);
            break;
        case PendingOp::ImpulseAt:
            body_->ApplyLinearImpulse(B2(op.v), B2(op.point), true);
            break;
        case PendingOp::Torque:
            body_->ApplyTorque(op.f, true);
            break;
        case PendingOp::AngularImpulse:
            body_->ApplyAngularImpulse(op.f, true);
            break;
    }
}

void Rigidbody2D::SetGravityScale(float scale) {
    gravityScale_ = scale;
    if (body_) body_->SetGravityScale(scale);
}

Vec2 Rigidbody2D::CentreOfMass() const {
    if (body_ && body_->GetType() == b2_dynamicBody) return V2(body_->GetLocalCenter());
    return centreOverride_.value_or(Vec2{});
}

void Rigidbody2D::SetCentreOfMass(Vec2 local) {
    centreOverride_ = local;
    if (body_ && physics_) physics_->ApplyMassData(*this);
}

Vec2 Rigidbody2D::WorldCentreOfMass() const {
    if (body_ && body_->GetType() == b2_dynamicBody) return V2(body_->GetWorldCenter());
    // Turns the local offset by the object's rotation before adding the position: at (10, 0),
    // rotated 180 degrees, a local centre of (1, 0) lies at (9, 0).
    return Position() + CentreOfMass().Rotated(Rotation());
}

void Rigidbody2D::SetWorldCentreOfMass(Vec2 world) {
    // Undoes the steps of WorldCentreOfMass in reverse order: first the position comes off, then
    // the rotation.
    SetCentreOfMass((world - Position()).Rotated(-Rotation()));
}

void Rigidbody2D::SetSimulated(bool simulated) {
    // Applied by the next sync (disabling a Box2D body ends its contacts).
    simulated_ = simulated;
}

void Rigidbody2D::SetDrag(float drag) {
    drag_ = std::max(0.0f, drag);
    if (body_) body_->SetLinearDamping(drag_);
}

void Rigidbody2D::SetAngularDrag(float drag) {
    angularDrag_ = std::max(0.0f, drag);
    if (body_) body_->SetAngularDamping(angularDrag_);
}

void Rigidbody2D::SetFreezeRotation(bool freeze) {
    freezeRotation_ = freeze;
    if (!body_) return;
    body_->SetFixedRotation(freeze);  // resets the mass data: put the explicit values back
    if (physics_) physics_->ApplyMassData(*this);
}

Vec2 Rigidbody2D::Position() const {
    return body_ ? V2(body_->GetPosition()) : Owner().Position();
}

float Rigidbody2D::Rotation() const {
    return body_ ? body_->GetAngle() * kRad2Deg : Owner().Rotation();
}

void Rigidbody2D::SetPosition(Vec2 world) {
    Owner().SetPosition(world);
    if (!body_) return;
    // SetTransform sets position and angle together, so the current angle is passed back
    // unchanged.
    body_->SetTransform(B2(world), body_->GetAngle());
    // Records the new pose as already synced, so this move is not taken for a separate one by game
    // code. It is read back from the owner so that it equals what a later comparison will read.
    syncedPosition_ = Owner().Position();
}

void Rigidbody2D::SetRotation(float degrees) {
    Owner().SetRotation(degrees);
    if (!body_) return;
    body_->SetTransform(body_->GetPosition(), degrees * kDeg2Rad);
    syncedRotation_ = Owner().Rotation();
}

}  // namespace engine
