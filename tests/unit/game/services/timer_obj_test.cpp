/*
 * Steps timers through whole frames of an engine world and checks what their callbacks hear,
 * together with the countdown, progress and lifetime that result. CreateOne leaves a timer
 * prepared and PlayOne leaves it playing; world.Frame then advances it, and the callback writes
 * its status into a Heard. Closing the heard frame after each world frame turns a run into one
 * string such as "playing|ended,destroy|", where a silent frame is an empty part. The callbacks
 * point into the Heard, so it must outlive the world or be unhooked first.
 */
#include "game/services/TimerObj.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "tests/unit/engine/prefs/PrefsTestSupport.h"

namespace {

using pellorin::TimerObj;
using pellorin::TimerStatus;

// Writes down what the callbacks hear: the statuses of one frame joined by ",", frames by "|".
struct Heard {
    // Starts with one open, empty frame, so Record can use back() before the first NextFrame.
    std::vector<std::string> frames{""};
    void Record(TimerObj& t) {
        std::string& f = frames.back();
        if (!f.empty()) f += ",";
        f += pellorin::TimerStatusName(t.status);
    }
    void NextFrame() { frames.emplace_back(); }
    std::string Text() const {
        std::string out;
        // Leaves out the last frame, which is still open. After two closed frames the list may be
        // {"ended", "", ""}, which gives "ended|": the bar stands before the second, silent frame.
        for (size_t i = 0; i + 1 < frames.size(); ++i) out += (i ? "|" : "") + frames[i];
        return out;
    }
    // The callback holds a pointer to this Heard, so the Heard must neither move nor die while a
    // timer can still call it.
    TimerObj::Callback Callback() {
        return TimerObj::Callback([this](TimerObj& t) { Record(t); });
    }
};

class TimerObjTest : public ::testing::Test {
  protected:
    TimerObjTest() { world.SetMaximumDeltaTime(100.0f); }
    // Frames as long as the cases ask for: no cap on one frame's game time.
    static void NoFrameCap(engine::World& w) { w.SetMaximumDeltaTime(100.0f); }
    // Runs one frame per entry of `deltas` (real seconds) and closes the heard frame after each.
    void Run(const std::vector<float>& deltas, const std::function<void(int)>& beforeFrame = {}) {
        // What a test triggers between two Run calls, as Pause does, lands at the head of the next
        // frame unless the test calls NextFrame itself.
        for (size_t i = 0; i < deltas.size(); ++i) {
            if (beforeFrame) beforeFrame(int(i));
            world.Frame(deltas[i]);
            heard.NextFrame();
        }
    }
    bool Alive(const engine::Ref<TimerObj>& t) const { return bool(t); }

