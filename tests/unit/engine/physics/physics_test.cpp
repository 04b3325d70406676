/*
 * Drives the physics subsystem through scene objects: objects get bodies and colliders, a World
 * advances by frames, and the resulting positions, velocities and trigger reports are checked.
 * Bodies and contacts follow the objects when physics steps run, so a test sets its objects up,
 * steps, and then reads the outcome. Motion is measured against a plain Box2D world stepped the
 * same number of times. Trigger tests attach recorders that stamp what they hear with the physics
 * step count, so timing and duplicates show up as well as totals. The last test builds the same
 * components from JSON templates in a temporary directory.
 */
#include <gtest/gtest.h>

#include <box2d/box2d.h>

#include <filesystem>
#include <fstream>

#include "engine/assets/Template.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"

using namespace engine;

namespace {

// One trigger report as seen by a component: what kind, from whom, at which physics step.
struct Report {
    // One of "enter", "stay" or "exit"; Count and Steps compare the text exactly.
    std::string kind;
    std::string other;  // name of the other collider's object
    int64_t step;
};

// Writes down the trigger callbacks its object receives. Attached to both sides of a pair, two
// recorders show whether both sides heard the same events at the same steps.
class Recorder : public Component {
  public:
    explicit Recorder(PhysicsWorld* p) : physics(p) {}
    void OnTriggerEnter2D(Collider2D& other) override { Add("enter", other); }
    void OnTriggerStay2D(Collider2D& other) override { Add("stay", other); }
    void OnTriggerExit2D(Collider2D& other) override { Add("exit", other); }
    int Count(const std::string& kind) const {
        return int(
            std::count_if(reports.begin(), reports.end(), [&](const Report& r) { return r.kind == kind; }));
    }
    // Keeps arrival order and repeats, so a stay reported twice within one step appears as the
    // same number twice and fails a comparison with the expected list.
    std::vector<int64_t> Steps(const std::string& kind) const {
        std::vector<int64_t> out;
        for (auto& r : reports)
            if (r.kind == kind) out.push_back(r.step);
        return out;
    }
    // Runs after the report has been stored, so a handler that destroys or deactivates an object
    // cannot lose the entry that triggered it.
    std::function<void(const std::string&, Collider2D&)> onReport;
    // Shared, so a test can still read it after the recorder's object is gone.
    std::shared_ptr<std::vector<Report>> log = std::make_shared<std::vector<Report>>();
    // Bound to the vector that log points to when the recorder is built, so log has to be declared
    // first. Giving log another vector later would leave this reference on the old one.
    std::vector<Report>& reports = *log;
    PhysicsWorld* physics;

  private:
    // The other object's name is copied into the report, which keeps the entry readable after that
    // object has been destroyed.
    void Add(const std::string& kind, Collider2D& other) {
        reports.push_back({kind, other.Owner().Name(), physics->StepCount()});
        if (onReport) onReport(kind, other);
    }
};

class PhysicsTest : public ::testing::Test {
  protected:
    // Each test gets its own fixture object, so step counts start from zero and no contacts carry
    // over from another test.
    void SetUp() override { physics = world.AddSubsystem<PhysicsWorld>(); }

    // A dynamic body with a circular trigger.
    SceneObject* Item(const std::string& name, Vec2 at, float radius = 0.25f, float gravityScale = 0.0f) {
        SceneObject* o = world.CreateObject(name);
        o->SetLocalPosition(at);
        auto* rb = o->AddComponent<Rigidbody2D>();
        // With the default scale of 0 the item stays where it was placed unless a test gives it a
        // velocity, which keeps the distances in the tests easy to work out.
        rb->SetGravityScale(gravityScale);
        auto* c = o->AddComponent<CircleCollider2D>();
        c->SetRadius(radius);
        c->SetTrigger(true);
        return o;
    }
    // A static trigger line (no Rigidbody2D) from `a` to `b` in its own space.
    SceneObject* Fence(const std::string& name, Vec2 at, std::vector<Vec2> points, float edgeRadius = 0.1f) {
        SceneObject* o = world.CreateObject(name);
        o->SetLocalPosition(at);
        auto* e = o->AddComponent<EdgeCollider2D>();
        e->SetPoints(std::move(points));
        e->SetEdgeRadius(edgeRadius);
        e->SetTrigger(true);
        return o;
    }
    // Runs frames until `n` more physics steps have happened.
    void Steps(int n) {
        // Counts physics steps, not frames. A 1/60 s frame is shorter than a 0.02 s step, so some
        // frames bring no step at all. The guard ends the loop after 10000 frames when steps do
        // not come, for example at time scale 0.
        const int64_t target = physics->StepCount() + n;
        for (int guard = 0; physics->StepCount() < target && guard < 10000; ++guard) world.StepFrames(1);
    }

