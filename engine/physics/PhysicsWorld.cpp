#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include <box2d/box2d.h>

#include "engine/core/Log.h"

namespace engine {

namespace {

b2Vec2 B2(Vec2 v) {
    return {v.x, v.y};
}
Vec2 V2(const b2Vec2& v) {
    return {v.x, v.y};
}

enum Kind { kEnter = 0, kStay = 1, kExit = 2 };

Collider2D* ColliderOf(b2Fixture* f) {
    return reinterpret_cast<Collider2D*>(f->GetUserData().pointer);
}

bool BeingDestroyed(const Collider2D& c) {
    return c.IsDestroying() || c.Owner().IsDestroying();
}

// Local placement of one object as an affine map into its parent's space.
void ComposeLocal(const SceneObject& o, float* m) {
    const float rad = o.LocalRotation() * kDeg2Rad;
    const float c = std::cos(rad), s = std::sin(rad);
    const Vec2 sc = o.LocalScale();
    const Vec2 t = o.LocalPosition();
    const float l[6] = {c * sc.x, s * sc.x, -s * sc.y, c * sc.y, t.x, t.y};
    const float r[6] = {l[0] * m[0] + l[2] * m[1],        l[1] * m[0] + l[3] * m[1],
                        l[0] * m[2] + l[2] * m[3],        l[1] * m[2] + l[3] * m[3],
                        l[0] * m[4] + l[2] * m[5] + l[4], l[1] * m[4] + l[3] * m[5] + l[5]};
    std::copy(std::begin(r), std::end(r), m);
}

// World pose of an object. Objects at the top of the scene (most bodies) read their local values, which
// is what the transform chain gives for them anyway, without the trigonometry.
bool TopLevel(const SceneObject& o) {
    if (o.Parent()) return false;
    const SceneObject& root = o.GetWorld().SceneRoot();
    return root.LocalPosition() == Vec2{} && root.LocalRotation() == 0.0f &&
           root.LocalScale() == Vec2{1.0f, 1.0f};
}
Vec2 WorldPosition(const SceneObject& o) {
    return TopLevel(o) ? o.LocalPosition() : o.Position();
}
float WorldRotation(const SceneObject& o) {
    return TopLevel(o) ? o.LocalRotation() : o.Rotation();
}

}  // namespace

// ---- Box2D callbacks: only count, never call game code ----

class PhysicsWorld::Listener final : public b2ContactListener {
  public:
    explicit Listener(PhysicsWorld* owner) : owner_(owner) {}
    void BeginContact(b2Contact* contact) override { owner_->ContactChanged(contact, +1); }
    void EndContact(b2Contact* contact) override { owner_->ContactChanged(contact, -1); }

  private:
    PhysicsWorld* owner_;
};

// Turns a collider's shapes into fixtures on one body.
class PhysicsWorld::FixtureBuilder final : public Collider2D::ShapeSink {
  public:
    FixtureBuilder(Collider2D& c, b2Body* body) : c_(c), body_(body) {}

    void Circle(Vec2 centre, float radius) override {
        if (!(radius > 0.0f)) return;
        b2CircleShape s;
        s.m_p = B2(centre);
        s.m_radius = radius;
        Add(s);
    }

    void Segment(Vec2 a, Vec2 b, float radius) override {
        const Vec2 d = b - a;
        const float len = d.Length();
        if (radius < kMinRoundRadius) {
            if (len <= kMinLength) return;
            b2EdgeShape s;
            s.SetTwoSided(B2(a), B2(b));
            Add(s);
            return;
        }
        if (len <= b2_linearSlop) {
            Circle((a + b) * 0.5f, radius);
            return;
        }
        // A capsule: a thin box whose rounded skin makes up the radius.
        const float halfThickness = std::min(kCoreHalfThickness, radius * 0.5f);
        b2PolygonShape s;
        s.SetAsBox(len * 0.5f, halfThickness, B2((a + b) * 0.5f), std::atan2(d.y, d.x));
        s.m_radius = radius - halfThickness;
        Add(s);
    }

  private:
    static constexpr float kMinRoundRadius = 1e-3f;
    static constexpr float kMinLength = 1e-5f;
    static constexpr float kCoreHalfThickness = 0.5f * b2_linearSlop;

    void Add(const b2Shape& shape) {
        b2FixtureDef def;
        def.shape = &shape;
        def.isSensor = c_.IsTrigger();
        def.density = c_.Density();
        def.friction = 0.2f;
        def.filter.categoryBits = c_.CategoryBits();
        def.filter.maskBits = c_.MaskBits();
        def.userData.pointer = reinterpret_cast<uintptr_t>(&c_);
        c_.fixtures_.push_back(body_->CreateFixture(&def));
    }

