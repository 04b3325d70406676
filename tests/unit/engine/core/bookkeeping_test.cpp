// The scene's bookkeeping: the kept active-in-hierarchy flags, the typed look-ups through the type
// index, and the per-frame lists that only hold the components whose type has that call.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/World.h"

using namespace engine;

namespace {

// The flag as it follows from the definition, walked up the chain.
bool WalkedActive(const SceneObject* o) {
    // The object itself counts too, and the first inactive link decides. Running off the top of
    // the chain means active.
    for (; o; o = o->Parent())
        if (!o->ActiveSelf()) return false;
    return true;
}

// Every object below `o` (and `o`) has the kept flag the walk gives.
void ExpectFlagsMatchWalk(const SceneObject* o, const std::string& step) {
    // Goes on after a mismatch, so one wrong step reports each object whose flag is off, by path.
    EXPECT_EQ(o->ActiveInHierarchy(), WalkedActive(o)) << o->Path() << " after " << step;
    for (size_t i = 0; i < o->ChildCount(); ++i) ExpectFlagsMatchWalk(o->Child(i), step);
}

// On enable and disable, notes what its object and a watched object report at that moment.
struct Watcher : Component {
    // The watched object may be null, which is noted as watched=0. The log is only borrowed and
    // must outlive the component.
    Watcher(std::vector<std::string>* l, SceneObject* w) : watched(w), log(l) {}
    SceneObject* watched;
    std::vector<std::string>* log;
    void OnEnable() override { Note("enable"); }
    void OnDisable() override { Note("disable"); }
    void Note(const char* what) {
        log->push_back(Owner().Name() + ":" + what + " self=" + (Owner().ActiveInHierarchy() ? "1" : "0") +
                       " watched=" + (watched && watched->ActiveInHierarchy() ? "1" : "0"));
    }
};

// Compares the flag the scene keeps with one worked out afresh from the parents, after a run of
// switches and moves.
TEST(ActiveInHierarchy, KeptFlagsFollowEveryChangeOfActivityAndParent) {
    World w;
    SceneObject* a = w.CreateObject("A");
    SceneObject* b = w.CreateObject("B", a);
    SceneObject* c = w.CreateObject("C", b);
    SceneObject* d = w.CreateObject("D");
    SceneObject* e = w.CreateObject("E", d);
    struct Step {
        const char* name;
        std::function<void()> run;
    };
    // The steps build on each other, so their order matters. C, for instance, is switched off
    // while A is already inactive: its kept flag does not change then, but it must stay off when A
    // comes back. F is made under an inactive chain and has to start out inactive.
    const std::vector<Step> steps = {
        {"A off", [&] { a->SetActive(false); }},
        {"C off under an inactive A", [&] { c->SetActive(false); }},
        {"A on, C stays off", [&] { a->SetActive(true); }},
        {"C on", [&] { c->SetActive(true); }},
        {"D off", [&] { d->SetActive(false); }},
        {"B (with C) moved under the inactive D", [&] { b->SetParent(d); }},
        {"an object made under the inactive E", [&] { w.CreateObject("F", e); }},
        {"D on", [&] { d->SetActive(true); }},
        {"B off, then moved to the top", [&] { b->SetActive(false), b->SetParent(nullptr); }},
        {"E moved under the inactive B, keeping its world place", [&] { e->SetParent(b, true); }},
        {"B on", [&] { b->SetActive(true); }},
        {"C moved back under A", [&] { c->SetParent(a); }},
        {"A off and on again", [&] { a->SetActive(false), a->SetActive(true); }},
    };
    for (const Step& s : steps) {
        s.run();
        // Starts at the scene root, so branches the step should have left alone are checked as
        // well.
        ExpectFlagsMatchWalk(&w.SceneRoot(), s.name);
    }
}

TEST(ActiveInHierarchy, EveryFlagOfTheSubtreeIsRightWhenTheFirstCallbackRuns) {
    std::vector<std::string> log;  // outlives the world: its teardown disables the watcher too
    World w;
    SceneObject* top = w.CreateObject("Top");
    SceneObject* first = w.CreateObject("First", top);
    SceneObject* last = w.CreateObject("Last", top);
    // Last comes after First in the tree. If flags were changed object by object with the
    // callbacks in between, First would still see the old flag of Last.
    first->AddComponent<Watcher>(&log, last);  // watches a sibling subtree, visited after it
    // Drops whatever adding the component logged, leaving just the two switches to compare.
    log.clear();
    top->SetActive(false);
    top->SetActive(true);
    // Both flags have their new value in either callback: 0 and 0 while disabling, 1 and 1 while
    // enabling.
    EXPECT_EQ(log, (std::vector<std::string>{"First:disable self=0 watched=0", "First:enable self=1 watched=1"}));
}

TEST(ActiveInHierarchy, ACallbackThatActivatesAnotherObjectLeavesEveryFlagRight) {
    World w;
    SceneObject* top = w.CreateObject("Top");
    SceneObject* child = w.CreateObject("Child", top);
    SceneObject* other = w.CreateObject("Other");
    SceneObject* otherChild = w.CreateObject("OtherChild", other);
    struct Switcher : Component {
        explicit Switcher(SceneObject* t) : target(t) {}
        SceneObject* target;
        // Starts a second activity change while the one that led to this callback is still under
        // way.
        void OnEnable() override { target->SetActive(true); }
        void OnDisable() override { target->SetActive(false); }
    };
    // Sits on the child, so the nested change comes from inside the switching of Top's subtree.
    child->AddComponent<Switcher>(other);
    top->SetActive(false);
    ExpectFlagsMatchWalk(&w.SceneRoot(), "Top off (Other switched off in the callback)");
    // OtherChild is not switched by anyone directly; its flag has to follow from Other, changed in
    // the callback.
    EXPECT_FALSE(otherChild->ActiveInHierarchy());
    top->SetActive(true);
    ExpectFlagsMatchWalk(&w.SceneRoot(), "Top on (Other switched on in the callback)");
    EXPECT_TRUE(otherChild->ActiveInHierarchy());
}

// ---- typed look-ups ----

struct Shape : Component {};
struct Circle : Shape {};
struct Square : Shape {};
// An interface that is not a component: found by a cross cast.
struct Touchable {
    virtual ~Touchable() = default;
    virtual int Touch() = 0;
};
// Touchable is a second base, unrelated to Component, so getting from one to the other takes a
// run-time cast through the whole object.
struct Button : Component, Touchable {
    int Touch() override { return 7; }
};
// Component is not the first base here: its pointer is not the object's.
struct Padding {
    virtual ~Padding() = default;
    double pad[3] = {1, 2, 3};
};
// Padding has virtual functions and data of its own, so the Component part lies at an offset, and
// a look-up that treated the two addresses as equal would return a wrong pointer.
struct Late : Padding, Component {
    int updates = 0;
    void Update() override { ++updates; }
};

TEST(TypedLookup, FindsByEveryBaseTheSameAsACastWouldAndSkipsTheDestroyed) {
    World w;
    SceneObject* o = w.CreateObject("O");
    auto* circle = o->AddComponent<Circle>();
    auto* square = o->AddComponent<Square>();
    auto* button = o->AddComponent<Button>();
    auto* late = o->AddComponent<Late>();
    // Asked twice: the first answer is found, the second read from the index.
    for (int round = 0; round < 2; ++round) {
        // Two components match Shape; the one added first wins.
        EXPECT_EQ(o->GetComponent<Shape>(), circle);
        EXPECT_EQ(o->GetComponent<Square>(), square);
        EXPECT_EQ(o->GetComponent<Circle>(), circle);
        // The static_cast gives the address of the Touchable part. Calling Touch through the
        // result then shows that the pointer really leads to that part.
        EXPECT_EQ(o->GetComponent<Touchable>(), static_cast<Touchable*>(button));
        EXPECT_EQ(o->GetComponent<Touchable>()->Touch(), 7);
        EXPECT_EQ(o->GetComponent<Late>(), late);
        EXPECT_EQ(static_cast<Component*>(o->GetComponent<Late>()), static_cast<Component*>(late));
        EXPECT_EQ(o->GetComponents<Shape>(), (std::vector<Shape*>{circle, square}));
        EXPECT_EQ(o->GetComponents<Component>().size(), 4u);
    }
    w.Destroy(circle);
    // Checked before any frame has run: a component marked for destruction is skipped at once, and
    // the next match takes its place.
    EXPECT_EQ(o->GetComponent<Shape>(), square);
    w.StepFrames(1);
    EXPECT_EQ(o->GetComponent<Circle>(), nullptr);
    // A type met only now still gets its own answers.
    auto* another = w.CreateObject("P")->AddComponent<Circle>();
    EXPECT_EQ(another->GetComponent<Shape>(), another);
    EXPECT_EQ(another->GetComponent<Square>(), nullptr);
}

TEST(TypedLookup, InChildrenAndParentsFollowTheActiveFlags) {
    World w;
    SceneObject* top = w.CreateObject("Top");
    SceneObject* mid = w.CreateObject("Mid", top);
    SceneObject* leaf = w.CreateObject("Leaf", mid);
    auto* topShape = top->AddComponent<Square>();
    auto* leafShape = leaf->AddComponent<Circle>();
    EXPECT_EQ(top->GetComponentsInChildren<Shape>(), (std::vector<Shape*>{topShape, leafShape}));
    // The search climbs past Mid, which has no components, up to Top.
    EXPECT_EQ(leaf->GetComponentInParent<Square>(), topShape);
    // Only Mid is switched. Leaf stays active in itself but not in the hierarchy, and that is what
    // the look-ups go by unless called with true.
    mid->SetActive(false);
    EXPECT_EQ(top->GetComponentsInChildren<Shape>(), (std::vector<Shape*>{topShape}));
    EXPECT_EQ(top->GetComponentsInChildren<Shape>(true), (std::vector<Shape*>{topShape, leafShape}));
    // The inactive rule holds for the object the search starts from, too.
    EXPECT_EQ(leaf->GetComponentInChildren<Circle>(), nullptr);
    EXPECT_EQ(leaf->GetComponentInChildren<Circle>(true), leafShape);
    EXPECT_EQ(w.FindComponent<Circle>(), nullptr);
    EXPECT_EQ(w.FindComponent<Circle>(true), leafShape);
}

TEST(TypedLookup, TwoWorldsNumberTheirTypesApart) {
    // One world meets Circle before Button, the other Button before Circle. Type numbers shared or
    // mixed up between them would make the Button in the second world pass for a Shape.
    World one, two;
    // The same types met in a different order.
    one.CreateObject("A")->AddComponent<Circle>();
    one.CreateObject("B")->AddComponent<Button>();
    two.CreateObject("B")->AddComponent<Button>();
    auto* circle = two.CreateObject("A")->AddComponent<Circle>();
    EXPECT_EQ(two.Find("A")->GetComponent<Shape>(), circle);
    EXPECT_EQ(two.Find("B")->GetComponent<Shape>(), nullptr);
    EXPECT_NE(one.Find("B")->GetComponent<Button>(), nullptr);
    // Circle and Button are the types added here; looking Button up again adds no third one.
    EXPECT_EQ(one.Types().TypeCount(), 2u);
}

struct World2Service : Subsystem {};
struct OtherService : Subsystem {};

TEST(TypedLookup, AServiceAddedLaterIsFoundAfterAnEarlierMiss) {
    World w;
    // The miss is asked for on purpose: if it is remembered, adding another service may keep it,
    // but adding the wanted one must outdate it.
    EXPECT_EQ(w.GetSubsystem<World2Service>(), nullptr);
    auto* other = w.AddSubsystem<OtherService>();
    EXPECT_EQ(w.GetSubsystem<World2Service>(), nullptr);
    auto* service = w.AddSubsystem<World2Service>();
    EXPECT_EQ(w.GetSubsystem<World2Service>(), service);
    EXPECT_EQ(w.GetSubsystem<OtherService>(), other);
    // Both services match the base type, and the one added first is returned.
    EXPECT_EQ(w.GetSubsystem<Subsystem>(), other);
}

// ---- per-frame lists ----

// Appends "name.Phase" for each call.
struct Calls {
    // One log shared by several components, so the order of calls across objects and phases shows.
    std::vector<std::string> lines;
};
struct OnlyUpdate : Component {
    Calls* calls = nullptr;
    std::string name;
    // Optional hook, run after the call is logged, with which a test changes the world in the
    // middle of an update pass.
    std::function<void()> then;
    void Update() override {
        calls->lines.push_back(name + ".Update");
        if (then) then();
    }
};
// Overrides nothing itself; its base's Update counts.
struct InheritsUpdate : OnlyUpdate {};
struct OnlyLate : Component {
    Calls* calls = nullptr;
    std::string name;
    void LateUpdate() override { calls->lines.push_back(name + ".LateUpdate"); }
};
struct OnlyFixed : Component {
    Calls* calls = nullptr;
    std::string name;
    void FixedUpdate() override { calls->lines.push_back(name + ".FixedUpdate"); }
};
// Has a Start but no per-frame call, so it must be started without being in a phase list.
struct NoPhase : Component {
    int starts = 0;
    void Start() override { ++starts; }
};

// Makes an object of the given name unless one is passed in. The log pointer is set only after
// AddComponent returns, so these components must not have a phase call before that.
template <class T>
T* Add(World& w, Calls& calls, const std::string& name, SceneObject* on = nullptr) {
    auto* c = (on ? on : w.CreateObject(name))->AddComponent<T>();
    // NoPhase has no calls or name member; the branch has to be dropped at compile time for the
    // template to build with it.
    if constexpr (!std::is_same_v<T, NoPhase>) {
        c->calls = &calls;
        c->name = name;
    }
    return c;
}

TEST(PhaseLists, OnlyTheTypesWithACallAreListedAndRunInCreationOrder) {
    World w;
    Calls calls;
    Add<OnlyLate>(w, calls, "a");
    Add<OnlyUpdate>(w, calls, "b");
    auto* none = w.CreateObject("n")->AddComponent<NoPhase>();
    Add<InheritsUpdate>(w, calls, "c");
    Add<OnlyFixed>(w, calls, "d");
    auto* late = w.CreateObject("l")->AddComponent<Late>();
    // InheritsUpdate is listed because of its base's Update, while NoPhase is in none of the three
    // lists.
    EXPECT_EQ(w.UpdateListSize(), 3u);  // b, c and the Late
    EXPECT_EQ(w.LateUpdateListSize(), 1u);
    EXPECT_EQ(w.FixedUpdateListSize(), 1u);
    // 1/60 s: no physics step is due in the first frame, one in the second (0.02 s).
    w.StepFrames(2);
    EXPECT_EQ(calls.lines, (std::vector<std::string>{"b.Update", "c.Update", "a.LateUpdate", "d.FixedUpdate",
                                                     "b.Update", "c.Update", "a.LateUpdate"}))
        << "the fixed step comes before the updates of its frame";
    EXPECT_EQ(none->starts, 1);
    // Late writes nothing to the log, so its own counter shows that it ran in both frames.
    EXPECT_EQ(late->updates, 2);
}

TEST(PhaseLists, AddedDisabledAndDestroyedInAPassKeepTheirTurns) {
    World w;
    Calls calls;
    auto* first = Add<OnlyUpdate>(w, calls, "first");
    auto* second = Add<OnlyUpdate>(w, calls, "second");
    auto* third = Add<OnlyUpdate>(w, calls, "third");
    // Gets the three started, so that in the next pass only the added component still waits for
    // its Start.
    w.StepFrames(1);
    calls.lines.clear();
    // In one pass: the first adds a component (it waits for its Start), disables the second (it does
    // not run from now on) and destroys the third's object (it still runs in this frame, its object is
    // freed at the end of it).
    bool done = false;
    first->then = [&] {
        // exchange returns the old value: false the first time, true from then on. Without it the
        // next frame would add another component and reach for the third, which is freed by then.
        if (std::exchange(done, true)) return;
        Add<OnlyUpdate>(w, calls, "added");
        second->SetEnabled(false);
        third->Owner().Destroy();
    };
    w.StepFrames(1);
    EXPECT_EQ(calls.lines, (std::vector<std::string>{"first.Update", "third.Update"}));
    calls.lines.clear();
    w.StepFrames(1);
    EXPECT_EQ(calls.lines, (std::vector<std::string>{"first.Update", "added.Update"}));
    // These are first, second and added: a disabled component keeps its place and is passed over.
    EXPECT_EQ(w.UpdateListSize(), 3u);  // the destroyed one is gone from the list
    second->SetEnabled(true);
    calls.lines.clear();
    w.StepFrames(1);
    // Enabled again, the second runs in its old turn, ahead of the one added later.
    EXPECT_EQ(calls.lines, (std::vector<std::string>{"first.Update", "second.Update", "added.Update"}));
}

TEST(PhaseLists, AComponentDestroyedAloneLeavesTheListsWithItsObjectKept) {
    World w;
    Calls calls;
    SceneObject* o = w.CreateObject("o");
    // Both components share one object, which has to survive when just one of them is destroyed.
    auto* update = Add<OnlyUpdate>(w, calls, "u", o);
    Add<OnlyLate>(w, calls, "l", o);
    w.StepFrames(1);
    w.Destroy(update);
    w.StepFrames(1);
    // The step before this frees the component, and its entry goes with it.
    EXPECT_EQ(w.UpdateListSize(), 0u);
    EXPECT_EQ(w.LateUpdateListSize(), 1u);
    calls.lines.clear();
    w.StepFrames(1);
    EXPECT_EQ(calls.lines, (std::vector<std::string>{"l.LateUpdate"}));
}

}  // namespace