    Heard heard;  // outlives the world, whose timers call into it
    prefs_test::QuietLog log;
    engine::World world;
};

struct TimerCase {
    const char* name;
    float duration;
    bool unTimeScale;
    bool autoDestroy;
    bool loop;
    bool play;
    float timeScale;
    std::vector<float> frames;
    std::string expected;
    bool aliveAfter;
};

// At time scale 0.5 a frame of 0.5 s takes 0.25 s off the countdown, so a 1 s timer ends in the
// fourth frame. The looping 2 s timer ends in frames 4 and 8. A zero or negative duration still
// gets one step, which ends it. With autoDestroy and loop both set, autoDestroy wins.
TEST_F(TimerObjTest, EdgeCasesOfTheStep) {
    const std::vector<TimerCase> cases = {
        {"zero duration ends in the first step",
         0.0f,
         false,
         false,
         false,
         true,
         1,
         {0.1f, 0.1f},
         "ended|",
         true},
        {"negative duration ends in the first step",
         -1.0f,
         false,
         false,
         false,
         true,
         1,
         {0.1f, 0.1f},
         "ended|",
         true},
        {"never played calls back with prepared",
         1.0f,
         false,
         true,
         false,
         false,
         1,
         {0.5f, 0.5f, 5.0f},
         "prepared|prepared|prepared",
         true},
        {"autoDestroy hears ended then destroy and is gone",
         1.0f,
         false,
         true,
         false,
         true,
         1,
         {0.5f, 0.5f, 0.5f},
         "playing|ended,destroy|",
         false},
        {"autoDestroy with loop does not loop",
         1.0f,
         false,
         true,
         true,
         true,
         1,
         {0.5f, 0.5f, 0.5f, 0.5f},
         "playing|ended,destroy||",
         false},
        {"looping 2 s timer ends every 2 s",
         2.0f,
         false,
         false,
         true,
         true,
         1,
         {0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f},
         "playing|playing|playing|ended|playing|playing|playing|ended",
         true},
        {"non-looping ended timer stays silent",
         1.0f,
         false,
         false,
         false,
         true,
         1,
         {1.0f, 1.0f, 1.0f},
         "ended||",
         true},
        {"scaled timer stands still at time scale 0",
         1.0f,
         false,
         false,
         false,
         true,
         0,
         {0.5f, 0.5f, 0.5f},
         "playing|playing|playing",
         true},
        {"unscaled timer runs at time scale 0",
         1.0f,
         true,
         false,
         false,
         true,
         0,
         {0.5f, 0.5f, 0.5f},
         "playing|ended|",
         true},
        {"scaled timer runs slower under slow motion",
         1.0f,
         false,
         false,
         false,
         true,
         0.5f,
         {0.5f, 0.5f, 0.5f, 0.5f},
         "playing|playing|playing|ended",
         true},
    };
    for (const TimerCase& c : cases) {
        SCOPED_TRACE(c.name);
        Heard h;
        engine::World w;
        NoFrameCap(w);
        w.SetTimeScale(c.timeScale);
        TimerObj* raw =
            TimerObj::CreateOne(w, c.duration, h.Callback(), c.unTimeScale, c.autoDestroy, c.loop);
        EXPECT_EQ(raw->Owner().Name(), "TimerObj");
        EXPECT_EQ(raw->status, TimerStatus::prepared);
        // Played before the first frame, whose time therefore counts in full.
        if (c.play) raw->Play();
        // The Ref turns false once the object is destroyed, whereas raw would dangle, so after the
        // frames the test asks t alone.
        engine::Ref<TimerObj> t(raw);
        for (float dt : c.frames) {
            w.Frame(dt);
            h.NextFrame();
        }
        EXPECT_EQ(h.Text(), c.expected);
        EXPECT_EQ(bool(t), c.aliveAfter);
    }
}

TEST_F(TimerObjTest, PlayOneStartsAtOnceWithTheFullDuration) {
    TimerObj* t = TimerObj::PlayOne(world, 3.0f, heard.Callback(), false, false, false);
    EXPECT_EQ(t->status, TimerStatus::playing);
    EXPECT_EQ(t->countdown, 3.0f);
    EXPECT_FLOAT_EQ(t->GetProgress(), 0.0f);
}

// The countdown tells a resumed run from a new one: playing and pausing keep the 1.5, while
// prepared, stop and ended go back to the full 4. A destroyed timer keeps status and countdown,
// and its row alone logs the error counted at the end.
TEST_F(TimerObjTest, PlayByStatus) {
    struct Case {
        TimerStatus from;
        TimerStatus to;
        float countdown;  // after Play, with duration 4 and countdown 1.5 before
    };
    for (Case c : {Case{TimerStatus::prepared, TimerStatus::playing, 4.0f},
                   Case{TimerStatus::playing, TimerStatus::playing, 1.5f},
                   Case{TimerStatus::pausing, TimerStatus::playing, 1.5f},
                   Case{TimerStatus::stop, TimerStatus::playing, 4.0f},
                   Case{TimerStatus::ended, TimerStatus::playing, 4.0f},
                   Case{TimerStatus::destroy, TimerStatus::destroy, 1.5f}}) {
        SCOPED_TRACE(pellorin::TimerStatusName(c.from));
        TimerObj* t = TimerObj::CreateOne(world, 4.0f, {}, false, false, false);
        t->status = c.from;
        t->countdown = 1.5f;
        t->Play();
        EXPECT_EQ(t->status, c.to);
        EXPECT_EQ(t->countdown, c.countdown);
    }
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "play error!timer is destroyed!"), 1u);
}