    World world;
    PhysicsWorld* physics = nullptr;
};

// A bare Box2D world set up like the engine's: same gravity, no sleeping.
struct BareWorld {
    b2World w{b2Vec2(0.0f, -9.81f)};
    // A sleeping body is no longer moved by the solver, which would let the two worlds drift
    // apart.
    BareWorld() { w.SetAllowSleeping(false); }
    // Builds the reference body. Box2D copies the definitions and clones the shape, so the locals
    // may go out of scope; the returned body belongs to w and is valid only as long as w is.
    b2Body* Circle(Vec2 at, float radius, float gravityScale, float damping = 0.0f,
                   float angularDamping = 0.0f) {
        b2BodyDef def;
        def.type = b2_dynamicBody;
        def.position.Set(at.x, at.y);
        def.gravityScale = gravityScale;
        def.linearDamping = damping;
        def.angularDamping = angularDamping;
        def.allowSleep = false;
        b2Body* b = w.CreateBody(&def);
        b2CircleShape s;
        s.m_radius = radius;
        b2FixtureDef fd;
        fd.shape = &s;
        // The density gives the body a mass from its area. It need not match the engine body's
        // mass, because neither free fall nor damping depends on mass.
        fd.density = 1.0f;
        // A sensor takes part in no collision response, like the trigger collider it is compared
        // with.
        fd.isSensor = true;
        b->CreateFixture(&fd);
        return b;
    }
    void Step(int n, float dt) {
        // 8 velocity and 3 position iterations. They matter for contacts and joints, and this
        // world has neither.
        for (int i = 0; i < n; ++i) w.Step(dt, 8, 3);
    }
};

}  // namespace

// ---- motion ----

TEST_F(PhysicsTest, FallsUnderGravityExactlyLikeBareBox2D) {
    struct Case {
        float timeScale;
        float gravityScale;
        float drag;
        float angularDrag;
        float spin;  // degrees per second
    };
    // The cases cover plain fall, slow motion with spin, both kinds of damping with reduced
    // gravity, and double speed with double gravity.
    for (const Case& c : {Case{1.0f, 1.0f, 0.0f, 0.0f, 0.0f}, Case{0.5f, 1.0f, 0.0f, 0.0f, 90.0f},
                          Case{1.0f, 0.3f, 0.4f, 0.2f, -45.0f}, Case{2.0f, 2.0f, 0.0f, 0.0f, 0.0f}}) {
        SCOPED_TRACE(::testing::Message()
                     << "time scale " << c.timeScale << ", gravity scale " << c.gravityScale);
        // A separate world per case, so that the step count and time scale of one case do not
        // reach the next.
        World w;
        auto* phys = w.AddSubsystem<PhysicsWorld>();
        w.SetTimeScale(c.timeScale);
        SceneObject* o = w.CreateObject("Ball");
        o->SetLocalPosition({1, 10});
        auto* rb = o->AddComponent<Rigidbody2D>();
        rb->SetGravityScale(c.gravityScale);
        rb->SetDrag(c.drag);
        rb->SetAngularDrag(c.angularDrag);
        rb->SetAngularVelocity(c.spin);
        auto* col = o->AddComponent<CircleCollider2D>();
        col->SetRadius(0.5f);
        col->SetTrigger(true);
        w.StepFrames(30);
        // The step length scales with time, so the expected count is 25 in each case: at time
        // scale 0.5, half a second of frames is 0.25 s of game time in steps of 0.01 s. One step
        // of tolerance covers rounding at the last frame.
        const int64_t steps = phys->StepCount();
        // 30 frames of 1/60 s at 0.02 s per step of game time.
        EXPECT_NEAR(double(steps), 30.0 / 60.0 * c.timeScale / (0.02 * c.timeScale), 1.0);

        BareWorld bare;
        b2Body* b = bare.Circle({1, 10}, 0.5f, c.gravityScale, c.drag, c.angularDrag);
        // Box2D works in radians and the engine's component in degrees: 90 becomes about 1.5708.
        b->SetAngularVelocity(c.spin * kDeg2Rad);
        // Replays the number of steps the engine really made, so a difference of one step in the
        // count cannot disturb the comparison of positions.
        bare.Step(int(steps), 0.02f * c.timeScale);
        EXPECT_FLOAT_EQ(o->Position().x, b->GetPosition().x);
        EXPECT_FLOAT_EQ(o->Position().y, b->GetPosition().y);
        EXPECT_FLOAT_EQ(rb->Velocity().y, b->GetLinearVelocity().y);
        // The angle goes through a conversion between degrees and radians, hence a tolerance here
        // where position and velocity must agree almost to the last bit.
        EXPECT_NEAR(o->Rotation(), b->GetAngle() * kRad2Deg, 1e-3);
        // Without this, two worlds that both failed to move would count as equal.
        EXPECT_LT(o->Position().y, 10.0f);
    }
}