namespace {

TEST(FindComponent, OneCandidateIsFoundAtOnceAndSeveralInTheOrderOfTheTree) {
    World w;
    SceneObject* first = w.CreateObject("First");
    SceneObject* second = w.CreateObject("Second");
    SceneObject* nested = w.CreateObject("Nested", first);
    // Created in the other order than the tree has them.
    auto* late = second->AddComponent<Circle>();
    auto* deep = nested->AddComponent<Circle>();
    auto* top = first->AddComponent<Square>();
    // The deep one was created last of the two circles, but First and what is below it come before
    // Second in the tree.
    EXPECT_EQ(w.FindComponent<Circle>(), deep);
    EXPECT_EQ(w.FindComponents<Circle>(), (std::vector<Circle*>{deep, late}));
    // An object's own components come before those of its children, so top precedes deep.
    EXPECT_EQ(w.FindComponents<Shape>(), (std::vector<Shape*>{top, deep, late}));
    // Hides Nested along with First, which leaves late as the only active shape.
    first->SetActive(false);
    EXPECT_EQ(w.FindComponent<Circle>(), late);
    EXPECT_EQ(w.FindComponents<Shape>(), (std::vector<Shape*>{late}));
    EXPECT_EQ(w.FindComponent<Circle>(true), deep);
    EXPECT_EQ(w.FindComponents<Square>(true), (std::vector<Square*>{top}));
    // Disabled components are found, as by the walk; those being destroyed are not.
    late->SetEnabled(false);
    EXPECT_EQ(w.FindComponent<Circle>(), late);
    w.Destroy(late);
    // The circle left is under the inactive First, so the plain look-up finds nothing and only the
    // one with true does.
    EXPECT_EQ(w.FindComponent<Circle>(), nullptr);
    EXPECT_EQ(w.FindComponent<Circle>(true), deep);
    w.StepFrames(1);
    EXPECT_EQ(w.FindComponents<Circle>(true), (std::vector<Circle*>{deep}));
    // No Button was ever added to this world; an unknown type gives null.
    EXPECT_EQ(w.FindComponent<Button>(), nullptr);
}

TEST(LayoutVersion, ChangesOnlyWithTheLaidOutObjects) {
    World w;
    SceneObject* panel = w.CreateObject("Panel");
    // From here on Panel and what is put below it count as laid out; Field does not.
    panel->TrackPositionChanges();
    SceneObject* field = w.CreateObject("Field");
    struct Case {
        const char* what;
        std::function<void()> change;
        bool laidOut;
    };
    // Set by the first case that makes each object and used by the later ones through the
    // reference captures, so the cases must run in this order.
    SceneObject* item = nullptr;
    SceneObject* label = nullptr;
    const std::vector<Case> cases = {
        {"an item made on the field", [&] { item = w.CreateObject("Item", field); }, false},
        {"a component added to it", [&] { item->AddComponent<Circle>(); }, false},
        {"the item moved and switched off", [&] { item->SetLocalPosition({1, 2}), item->SetActive(false); }, false},
        {"the item destroyed and freed", [&] { item->Destroy(), w.StepFrames(1); }, false},
        {"a label made on the panel", [&] { label = w.CreateObject("Label", panel); }, true},
        {"a component added to it", [&] { label->AddComponent<Square>(); }, true},
        {"the panel moved", [&] { panel->SetLocalPosition({0, 5}); }, true},
        {"the label disabled", [&] { label->GetComponent<Square>()->SetEnabled(false); }, true},
        {"the label moved to the field", [&] { label->SetParent(field); }, true},
        {"the panel switched off", [&] { panel->SetActive(false); }, true},
        {"the field's child starts tracking", [&] { label->TrackPositionChanges(); }, true},
        {"then it is freed", [&] { label->Destroy(), w.StepFrames(1); }, true},
    };
    for (const Case& c : cases) {
        // Read afresh before each change, so a case is judged by its own effect alone.
        const uint64_t layout = w.LayoutVersion(), scene = w.SceneVersion();
        c.change();
        // Layout must change exactly when the case says so. Moving the label away to Field still
        // counts, since it leaves the tracked panel, and once it tracks on its own, freeing it
        // counts as well.
        EXPECT_EQ(w.LayoutVersion() != layout, c.laidOut) << c.what;
        // The scene version has to move with either kind of change, laid out or not.
        EXPECT_NE(w.SceneVersion(), scene) << c.what;
    }
}

}  // namespace