// Replay does not refuse by status as Play does: even from destroy it goes to playing with the
// countdown back at 4.
TEST_F(TimerObjTest, ReplayIsAFullRunFromAnyStatusEvenDestroy) {
    TimerObj* t = TimerObj::CreateOne(world, 4.0f, {}, false, false, false);
    t->status = TimerStatus::destroy;
    t->countdown = 1.0f;
    t->Replay();
    EXPECT_EQ(t->status, TimerStatus::playing);
    EXPECT_EQ(t->countdown, 4.0f);
}

TEST_F(TimerObjTest, PauseCallsBackAtOnceKeepsTheCountdownAndPlayResumes) {
    TimerObj* t = TimerObj::PlayOne(world, 2.0f, heard.Callback(), false, false, false);
    Run({0.5f});
    t->Pause();
    EXPECT_EQ(heard.frames.back(), "pausing");
    // Gives the callback made by Pause a part of its own. The text therefore holds pausing three
    // times: once from Pause and once from each of the two paused steps.
    heard.NextFrame();
    Run({0.5f, 0.5f});
    EXPECT_EQ(t->countdown, 1.5f);
    t->Play();
    // 1.5 s are left: the first step leaves 1.0 and the second uses that up exactly. Play makes no
    // callback of its own, or the fifth part would read playing twice.
    Run({0.5f, 1.0f});
    EXPECT_EQ(heard.Text(), "playing|pausing|pausing|pausing|playing|ended");
}

// Pausing a prepared or ended timer warns; pausing one that is paused, stopped or destroyed is
// silent. In all five cases the status stays and no callback runs.
TEST_F(TimerObjTest, PauseOutsidePlayingWarnsOrDoesNothing) {
    struct Case {
        TimerStatus status;
        size_t warnings;
    };
    for (Case c : {Case{TimerStatus::prepared, 1}, Case{TimerStatus::ended, 1}, Case{TimerStatus::pausing, 0},
                   Case{TimerStatus::stop, 0}, Case{TimerStatus::destroy, 0}}) {
        SCOPED_TRACE(pellorin::TimerStatusName(c.status));
        // The log is shared by the rows, so earlier warnings have to be subtracted.
        size_t before = log.Count(engine::LogLevel::Warning, "timer status is not playing");
        Heard h;
        TimerObj* t = TimerObj::CreateOne(world, 2.0f, h.Callback(), false, false, false);
        t->status = c.status;
        t->Pause();
        t->action.Clear();  // h goes out of scope with this iteration
        EXPECT_EQ(t->status, c.status);
        EXPECT_EQ(h.frames.back(), "");
        EXPECT_EQ(log.Count(engine::LogLevel::Warning, "timer status is not playing") - before, c.warnings);
    }
}

// Stop(true) switches autoDestroy on for a timer made without it and leaves the reporting to the
// next step.
TEST_F(TimerObjTest, StopWithDestroyReportsStopThenDestroyAndRemovesTheTimer) {
    engine::Ref<TimerObj> t = TimerObj::PlayOne(world, 5.0f, heard.Callback(), false, false, false);
    Run({0.5f});
    t->Stop(true);
    EXPECT_TRUE(t->autoDestroy);
    EXPECT_EQ(heard.frames.back(), "") << "Stop itself calls nothing";
    Run({0.5f, 0.5f});
    EXPECT_EQ(heard.Text(), "playing|stop,destroy|");
    EXPECT_FALSE(t);
}