// Frames at time scale 0 must run without physics steps, and the simulation has to pick up again
// once time moves on. Three frames are 0.05 s, enough for a 0.02 s step.
TEST_F(PhysicsTest, NoStepsAtTimeScaleZero) {
    SceneObject* o = Item("Ball", {0, 5}, 0.5f, 1.0f);
    world.SetTimeScale(0.0f);
    world.StepFrames(20);
    EXPECT_EQ(physics->StepCount(), 0);
    EXPECT_EQ(o->Position(), Vec2(0, 5));
    world.SetTimeScale(1.0f);
    world.StepFrames(3);
    EXPECT_GT(physics->StepCount(), 0);
    EXPECT_LT(o->Position().y, 5.0f);
}

TEST_F(PhysicsTest, ImpulseChangesVelocityByImpulseOverMass) {
    for (float mass : {0.5f, 1.0f, 2.0f, 7.5f}) {
        SCOPED_TRACE(mass);
        SceneObject* o = Item("Ball", {0, 0}, 0.5f);
        auto* rb = o->GetComponent<Rigidbody2D>();
        rb->SetMass(mass);
        // The Box2D body comes into being with the first step; the checks below are about impulses
        // on an existing body.
        Steps(1);
        ASSERT_TRUE(rb->HasBody());
        EXPECT_FLOAT_EQ(rb->Mass(), mass);
        // Comparing differences leaves out any velocity the ball had before the impulse.
        const Vec2 before = rb->Velocity();
        rb->AddImpulse({3.0f, -1.5f});
        EXPECT_FLOAT_EQ(rb->Velocity().x - before.x, 3.0f / mass);
        EXPECT_FLOAT_EQ(rb->Velocity().y - before.y, -1.5f / mass);
        // The inertia of a disc follows the mass: I = m r² / 2, and a torque impulse J spins it by J / I.
        EXPECT_NEAR(rb->Inertia(), 0.5f * mass * 0.25f, 1e-5f);
        // For mass 2 and radius 0.5 the inertia is 0.5 * 2 * 0.25 = 0.25, so the impulse of 0.2
        // adds 0.8 radians per second, about 45.8 degrees per second.
        const float spin = rb->AngularVelocity();
        rb->AddTorque(0.2f, ForceMode2D::Impulse);
        EXPECT_NEAR(rb->AngularVelocity() - spin, 0.2f / (0.5f * mass * 0.25f) * kRad2Deg, 1e-2f);
        // The ball goes before the next mass is tried, since the next one is created at the same
        // place.
        o->Destroy();
        world.StepFrames(1);
    }
}

TEST_F(PhysicsTest, CallsBeforeTheBodyExistsAreKeptInOrder) {
    SceneObject* o = Item("Thrown", {0, 0}, 0.5f);
    auto* rb = o->GetComponent<Rigidbody2D>();
    // The creator throws first and places afterwards, all in the frame of creation; the mass is set
    // later still (as an item's Start does).
    rb->SetVelocity({100, 100});
    // Setting the velocity replaces the 100 from the call before; the impulse that follows adds to
    // this zero. Applied in another order, the calls would end in a different velocity.
    rb->SetVelocity({0, 0});
    rb->AddImpulse({4, 0});
    rb->SetAngularVelocity(30);
    o->SetLocalPosition({5, 5});
    EXPECT_FALSE(rb->HasBody());
    EXPECT_EQ(rb->Velocity(), Vec2(4, 0));  // reported with the mass known so far (1 kg by default)
    // The waiting impulse has to be kept as an impulse and divided by the mass when the body is
    // made: 4 / 2 = 2. Turning it into a velocity at the time of the call would leave 4.
    rb->SetMass(2);
    Steps(1);
    ASSERT_TRUE(rb->HasBody());
    EXPECT_FLOAT_EQ(rb->Velocity().x, 2.0f);
    EXPECT_FLOAT_EQ(rb->Velocity().y, 0.0f);
    EXPECT_FLOAT_EQ(rb->AngularVelocity(), 30.0f);
    // The body exists from the first step on, so it has moved during all steps counted so far: one
    // step gives 2 * 0.02 = 0.04 and an x of 5.04.
    const float travelled = 2.0f * 0.02f * float(physics->StepCount());
    EXPECT_FLOAT_EQ(o->Position().x, 5.0f + travelled);
    EXPECT_FLOAT_EQ(o->Position().y, 5.0f);
}

