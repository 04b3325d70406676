#pragma once
// The 2D physics service: owns the Box2D world, keeps bodies and fixtures in line with the scene, steps
// once per physics step of the World (time scale × 0.02 s; none at scale 0) and reports trigger contacts.
//
// One step (OnFixedStep):
//   1. sync: bodies are made for new Rigidbody2Ds, fixtures are added, removed (collider disabled or its
//      object deactivated) or rebuilt (shape, scale or placement changed), objects moved by game code
//      teleport their bodies, static colliders follow their objects;
//   2. the Box2D step;
//   3. every dynamic and kinematic body writes its pose back to its object;
//   4. trigger reports, never from inside Box2D's callbacks (handlers destroy and create objects):
//      first the contacts that began or ended in this step, in the order Box2D found them, then "stay"
//      for every pair that was already touching before the step and still is.
//
// Contacts are tracked per pair of colliders, so rebuilding a fixture (a swipe path that grows, a
// bomb wave that scales) does not end and restart a contact that goes on overlapping.
//
// Ending contacts: a collider that is disabled or deactivated ends its contacts with an exit report
// after the next step. A collider (or its object) that is being destroyed takes part in no report from
// the moment destruction is requested: neither side hears an exit, and a component that is being
// destroyed never receives a report. Trigger reports reach components whether or not they are enabled
// (an object that only deactivated itself still hears its exits).
//
// Box2D rules that stay: two bodies meet only when at least one of them is dynamic, so kinematic and
// static bodies (and colliders without a Rigidbody2D) never report contacts with each other.
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/World.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"

class b2World;
class b2Contact;

namespace engine {

class PhysicsWorld final : public Subsystem {
  public:
    PhysicsWorld();
    ~PhysicsWorld() override;

    Vec2 Gravity() const;
    void SetGravity(Vec2 g);
    // Box2D solver iterations per step (defaults 8 and 3).
    void SetIterations(int velocity, int position);

    // Colliders whose shapes overlap the circle / contain the point (active colliders only).
    std::vector<Collider2D*> OverlapCircle(Vec2 centre, float radius);
    std::vector<Collider2D*> OverlapPoint(Vec2 point);

    // Number of collider pairs currently touching (as last reported).
    size_t ContactCount() const;
    // Physics steps taken so far.
    int64_t StepCount() const { return stepCount_; }

    void OnFixedStep(float dt) override;
    void OnComponentDestroyed(Component& c) override;

  private:
    friend class Rigidbody2D;
    friend class Collider2D;
    class Listener;
    class FixtureBuilder;
    struct Pair {
        Ref<Collider2D> a, b;
        Collider2D* rawA;
        Collider2D* rawB;
        int fixtureContacts = 0;  // touching fixture pairs right now
        bool reported = false;    // enter reported, exit not yet
        bool changed = false;     // listed in changed_
        bool dead = false;        // a side was destroyed
        int64_t enteredStep = -1;
    };
    struct PairKey {
        const Collider2D* a;
        const Collider2D* b;
        bool operator==(const PairKey&) const = default;
    };
    struct PairKeyHash {
        size_t operator()(const PairKey& k) const;
    };

    void Register(Rigidbody2D* rb);
    void Register(Collider2D* c);
    void ScanExisting();
    void Sync();
    void SyncBody(Rigidbody2D& rb);
    void CreateBody(Rigidbody2D& rb);
    void DestroyBody(Rigidbody2D& rb);
    void ApplyMassData(Rigidbody2D& rb);
    void SyncCollider(Collider2D& c);
    Rigidbody2D* FindRigidbody(Collider2D& c);
    void BuildFixtures(Collider2D& c, b2Body* body, const Collider2D::ShapeTransform& xf);
    void RemoveFixtures(Collider2D& c);
    void ReleaseCollider(Collider2D& c);
    void WriteBack();
    void Dispatch();
    bool Usable(size_t index, int kind, Collider2D*& a, Collider2D*& b) const;
    void TryEnter(size_t index);
    void DispatchPair(size_t index, int kind);
    void DispatchSide(Collider2D& self, Collider2D& other, int kind);
    void ContactChanged(b2Contact* contact, int delta);
    void ForgetPairsOf(const Collider2D* c);
    void CompactPairs();

    std::unique_ptr<b2World> box2d_;
    std::unique_ptr<Listener> listener_;
    int velocityIterations_ = 8;
    int positionIterations_ = 3;
    bool scanned_ = false;
    int64_t stepCount_ = 0;
    uint64_t rigidbodyGeneration_ = 1;
    std::vector<Ref<Rigidbody2D>> bodies_;
    std::vector<Ref<Collider2D>> colliders_;
    std::vector<Pair> pairs_;  // in order of first contact: reports go out in a repeatable order
    std::unordered_map<PairKey, size_t, PairKeyHash> pairIndex_;
    std::vector<size_t> changed_;
    std::vector<Component*> targets_;  // scratch list of one side's receivers
};

// Registers "Rigidbody2D", "CircleCollider2D" and "EdgeCollider2D" for templates.
class ComponentRegistry;
void RegisterPhysicsComponents(ComponentRegistry& registry);

}  // namespace engine