// stop is heard again in each step, unlike ended, which is heard once.
TEST_F(TimerObjTest, StopWithoutDestroyKeepsReportingStopAndPlayStartsANewRun) {
    TimerObj* t = TimerObj::PlayOne(world, 5.0f, heard.Callback(), false, false, false);
    Run({0.5f});
    t->Stop(false);
    EXPECT_FALSE(t->autoDestroy);
    EXPECT_TRUE(t->IsComplete());
    Run({0.5f, 0.5f});
    t->Play();
    EXPECT_EQ(t->countdown, 5.0f);
    Run({0.5f});
    EXPECT_EQ(heard.Text(), "playing|stop|stop|playing");
}

// Complete sets ended outside the step, and a step does nothing for a timer that is already ended.
// So neither ended nor destroy is heard, and autoDestroy does not remove the object.
TEST_F(TimerObjTest, CompleteOnAPlayingAutoDestroyTimerIsSilentAndKeepsTheObject) {
    engine::Ref<TimerObj> t = TimerObj::PlayOne(world, 1.0f, heard.Callback(), false, true, false);
    Run({0.25f});
    t->Complete();
    Run({0.5f, 0.5f, 0.5f});
    EXPECT_EQ(heard.Text(), "playing|||");
    EXPECT_TRUE(t);
    EXPECT_EQ(t->status, TimerStatus::ended);
}

TEST_F(TimerObjTest, ReplayInsideTheEndedCallbackRunsAgainWithoutLooping) {
    TimerObj* t = TimerObj::PlayOne(world, 1.0f, heard.Callback(), false, false, false);
    int replays = 0;
    // Registered after the recorder, so ended is written down before Replay changes the status.
    // The counter lets the first end alone replay; the second one, in the third frame, stands. The
    // step must not overwrite the status after the callbacks, or the replay would be lost.
    t->RegisterTimerEvent(TimerObj::Callback([&](TimerObj& timer) {
        if (timer.status == TimerStatus::ended && replays++ == 0) timer.Replay();
    }));
    Run({1.0f});
    EXPECT_EQ(t->status, TimerStatus::playing);
    EXPECT_EQ(t->countdown, 1.0f);
    Run({0.5f, 0.5f, 0.5f});
    EXPECT_EQ(heard.Text(), "ended|playing|ended|");
}

TEST_F(TimerObjTest, ProgressIsAboveOneRightAfterTheEndAndOneBeforeThePlay) {
    TimerObj* t = TimerObj::CreateOne(world, 1.0f, {}, false, false, false);
    EXPECT_FLOAT_EQ(t->GetProgress(), 1.0f);
    t->Play();
    // Three steps use 0.9 of the 1 s. The fourth overshoots to 1.2, and progress is not clamped to
    // 1.
    Run({0.3f, 0.3f, 0.3f});
    EXPECT_EQ(t->status, TimerStatus::playing);
    Run({0.3f});
    EXPECT_EQ(t->status, TimerStatus::ended);
    EXPECT_GT(t->GetProgress(), 1.0f);
    EXPECT_NEAR(t->GetProgress(), 1.2f, 1e-5f);
}

TEST_F(TimerObjTest, ZeroDurationProgressIsOneNotNaN) {
    TimerObj* t = TimerObj::CreateOne(world, 0.0f, {}, false, false, false);
    EXPECT_EQ(t->GetProgress(), 1.0f);
}