// The pose written to the object wins over the body's own, and the step then continues from there:
// -10 plus one step at 1 unit per second is -9.98. The velocity must not pick up the size of the
// jump.
TEST_F(PhysicsTest, MovingTheObjectTeleportsTheBodyAndKeepsItsVelocity) {
    SceneObject* o = Item("Ball", {0, 0}, 0.5f);
    auto* rb = o->GetComponent<Rigidbody2D>();
    rb->SetVelocity({1, 0});
    Steps(1);
    o->SetPosition({-10, 3});
    o->SetRotation(45);
    Steps(1);
    EXPECT_FLOAT_EQ(o->Position().x, -10.0f + 0.02f);
    EXPECT_FLOAT_EQ(o->Position().y, 3.0f);
    EXPECT_NEAR(o->Rotation(), 45.0f, 1e-4f);
    EXPECT_EQ(rb->Velocity(), Vec2(1, 0));
}

TEST_F(PhysicsTest, CentreOfMassMovesAndSurvivesMassChanges) {
    SceneObject* o = Item("Ball", {2, 1}, 0.5f);
    auto* rb = o->GetComponent<Rigidbody2D>();
    Steps(1);
    // The object is at (2, 1), so the world point (2, 2) is (0, 1) in its own space. The mass
    // change below must leave that offset alone.
    rb->SetWorldCentreOfMass({2, 2});
    EXPECT_NEAR(rb->CentreOfMass().x, 0.0f, 1e-6f);
    EXPECT_NEAR(rb->CentreOfMass().y, 1.0f, 1e-6f);
    rb->SetMass(3);
    EXPECT_NEAR(rb->WorldCentreOfMass().y, 2.0f, 1e-6f);
    EXPECT_FLOAT_EQ(rb->Mass(), 3.0f);
    // An impulse through the centre does not spin the body; one through the origin does.
    rb->AddForceAtPosition({1, 0}, {2, 2}, ForceMode2D::Impulse);
    EXPECT_FLOAT_EQ(rb->AngularVelocity(), 0.0f);
    // Seen from the centre at (2, 2), this point lies one unit below. A push to the right there
    // gives a torque of +1, which turns the body anticlockwise, the positive direction.
    rb->AddForceAtPosition({1, 0}, {2, 1}, ForceMode2D::Impulse);
    EXPECT_GT(rb->AngularVelocity(), 0.0f);
    // Box2D recomputes the mass data from the fixtures when rotation is fixed, so mass and centre
    // have to be put back afterwards; the checks below cover both.
    rb->SetFreezeRotation(true);
    EXPECT_FLOAT_EQ(rb->AngularVelocity(), 0.0f);
    EXPECT_FLOAT_EQ(rb->Mass(), 3.0f);
    EXPECT_NEAR(rb->CentreOfMass().y, 1.0f, 1e-6f);
}

// ---- triggers ----

TEST_F(PhysicsTest, ItemFlyingThroughFenceReportsEnterStayExitOnce) {
    // The fence has two segments that both touch the item: still one pair, one report per step.
    SceneObject* fence = Fence("Fence", {0, 0}, {{0, -5}, {0, 0}, {0, 5}});
    SceneObject* item = Item("Item", {-2, 0});
    auto* fenceRec = fence->AddComponent<Recorder>(physics);
    auto* itemRec = item->AddComponent<Recorder>(physics);
    // 10 units per second is 0.2 units per step, less than the width of the overlap, so the item
    // cannot jump across the fence between two steps.
    item->GetComponent<Rigidbody2D>()->SetVelocity({10, 0});
    while (item->Position().x < 2.0f) world.StepFrames(1);

    for (Recorder* r : {fenceRec, itemRec}) {
        // These two stop the test on failure, because the lines below take the first element of
        // each list.
        ASSERT_EQ(r->Count("enter"), 1);
        ASSERT_EQ(r->Count("exit"), 1);
        const int64_t in = r->Steps("enter")[0], out = r->Steps("exit")[0];
        // Overlap of 2 × (0.25 + 0.1) = 0.7 units at 10 units/s: 3 to 4 steps of 0.02 s.
        EXPECT_GE(out - in, 3);
        EXPECT_LE(out - in, 5);
        // A stay is due at each step strictly between enter and exit: for an enter at step 9 and
        // an exit at step 13 that is 10, 11 and 12.
        std::vector<int64_t> expected;
        for (int64_t s = in + 1; s < out; ++s) expected.push_back(s);
        EXPECT_EQ(r->Steps("stay"), expected);
    }
    EXPECT_EQ(fenceRec->reports.front().other, "Item");
    EXPECT_EQ(itemRec->reports.front().other, "Fence");
    // After the exit the pair must be forgotten, not merely silent.
    EXPECT_EQ(physics->ContactCount(), 0u);
}

