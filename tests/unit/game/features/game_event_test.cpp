#include "game/features/GameEvent.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "tests/unit/engine/prefs/PrefsTestSupport.h"
#include "game/economy/GameServices.h"

namespace {

using pellorin::GameEvent;
using pellorin::GameEventManager;
using pellorin::TimerObj;

// A schedule in a bare world on the manual clock that writes down what its listeners hear.
class GameEventTest : public ::testing::Test {
  protected:
    GameEventTest() {
        // The world's random source, seeded; the schedule needs no store.
        world.AddSubsystem<pellorin::GameServices>(nullptr, false, 7);
        mgr.RegisterOnEventStart(GameEventManager::OnStartHandler([this](GameEvent* e, TimerObj* t) {
            heard += "start;";
            seen = e;
            seenTimer = t;
        }));
        mgr.RegisterOnEventOver(GameEventManager::OnOverHandler([this](GameEvent* e) {
            heard += e == seen ? "over;" : "over(other);";
            seen = nullptr;
        }));
    }
    void Seconds(float s) { world.StepFrames(int(std::lround(s * 60.0f))); }

    prefs_test::QuietLog log;
    engine::World world;
    GameEventManager mgr{world};
    std::string heard;
    GameEvent* seen = nullptr;
    TimerObj* seenTimer = nullptr;
};

TEST_F(GameEventTest, EveryWaitIsAWholeNumberOfSecondsWithBothEndsIncluded) {
    struct Case {
        int min, max;
    };
    for (Case c : {Case{60, 120}, Case{30, 30}, Case{1, 3}}) {
        GameEventManager m(world);
        m.Init(c.min, c.max, 10).Enable(true);
        std::set<int> waits;
        for (int i = 0; i < 400; ++i) {
            m.Next();
            const float d = m.HappenTimer->duration;
            ASSERT_EQ(d, std::floor(d)) << c.min << ".." << c.max;
            ASSERT_GE(d, float(c.min));
            ASSERT_LE(d, float(c.max));
            waits.insert(int(d));
        }
        // Both bounds come up: the upper one is included.
        EXPECT_EQ(*waits.begin(), c.min);
        EXPECT_EQ(*waits.rbegin(), c.max);
    }
}

TEST_F(GameEventTest, AnEventNotTakenIsOverAfterItsLostTimeAndTheNextWaitBegins) {
    mgr.Init(30, 30, 20).Enable(true);
    world.SetTimeScale(0.0f);  // a paused level does not hold the schedule up
    Seconds(29.9f);
    EXPECT_EQ(heard, "");
    Seconds(0.2f);
    EXPECT_EQ(heard, "start;");
    GameEvent* e = nullptr;
    TimerObj* t = nullptr;
    ASSERT_TRUE(mgr.GetCurEvent(e, t));
    EXPECT_EQ(e, seen);
    EXPECT_EQ(t, seenTimer);
    EXPECT_EQ(e->type, pellorin::GameEventType::Reward);
    Seconds(10.0f);
    EXPECT_NEAR(t->GetProgress(), 0.5f, 0.02f);
    Seconds(9.8f);
    EXPECT_EQ(heard, "start;");
    Seconds(0.2f);
    EXPECT_EQ(heard, "start;over;");
    EXPECT_FALSE(mgr.GetCurEvent(e, t));
    // The next wait runs from the end of the offer.
    Seconds(29.8f);
    EXPECT_EQ(heard, "start;over;");
    Seconds(0.4f);
    EXPECT_EQ(heard, "start;over;start;");
}

TEST_F(GameEventTest, ATakenEventIsOverInTheNextFrame) {
    mgr.Init(5, 5, 60).Enable(true);
    Seconds(5.1f);
    ASSERT_EQ(heard, "start;");
    Seconds(5.0f);
    mgr.CompleteEvent(seen);
    EXPECT_EQ(heard, "start;");
    world.StepFrames(1);
    EXPECT_EQ(heard, "start;over;");
    EXPECT_EQ(mgr.CurEvent(), nullptr);
    // Completing again, with nothing on offer, changes nothing.
    mgr.CompleteEvent(nullptr);
    Seconds(4.8f);
    EXPECT_EQ(heard, "start;over;");
    Seconds(0.4f);
    EXPECT_EQ(heard, "start;over;start;");
}

TEST_F(GameEventTest, SwitchingOnWhileAnEventIsOnOfferAddsNoSecondWait) {
    mgr.Init(2, 2, 10).Enable(true);
    Seconds(2.1f);
    ASSERT_EQ(heard, "start;");
    GameEvent* offered = mgr.CurEvent();
    mgr.Enable(true);
    mgr.Next();
    Seconds(5.0f);
    // No second event on top of the first one.
    EXPECT_EQ(heard, "start;");
    EXPECT_EQ(mgr.CurEvent(), offered);
    Seconds(5.0f);
    EXPECT_EQ(heard, "start;over;");
}

TEST_F(GameEventTest, SwitchingOffLetsTheRunningOfferFinishAndSchedulesNothingAfter) {
    mgr.Init(2, 2, 3).Enable(true);
    mgr.Enable(false);
    Seconds(2.1f);
    EXPECT_EQ(heard, "start;");
    Seconds(3.0f);
    EXPECT_EQ(heard, "start;over;");
    Seconds(30.0f);
    EXPECT_EQ(heard, "start;over;");
    GameEvent* e = nullptr;
    TimerObj* t = nullptr;
    EXPECT_FALSE(mgr.GetCurEvent(e, t));
    EXPECT_EQ(e, nullptr);
}

TEST_F(GameEventTest, AnOfferWaitsWhileALevelRunsAndTheWaitDoesNot) {
    bool inLevel = true;
    mgr.holdOffer = [&inLevel] { return inLevel; };
    mgr.Init(10, 10, 30).Enable(true);
    // The wait runs in a level: the offer comes on time.
    Seconds(10.2f);
    ASSERT_EQ(heard, "start;");
    // A long level: the offer keeps all its time.
    Seconds(120.0f);
    EXPECT_EQ(heard, "start;");
    EXPECT_NE(mgr.CurEvent(), nullptr);
    EXPECT_EQ(seenTimer->status, pellorin::TimerStatus::pausing);
    // Back in the menus it counts again, from where it stood.
    inLevel = false;
    Seconds(29.5f);
    EXPECT_EQ(heard, "start;");
    // A level in between holds it again without losing what was left.
    inLevel = true;
    Seconds(60.0f);
    inLevel = false;
    EXPECT_EQ(heard, "start;");
    Seconds(0.8f);
    EXPECT_EQ(heard, "start;over;");
}

TEST_F(GameEventTest, AnOfferTakenInALevelHoldEndsAtOnce) {
    mgr.holdOffer = [] { return true; };
    mgr.Init(1, 1, 30).Enable(true);
    Seconds(1.2f);
    ASSERT_EQ(heard, "start;");
    mgr.CompleteEvent(seen);
    world.StepFrames(1);
    EXPECT_EQ(heard, "start;over;");
}

TEST_F(GameEventTest, TheNextOfferIsDueWhenTheWaitEnds) {
    // Off: nothing is scheduled.
    mgr.Init(50, 50, 20);
    EXPECT_FALSE(mgr.SecondsToNextOffer().has_value());
    mgr.Enable(true);
    ASSERT_TRUE(mgr.SecondsToNextOffer().has_value());
    EXPECT_FLOAT_EQ(*mgr.SecondsToNextOffer(), 50.0f);
    Seconds(20.0f);
    EXPECT_NEAR(*mgr.SecondsToNextOffer(), 30.0f, 0.05f);
    // While one is on offer there is no next one yet.
    Seconds(30.2f);
    ASSERT_NE(mgr.CurEvent(), nullptr);
    EXPECT_FALSE(mgr.SecondsToNextOffer().has_value());
    Seconds(20.2f);
    ASSERT_EQ(mgr.CurEvent(), nullptr);
    EXPECT_NEAR(*mgr.SecondsToNextOffer(), 50.0f, 0.5f);
}

}  // namespace