TEST_F(TimerObjTest, LoweringTheDurationOfALoopingTimer) {
    // Lowered to 4 s with 10 s left: the progress reads 4 (≥ 1), so the next step ends the run and a
    // 4 s run starts.
    {
        Heard h;
        engine::World w;
        NoFrameCap(w);
        TimerObj* t = TimerObj::PlayOne(w, 20.0f, h.Callback(), false, false, true);
        w.Frame(10.0f);
        h.NextFrame();
        EXPECT_EQ(t->countdown, 10.0f);
        t->duration = 4.0f;
        EXPECT_EQ(t->GetProgress(), 4.0f);
        // After this step 9.5 s would still be left, so it is the progress, not the countdown,
        // that ends the run.
        w.Frame(0.5f);
        h.NextFrame();
        EXPECT_EQ(h.Text(), "playing|ended");
        EXPECT_EQ(t->status, TimerStatus::playing);
        EXPECT_EQ(t->countdown, 4.0f);
    }
    // Lowered to 0.5 s: the progress reads 0.5 (a duration, not a fraction) and the run goes on until
    // its remaining 10 s are used up.
    {
        Heard h;
        engine::World w;
        NoFrameCap(w);
        TimerObj* t = TimerObj::PlayOne(w, 20.0f, h.Callback(), false, false, true);
        w.Frame(10.0f);
        h.NextFrame();
        t->duration = 0.5f;
        // Halves are exact in a float, so nineteen steps take 10 down to exactly 0.5 and EXPECT_EQ
        // can compare.
        std::vector<float> steps(19, 0.5f);  // 9.5 s: countdown 0.5
        for (float dt : steps) {
            w.Frame(dt);
            h.NextFrame();
            // Progress reads as the duration while more time is left than the duration. The
            // nineteenth step makes the two equal, so the check is left out there.
            if (t->countdown > 0.5f) {
                EXPECT_EQ(t->GetProgress(), 0.5f);
            }
        }
        EXPECT_EQ(t->countdown, 0.5f);
        EXPECT_EQ(t->status, TimerStatus::playing);
        EXPECT_EQ(h.Text().find("ended"), std::string::npos);
        w.Frame(0.5f);
        h.NextFrame();
        // The last entry is the open frame; the one just closed is second from the end.
        EXPECT_EQ(h.frames[h.frames.size() - 2], "ended");
        EXPECT_EQ(t->countdown, 0.5f) << "the next run has the lowered length";
    }
}

TEST_F(TimerObjTest, CallbacksRunInOrderTwiceWhenAddedTwiceAndRemovalTakesTheLatest) {
    std::string calls;
    TimerObj::Callback a([&](TimerObj&) { calls += "A"; });
    TimerObj::Callback b([&](TimerObj&) { calls += "B"; });
    // A prepared timer calls back in each frame too, so no Play is needed. After the removal, AB
    // rather than BA shows which A went.
    TimerObj* t = TimerObj::CreateOne(world, 1.0f, a, false, false, false);
    t->RegisterTimerEvent(b);
    t->RegisterTimerEvent(a);
    world.Frame(0.1f);
    EXPECT_EQ(calls, "ABA");
    calls.clear();
    t->RemoveTimerEvent(a);
    world.Frame(0.1f);
    EXPECT_EQ(calls, "AB") << "the most recent registration of A went";
}

TEST_F(TimerObjTest, NullCallbackRegistersNothingAndTheTimerStillEndsAndDestroysItself) {
    engine::Ref<TimerObj> t = TimerObj::PlayOne(world, 1.0f, TimerObj::Callback(), false, true, false);
    EXPECT_EQ(t->action.Count(), 0u);
    // The same rule through the other entry, SetUp on a component added by hand. This timer is not
    // played; the frames below are for t, which passes its 1 s in the second.
    TimerObj* set = world.CreateObject("Manual")->AddComponent<TimerObj>();
    set->SetUp(2.0f, TimerObj::Callback(), true);
    EXPECT_EQ(set->action.Count(), 0u);
    EXPECT_EQ(set->duration, 2.0f);
    EXPECT_TRUE(set->unTimeScale);
    Run({0.6f, 0.6f});
    EXPECT_FALSE(t);
}

// Unlike Stop(true), Destroy lets no destroy status reach the callback.
TEST_F(TimerObjTest, DestroyRemovesTheObjectAtTheEndOfTheFrameWithoutCallback) {
    engine::Ref<TimerObj> t = TimerObj::PlayOne(world, 1.0f, heard.Callback(), false, false, false);
    t->Destroy();
    EXPECT_TRUE(t) << "still there until the frame ends";
    Run({0.1f, 0.1f});
    EXPECT_FALSE(t);
    EXPECT_EQ(heard.Text().find("destroy"), std::string::npos);
}

}  // namespace