TEST_F(PhysicsTest, ColliderOnChildReportsToChildAndToTheBodysObject) {
    SceneObject* fence = Fence("Fence", {0, 0}, {{0, -5}, {0, 5}});
    SceneObject* enemy = world.CreateObject("Enemy");
    enemy->SetLocalPosition({-1, 0});
    auto* rb = enemy->AddComponent<Rigidbody2D>();
    rb->SetGravityScale(0);
    // The child has a collider but no Rigidbody2D, so its shape belongs to the body of the parent.
    SceneObject* picture = world.CreateObject("EnemyObj", enemy);
    auto* circle = picture->AddComponent<CircleCollider2D>();
    circle->SetTrigger(true);
    circle->SetRadius(0.2f);
    auto* onBody = enemy->AddComponent<Recorder>(physics);
    auto* onChild = picture->AddComponent<Recorder>(physics);
    auto* onFence = fence->AddComponent<Recorder>(physics);
    rb->SetVelocity({10, 0});
    // Ten steps at 0.2 units take the enemy from -1 to 1, right across the fence.
    Steps(10);
    EXPECT_EQ(circle->AttachedRigidbody(), rb);
    EXPECT_EQ(&circle->BodyObject(), enemy);
    for (Recorder* r : {onBody, onChild}) {
        EXPECT_EQ(r->Count("enter"), 1);
        EXPECT_EQ(r->reports.front().other, "Fence");
    }
    EXPECT_EQ(onFence->Count("enter"), 1);
    // The fence is told about the collider, whose owner is the child, and not about the object
    // that holds the body.
    EXPECT_EQ(onFence->reports.front().other, "EnemyObj");
    // The child moves with the body.
    EXPECT_NEAR(picture->Position().x, enemy->Position().x, 1e-6f);
    EXPECT_GT(enemy->Position().x, 0.5f);
}

TEST_F(PhysicsTest, DestroyingAnItemMidContactEndsItsContactsSilently) {
    struct Case {
        const char* name;
        bool fromHandler;    // the fence's handler destroys it (as a failure fence does)
        bool componentOnly;  // only the collider component goes
    };
    for (const Case& c :
         {Case{"object from the fence's handler", true, false}, Case{"object from outside", false, false},
          Case{"collider component", false, true}}) {
        SCOPED_TRACE(c.name);
        World w;
        auto* phys = w.AddSubsystem<PhysicsWorld>();
        SceneObject* fence = w.CreateObject("Fence");
        auto* edge = fence->AddComponent<EdgeCollider2D>();
        edge->SetPoints({{0, -5}, {0, 5}});
        edge->SetEdgeRadius(0.5f);
        edge->SetTrigger(true);
        SceneObject* item = w.CreateObject("Item");
        item->AddComponent<Rigidbody2D>()->SetGravityScale(0);
        item->AddComponent<CircleCollider2D>()->SetTrigger(true);
        // Holds the log itself and not the recorder, because the item, and the recorder with it,
        // is destroyed in two of the cases.
        std::shared_ptr<std::vector<Report>> itemLog = item->AddComponent<Recorder>(phys)->log;
        auto* fenceRec = fence->AddComponent<Recorder>(phys);
        if (c.fromHandler)
            fenceRec->onReport = [&](const std::string& kind, Collider2D& other) {
                if (kind == "enter") other.Owner().Destroy();
            };
        // Five steps per frame, so reports could follow within the frame of the destruction.
        w.Frame(0.1f);
        ASSERT_EQ(fenceRec->Count("enter"), 1);
        // Here the destruction happens between frames, with the contact already entered and no
        // callback running.
        if (!c.fromHandler) {
            if (c.componentOnly)
                w.Destroy(item->GetComponent<CircleCollider2D>());
            else
                item->Destroy();
        }
        // Destroyed by the fence, the item heard at most its own enter (when its side came first).
        const size_t itemReports = itemLog->size();
        if (c.fromHandler) {
            EXPECT_LE(itemReports, 1u);
        }
        w.Frame(0.1f);
        // Destruction ends a contact without an exit, unlike deactivation, while the pair still
        // has to leave the contact list.
        EXPECT_EQ(fenceRec->Count("exit"), 0);
        EXPECT_EQ(phys->ContactCount(), 0u);
        // One more frame shows that nothing arrives late: both logs must keep the length they have
        // now.
        const size_t fenceReports = fenceRec->reports.size();
        w.Frame(0.1f);
        EXPECT_EQ(fenceRec->reports.size(), fenceReports);
        EXPECT_EQ(itemLog->size(), itemReports);
        // Destroyed from its enter handler: the fence heard nothing after that enter.
        if (c.fromHandler) {
            EXPECT_EQ(fenceRec->reports.size(), 1u);
        }
    }
}