    Collider2D& c_;
    b2Body* body_;
};

size_t PhysicsWorld::PairKeyHash::operator()(const PairKey& k) const {
    const auto a = reinterpret_cast<uintptr_t>(k.a), b = reinterpret_cast<uintptr_t>(k.b);
    return std::hash<uintptr_t>()(a) ^ (std::hash<uintptr_t>()(b) * 0x9E3779B97F4A7C15ull);
}

// ---- life ----

PhysicsWorld::PhysicsWorld()
    : box2d_(std::make_unique<b2World>(b2Vec2(0.0f, -9.81f))), listener_(new Listener(this)) {
    box2d_->SetContactListener(listener_.get());
    // Sleeping bodies stop updating their contacts; items, weapons and fences must always report.
    box2d_->SetAllowSleeping(false);
}

PhysicsWorld::~PhysicsWorld() {
    // Whatever is still registered lets go of this world (the b2World frees the Box2D objects).
    for (auto& r : colliders_)
        if (Collider2D* c = r.Get()) {
            c->physics_ = nullptr;
            c->fixtures_.clear();
            c->fixtureBody_ = nullptr;
            c->ownStatic_ = nullptr;
        }
    for (auto& r : bodies_)
        if (Rigidbody2D* rb = r.Get()) {
            rb->physics_ = nullptr;
            rb->body_ = nullptr;
        }
    box2d_->SetContactListener(nullptr);
}

Vec2 PhysicsWorld::Gravity() const {
    return V2(box2d_->GetGravity());
}
void PhysicsWorld::SetGravity(Vec2 g) {
    box2d_->SetGravity(B2(g));
}

void PhysicsWorld::SetIterations(int velocity, int position) {
    velocityIterations_ = std::max(1, velocity);
    positionIterations_ = std::max(1, position);
}

void PhysicsWorld::Register(Rigidbody2D* rb) {
    if (rb->physics_) return;
    rb->physics_ = this;
    bodies_.emplace_back(rb);
    ++rigidbodyGeneration_;
}

void PhysicsWorld::Register(Collider2D* c) {
    if (c->physics_) return;
    c->physics_ = this;
    colliders_.emplace_back(c);
}

void PhysicsWorld::ScanExisting() {
    // Components made before this service was added have not registered themselves.
    scanned_ = true;
    for (Rigidbody2D* rb : GetWorld().FindComponents<Rigidbody2D>(true)) Register(rb);
    for (Collider2D* c : GetWorld().FindComponents<Collider2D>(true)) Register(c);
}

void PhysicsWorld::OnComponentDestroyed(Component& c) {
    if (auto* col = dynamic_cast<Collider2D*>(&c)) {
        ReleaseCollider(*col);
    } else if (auto* rb = dynamic_cast<Rigidbody2D*>(&c)) {
        DestroyBody(*rb);
        rb->physics_ = nullptr;
        ++rigidbodyGeneration_;
    }
}

// ---- the step ----

void PhysicsWorld::OnFixedStep(float dt) {
    if (!(dt > 0.0f)) return;
    Sync();
    box2d_->Step(dt, velocityIterations_, positionIterations_);
    ++stepCount_;
    WriteBack();
    Dispatch();
}

void PhysicsWorld::Sync() {
    if (!scanned_) ScanExisting();
    std::erase_if(bodies_, [](const Ref<Rigidbody2D>& r) { return !r; });
    std::erase_if(colliders_, [](const Ref<Collider2D>& r) { return !r; });
    // Bodies first: colliders attach to them.
    for (size_t i = 0; i < bodies_.size(); ++i)
        if (Rigidbody2D* rb = bodies_[i].Get()) SyncBody(*rb);
    for (size_t i = 0; i < colliders_.size(); ++i)
        if (Collider2D* c = colliders_[i].Get()) SyncCollider(*c);
    for (size_t i = 0; i < bodies_.size(); ++i) {
        Rigidbody2D* rb = bodies_[i].Get();
        if (!rb || !rb->body_) continue;
        if (rb->massDirty_) ApplyMassData(*rb);
        if (!rb->pending_.empty()) {
            // What was asked before the body existed, in the order it was asked.
            auto ops = std::move(rb->pending_);
            rb->pending_.clear();
            for (auto& op : ops) rb->Apply(op);
        }
    }
}

void PhysicsWorld::SyncBody(Rigidbody2D& rb) {
    const bool live = rb.IsActiveAndEnabled() && !rb.Owner().IsDestroying();
    if (rb.IsDestroying() || rb.Owner().IsDestroying()) {
        // Colliders below stop looking at a body that is going away.
        if (rb.body_) {
            DestroyBody(rb);
            ++rigidbodyGeneration_;
        }
        return;
    }
    if (!rb.body_) {
        if (!live) return;
        CreateBody(rb);
    }
    static constexpr b2BodyType kTypes[] = {b2_dynamicBody, b2_kinematicBody, b2_staticBody};
    const b2BodyType type = kTypes[int(rb.type_)];
    if (rb.body_->GetType() != type) {
        rb.body_->SetType(type);
        rb.massDirty_ = true;
    }
    const bool enabled = live && rb.simulated_;
    if (rb.body_->IsEnabled() != enabled) rb.body_->SetEnabled(enabled);
    if (!enabled) return;
    const Vec2 p = WorldPosition(rb.Owner());
    const float r = WorldRotation(rb.Owner());
    if (p != rb.syncedPosition_ || r != rb.syncedRotation_) {
        // Game code moved the object: the body follows (keeping its velocity).
        rb.body_->SetTransform(B2(p), r * kDeg2Rad);
        rb.syncedPosition_ = p;
        rb.syncedRotation_ = r;
    }
}

void PhysicsWorld::CreateBody(Rigidbody2D& rb) {
    static constexpr b2BodyType kTypes[] = {b2_dynamicBody, b2_kinematicBody, b2_staticBody};
    b2BodyDef def;
    def.type = kTypes[int(rb.type_)];
    rb.syncedPosition_ = WorldPosition(rb.Owner());
    rb.syncedRotation_ = WorldRotation(rb.Owner());
    def.position = B2(rb.syncedPosition_);
    def.angle = rb.syncedRotation_ * kDeg2Rad;
    def.gravityScale = rb.gravityScale_;
    def.linearDamping = rb.drag_;
    def.angularDamping = rb.angularDrag_;
    def.fixedRotation = rb.freezeRotation_;
    def.allowSleep = false;
    def.userData.pointer = reinterpret_cast<uintptr_t>(&rb);
    rb.body_ = box2d_->CreateBody(&def);
    rb.massDirty_ = true;
    ++rigidbodyGeneration_;
}

void PhysicsWorld::DestroyBody(Rigidbody2D& rb) {
    if (!rb.body_) return;
    // Colliders on the body (also those that built no shape) let go of it and find a new home at the
    // next sync.
    for (auto& r : colliders_)
        if (Collider2D* c = r.Get(); c && c->fixtureBody_ == rb.body_) RemoveFixtures(*c);
    box2d_->DestroyBody(rb.body_);
    rb.body_ = nullptr;
}

void PhysicsWorld::ApplyMassData(Rigidbody2D& rb) {
    rb.massDirty_ = false;
    b2Body* b = rb.body_;
    if (!b || b->GetType() != b2_dynamicBody) return;
    b->ResetMassData();
    b2MassData d;
    b->GetMassData(&d);
    const float autoMass = d.mass > 0.0f ? d.mass : 1.0f;
    float centralInertia = d.I - d.mass * b2Dot(d.center, d.center);
    // A body without area (no colliders, or edges only) still turns: treat it as a disc of diameter 1.
    if (!(centralInertia > 1e-9f)) centralInertia = 0.125f * autoMass;
    const float mass = rb.massOverride_.value_or(autoMass);
    centralInertia *= mass / autoMass;
    const b2Vec2 centre = rb.centreOverride_ ? B2(*rb.centreOverride_) : d.center;
    d.mass = mass;
    d.center = centre;
    d.I = centralInertia + mass * b2Dot(centre, centre);
    b->SetMassData(&d);
}

Rigidbody2D* PhysicsWorld::FindRigidbody(Collider2D& c) {
    // The cached answer holds while the chain of ancestors and the set of bodies stay the same.
    bool same = c.rigidbodyGeneration_ == rigidbodyGeneration_;
    size_t n = 0;
    for (const SceneObject* o = &c.Owner(); o; o = o->Parent(), ++n) {
        if (n >= c.ancestry_.size() || c.ancestry_[n] != o) {
            same = false;
            break;
        }
    }
    if (same && n == c.ancestry_.size()) return c.rigidbody_;
    c.ancestry_.clear();
    for (const SceneObject* o = &c.Owner(); o; o = o->Parent()) c.ancestry_.push_back(o);
    c.rigidbodyGeneration_ = rigidbodyGeneration_;
    c.rigidbody_ = c.Owner().GetComponentInParent<Rigidbody2D>();
    return c.rigidbody_;
}

void PhysicsWorld::SyncCollider(Collider2D& c) {
    const bool live = c.IsActiveAndEnabled() && !c.Owner().IsDestroying();
    if (!live) {
        RemoveFixtures(c);
        return;
    }
    Rigidbody2D* rb = FindRigidbody(c);
    b2Body* target = nullptr;
    const SceneObject* bodyObject = nullptr;
    if (rb) {
        target = rb->body_;
        bodyObject = &rb->Owner();
        if (c.ownStatic_) {
            RemoveFixtures(c);
            box2d_->DestroyBody(c.ownStatic_);
            c.ownStatic_ = nullptr;
        }
        if (!target) {
            RemoveFixtures(c);
            return;
        }
    } else {
        const Vec2 p = WorldPosition(c.Owner());
        const float r = WorldRotation(c.Owner());
        if (!c.ownStatic_) {
            b2BodyDef def;
            def.type = b2_staticBody;
            def.position = B2(p);
            def.angle = r * kDeg2Rad;
            c.ownStatic_ = box2d_->CreateBody(&def);
            c.staticPosition_ = p;
            c.staticRotation_ = r;
        } else if (p != c.staticPosition_ || r != c.staticRotation_) {
            c.ownStatic_->SetTransform(B2(p), r * kDeg2Rad);
            c.staticPosition_ = p;
            c.staticRotation_ = r;
        }
        target = c.ownStatic_;
        bodyObject = &c.Owner();
    }

    // Collider-local to body frame: the objects' local placements up to the body's object, then that
    // object's world scale (the body frame itself is unscaled).
    Collider2D::ShapeTransform xf;
    const SceneObject* o = &c.Owner();
    for (; o && o != bodyObject; o = o->Parent()) ComposeLocal(*o, xf.m);
    Vec2 bodyScale{1.0f, 1.0f};
    for (const SceneObject* a = bodyObject; a; a = a->Parent()) {
        const Vec2 s = a->LocalScale();
        bodyScale = {bodyScale.x * s.x, bodyScale.y * s.y};
    }
    for (int i : {0, 2, 4}) xf.m[i] *= bodyScale.x;
    for (int i : {1, 3, 5}) xf.m[i] *= bodyScale.y;
    const Vec2 lossy = c.Owner().LossyScale();
    xf.radiusScale = std::max(std::fabs(lossy.x), std::fabs(lossy.y));

    if (target == c.fixtureBody_ && !c.dirty_ && xf == c.builtTransform_) return;
    RemoveFixtures(c);
    BuildFixtures(c, target, xf);
}

void PhysicsWorld::BuildFixtures(Collider2D& c, b2Body* body, const Collider2D::ShapeTransform& xf) {
    FixtureBuilder builder(c, body);
    c.BuildShapes(xf, builder);
    c.fixtureBody_ = body;
    c.builtTransform_ = xf;
    c.dirty_ = false;
    if (auto* rb = reinterpret_cast<Rigidbody2D*>(body->GetUserData().pointer)) rb->massDirty_ = true;
}

void PhysicsWorld::RemoveFixtures(Collider2D& c) {
    if (c.fixtureBody_) {
        // Box2D reports the end of every touching contact of these fixtures (counted, not dispatched).
        for (b2Fixture* f : c.fixtures_) c.fixtureBody_->DestroyFixture(f);
        if (auto* rb = reinterpret_cast<Rigidbody2D*>(c.fixtureBody_->GetUserData().pointer))
            rb->massDirty_ = true;
    }
    c.fixtures_.clear();
    c.fixtureBody_ = nullptr;
}

void PhysicsWorld::ReleaseCollider(Collider2D& c) {
    if (c.physics_ != this) return;
    RemoveFixtures(c);
    if (c.ownStatic_) {
        box2d_->DestroyBody(c.ownStatic_);
        c.ownStatic_ = nullptr;
    }
    ForgetPairsOf(&c);
    c.physics_ = nullptr;
    c.rigidbody_ = nullptr;
}

void PhysicsWorld::WriteBack() {
    for (size_t i = 0; i < bodies_.size(); ++i) {
        Rigidbody2D* rb = bodies_[i].Get();
        if (!rb || !rb->body_ || !rb->body_->IsEnabled() || rb->body_->GetType() == b2_staticBody) continue;
        SceneObject& o = rb->Owner();
        const Vec2 p = V2(rb->body_->GetPosition());
        const float r = rb->body_->GetAngle() * kRad2Deg;
        if (TopLevel(o)) {
            o.SetLocalPosition(p);
            o.SetLocalRotation(r);
            rb->syncedPosition_ = p;
            rb->syncedRotation_ = r;
            continue;
        }
        o.SetPosition(p);
        o.SetRotation(r);
        // Read back what the object now says, so the next sync sees only moves made by game code.
        rb->syncedPosition_ = o.Position();
        rb->syncedRotation_ = o.Rotation();
    }
}

// ---- contacts ----

void PhysicsWorld::ContactChanged(b2Contact* contact, int delta) {
    b2Fixture* fa = contact->GetFixtureA();
    b2Fixture* fb = contact->GetFixtureB();
    if (!fa->IsSensor() && !fb->IsSensor()) return;
    Collider2D* ca = ColliderOf(fa);
    Collider2D* cb = ColliderOf(fb);
    if (!ca || !cb || ca == cb) return;
    const PairKey key{std::min(ca, cb), std::max(ca, cb)};
    auto it = pairIndex_.find(key);
    size_t index;
    if (it == pairIndex_.end()) {
        if (delta < 0) return;
        index = pairs_.size();
        pairs_.push_back(Pair{Ref<Collider2D>(ca), Ref<Collider2D>(cb), ca, cb});
        pairIndex_.emplace(key, index);
    } else {
        index = it->second;
    }
    Pair& p = pairs_[index];
    p.fixtureContacts = std::max(0, p.fixtureContacts + delta);
    if (!p.changed) {
        p.changed = true;
        changed_.push_back(index);
    }
}

void PhysicsWorld::ForgetPairsOf(const Collider2D* c) {
    for (auto& p : pairs_) {
        if (p.dead || (p.rawA != c && p.rawB != c)) continue;
        p.dead = true;
        pairIndex_.erase(PairKey{std::min(p.rawA, p.rawB), std::max(p.rawA, p.rawB)});
    }
}

void PhysicsWorld::Dispatch() {
    // Begins and ends of this step, in the order Box2D found them.
    auto changed = std::move(changed_);
    changed_.clear();
    for (size_t index : changed) {
        if (index >= pairs_.size()) continue;
        Pair& p = pairs_[index];
        p.changed = false;
        if (p.dead) continue;
        const bool touching = p.fixtureContacts > 0;
        if (touching && !p.reported) {
            TryEnter(index);
        } else if (!touching && p.reported) {
            p.reported = false;
            DispatchPair(index, kExit);
        }
    }
    // Then every pair that goes on touching; a touching pair whose enter could not be told yet (a side
    // was switched off by a handler and back on) enters now.
    for (size_t i = 0, n = pairs_.size(); i < n; ++i) {
        const Pair& p = pairs_[i];
        if (p.dead || p.fixtureContacts <= 0) continue;
        if (!p.reported) {
            TryEnter(i);
        } else if (p.enteredStep != stepCount_) {
            DispatchPair(i, kStay);
        }
    }
    CompactPairs();
}

bool PhysicsWorld::Usable(size_t index, int kind, Collider2D*& a, Collider2D*& b) const {
    const Pair& p = pairs_[index];
    a = p.a.Get();
    b = p.b.Get();
    if (p.dead || !a || !b || BeingDestroyed(*a) || BeingDestroyed(*b)) return false;
    // A collider deactivated by a handler only hears its exit (after the next step), if it had entered.
    return kind == kExit || (a->IsActiveAndEnabled() && b->IsActiveAndEnabled());
}

void PhysicsWorld::TryEnter(size_t index) {
    Collider2D *a, *b;
    if (!Usable(index, kEnter, a, b)) return;
    pairs_[index].reported = true;
    pairs_[index].enteredStep = stepCount_;
    DispatchPair(index, kEnter);
}

void PhysicsWorld::DispatchPair(size_t index, int kind) {
    // Handlers may destroy or deactivate either side between the two halves.
    Collider2D *a, *b;
    if (!Usable(index, kind, a, b)) return;
    DispatchSide(*a, *b, kind);
    if (!Usable(index, kind, a, b)) return;
    DispatchSide(*b, *a, kind);
}

void PhysicsWorld::DispatchSide(Collider2D& self, Collider2D& other, int kind) {
    // Nothing is freed during a physics step (destruction waits for the end of the frame), so plain
    // pointers stay valid; a handler may only mark things as being destroyed.
    SceneObject& own = self.Owner();
    SceneObject& bodyObject = self.BodyObject();
    std::vector<Component*>& targets = targets_;
    targets.clear();
    for (auto& c : own.Components()) targets.push_back(c.get());
    if (&bodyObject != &own)
        for (auto& c : bodyObject.Components()) targets.push_back(c.get());
    for (size_t i = 0; i < targets.size(); ++i) {
        Component* c = targets[i];
        if (c->IsDestroying() || c->Owner().IsDestroying()) continue;
        // Stop as soon as a handler has destroyed either collider.
        if (BeingDestroyed(self) || BeingDestroyed(other)) return;
        try {
            switch (kind) {
                case kEnter:
                    c->OnTriggerEnter2D(other);
                    break;
                case kStay:
                    c->OnTriggerStay2D(other);
                    break;
                default:
                    c->OnTriggerExit2D(other);
                    break;
            }
        } catch (...) {
            // Logged and counted like any other escaping callback; the other handlers still run.
            static const char* names[] = {"OnTriggerEnter2D", "OnTriggerStay2D", "OnTriggerExit2D"};
            std::exception_ptr error = std::current_exception();
            GetWorld().Guard(c->TypeName() + "." + names[kind] + " on '" + c->Owner().Path() + "'",
                             [error] { std::rethrow_exception(error); });
        }
    }
}

void PhysicsWorld::CompactPairs() {
    // Ended pairs stay listed (and are found again if they touch again) until they make up a good part
    // of the list; then the list is rebuilt in order.
    auto removable = [](const Pair& p) {
        return p.dead || (!p.reported && p.fixtureContacts == 0 && !p.changed);
    };
    const size_t count = size_t(std::count_if(pairs_.begin(), pairs_.end(), removable));
    if (count == 0 || count * 4 < pairs_.size()) return;
    std::vector<Pair> kept;
    kept.reserve(pairs_.size() - count);
    for (auto& p : pairs_)
        if (!removable(p)) kept.push_back(std::move(p));
    pairs_ = std::move(kept);
    pairIndex_.clear();
    changed_.clear();
    for (size_t i = 0; i < pairs_.size(); ++i) {
        Pair& p = pairs_[i];
        pairIndex_.emplace(PairKey{std::min(p.rawA, p.rawB), std::max(p.rawA, p.rawB)}, i);
        if (p.changed) changed_.push_back(i);
    }
}

size_t PhysicsWorld::ContactCount() const {
    return size_t(
        std::count_if(pairs_.begin(), pairs_.end(), [](const Pair& p) { return !p.dead && p.reported; }));
}

// ---- queries ----

namespace {
class CollectFixtures final : public b2QueryCallback {
  public:
    bool ReportFixture(b2Fixture* f) override {
        found.push_back(f);
        return true;
    }
    std::vector<b2Fixture*> found;
};

void AddLive(std::vector<Collider2D*>& out, Collider2D* c) {
    if (!c || BeingDestroyed(*c) || !c->IsActiveAndEnabled()) return;
    if (std::find(out.begin(), out.end(), c) == out.end()) out.push_back(c);
}
}  // namespace

std::vector<Collider2D*> PhysicsWorld::OverlapCircle(Vec2 centre, float radius) {
    std::vector<Collider2D*> out;
    b2CircleShape probe;
    probe.m_radius = std::max(radius, 0.0f);
    b2Transform at;
    at.Set(B2(centre), 0.0f);
    CollectFixtures q;
    b2AABB box;
    probe.ComputeAABB(&box, at, 0);
    box2d_->QueryAABB(&q, box);
    for (b2Fixture* f : q.found)
        if (b2TestOverlap(&probe, 0, f->GetShape(), 0, at, f->GetBody()->GetTransform()))
            AddLive(out, ColliderOf(f));
    return out;
}

std::vector<Collider2D*> PhysicsWorld::OverlapPoint(Vec2 point) {
    std::vector<Collider2D*> out;
    CollectFixtures q;
    b2AABB box;
    box.lowerBound = B2(point) - b2Vec2(1e-4f, 1e-4f);
    box.upperBound = B2(point) + b2Vec2(1e-4f, 1e-4f);
    box2d_->QueryAABB(&q, box);
    for (b2Fixture* f : q.found)
        if (f->TestPoint(B2(point))) AddLive(out, ColliderOf(f));
    return out;
}

}  // namespace engine
