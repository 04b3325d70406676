/*
 * Builds sequences out of tweens, intervals and callbacks, steps the world in frames of 1/60 s and
 * checks what happened in which frame. A sequence can be extended until it starts; from then on it
 * drives the tweens inside it on its own clock. Durations are whole numbers of frames, so 0.5 s is
 * frame 30. Further cases cover looping, jumping to the end, callbacks that play another sequence,
 * and the loss of a nested target or of the owner.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/unit/engine/tween/TweenTestSupport.h"

using namespace engine;
using tweentest::TweenWorld;

namespace {
using TweenSequence = TweenWorld;

struct Fader : Component {
    float alpha = 0.0f;
};
}  // namespace

TEST_F(TweenSequence, AppendJoinIntervalAndCallbackRunInOrderAndAddUpToTheDuration) {
    auto* b = world.CreateObject("B");
    std::vector<std::string> events;
    auto at = [&](const char* what) {
        // Whole frames since the start, so the log reads as a timeline.
        events.push_back(std::string(what) + "@" + std::to_string(int(world.Time().time * 60.0 + 0.5)));
    };
    Sequence s = Tweens::NewSequence(world);
    // In seconds: x runs from 0 to 0.5, y joins at the same start, the interval lasts until 1.0,
    // where the callback stands, and the scale runs from 1.0 to 1.5. Join does not lengthen the
    // whole, as y ends before x.
    s.Append(Tweens::LocalMoveX(obj, 1.0f, 0.5f)
                 .SetEase(Ease::Linear)
                 .OnStart([&] { at("x start"); })
                 .OnComplete([&] { at("x done"); }))
        .Join(Tweens::LocalMoveY(b, 2.0f, 0.25f).OnComplete([&] { at("y done"); }))
        .AppendInterval(0.5f)
        .AppendCallback([&] {
            at("callback");
            obj->SetLocalScale({2.0f, 2.0f});  // the next tween must start from this
        })
        .Append(Tweens::Scale(obj, 3.0f, 0.5f).SetEase(Ease::Linear).OnStart([&] { at("scale start"); }))
        .OnComplete([&] { at("sequence done"); });
    EXPECT_FLOAT_EQ(s.Duration(), 1.5f);
    Frames(15);
    EXPECT_NEAR(obj->LocalPosition().x, 0.5f, 1e-3f);
    EXPECT_EQ(b->LocalPosition().y, 2.0f);
    EXPECT_EQ(obj->LocalScale(), (Vec2{1.0f, 1.0f}));  // nested tweens wait for the sequence
    Frames(60);
    // Frame 75 is 1.25 s, halfway through the scale. 2.5 lies between the callback's 2 and the
    // target 3, so the callback ran before the tween read its start at that same moment; from 1 it
    // would be 2.
    EXPECT_NEAR(obj->LocalScale().x, 2.5f, 1e-3f);
    Frames(15);
    EXPECT_EQ(obj->LocalScale(), (Vec2{3.0f, 3.0f}));
    EXPECT_EQ(obj->LocalPosition().x, 1.0f);
    std::vector<std::string> expected = {"x start@1",   "y done@15",      "x done@30",
                                         "callback@60", "scale start@60", "sequence done@90"};
    EXPECT_EQ(events, expected);
    EXPECT_FALSE(s.IsActive());
    EXPECT_EQ(tweens->ActiveCount(), 0u);
}

TEST_F(TweenSequence, InsertPrependAndInsertCallbackPlaceItemsInTime) {
    std::vector<std::string> events;
    auto at = [&](const char* what) {
        events.push_back(std::string(what) + "@" + std::to_string(int(world.Time().time * 60.0 + 0.5)));
    };
    // Prepending shifts what is already placed by 0.5 s: the appended move then ends at 1.0, the
    // callback moves from 0.5 to 1.0, and the inserted move runs from 0.75 to 1.25, which is frame
    // 75. The prepended callback stands at 0 and fires in the first frame.
    Sequence s = tweens->NewSequence();
    s.Append(Tweens::LocalMoveX(obj, 1.0f, 0.5f).OnComplete([&] { at("append"); }))
        .Insert(0.25f, Tweens::LocalMoveY(obj, 1.0f, 0.5f).OnComplete([&] { at("insert"); }))
        .InsertCallback(0.5f, [&] { at("callback"); })
        .PrependInterval(0.5f)
        .PrependCallback([&] { at("first"); });
    EXPECT_FLOAT_EQ(s.Duration(), 1.25f);
    Frames(80);
    std::vector<std::string> expected = {"first@1", "append@60", "callback@60", "insert@75"};
    EXPECT_EQ(events, expected);
}

TEST_F(TweenSequence, RealTimeTransitionAtTimeScaleZero) {
    // Fade in, hold, swap while covered, fade out, finish: 0.7 s whatever the game's time scale.
    world.SetTimeScale(0.0f);
    auto* curtain = obj->AddComponent<Fader>();
    auto getA = [curtain] { return curtain->alpha; };
    auto setA = [curtain](float a) { curtain->alpha = a; };
    float alphaWhenCovered = -1.0f;
    int closed = 0;
    // Only the sequence is set to real time. The fades inside keep their default setting and must
    // still run, as the sequence's clock drives them.
    Tweens::NewSequence(curtain)
        .Append(Tweens::TweenFade(curtain, getA, setA, 1.0f, 0.3f).SetEase(Ease::Linear))
        .AppendInterval(0.1f)
        .AppendCallback([&] { alphaWhenCovered = curtain->alpha; })
        .Append(Tweens::TweenFade(curtain, getA, setA, 0.0f, 0.3f).SetEase(Ease::Linear))
        .AppendCallback([&] { ++closed; })
        .SetUpdate(true);
    Frames(9);
    EXPECT_NEAR(curtain->alpha, 0.5f, 1e-3f);
    Frames(15);
    EXPECT_EQ(alphaWhenCovered, 1.0f);
    Frames(17);
    EXPECT_EQ(closed, 0);
    // Frame 42 is 0.7 s, the sum of 0.3, 0.1 and 0.3; one frame earlier the last callback must not
    // have fired.
    Frames(1);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(curtain->alpha, 0.0f);
}

TEST_F(TweenSequence, LoopsOnSequences) {
    struct Case {
        LoopType type;
        float end;
        int callbacks;
    };
    // Two passes of a 0.5 s move with a callback at its end: Restart plays it twice, Yoyo goes there and
    // back (the callback at the turning point fires once).
    for (Case c : {Case{LoopType::Restart, 4.0f, 2}, Case{LoopType::Yoyo, 0.0f, 1}}) {
        SCOPED_TRACE(LoopTypeName(c.type));
        auto* o = world.CreateObject("Looped");
        int callbacks = 0, steps = 0;
        Tweens::NewSequence(o)
            .Append(Tweens::LocalMoveX(o, 4.0f, 0.5f).SetEase(Ease::Linear))
            .AppendCallback([&] { ++callbacks; })
            .SetLoops(2, c.type)
            .OnStepComplete([&] { ++steps; });
        // 0.75 s is halfway through the second pass, where both types show 2: Restart on the way
        // up, Yoyo on the way back. Only the end tells them apart.
        Frames(45);
        EXPECT_NEAR(o->LocalPosition().x, 2.0f, 1e-3f);
        Frames(15);
        EXPECT_EQ(o->LocalPosition().x, c.end);
        EXPECT_EQ(callbacks, c.callbacks);
        EXPECT_EQ(steps, 2);
    }
}

TEST_F(TweenSequence, CompleteJumpsToTheEndWithOrWithoutInternalCallbacks) {
    for (bool withCallbacks : {true, false}) {
        auto* o = world.CreateObject("Story");
        int internal = 0, completes = 0;
        Sequence s = Tweens::NewSequence(o)
                         .Append(Tweens::LocalMoveX(o, 5.0f, 1.0f))
                         .AppendInterval(5.0f)
                         .AppendCallback([&] { ++internal; })
                         .OnComplete([&] { ++completes; });
        Frames(10);
        // The flag governs the callback inside the sequence; OnComplete fires either way.
        s.Complete(withCallbacks);
        EXPECT_EQ(o->LocalPosition().x, 5.0f);
        EXPECT_EQ(internal, withCallbacks ? 1 : 0);
        EXPECT_EQ(completes, 1);
        EXPECT_FALSE(s.IsActive());
    }
}

TEST_F(TweenSequence, ACallbackCompletingThePlayingSequenceChainsTheNext) {
    // Steps that play one another: completing one at once starts the next in the same call.
    std::vector<Sequence> steps(3);
    Sequence current;
    int closed = 0;
    for (int i = 0; i < 3; ++i) {
        steps[i] = Tweens::NewSequence(obj).Append(Tweens::LocalMoveX(obj, float(i + 1), 1.0f)).Pause();
        steps[i].AppendCallback([&, i] {
            if (i + 1 < 3) {
                // Overwrites the handle whose Complete call is still running, as `current` is
                // captured by reference.
                current = steps[i + 1];
                current.Play();
            } else {
                ++closed;
            }
        });
    }
    current = steps[0];
    current.Play();
    Frames(5);
    current.Complete();
    // The next step is already playing but writes nothing before the next frame, so x is still
    // exactly 1, which then becomes that step's start.
    EXPECT_EQ(obj->LocalPosition().x, 1.0f);
    Frames(5);
    current.Complete();
    EXPECT_EQ(obj->LocalPosition().x, 2.0f);
    Frames(60);
    EXPECT_EQ(obj->LocalPosition().x, 3.0f);
    EXPECT_EQ(closed, 1);
}

TEST_F(TweenSequence, ANestedTweensDestroyedTargetLeavesTheRestRunning) {
    auto* doomed = world.CreateObject("Doomed");
    int doomedCalls = 0, completes = 0;
    Tweens::NewSequence(world)
        .Append(Tweens::LocalMoveX(doomed, 1.0f, 0.5f).OnUpdate([&] { ++doomedCalls; }))
        .Join(Tweens::LocalMoveX(obj, 1.0f, 0.5f))
        .OnComplete([&] { ++completes; });
    Frames(5);
    doomed->Destroy();
    // The doomed object's tween may still update in this frame, since destruction takes effect at
    // its end; the count is read only afterwards.
    Frames(1);
    int before = doomedCalls;
    Frames(30);
    EXPECT_EQ(doomedCalls, before);
    EXPECT_EQ(obj->LocalPosition().x, 1.0f);
    EXPECT_EQ(completes, 1);
}

TEST_F(TweenSequence, ASequenceDiesWithItsOwner) {
    auto* owner = world.CreateObject("Panel");
    int completes = 0;
    // The move's target is obj, which stays alive; only the owner ties the sequence to the panel.
    Sequence s = Tweens::NewSequence(owner).Append(Tweens::LocalMoveX(obj, 1.0f, 0.5f)).OnComplete([&] {
        ++completes;
    });
    Frames(5);
    owner->Destroy();
    Frames(40);
    EXPECT_FALSE(s.IsActive());
    EXPECT_EQ(completes, 0);
    EXPECT_LT(obj->LocalPosition().x, 1.0f);
}

TEST_F(TweenSequence, BuildingRulesAreEnforced) {
    Tween running = Tweens::LocalMoveX(obj, 1.0f, 1.0f);
    Frames(1);
    Sequence s = Tweens::NewSequence(world);
    EXPECT_THROW(s.Append(running), std::logic_error);  // already started on its own
    Tween fresh = Tweens::LocalMoveY(obj, 1.0f, 1.0f);
    s.Append(fresh);
    Sequence other = Tweens::NewSequence(world);
    EXPECT_THROW(other.Append(fresh), std::logic_error);  // already nested
    // Starts the sequence, which closes it to further items.
    Frames(1);
    EXPECT_THROW(s.AppendInterval(1.0f), std::logic_error);  // started
    // Nested tweens are driven by their sequence only.
    fresh.Pause();
    EXPECT_TRUE(fresh.IsPlaying());
    Sequence empty = Tweens::NewSequence(world);
    empty.Kill();
    EXPECT_NO_THROW(empty.Append(Tweens::LocalMoveY(obj, 1.0f, 1.0f)));  // inactive handle: nothing happens
}

TEST_F(TweenSequence, FromTweenInsideASequenceShowsItsStartAtOnce) {
    auto* pop = world.CreateObject("Pop");
    pop->SetLocalScale({1.0f, 1.0f});
    Tweens::NewSequence(world).AppendInterval(0.5f).Append(
        Tweens::Scale(pop, 0.0f, 0.2f).From().SetEase(Ease::Linear));
    Frames(1);
    // The tween's turn comes only at 0.5 s, yet its start value is applied in the first frame.
    // Otherwise the object would stand at full size until then and jump to 0.
    EXPECT_EQ(pop->LocalScale(), (Vec2{0.0f, 0.0f}));
    Frames(41);
    EXPECT_EQ(pop->LocalScale(), (Vec2{1.0f, 1.0f}));
}