TEST_F(PhysicsTest, DeactivatingOrDisablingAColliderReportsExitAndReenablingEnters) {
    // Both ways of switching off must look the same to the listeners: one exit on each side, and a
    // new enter after switching on again.
    for (bool wholeObject : {true, false}) {
        SCOPED_TRACE(wholeObject ? "object deactivated" : "collider disabled");
        World w;
        auto* phys = w.AddSubsystem<PhysicsWorld>();
        SceneObject* fence = w.CreateObject("Fence");
        auto* edge = fence->AddComponent<EdgeCollider2D>();
        edge->SetPoints({{0, -5}, {0, 5}});
        edge->SetTrigger(true);
        SceneObject* item = w.CreateObject("Item");
        item->AddComponent<Rigidbody2D>()->SetGravityScale(0);
        auto* circle = item->AddComponent<CircleCollider2D>();
        circle->SetTrigger(true);
        auto* fenceRec = fence->AddComponent<Recorder>(phys);
        auto* itemRec = item->AddComponent<Recorder>(phys);
        w.StepFrames(3);
        ASSERT_EQ(fenceRec->Count("enter"), 1);
        if (wholeObject)
            item->SetActive(false);
        else
            circle->SetEnabled(false);
        w.StepFrames(3);
        EXPECT_EQ(fenceRec->Count("exit"), 1);
        EXPECT_EQ(itemRec->Count("exit"), 1);  // its components hear it although the object is inactive
        // The collider component is still there, but its Box2D shapes are gone until it is active
        // and enabled again.
        EXPECT_FALSE(circle->HasFixtures());
        if (wholeObject)
            item->SetActive(true);
        else
            circle->SetEnabled(true);
        w.StepFrames(3);
        EXPECT_EQ(fenceRec->Count("enter"), 2);
        EXPECT_EQ(fenceRec->Count("exit"), 1);
    }
}

TEST_F(PhysicsTest, ColliderDeactivatedByAHandlerHearsNoMoreUntilItsExit) {
    SceneObject* fence = Fence("Fence", {0, 0}, {{0, -5}, {0, 5}});
    // This fence crosses the first one at the origin. Both are static, so they do not report each
    // other, and the sums below count only pairs with the item.
    SceneObject* other = Fence("Other", {0, 0}, {{-5, 0}, {5, 0}});
    SceneObject* item = Item("Item", {0, 0});
    auto* fenceRec = fence->AddComponent<Recorder>(physics);
    auto* otherRec = other->AddComponent<Recorder>(physics);
    // The item touches both fences; the first enter it hears switches it off.
    auto* itemRec = item->AddComponent<Recorder>(physics);
    itemRec->onReport = [&](const std::string& kind, Collider2D&) {
        if (kind == "enter") item->SetActive(false);
    };
    Steps(1);
    EXPECT_EQ(itemRec->Count("enter"), 1);
    // Which fence comes first is left open, so the sum is checked. The partner of the entered pair
    // still hears its enter, the other fence hears none.
    EXPECT_EQ(fenceRec->Count("enter") + otherRec->Count("enter"), 1);
    Steps(1);
    // One exit for the pair that was entered, none for the pair that never was; no stays.
    EXPECT_EQ(itemRec->Count("exit"), 1);
    EXPECT_EQ(fenceRec->Count("exit") + otherRec->Count("exit"), 1);
    EXPECT_EQ(itemRec->Count("stay") + fenceRec->Count("stay") + otherRec->Count("stay"), 0);
    Steps(2);
    // Exactly one enter and one exit in total: the later steps add nothing while the item is
    // inactive.
    EXPECT_EQ(itemRec->reports.size(), 2u);
}

TEST_F(PhysicsTest, ScaleChangeRebuildsFixturesWithoutBreakingAGoingContact) {
    SceneObject* wave = Item("Wave", {0, 0}, 0.5f);
    SceneObject* target = world.CreateObject("Target");
    // The radii add up to 1.0, short of the distance of 1.2. At scale 2 the sum is 1.5, and at
    // scale 0.5 it is 0.75, which separates the two again.
    target->SetLocalPosition({1.2f, 0});
    auto* t = target->AddComponent<CircleCollider2D>();
    t->SetRadius(0.5f);
    t->SetTrigger(true);
    auto* rec = target->AddComponent<Recorder>(physics);
    Steps(3);
    EXPECT_TRUE(rec->reports.empty());
    wave->SetLocalScale({2, 2});  // radius 1: now overlapping
    Steps(1);
    EXPECT_EQ(rec->Count("enter"), 1);
    // Growing further while overlapping rebuilds the shape every step: the contact simply goes on.
    for (int i = 0; i < 5; ++i) {
        // The scale runs from 2.0 to 2.4, so the radius grows from 1.0 to 1.2 and the circles
        // overlap throughout.
        wave->SetLocalScale({2.0f + 0.1f * float(i), 2.0f + 0.1f * float(i)});
        Steps(1);
    }
    EXPECT_EQ(rec->Count("enter"), 1);
    EXPECT_EQ(rec->Count("exit"), 0);
    // One stay for each of the five steps: a rebuilt shape neither skips a report nor adds one.
    EXPECT_EQ(rec->Count("stay"), 5);
    wave->SetLocalScale({0.5f, 0.5f});
    Steps(1);
    EXPECT_EQ(rec->Count("exit"), 1);
}

