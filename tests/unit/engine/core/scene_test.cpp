/*
 * Steps a World frame by frame and checks when component callbacks run, when destruction takes
 * effect, how lookups, transforms and sibling order come out, and what becomes of exceptions
 * thrown in callbacks. Probe writes its one-off callbacks into a Journal, whose order the tests
 * compare, and counts the per-frame ones in fields. A test acts in the middle of a frame by
 * putting a lambda in a Probe's onUpdate. Whatever must be read after a component is gone lives
 * outside it: in the Journal, in Ref handles or in the integers behind a Tally.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/World.h"

using namespace engine;

namespace {

// Records every lifecycle call into a shared journal as "name:Method".
struct Journal {
    std::vector<std::string> lines;
    bool Has(const std::string& s) const { return std::find(lines.begin(), lines.end(), s) != lines.end(); }
    // A repeated line gives its first index. A line that was never written gives -1, which is less
    // than any real index.
    int IndexOf(const std::string& s) const {
        auto it = std::find(lines.begin(), lines.end(), s);
        return it == lines.end() ? -1 : int(it - lines.begin());
    }
};

// Only the one-off callbacks go to the journal. The per-frame ones are counted instead, so exact
// comparisons of the journal don't depend on how many frames ran.
class Probe : public Component {
  public:
    Probe(Journal* j, std::string id) : j_(j), id_(std::move(id)) {}
    void Awake() override { j_->lines.push_back(id_ + ":Awake"); }
    void OnEnable() override { j_->lines.push_back(id_ + ":OnEnable"); }
    void Start() override {
        // Copied here, not read by the test later, because the tests check what the position was
        // when Start ran.
        startPosition = Owner().LocalPosition();
        j_->lines.push_back(id_ + ":Start");
    }
    void FixedUpdate() override { ++fixedCount; }
    void Update() override {
        ++updateCount;
        // Most probes have no hook, and calling an empty std::function would throw
        // std::bad_function_call.
        if (onUpdate) onUpdate();
    }
    void LateUpdate() override { ++lateCount; }
    void OnDisable() override { j_->lines.push_back(id_ + ":OnDisable"); }
    void OnDestroy() override { j_->lines.push_back(id_ + ":OnDestroy"); }
    // Not owned. OnDisable and OnDestroy write through it, so the journal must live until the
    // probe is destroyed.
    Journal* j_;
    std::string id_;
    int fixedCount = 0, updateCount = 0, lateCount = 0;
    Vec2 startPosition;
    std::function<void()> onUpdate;
};

// Has no behaviour; it gives the lookup test a second component type to search for.
struct Other : Component {};

// Counts its calls into counters that outlive it.
struct Tally : Component {
    // Not owned: the test keeps both integers on its stack, so they can be read after the
    // component has been destroyed.
    int* updates;
    int* lates;
    Tally(int* u, int* l) : updates(u), lates(l) {}
    void Update() override { ++*updates; }
    void LateUpdate() override { ++*lates; }
};

}  // namespace

TEST(SceneLifecycle, AwakeAndEnableAtCreationStartBeforeFirstUpdate) {
    Journal j;  // outlives the world, which journals its own teardown
    World w;
    auto* o = w.CreateObject("A");
    auto* p = o->AddComponent<Probe>(&j, "a");
    // On an active object AddComponent has run Awake and OnEnable by the time it returns, while
    // Start waits for the next frame.
    EXPECT_EQ(j.lines, (std::vector<std::string>{"a:Awake", "a:OnEnable"}));
    // The creator places the object after creation; Start sees the placement.
    o->SetLocalPosition({3, 4});
    w.StepFrames(1);
    EXPECT_EQ(p->startPosition, Vec2(3, 4));
    EXPECT_EQ(p->updateCount, 1);
    EXPECT_EQ(p->lateCount, 1);
    EXPECT_LT(j.IndexOf("a:OnEnable"), j.IndexOf("a:Start"));
}

TEST(SceneLifecycle, ObjectCreatedDuringUpdateStartsNextFrameBeforeItsUpdate) {
    Journal j;  // outlives the world, which journals its own teardown
    World w;
    auto* spawner = w.CreateObject("Spawner")->AddComponent<Probe>(&j, "s");
    Probe* spawned = nullptr;
    spawner->onUpdate = [&] {
        // The hook runs in both frames of this test; without this check the second frame would
        // make another object and overwrite the pointer.
        if (spawned) return;
        auto* o = w.CreateObject("New");
        spawned = o->AddComponent<Probe>(&j, "n");
        o->SetLocalPosition({7, 0});
    };
    w.StepFrames(1);
    ASSERT_NE(spawned, nullptr);
    // A component made during an Update pass gets neither Start nor Update in that same frame.
    EXPECT_FALSE(j.Has("n:Start"));
    EXPECT_EQ(spawned->updateCount, 0);
    w.StepFrames(1);
    EXPECT_TRUE(j.Has("n:Start"));
    EXPECT_EQ(spawned->startPosition, Vec2(7, 0));
    EXPECT_EQ(spawned->updateCount, 1);
}

TEST(SceneLifecycle, InactiveObjectWakesOnFirstActivationAndDisableEnableFollowHierarchy) {
    Journal j;  // outlives the world, which journals its own teardown
    World w;
    auto* parent = w.CreateObject("P");
    auto* child = w.CreateObject("C", parent);
    // The child itself stays active, but an inactive parent makes it inactive in the hierarchy,
    // and that is what holds back Awake.
    parent->SetActive(false);
    auto* p = child->AddComponent<Probe>(&j, "c");
    EXPECT_TRUE(j.lines.empty());
    EXPECT_FALSE(child->ActiveInHierarchy());
    w.StepFrames(2);
    EXPECT_EQ(p->updateCount, 0);
    parent->SetActive(true);
    EXPECT_EQ(j.lines, (std::vector<std::string>{"c:Awake", "c:OnEnable"}));
    w.StepFrames(1);
    EXPECT_EQ(p->updateCount, 1);
    parent->SetActive(false);
    EXPECT_TRUE(j.Has("c:OnDisable"));
    // Disabled while its parent is inactive, so the two conditions can be told apart: activating
    // the parent alone must not enable the component.
    p->SetEnabled(false);
    parent->SetActive(true);
    // Still the one from the first activation; the second comes only when the component itself is
    // enabled below.
    EXPECT_EQ(std::count(j.lines.begin(), j.lines.end(), "c:OnEnable"), 1);
    p->SetEnabled(true);
    EXPECT_EQ(std::count(j.lines.begin(), j.lines.end(), "c:OnEnable"), 2);
    // Enabling again repeats OnEnable but not Start, which runs once in a component's life.
    EXPECT_EQ(std::count(j.lines.begin(), j.lines.end(), "c:Start"), 1);
}

TEST(SceneLifecycle, SuspendedAwakeRunsAfterResumeInCreationOrder) {
    Journal j;  // outlives the world, which journals its own teardown
    World w;
    w.SuspendAwake();
    auto* a = w.CreateObject("A");
    a->AddComponent<Probe>(&j, "a");
    w.CreateObject("B", a)->AddComponent<Probe>(&j, "b");
    EXPECT_TRUE(j.lines.empty());
    w.ResumeAwake();
    // Each component gets its Awake and OnEnable as a pair before the next one's turn; the Awakes
    // are not all run first.
    EXPECT_EQ(j.lines, (std::vector<std::string>{"a:Awake", "a:OnEnable", "b:Awake", "b:OnEnable"}));
}

TEST(SceneDestruction, DeferredToEndOfFrameWithChildrenAndHandles) {
    Journal j;  // outlives the world, which journals its own teardown
    World w;
    auto* parent = w.CreateObject("P");
    auto* child = w.CreateObject("C", parent);
    auto* pc = child->AddComponent<Probe>(&j, "c");
    // Handles are needed because the raw pointers dangle after the frame, whereas a Ref can be
    // asked whether its target still exists.
    Ref<SceneObject> hp(parent), hc(child);
    Ref<Probe> hprobe(pc);
    bool stillThereDuringFrame = false;
    auto* driver = w.CreateObject("Driver")->AddComponent<Probe>(&j, "d");
    driver->onUpdate = [&] {
        if (!hp) return;
        parent->Destroy();
        parent->Destroy();  // twice is harmless
        // Destroying the parent marks the child at once, yet the child's handle still works until
        // the frame ends.
        stillThereDuringFrame = bool(hc) && hc->IsDestroying();
    };
    w.StepFrames(1);
    EXPECT_TRUE(stillThereDuringFrame);
    EXPECT_FALSE(hp);
    EXPECT_FALSE(hc);
    EXPECT_FALSE(hprobe);
    EXPECT_EQ(hprobe.Get(), nullptr);
    // Get gives null for a dead target, but the arrow throws, so a stale handle can't be followed
    // by mistake.
    EXPECT_THROW(hprobe->Owner(), DestroyedObjectError);
    EXPECT_LT(j.IndexOf("c:OnDisable"), j.IndexOf("c:OnDestroy"));
    EXPECT_EQ(std::count(j.lines.begin(), j.lines.end(), "c:OnDestroy"), 1);
    // Only Driver is left, the child having gone with its parent.
    EXPECT_EQ(w.Roots().size(), 1u);
}

TEST(SceneDestruction, ReplacingChildrenTwiceInOneFrameLeavesOne) {
    World w;
    auto* root = w.CreateObject("CarRoot");
    auto replace = [&] {
        // Destroy only marks a child, so the count doesn't drop here. The first call finds no
        // children and adds a car; the second marks that car and adds another, giving 2 until the
        // frame ends and 1 after it.
        for (auto* c : root->Children()) c->Destroy();
        w.CreateObject("Car", root);
    };
    replace();
    replace();
    EXPECT_EQ(root->ChildCount(), 2u);  // the first car is only marked
    w.StepFrames(1);
    EXPECT_EQ(root->ChildCount(), 1u);
}

TEST(SceneDestruction, DestroyedComponentStopsAndIsGone) {
    Journal j;  // outlives the world, which journals its own teardown
    World w;
    auto* o = w.CreateObject("O");
    auto* p = o->AddComponent<Probe>(&j, "p");
    w.StepFrames(1);
    w.Destroy(p);
    // The lookup stops finding the component as soon as it is marked, before the frame that
    // removes it.
    EXPECT_EQ(o->GetComponent<Probe>(), nullptr);
    w.StepFrames(1);
    EXPECT_EQ(o->Components().size(), 0u);
    EXPECT_TRUE(j.Has("p:OnDestroy"));
}

TEST(SceneLookup, NamesPathsTagsAndComponents) {
    World w;
    auto* a = w.CreateObject("A");
    auto* b = w.CreateObject("B", a);
    auto* c = w.CreateObject("C", b);
    auto* d = w.CreateObject("D", a);
    d->SetTag("MainCanvas");
    // Added to C before B on purpose: the search from A below must return B's, which shows that it
    // follows the tree and not the order of adding.
    c->AddComponent<Other>();
    b->AddComponent<Other>();
    EXPECT_EQ(a->Find("B"), b);
    EXPECT_EQ(a->Find("B/C"), c);
    EXPECT_EQ(w.Find("A/B/C"), c);
    // Find matches a direct child or a slash-separated path, so a grandchild's bare name fails;
    // FindDeep searches all levels.
    EXPECT_EQ(a->Find("C"), nullptr);
    EXPECT_EQ(a->FindDeep("C"), c);
    EXPECT_EQ(w.FindDeep("D"), d);
    EXPECT_EQ(w.FindWithTag("MainCanvas"), d);
    // The search upwards begins at the object itself, so C finds its own component and not B's.
    EXPECT_EQ(c->GetComponentInParent<Other>(), c->GetComponent<Other>());
    EXPECT_EQ(d->GetComponentInParent<Other>(), nullptr);
    EXPECT_EQ(a->GetComponentInChildren<Other>(), b->GetComponent<Other>());
    EXPECT_EQ(a->GetComponentsInChildren<Other>().size(), 2u);
    b->SetActive(false);
    // With B inactive, C below it is inactive in the hierarchy too, so both are skipped unless the
    // argument asks for inactive ones.
    EXPECT_EQ(a->GetComponentsInChildren<Other>().size(), 0u);
    EXPECT_EQ(a->GetComponentsInChildren<Other>(true).size(), 2u);
    EXPECT_EQ(c->Path(), "A/B/C");
}

TEST(SceneTransform, WorldAndLocalAgree) {
    World w;
    auto* a = w.CreateObject("A");
    a->SetLocalPosition({10, 0});
    a->SetLocalRotation(90);
    a->SetLocalScale({2, 2});
    auto* b = w.CreateObject("B", a);
    b->SetLocalPosition({1, 0});
    // The parent's scale comes first, then its rotation, then its position: (1,0) becomes (2,0),
    // turns by 90 degrees to (0,2) and moves to (10,2).
    Vec2 p = b->Position();
    EXPECT_NEAR(p.x, 10, 1e-4);
    EXPECT_NEAR(p.y, 2, 1e-4);
    // Takes world coordinates and works back through the parent: the world origin is local (0,5)
    // here, since (0,5) scales to (0,10), turns to (-10,0) and moves to (0,0).
    b->SetPosition({0, 0});
    EXPECT_NEAR(b->Position().x, 0, 1e-4);
    EXPECT_NEAR(b->Position().y, 0, 1e-4);
    EXPECT_FLOAT_EQ(b->Rotation(), 90);
    // True keeps the world placement, so the parent's rotation of 90 and scale of 2 move into the
    // object's own local values.
    b->SetParent(nullptr, true);
    EXPECT_NEAR(b->Position().x, 0, 1e-4);
    EXPECT_FLOAT_EQ(b->LocalRotation(), 90);
    EXPECT_EQ(b->LocalScale(), Vec2(2, 2));
}

TEST(SceneOrder, SiblingIndex) {
    World w;
    auto* p = w.CreateObject("P");
    auto* a = w.CreateObject("a", p);
    auto* b = w.CreateObject("b", p);
    auto* c = w.CreateObject("c", p);
    // Indices count from 0. The order goes from a, b, c to c, a, b, and then to c, b, a once a is
    // moved last.
    c->SetAsFirstSibling();
    EXPECT_EQ(p->Child(0), c);
    a->SetAsLastSibling();
    EXPECT_EQ(p->Children(), (std::vector<SceneObject*>{c, b, a}));
    EXPECT_EQ(b->SiblingIndex(), 1);
}

TEST(SceneErrors, ExceptionInUpdateIsLoggedAndFrameGoesOn) {
    Journal j;  // outlives the world, which journals its own teardown
    World w;
    auto* bad = w.CreateObject("Bad")->AddComponent<Probe>(&j, "bad");
    bad->onUpdate = [] { throw std::runtime_error("boom"); };
    auto* good = w.CreateObject("Good")->AddComponent<Probe>(&j, "good");
    std::vector<std::string> logged;
    int sink = engine::log::AddSink([&](LogLevel, const std::string& m) { logged.push_back(m); });
    // The errors are expected, so they are kept off the console; the sink still receives them.
    engine::log::SetStderrEnabled(false);
    w.StepFrames(2);
    engine::log::SetStderrEnabled(true);
    // The sink holds a reference to a local vector, so it must be removed before the test returns.
    engine::log::RemoveSink(sink);
    EXPECT_EQ(good->updateCount, 2);
    // One for each of the two frames: a component that throws is not switched off and runs again
    // in the next frame.
    EXPECT_EQ(w.CaughtExceptions(), 2);
    ASSERT_FALSE(logged.empty());
    EXPECT_NE(logged[0].find("Bad"), std::string::npos);
    EXPECT_NE(logged[0].find("boom"), std::string::npos);
}

TEST(SceneErrors, LogLineNamesTypeMethodAndPathOfTheFailingCall) {
    Journal j;  // outlives the world, which journals its own teardown
    World w;
    auto* parent = w.CreateObject("Field");
    auto* bad = w.CreateObject("Bad", parent)->AddComponent<Probe>(&j, "bad");
    std::vector<std::string> logged;
    // Keeps only lines of the Exception level, so other log output can't upset the exact
    // comparison below.
    int sink = engine::log::AddSink([&](LogLevel level, const std::string& m) {
        if (level == LogLevel::Exception) logged.push_back(m);
    });
    engine::log::SetStderrEnabled(false);
    bad->onUpdate = [] { throw std::runtime_error("boom"); };
    w.StepFrames(1);
    // An int has no what() to quote, so the log line falls back to a fixed text.
    bad->onUpdate = [] { throw 42; };
    w.StepFrames(1);
    // With the hook cleared this frame must log nothing, which leaves two lines from Update.
    bad->onUpdate = nullptr;
    w.StepFrames(1);
    // Guard gives the same catching, logging and counting to a call outside any component, with
    // its label in place of type, method and path.
    w.Guard("delayed call", [] { throw std::logic_error("late"); });
    engine::log::SetStderrEnabled(true);
    engine::log::RemoveSink(sink);
    EXPECT_EQ(logged, (std::vector<std::string>{"Probe.Update on 'Field/Bad': boom",
                                                "Probe.Update on 'Field/Bad': unknown exception",
                                                "delayed call: late"}));
    EXPECT_EQ(w.CaughtExceptions(), 3);
}

TEST(SceneLifecycle, PassesSurviveComponentsAddedAndDestroyedWhileTheyRun) {
    Journal j;  // outlives the world, which journals its own teardown
    World w;
    auto* spawner = w.CreateObject("Spawner")->AddComponent<Probe>(&j, "s");
    int victimUpdates = 0, victimLates = 0;
    auto* victim = w.CreateObject("Victim")->AddComponent<Tally>(&victimUpdates, &victimLates);
    Ref<Tally> victimRef(victim);
    // Gives the victim its single Update and LateUpdate, the 1 that both counters must still show
    // at the end.
    w.StepFrames(1);
    // Enough new components that the world's list of them grows while the pass runs over it.
    std::vector<Probe*> spawned;
    spawner->onUpdate = [&] {
        // The hook runs in the later frames too, when the victim no longer exists and must not be
        // destroyed again.
        if (!spawned.empty()) return;
        for (int i = 0; i < 300; ++i)
            spawned.push_back(w.CreateObject("New")->AddComponent<Probe>(&j, "n"));
        w.Destroy(victim);
    };
    w.StepFrames(1);
    // Destroyed by the spawner before its turn: no Update and no LateUpdate in that frame.
    EXPECT_EQ(victimUpdates, 1);
    EXPECT_EQ(victimLates, 1);
    EXPECT_FALSE(victimRef);
    // The new components sit out the whole frame that made them, including the LateUpdate pass
    // that begins after they were added.
    for (Probe* p : spawned) {
        EXPECT_EQ(p->updateCount, 0);
        EXPECT_EQ(p->lateCount, 0);
        EXPECT_EQ(p->fixedCount, 0);
    }
    w.StepFrames(3);
    for (Probe* p : spawned) {
        EXPECT_EQ(p->updateCount, 3);
        EXPECT_EQ(p->lateCount, 3);
        // Fixed steps follow elapsed time, not frames: three frames of 1/60 s make 0.05 s against
        // a step of 0.02 s, so no exact count is asked for.
        EXPECT_GT(p->fixedCount, 0);
    }
    EXPECT_EQ(std::count(j.lines.begin(), j.lines.end(), "n:Start"), 300);
}
