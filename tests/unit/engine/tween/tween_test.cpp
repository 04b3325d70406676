/*
 * Exercises single tweens from creation to their end: the start value is read when the tween
 * starts, each frame writes a value to the target, and the tween goes away when it completes, is
 * killed or loses its target. Frames are 1/60 s, so a duration such as 0.5 s ends on a whole frame
 * and the end values can be compared exactly. Many callbacks capture test locals by reference, so
 * their tweens must not be stepped after those locals are gone. The last part compares two ways of
 * stepping a move by running them side by side.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "tests/unit/engine/tween/TweenTestSupport.h"

using namespace engine;
using tweentest::TweenWorld;

namespace {
using TweenBasics = TweenWorld;

// A component whose colour and alpha are tweened through accessors, like a sprite renderer's.
struct Tinted : Component {
    Color color = Color::White();
};
}  // namespace

TEST_F(TweenBasics, MoveWithOutQuadFollowsTheEaseAndEndsExactlyAtTheDuration) {
    obj->SetPosition({1.3f, 0.1f});
    int completes = 0;
    Tween t = Tweens::Move(obj, {7.7f, -4.9f}, 0.5f).SetEase(Ease::OutQuad).OnComplete([&] { ++completes; });
    // The start is read when the tween starts, not when it is made: the creator may still place it.
    obj->SetPosition({1.0f, 0.0f});
    Frames(15);  // half the duration: OutQuad has covered three quarters of the way
    // The way is 6.7 long in x, so three quarters of it give 1 + 5.025 = 6.025. A start read at
    // creation, 1.3, would give 6.1.
    EXPECT_NEAR(obj->Position().x, 1.0f + 0.75f * 6.7f, 1e-4f);
    EXPECT_NEAR(obj->Position().y, 0.75f * -4.9f, 1e-4f);
    EXPECT_TRUE(t.IsPlaying());
    EXPECT_NEAR(t.Elapsed(), 0.25f, 1e-4f);
    // Frame 29 is one short of 0.5 s. The exact target and the completion have to arrive together
    // on frame 30, neither of them early.
    Frames(14);
    EXPECT_NE(obj->Position().x, 7.7f);
    EXPECT_EQ(completes, 0);
    Frames(1);
    EXPECT_EQ(obj->Position(), (Vec2{7.7f, -4.9f}));
    EXPECT_EQ(completes, 1);
    EXPECT_FALSE(t.IsActive());
    Frames(10);
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(tweens->ActiveCount(), 0u);
}

TEST_F(TweenBasics, DefaultEaseIsOutQuadAndLinearIsLinear) {
    auto* other = world.CreateObject("Other");
    Tweens::MoveX(obj, 10.0f, 1.0f);
    Tweens::MoveX(other, 10.0f, 1.0f).SetEase(Ease::Linear);
    Frames(30);
    EXPECT_NEAR(obj->Position().x, 7.5f, 1e-3f);
    EXPECT_NEAR(other->Position().x, 5.0f, 1e-3f);
}

TEST_F(TweenBasics, RealTimeTweenRunsAtTimeScaleZeroWhileGameTimeOneWaits) {
    auto* frozen = world.CreateObject("Frozen");
    world.SetTimeScale(0.0f);
    Tweens::LocalMoveX(obj, 4.0f, 0.5f).SetUpdate(TimeKind::Real).SetEase(Ease::Linear);
    Tweens::LocalMoveX(frozen, 4.0f, 0.5f).SetEase(Ease::Linear);
    Frames(30);
    EXPECT_EQ(obj->LocalPosition().x, 4.0f);
    EXPECT_EQ(frozen->LocalPosition().x, 0.0f);
    // Game time at half speed: the 0.5 s tween takes one real second.
    world.SetTimeScale(0.5f);
    // Nothing is made up for the stopped time. Thirty frames at half speed are 0.25 s of game
    // time, half the duration, so x is 2 of 4.
    Frames(30);
    EXPECT_NEAR(frozen->LocalPosition().x, 2.0f, 1e-3f);
    Frames(30);
    EXPECT_EQ(frozen->LocalPosition().x, 4.0f);
}

TEST_F(TweenBasics, DelayCountsInTheTweensOwnTimeAndTheStartIsReadAfterIt) {
    world.SetTimeScale(0.0f);
    int started = 0;
    Tweens::LocalMoveX(obj, 4.0f, 0.5f).SetUpdate(true).SetDelay(0.5f).SetEase(Ease::Linear).OnStart([&] {
        ++started;
    });
    Frames(20);
    EXPECT_EQ(started, 0);
    obj->SetLocalPosition({2.0f, 0.0f});  // moved during the delay: the tween starts from here
    // Frame 30 uses up the delay exactly. The tween starts and reads x = 2, but no time is left
    // over to move it, which is why x is still 2 below.
    Frames(10);
    EXPECT_EQ(started, 1);
    EXPECT_EQ(obj->LocalPosition().x, 2.0f);
    Frames(15);
    EXPECT_NEAR(obj->LocalPosition().x, 3.0f, 1e-3f);
    Frames(15);
    EXPECT_EQ(obj->LocalPosition().x, 4.0f);
}

TEST_F(TweenBasics, LoopTypes) {
    struct Case {
        LoopType type;
        float atOneAndAHalfPasses;
        float atEnd;
    };
    // The second pass of Incremental runs from 10 to 20, hence 15 at its middle; Yoyo's runs back
    // from 10 to 0 and Restart's again from 0 to 10.
    for (Case c : {Case{LoopType::Restart, 5.0f, 10.0f}, Case{LoopType::Yoyo, 5.0f, 0.0f},
                   Case{LoopType::Incremental, 15.0f, 20.0f}}) {
        SCOPED_TRACE(LoopTypeName(c.type));
        auto* o = world.CreateObject("Looped");
        int steps = 0, completes = 0;
        Tweens::LocalMoveX(o, 10.0f, 0.5f)
            .SetEase(Ease::Linear)
            .SetLoops(2, c.type)
            .OnStepComplete([&] { ++steps; })
            .OnComplete([&] { ++completes; });
        Frames(15);
        EXPECT_NEAR(o->LocalPosition().x, 5.0f, 1e-3f);
        Frames(15);
        // Frame 30 falls on the boundary between passes and already belongs to the next one:
        // Restart is back at 0, the others stand at 10, where their second pass begins. The last
        // boundary has no next pass, so Restart ends on 10.
        EXPECT_NEAR(o->LocalPosition().x,
                    c.type == LoopType::Yoyo ? 10.0f : (c.type == LoopType::Restart ? 0.0f : 10.0f), 1e-3f);
        EXPECT_EQ(steps, 1);
        Frames(15);
        EXPECT_NEAR(o->LocalPosition().x, c.atOneAndAHalfPasses, 1e-3f);
        Frames(15);
        EXPECT_EQ(o->LocalPosition().x, c.atEnd);
        EXPECT_EQ(steps, 2);
        EXPECT_EQ(completes, 1);
    }
}

TEST_F(TweenBasics, ForeverLoopKeepsRunningUntilKilled) {
    int steps = 0, completes = 0;
    Tween t = Tweens::Scale(obj, 2.0f, 0.5f)
                  .SetEase(Ease::Linear)
                  .SetLoops(-1, LoopType::Yoyo)
                  .OnStepComplete([&] { ++steps; })
                  .OnComplete([&] { ++completes; });
    Frames(600);  // ten seconds, twenty passes
    EXPECT_TRUE(t.IsPlaying());
    EXPECT_EQ(steps, 20);
    EXPECT_TRUE(std::isinf(t.Duration(true)));
    t.Complete();  // has no end to jump to
    EXPECT_TRUE(t.IsPlaying());
    // Twenty passes are an even number, so the yoyo is back at scale 1; 15 frames take it half the
    // way to 2.
    Frames(15);
    Vec2 where = obj->LocalScale();
    EXPECT_NEAR(where.x, 1.5f, 1e-3f);
    t.Kill();
    EXPECT_FALSE(t.IsActive());
    Frames(30);
    EXPECT_EQ(obj->LocalScale(), where);
    EXPECT_EQ(completes, 0);
}

TEST_F(TweenBasics, FromTweensStartAtTheGivenValueAndEndAtTheCurrentOne) {
    obj->SetPosition({2.0f, 1.0f});
    // Without an argument, From swaps the roles: the position given to Move becomes the start, and
    // the object's current position becomes the end.
    Tweens::Move(obj, {-4.0f, 1.0f}, 0.5f).From().SetEase(Ease::Linear);
    auto* grown = world.CreateObject("Grown");
    // With an argument, 1.5 stays the end and 0 is the start. After one frame of thirty the scale
    // is 1.5 / 30 = 0.05.
    Tweens::Scale(grown, 1.5f, 0.5f).From(0.0f).SetEase(Ease::Linear);
    Frames(1);
    EXPECT_NEAR(obj->Position().x, -4.0f + 6.0f / 30.0f, 1e-4f);
    EXPECT_NEAR(grown->LocalScale().x, 1.5f / 30.0f, 1e-4f);
    Frames(29);
    EXPECT_EQ(obj->Position(), (Vec2{2.0f, 1.0f}));
    EXPECT_EQ(grown->LocalScale(), (Vec2{1.5f, 1.5f}));
}

// A tween's value type is fixed by the call that makes it, and From checks against it at once, so
// the error comes up at the wrong call and not in a later frame.
TEST_F(TweenBasics, FromValueOfTheWrongTypeIsRejected) {
    Tween x = Tweens::LocalMoveX(obj, 1.5f, 0.5f);  // a float tween
    EXPECT_THROW(x.From(Vec2{0.0f, 0.0f}), std::logic_error);
    EXPECT_THROW(x.From(Color::White()), std::logic_error);
    Tween scale = Tweens::Scale(obj, 1.5f, 0.5f);  // a Vec2 tween: a float is taken for both axes
    EXPECT_NO_THROW(scale.From(0.0f));
    EXPECT_THROW(scale.From(Color::White()), std::logic_error);
}

TEST_F(TweenBasics, RelativeTweensEndAtStartPlusTheValue) {
    struct Case {
        bool from;
        int loops;
        float end;
    };
    // From x = 2: relative +3 ends at 5; two incremental passes at 8; a relative from-tween starts at 5
    // and comes back to 2.
    for (Case c : {Case{false, 1, 5.0f}, Case{false, 2, 8.0f}, Case{true, 1, 2.0f}}) {
        auto* o = world.CreateObject("Relative");
        o->SetLocalPosition({2.0f, 0.0f});
        Tween t = Tweens::LocalMoveX(o, 3.0f, 0.5f).SetRelative().SetLoops(c.loops, LoopType::Incremental);
        if (c.from) t.From();
        Frames(1);
        if (c.from) {
            // The first frame has OutQuad at 1/30, about 0.066, so x has come back from 5 to about
            // 4.8, within the 0.3 allowed.
            EXPECT_NEAR(o->LocalPosition().x, 5.0f, 0.3f);
        }
        Frames(30 * c.loops);
        EXPECT_FLOAT_EQ(o->LocalPosition().x, c.end) << "from " << c.from << " loops " << c.loops;
    }
}

TEST_F(TweenBasics, KillWithCompleteJumpsToTheEndAndFiresOnCompleteWithoutDoesNeither) {
    struct Case {
        bool complete;
        int framesBefore;  // 0: killed in the frame it was made, before it started
    };
    // A tween killed with complete before its first frame has not started yet, but must still
    // write its end value 6 and fire OnComplete once.
    for (Case c : {Case{true, 10}, Case{false, 10}, Case{true, 0}, Case{false, 0}}) {
        auto* o = world.CreateObject("Killed");
        int completes = 0;
        Tween t = Tweens::LocalMoveY(o, 6.0f, 0.5f).SetEase(Ease::Linear).OnComplete([&] { ++completes; });
        Frames(c.framesBefore);
        float before = o->LocalPosition().y;
        t.Kill(c.complete);
        EXPECT_FALSE(t.IsActive());
        Frames(40);
        EXPECT_EQ(o->LocalPosition().y, c.complete ? 6.0f : before);
        EXPECT_EQ(completes, c.complete ? 1 : 0);
    }
}

TEST_F(TweenBasics, KillingAForeverLoopWithCompleteEndsItsCurrentPass) {
    int completes = 0;
    Tween t =
        Tweens::LocalMoveX(obj, 1.0f, 0.5f).SetLoops(-1, LoopType::Restart).OnComplete([&] { ++completes; });
    Frames(40);
    // Frame 40 is ten frames into the second pass. Complete() does nothing to an endless loop,
    // whereas killing with complete takes the end of the pass in progress, x = 1.
    t.Kill(true);
    EXPECT_EQ(obj->LocalPosition().x, 1.0f);
    EXPECT_EQ(completes, 1);
}

TEST_F(TweenBasics, ADestroyedTargetKillsItsTweensWithoutCallbacks) {
    int calls = 0;
    Tween move = Tweens::Move(obj, {5.0f, 5.0f}, 0.5f)
                     .OnUpdate([&] { ++calls; })
                     .OnStepComplete([&] { ++calls; })
                     .OnComplete([&] { ++calls; });
    auto* tinted = world.CreateObject("Tinted")->AddComponent<Tinted>();
    // The accessors hold a bare pointer to the component. Naming it as the target is what ends the
    // tween along with it; otherwise the setter would write to a destroyed component.
    Tween fade = Tweens::TweenFade(
        tinted, [tinted] { return tinted->color.a; }, [tinted](float a) { tinted->color.a = a; }, 0.0f, 0.5f);
    fade.OnComplete([&] { ++calls; });
    Frames(10);
    int before = calls;
    EXPECT_GT(before, 0);
    obj->Destroy();
    world.Destroy(tinted);
    Frames(1);  // destruction happens at the end of this frame
    Frames(40);
    EXPECT_FALSE(move.IsActive());
    EXPECT_FALSE(fade.IsActive());
    EXPECT_LE(calls, before + 1);  // at most the update of the frame in which destruction was asked
    EXPECT_EQ(tweens->ActiveCount(), 0u);
}

TEST_F(TweenBasics, ExceptionsInCallbacksAreLoggedAndTheTweensGoOn) {
    // One from OnStart and one from OnComplete. TearDown compares this with the world's count, and
    // a difference fails the test.
    expectedExceptions = 2;
    auto* other = world.CreateObject("Other");
    int completes = 0;
    Tweens::LocalMoveX(obj, 1.0f, 0.1f)
        .OnStart([] { throw std::runtime_error("start failed"); })
        .OnComplete([&] {
            ++completes;
            throw std::runtime_error("complete failed");
        });
    // Made after the throwing tween, so it is stepped after it and shows that an exception does
    // not cut the phase short.
    Tweens::LocalMoveX(other, 1.0f, 0.1f);
    Frames(6);
    EXPECT_EQ(obj->LocalPosition().x, 1.0f);
    EXPECT_EQ(other->LocalPosition().x, 1.0f);
    EXPECT_EQ(completes, 1);
    ASSERT_EQ(logged.size(), 2u);
    EXPECT_NE(logged[0].find("start failed"), std::string::npos);
    EXPECT_NE(logged[0].find("Obj"), std::string::npos);  // names the target
}

TEST_F(TweenBasics, CallbacksMayCreateAndKillTweensWhileTheSystemRuns) {
    auto* b = world.CreateObject("B");
    auto* c = world.CreateObject("C");
    Tween victim = Tweens::LocalMoveX(c, 10.0f, 1.0f).SetEase(Ease::Linear);
    Tween chained;
    Tweens::LocalMoveX(obj, 1.0f, 0.1f).OnComplete([&] {
        chained = Tweens::LocalMoveX(b, 1.0f, 0.1f).SetEase(Ease::Linear);
        victim.Kill();
    });
    Frames(6);
    EXPECT_TRUE(chained.IsActive());
    EXPECT_EQ(b->LocalPosition().x, 0.0f);  // made during the timer phase: starts in the next one
    // The victim was made before the tween that kills it, so it has already moved in frame 6; its
    // resting place is therefore read after that frame.
    float cStopped = c->LocalPosition().x;
    Frames(6);
    EXPECT_EQ(b->LocalPosition().x, 1.0f);
    EXPECT_EQ(c->LocalPosition().x, cStopped);
}

TEST_F(TweenBasics, PausePlayRestartRewind) {
    // Without this the tween would be gone on reaching its end, and Restart and Rewind would have
    // nothing to act on.
    Tween t = Tweens::LocalMoveX(obj, 10.0f, 1.0f).SetEase(Ease::Linear).SetAutoKill(false);
    Frames(30);
    t.Pause();
    EXPECT_FALSE(t.IsPlaying());
    Frames(30);
    EXPECT_NEAR(obj->LocalPosition().x, 5.0f, 1e-3f);
    t.Play();
    // Only 30 of these frames are needed, as the half second played before the pause still counts.
    // The rest pass with the tween finished but alive.
    Frames(60);
    EXPECT_EQ(obj->LocalPosition().x, 10.0f);
    EXPECT_TRUE(t.IsActive());  // no auto-kill: it stays for a restart
    EXPECT_TRUE(t.IsComplete());
    EXPECT_FLOAT_EQ(t.Duration(), 1.0f);
    t.Restart();
    // Restart writes the start value at once and goes on playing; Rewind below also writes it at
    // once but leaves the tween standing there.
    EXPECT_EQ(obj->LocalPosition().x, 0.0f);
    Frames(15);
    EXPECT_NEAR(obj->LocalPosition().x, 2.5f, 1e-3f);
    t.Rewind();
    EXPECT_EQ(obj->LocalPosition().x, 0.0f);
    Frames(15);
    EXPECT_EQ(obj->LocalPosition().x, 0.0f);
    t.Kill();
    EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenBasics, KillTweensOfATargetWithPropertyFilterAndComplete) {
    auto* other = world.CreateObject("Other");
    int completes = 0;
    Tweens::LocalMoveX(obj, 3.0f, 1.0f).OnComplete([&] { ++completes; });
    Tweens::Scale(obj, 2.0f, 1.0f);
    Tweens::Scale(other, 2.0f, 1.0f);
    Frames(5);
    EXPECT_TRUE(Tweens::IsTweening(obj, TweenProperty::Scale));
    // The return value counts the tweens killed. Only the scale tween matches the filter; the move
    // is left for the unfiltered call below, which also completes it.
    EXPECT_EQ(Tweens::KillTweensOf(obj, false, TweenProperty::Scale), 1);
    EXPECT_FALSE(Tweens::IsTweening(obj, TweenProperty::Scale));
    EXPECT_TRUE(Tweens::IsTweening(obj, TweenProperty::Position));
    EXPECT_EQ(Tweens::KillTweensOf(obj, true), 1);
    EXPECT_EQ(obj->LocalPosition().x, 3.0f);
    EXPECT_EQ(completes, 1);
    EXPECT_FALSE(Tweens::IsTweening(obj));
    EXPECT_TRUE(Tweens::IsTweening(other));
}

TEST_F(TweenBasics, RotationTurnsTheShortWayUnlessToldOtherwise) {
    auto* longWay = world.CreateObject("Long");
    obj->SetLocalRotation(350.0f);
    longWay->SetLocalRotation(350.0f);
    Tweens::LocalRotate(obj, 10.0f, 1.0f).SetEase(Ease::Linear);
    Tweens::LocalRotate(longWay, 10.0f, 1.0f, RotateMode::FastBeyond360).SetEase(Ease::Linear);
    Frames(30);
    // From 350 the short way to 10 is 20 degrees forward, so the middle is 360 and the end may be
    // stored as 370. FastBeyond360 takes the numbers as they are, 340 degrees backward, with 180
    // in the middle.
    EXPECT_NEAR(obj->LocalRotation(), 360.0f, 1e-3f);
    EXPECT_NEAR(longWay->LocalRotation(), 180.0f, 1e-3f);
    Frames(30);
    EXPECT_NEAR(std::remainder(obj->LocalRotation() - 10.0f, 360.0f), 0.0f, 1e-3f);
    EXPECT_EQ(longWay->LocalRotation(), 10.0f);
}

TEST_F(TweenBasics, ValueAndColourTweensWithSnapping) {
    auto* tinted = obj->AddComponent<Tinted>();
    float shown = 0.0f;
    std::vector<float> steps;
    // The component is only the target that the tween is bound to; the values go to the local
    // `shown`. 0.2 s are 12 frames, so the first step of 100 / 12 = 8.33 is written as 8.
    Tweens::TweenFloat(
        tinted, [&] { return shown; },
        [&](float v) {
            shown = v;
            steps.push_back(v);
        },
        100.0f, 0.2f)
        .SetSnapping()
        .SetEase(Ease::Linear);
    Tweens::TweenColor(
        tinted, [tinted] { return tinted->color; }, [tinted](Color c) { tinted->color = c; },
        Color{1.0f, 0.0f, 0.0f, 0.5f}, 0.5f)
        .SetEase(Ease::Linear);
    Frames(15);
    EXPECT_NEAR(tinted->color.g, 0.5f, 1e-3f);
    EXPECT_NEAR(tinted->color.a, 0.75f, 1e-3f);
    Frames(15);
    EXPECT_EQ(tinted->color, (Color{1.0f, 0.0f, 0.0f, 0.5f}));
    EXPECT_EQ(shown, 100.0f);
    for (float v : steps) EXPECT_EQ(v, std::round(v));
}

TEST_F(TweenBasics, ZeroDurationCompletesInItsFirstPhase) {
    int completes = 0;
    Tweens::LocalMove(obj, {1.0f, 2.0f}, 0.0f).OnComplete([&] { ++completes; });
    // Making the tween writes nothing, even with no duration; the value and the callback both come
    // with the next frame.
    EXPECT_EQ(obj->LocalPosition(), (Vec2{0.0f, 0.0f}));
    Frames(1);
    EXPECT_EQ(obj->LocalPosition(), (Vec2{1.0f, 2.0f}));
    EXPECT_EQ(completes, 1);
}

// Uses no fixture, since the fixture adds the tween system. The static call needs one in the
// target's world, and the message names the call that adds it.
TEST(TweenSystemSetup, AWorldWithoutTweenSystemIsAClearError) {
    World w;
    auto* o = w.CreateObject("O");
    try {
        Tweens::Move(o, {1, 1}, 1.0f);
        FAIL() << "expected an error";
    } catch (const std::logic_error& e) {
        EXPECT_NE(std::string(e.what()).find("AddSubsystem<engine::TweenSystem>"), std::string::npos);
    }
}

// ---- the quick step of running moves ----
// A move that runs inside a pass is stepped from the system's flat copy of it; one with an OnUpdate
// always goes the full way. Each case plays the same script on such a pair, and every frame the two
// targets must sit on the same position, bit for bit.
namespace {
struct QuickMoveCase {
    const char* name;
    std::function<Tween(TweenSystem&, SceneObject*)> make;
    // Runs before frame `frame` on both tweens (the quick one first).
    std::function<void(int frame, Tween& quick, Tween& full, SceneObject* quickObj, SceneObject* fullObj,
                       TweenSystem&, World&)>
        act;
    int frames;
};
}  // namespace

TEST_F(TweenBasics, QuickMoveStepsWriteWhatTheFullStepWrites) {
    auto nothing = [](int, Tween&, Tween&, SceneObject*, SceneObject*, TweenSystem&, World&) {};
    int quickUpdates = 0, fullUpdates = 0;
    const QuickMoveCase cases[] = {
        {"an OnUpdate given on the way",
         [](TweenSystem& s, SceneObject* o) {
             return s.Move(o, {1.0f, 2.0f}, 1.0f);
         },
         [&](int f, Tween& q, Tween& r, SceneObject*, SceneObject*, TweenSystem&, World&) {
             // From here the quick tween has an OnUpdate too and must change over to the full way
             // without a jump. For the other one the call replaces the empty callback.
             if (f == 30) q.OnUpdate([&] { ++quickUpdates; }), r.OnUpdate([&] { ++fullUpdates; });
         },
         50},
        {"yoyo forever under a moved, scaled parent",
         [](TweenSystem& s, SceneObject* o) {
             return s.Move(o, {3.7f, -1.9f}, 0.4f).SetLoops(-1, LoopType::Yoyo);
         },
         nothing, 150},
        {"local, linear, restart loops after a delay",
         [](TweenSystem& s, SceneObject* o) {
             return s.LocalMove(o, {-2.5f, 8.1f}, 0.3f)
                 .SetEase(Ease::Linear)
                 .SetDelay(0.1f)
                 .SetLoops(3, LoopType::Restart);
         },
         nothing, 80},
        {"a curve of the ease table, incremental loops",
         [](TweenSystem& s, SceneObject* o) {
             return s.Move(o, {1.5f, 0.5f}, 0.25f)
                 .SetEase(Ease::InOutBack)
                 .SetLoops(4, LoopType::Incremental);
         },
         nothing, 80},
        {"ease, pause, play, real time, time scale and restart changed on the way",
         [](TweenSystem& s, SceneObject* o) {
             return s.Move(o, {6.0f, 2.0f}, 1.5f).SetAutoKill(false);
         },
         [](int f, Tween& q, Tween& r, SceneObject*, SceneObject*, TweenSystem&, World& w) {
             if (f == 20) q.SetEase(Ease::Linear), r.SetEase(Ease::Linear);
             if (f == 40) q.Pause(), r.Pause();
             if (f == 50) q.Play(), r.Play();
             if (f == 60) w.SetTimeScale(0.5f);
             if (f == 70) q.SetUpdate(TimeKind::Real), r.SetUpdate(TimeKind::Real);
             // Leaving out the pause and halving the ten slow frames, the tween has run 75 frames'
             // worth, 1.25 of its 1.5 s, so Restart meets it still running.
             if (f == 90) q.Restart(), r.Restart();
             if (f == 100) q.SetEase(Ease::OutBounce), r.SetEase(Ease::OutBounce);
         },
         130},
        {"the default ease changed while running",
         [](TweenSystem& s, SceneObject* o) {
             return s.Move(o, {-4.0f, 4.0f}, 1.0f);
         },
         [](int f, Tween&, Tween&, SceneObject*, SceneObject*, TweenSystem& s, World&) {
             // The tweens of this case name no ease themselves, so both ways of stepping have to
             // treat a new default alike.
             if (f == 25) s.SetDefaultEase(Ease::InOutSine);
         },
         70},
        {"paused, played and restarted by target",
         [](TweenSystem& s, SceneObject* o) {
             return s.Move(o, {2.0f, 9.0f}, 1.0f).SetLoops(2, LoopType::Yoyo);
         },
         [](int f, Tween&, Tween&, SceneObject* qo, SceneObject* ro, TweenSystem& s, World&) {
             for (SceneObject* o : {qo, ro}) {
                 if (f == 20) s.PauseTweensOf(o);
                 if (f == 25) s.PlayTweensOf(o);
                 if (f == 60) s.RestartTweensOf(o);
                 if (f == 80) s.CompleteTweensOf(o);
             }
         },
         150},
        {"killed, and killed with complete",
         [](TweenSystem& s, SceneObject* o) {
             return s.Move(o, {5.0f, 5.0f}, 1.0f);
         },
         [](int f, Tween& q, Tween& r, SceneObject*, SceneObject*, TweenSystem&, World&) {
             if (f == 20) q.Kill(true), r.Kill(true);
         },
         40},
    };
    // Rotated and scaled unevenly, so a world target and the local position it leads to differ,
    // and both ways of stepping have to convert alike.
    auto* parent = world.CreateObject("Parent");
    parent->SetPosition({0.75f, -1.25f});
    parent->SetLocalScale({1.5f, 0.5f});
    parent->SetRotation(30.0f);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Cases change the time scale and the default ease of the shared world and system, so each
        // one starts by setting them back.
        world.SetTimeScale(1.0f);
        tweens->SetDefaultEase(Ease::OutQuad);
        auto* quickObj = world.CreateObject("Quick");
        auto* fullObj = world.CreateObject("Full");
        quickObj->SetParent(parent, false);
        fullObj->SetParent(parent, false);
        quickObj->SetLocalPosition({0.2f, 0.3f});
        fullObj->SetLocalPosition({0.2f, 0.3f});
        int quickCompletes = 0, fullCompletes = 0;
        Tween quick = c.make(*tweens, quickObj).OnComplete([&] { ++quickCompletes; });
        Tween full = c.make(*tweens, fullObj).OnComplete([&] { ++fullCompletes; }).OnUpdate([] {});
        for (int f = 0; f < c.frames; ++f) {
            c.act(f, quick, full, quickObj, fullObj, *tweens, world);
            Frames(1);
            ASSERT_EQ(quickObj->LocalPosition(), fullObj->LocalPosition()) << "frame " << f;
            ASSERT_EQ(quick.IsActive(), full.IsActive()) << "frame " << f;
            ASSERT_EQ(quickCompletes, fullCompletes) << "frame " << f;
            ASSERT_EQ(quick.CompletedLoops(), full.CompletedLoops()) << "frame " << f;
            ASSERT_EQ(quick.Elapsed(), full.Elapsed()) << "frame " << f;
        }
        // Only the first case counts updates; the reset keeps the later ones out of this check.
        if (quickUpdates != 0) {
            EXPECT_EQ(quickUpdates, 20);  // frames 30 to 49
            EXPECT_EQ(fullUpdates, 20);
            quickUpdates = fullUpdates = 0;
        }
        // The endless yoyo is still running here, and its OnComplete refers to counters that end
        // with this round.
        tweens->KillAll();
        world.Destroy(quickObj);
        world.Destroy(fullObj);
        Frames(1);
    }
}

TEST_F(TweenBasics, QuickMovesKeepTheListOrderAndHeedEarlierCallbacksOfTheSamePhase) {
    // Two moves of one object: the one made later writes last, whichever way each is stepped (it
    // starts from a given value, not from what the first one wrote).
    auto* quickFirst = world.CreateObject("QuickFirst");
    auto* fullFirst = world.CreateObject("FullFirst");
    auto* fullAlone = world.CreateObject("FullAlone");
    auto* quickAlone = world.CreateObject("QuickAlone");
    // The first object has a quick move followed by a full one, the second the reverse. Each is
    // compared with an object that has only the later move, so a match means the later one wrote
    // last.
    tweens->Move(quickFirst, {10.0f, 0.0f}, 1.0f);
    tweens->Move(quickFirst, {-10.0f, 5.0f}, 0.7f).From(Vec2{1.0f, 1.0f}).OnUpdate([] {});
    tweens->Move(fullAlone, {-10.0f, 5.0f}, 0.7f).From(Vec2{1.0f, 1.0f}).OnUpdate([] {});
    tweens->Move(fullFirst, {10.0f, 0.0f}, 1.0f).OnUpdate([] {});
    tweens->Move(fullFirst, {-3.0f, 2.0f}, 0.9f).From(Vec2{1.0f, 1.0f});
    tweens->Move(quickAlone, {-3.0f, 2.0f}, 0.9f).From(Vec2{1.0f, 1.0f});
    // The shortest move ends on frame 42; past that, the 1 s move on quickFirst would write alone
    // and the comparison would no longer hold.
    for (int f = 0; f < 40; ++f) {  // while all four run
        Frames(1);
        ASSERT_EQ(quickFirst->Position(), fullAlone->Position()) << "frame " << f;
        ASSERT_EQ(fullFirst->Position(), quickAlone->Position()) << "frame " << f;
    }

    // A callback early in the phase kills one running move and pauses another: neither writes again,
    // from that very phase on. It also destroys a third's target (gone at the end of the frame):
    // that move dies with it.
    auto* killedObj = world.CreateObject("Killed");
    auto* pausedObj = world.CreateObject("Paused");
    auto* goneObj = world.CreateObject("Gone");
    // Tells whether the object still exists, as the bare goneObj pointer may not be used after the
    // frame that destroys it.
    Ref<SceneObject> gone(goneObj);
    Tween killed, paused, goneMove;
    float trigger = 0.0f;
    // Made before the three moves and so stepped before them: its OnComplete on frame 12 acts on
    // moves that have not been stepped yet in that phase. Having no target, it depends on no
    // object.
    tweens
        ->TweenFloat(
            nullptr, [&] { return trigger; }, [&](float v) { trigger = v; }, 1.0f, 0.2f)
        .OnComplete([&] {
            killed.Kill();
            paused.Pause();
            goneObj->Destroy();
        });
    killed = tweens->Move(killedObj, {4.0f, 4.0f}, 1.0f).SetEase(Ease::Linear);
    paused = tweens->Move(pausedObj, {4.0f, 4.0f}, 1.0f).SetEase(Ease::Linear);
    goneMove = tweens->Move(goneObj, {4.0f, 4.0f}, 1.0f).SetEase(Ease::Linear);
    Frames(11);  // the trigger ends in the 12th phase
    const Vec2 before = killedObj->Position();
    Frames(1);
    EXPECT_EQ(killedObj->Position(), before);
    EXPECT_EQ(pausedObj->Position(), before);
    EXPECT_FALSE(killed.IsActive());
    EXPECT_TRUE(paused.IsActive());
    EXPECT_FALSE(paused.IsPlaying());
    EXPECT_FALSE(bool(gone));
    EXPECT_FALSE(goneMove.IsActive());
    Frames(10);
    EXPECT_EQ(killedObj->Position(), before);
    EXPECT_EQ(pausedObj->Position(), before);
    paused.Play();
    Frames(1);
    EXPECT_GT(pausedObj->Position().x, before.x);
}