TEST_F(PhysicsTest, StaticCollidersFollowTheirObjectsAndEdgePoints) {
    SceneObject* item = Item("Item", {0, 0}, 0.25f);
    auto* rec = item->AddComponent<Recorder>(physics);
    // A swipe-like path placed elsewhere, then moved by code onto the item.
    SceneObject* swipe = Fence("Swipe", {5, 5}, {{-1, 0}, {1, 0}}, 0.1f);
    Steps(2);
    EXPECT_TRUE(rec->reports.empty());
    // With no Rigidbody2D involved, moving the object alone has to carry the collider along.
    swipe->SetPosition({0, 0});
    Steps(1);
    EXPECT_EQ(rec->Count("enter"), 1);
    // Points drawn away from the item: the contact ends.
    swipe->GetComponent<EdgeCollider2D>()->SetPoints({{3, 3}, {4, 4}});
    Steps(1);
    EXPECT_EQ(rec->Count("exit"), 1);
    // A single point with a radius is a dot; the offset shifts it onto the item.
    auto* edge = swipe->GetComponent<EdgeCollider2D>();
    edge->SetPoints({{2, 0}});
    // The object now sits at the origin, so the dot ends up at (2, 0) + (-2, 0) = (0, 0), inside
    // the item.
    edge->SetOffset({-2, 0});
    Steps(1);
    EXPECT_EQ(rec->Count("enter"), 2);
    // The query finds both the item's circle and the dot. The query at (3, 3), an end of the
    // earlier line, finds nothing, so the old shape is really gone.
    EXPECT_EQ(physics->OverlapCircle({0, 0}, 0.01f).size(), 2u);
    EXPECT_EQ(physics->OverlapPoint({3, 3}).size(), 0u);
}

TEST_F(PhysicsTest, RigidbodyAddedLaterTakesOverTheCollider) {
    SceneObject* fence = Fence("Fence", {0, 0}, {{0, -5}, {0, 5}});
    auto* rec = fence->AddComponent<Recorder>(physics);
    SceneObject* pat = world.CreateObject("Pat");
    pat->SetLocalPosition({-1, 0});
    auto* c = pat->AddComponent<CircleCollider2D>();
    c->SetTrigger(true);
    c->SetRadius(0.2f);
    // Lets the collider exist without a body first, so that adding the Rigidbody2D has to move an
    // existing shape over to the new body.
    Steps(2);
    EXPECT_EQ(c->AttachedRigidbody(), nullptr);
    auto* rb = pat->AddComponent<Rigidbody2D>();
    rb->SetGravityScale(0);
    rb->SetVelocity({20, 0});
    // Five steps at 0.4 units take the object from -1 to 1. The overlap is 0.6 wide, so at least
    // one step falls inside it.
    Steps(5);
    EXPECT_EQ(c->AttachedRigidbody(), rb);
    EXPECT_EQ(rec->Count("enter"), 1);
}

// Box2D makes contacts only when at least one of the two bodies is dynamic. Changing the type must
// bring up the contact even though nothing has moved.
TEST_F(PhysicsTest, StaticAndKinematicBodiesDoNotMeet) {
    SceneObject* fence = Fence("Fence", {0, 0}, {{0, -5}, {0, 5}});
    auto* rec = fence->AddComponent<Recorder>(physics);
    SceneObject* k = Item("Kinematic", {0, 0});
    k->GetComponent<Rigidbody2D>()->SetBodyType(BodyType2D::Kinematic);
    Steps(3);
    EXPECT_TRUE(rec->reports.empty());
    k->GetComponent<Rigidbody2D>()->SetBodyType(BodyType2D::Dynamic);
    Steps(2);
    EXPECT_EQ(rec->Count("enter"), 1);
}

TEST_F(PhysicsTest, AThrowingHandlerIsLoggedAndTheOthersStillRun) {
    // Throws on enter alone, so one contact leads to one exception however many steps follow.
    struct Thrower : Component {
        void OnTriggerEnter2D(Collider2D&) override { throw std::runtime_error("boom"); }
    };
    // Keeps the expected error out of the test output. It is switched on again before the checks,
    // for the sake of the tests that follow.
    log::SetStderrEnabled(false);
    SceneObject* fence = Fence("Fence", {0, 0}, {{0, -5}, {0, 5}});
    fence->AddComponent<Thrower>();
    auto* rec = fence->AddComponent<Recorder>(physics);
    Item("Item", {0, 0});
    Steps(2);
    log::SetStderrEnabled(true);
    EXPECT_EQ(world.CaughtExceptions(), 1);
    EXPECT_EQ(rec->Count("enter"), 1);
}

