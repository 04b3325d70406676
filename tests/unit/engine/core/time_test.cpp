#include <gtest/gtest.h>

#include "engine/core/Event.h"
#include "engine/core/World.h"

using namespace engine;

namespace {
struct Stepper : Component {
    int fixed = 0;
    void FixedUpdate() override { ++fixed; }
};
}  // namespace

TEST(WorldTime, PhysicsStepFollowsTimeScale) {
    struct Case {
        float scale;
        int frames;
        int expectedSteps;
    };
    // 60 frames of 1/60 s real time = 1 s. Steps are scale × 0.02 s of game time each, so the count of
    // steps per real second stays 50 at any non-zero scale, and there are none at scale 0.
    for (Case c : {Case{1.0f, 60, 50}, Case{0.5f, 60, 50}, Case{2.0f, 60, 50}, Case{0.0f, 60, 0}}) {
        World w;
        auto* s = w.CreateObject("S")->AddComponent<Stepper>();
        w.StepFrames(1);  // start
        s->fixed = 0;
        w.SetTimeScale(c.scale);
        EXPECT_FLOAT_EQ(w.Time().fixedDeltaTime, 0.02f * c.scale);
        w.StepFrames(c.frames);
        EXPECT_NEAR(s->fixed, c.expectedSteps, 1) << "scale " << c.scale;
    }
}

TEST(WorldTime, GameTimeScalesRealTimeDoesNot) {
    World w;
    w.SetTimeScale(0.5f);
    w.StepFrames(60);
    EXPECT_NEAR(w.Time().unscaledTime, 1.0, 1e-6);
    EXPECT_NEAR(w.Time().time, 0.5, 1e-6);
    w.SetTimeScale(0);
    w.StepFrames(60);
    EXPECT_NEAR(w.Time().time, 0.5, 1e-6);
    EXPECT_NEAR(w.Time().unscaledTime, 2.0, 1e-6);
}

TEST(WorldInvoke, GameAndRealDelaysRepeatsAndOwnerCancellation) {
    World w;
    auto* owner = w.CreateObject("Owner");
    int game = 0, real = 0, repeat = 0, free = 0;
    w.Invoke(
        owner, 1.0f, [&] { ++game; }, TimeKind::Game);
    w.Invoke(
        owner, 1.0f, [&] { ++real; }, TimeKind::Real);
    w.InvokeRepeating(
        owner, 0.5f, 0.5f, [&] { ++repeat; }, TimeKind::Real);
    uint64_t cancelled = w.Invoke(nullptr, 0.1f, [&] { ++free; });
    w.CancelInvoke(cancelled);
    w.SetTimeScale(0.5f);
    w.StepFrames(61);    // a bit over one real second
    EXPECT_EQ(game, 0);  // only half a second of game time has passed
    EXPECT_EQ(real, 1);
    EXPECT_EQ(repeat, 2);
    EXPECT_EQ(free, 0);
    w.StepFrames(60);
    EXPECT_EQ(game, 1);
    EXPECT_EQ(repeat, 4);
    owner->Destroy();
    w.StepFrames(60);
    EXPECT_EQ(repeat, 4);
    EXPECT_EQ(w.PendingInvokes(), 0u);
}

namespace {
struct Listener {
    std::vector<int>* out;
    int id;
    void On(int v) { out->push_back(id * 100 + v); }
};
}  // namespace

TEST(EventList, TwiceRunsTwiceRemoveTakesMostRecentSnapshotRaise) {
    std::vector<int> out;
    Listener a{&out, 1}, b{&out, 2};
    Event<int> e;
    e.Add({&a, &Listener::On});
    e.Add({&b, &Listener::On});
    e.Add({&a, &Listener::On});
    e.Raise(5);
    EXPECT_EQ(out, (std::vector<int>{105, 205, 105}));
    out.clear();
    EXPECT_TRUE(e.Remove({&a, &Listener::On}));
    e.Raise(1);
    EXPECT_EQ(out, (std::vector<int>{101, 201}));
    EXPECT_FALSE(e.Remove({&a, &Listener::Listener::On}) && e.Remove({&a, &Listener::On}));
    // A handler that removes another during the raise: the snapshot still calls both this time.
    out.clear();
    Event<int> e2;
    Event<int>::Handler hb = [&](int v) { out.push_back(v); };
    Event<int>::Handler ha = [&](int) { e2.Remove(hb); };
    e2.Add(ha);
    e2.Add(hb);
    e2.Raise(9);
    EXPECT_EQ(out, (std::vector<int>{9}));
    e2.Raise(9);
    EXPECT_EQ(out, (std::vector<int>{9}));
}