TEST_F(PhysicsTest, NonTriggerBodiesCollide) {
    SceneObject* ground = Fence("Ground", {0, 0}, {{-10, 0}, {10, 0}}, 0.0f);
    ground->GetComponent<EdgeCollider2D>()->SetTrigger(false);
    SceneObject* ball = Item("Ball", {0, 2}, 0.5f, 1.0f);
    ball->GetComponent<CircleCollider2D>()->SetTrigger(false);
    // 150 steps are 3 s. The fall of 1.5 units takes about 0.55 s, and the rest is time to settle
    // with the centre one radius above the ground. The tolerance allows for the small gap or
    // overlap Box2D leaves at a resting contact.
    Steps(150);
    EXPECT_NEAR(ball->Position().y, 0.5f, 0.05f);
}

// ---- templates ----

TEST(PhysicsTemplates, ReadsFieldsAndRejectsBadOnes) {
    // The process id keeps test processes running side by side out of each other's directory.
    auto dir = std::filesystem::temp_directory_path() / ("pellorin_phys_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "templates");
    // The stream is a temporary, closed at the end of the statement, so the file is complete
    // before the library reads it. The points use both accepted forms, an array and an object with
    // x and y.
    std::ofstream(dir / "templates/item.json") << R"({
      "name": "Item",
      "components": [
        {"type": "Rigidbody2D", "bodyType": "Dynamic", "mass": 2.5, "gravityScale": 0.5, "drag": 0.1,
         "angularDrag": 0.05, "freezeRotation": false},
        {"type": "EdgeCollider2D", "isTrigger": true, "edgeRadius": 0.2, "points": [[0, 0], {"x": 1, "y": 2}]}
      ],
      "children": [{"name": "EnemyObj", "components": [
        {"type": "CircleCollider2D", "radius": 0.3, "offset": [0.1, 0], "isTrigger": true}]}]})";
    std::ofstream(dir / "templates/bad.json")
        << R"({"name": "Bad", "components": [{"type": "CircleCollider2D", "radius": -1}]})";
    std::ofstream(dir / "templates/badpoints.json")
        << R"({"name": "Bad", "components": [{"type": "EdgeCollider2D", "points": [[0, 0], [1]]}]})";
    {
        // Declared before the world so that it is destroyed after it, since the template library
        // inside the world is given a pointer to it. The component types must be registered before
        // a template that uses them is instantiated.
        ComponentRegistry registry;
        RegisterPhysicsComponents(registry);
        World w;
        w.AddSubsystem<PhysicsWorld>();
        auto* lib = w.AddSubsystem<TemplateLibrary>(AssetRoot(dir), &registry);
        SceneObject* o = lib->Instantiate("templates/item.json");
        auto* rb = o->GetComponent<Rigidbody2D>();
        ASSERT_NE(rb, nullptr);
        EXPECT_FLOAT_EQ(rb->Mass(), 2.5f);
        EXPECT_FLOAT_EQ(rb->GravityScale(), 0.5f);
        EXPECT_FLOAT_EQ(rb->Drag(), 0.1f);
        auto* edge = o->GetComponent<EdgeCollider2D>();
        ASSERT_NE(edge, nullptr);
        EXPECT_EQ(edge->Points(), (std::vector<Vec2>{{0, 0}, {1, 2}}));
        EXPECT_FLOAT_EQ(edge->EdgeRadius(), 0.2f);
        auto* circle = o->Find("EnemyObj")->GetComponent<CircleCollider2D>();
        ASSERT_NE(circle, nullptr);
        EXPECT_FLOAT_EQ(circle->Radius(), 0.3f);
        EXPECT_EQ(circle->Offset(), Vec2(0.1f, 0));
        EXPECT_TRUE(circle->IsTrigger());
        // The first frame makes the body and attaches the child's circle to it. The mass from the
        // template must survive that and not be recomputed from the shapes.
        w.StepFrames(1);
        EXPECT_EQ(circle->AttachedRigidbody(), rb);
        EXPECT_FLOAT_EQ(rb->Mass(), 2.5f);
        // One file has a negative radius, the other a point with a single coordinate. Both must be
        // refused with an error that names the file, so that a faulty template can be found.
        for (const char* bad : {"templates/bad.json", "templates/badpoints.json"}) {
            try {
                lib->Instantiate(bad);
                ADD_FAILURE() << bad << " was accepted";
            } catch (const AssetError& e) {
                EXPECT_NE(std::string(e.what()).find(bad), std::string::npos) << e.what();
            }
        }
    }
    // Runs after the inner block has closed, when the world and its template library are already
    // gone.
    std::filesystem::remove_all(dir);
}
