/*
 * Plays shakes frame by frame and checks the offset from the starting value: within the strength
 * on each axis, changing direction at the rate of the vibrato, and back at the start exactly when
 * the shake ends. The same rules are then tried on rotation, with snapping to whole numbers, and
 * on a component's own field through accessors. The path is random and depends on the tween
 * system's seed, so the checks use bounds, except where two seeded runs are compared.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "tests/unit/engine/tween/TweenTestSupport.h"

using namespace engine;
using tweentest::TweenWorld;

namespace {
using TweenShake = TweenWorld;
}

TEST_F(TweenShake, PositionShakeStaysWithinStrengthAndEndsAtTheStart) {
    struct Case {
        Vec2 strength;
        int vibrato;
        bool fadeOut;
    };
    // The second case has no strength along y, so y may not move at all; the third does not fade
    // and skips the check on the last frames.
    for (Case c :
         {Case{{0.2f, 0.2f}, 60, true}, Case{{60.0f, 0.0f}, 50, true}, Case{{0.5f, 0.1f}, 10, false}}) {
        auto* o = world.CreateObject("Shaken");
        const Vec2 start{3.0f, -2.0f};
        o->SetLocalPosition(start);
        int completes = 0;
        Tweens::ShakePosition(o, 0.5f, c.strength, c.vibrato, 90.0f, false, c.fadeOut).OnComplete([&] {
            ++completes;
        });
        float maxX = 0, maxY = 0, lateMax = 0;
        for (int f = 0; f < 30; ++f) {
            Frames(1);
            Vec2 off = o->LocalPosition() - start;
            maxX = std::max(maxX, std::fabs(off.x));
            maxY = std::max(maxY, std::fabs(off.y));
            // Loop frames 24 to 29 are the last six of thirty. Offsets are taken as shares of the
            // strength, and the floor of 1e-6 avoids dividing zero by zero on an axis without
            // strength.
            if (f >= 24)
                lateMax = std::max(lateMax, std::max(std::fabs(off.x) / std::max(c.strength.x, 1e-6f),
                                                     std::fabs(off.y) / std::max(c.strength.y, 1e-6f)));
        }
        EXPECT_LE(maxX, c.strength.x + 1e-4f);
        EXPECT_LE(maxY, c.strength.y + 1e-4f);
        EXPECT_GT(maxX, c.strength.x * 0.3f);  // it did shake
        if (c.strength.y == 0.0f) {
            EXPECT_EQ(maxY, 0.0f);
        }
        if (c.fadeOut) {
            EXPECT_LT(lateMax, 0.3f);  // the last fifth has faded to under a third
        }
        EXPECT_EQ(o->LocalPosition(), start);
        EXPECT_EQ(completes, 1);
    }
}

TEST_F(TweenShake, DirectionChangesVibratoTimesPerSecond) {
    // Without randomness each new direction is the exact opposite of the last, so the offset crosses
    // zero between every two of the vibrato's turning points.
    obj->SetLocalPosition({0.0f, 0.0f});
    Tweens::ShakePosition(obj, 1.0f, Vec2{1.0f, 0.0f}, 10, 0.0f, false, false);
    int crossings = 0;
    float last = 0.0f;
    for (int f = 0; f < 60; ++f) {
        Frames(1);
        float x = obj->LocalPosition().x;
        // An offset of exactly 0 leaves `last` alone, so 0.2, 0, -0.2 counts as one crossing.
        if (x != 0.0f && last != 0.0f && (x > 0) != (last > 0)) ++crossings;
        if (x != 0.0f) last = x;
    }
    // Ten segments: out to the first point, eight swings between points, back to the start.
    EXPECT_NEAR(crossings, 8, 1);
}

TEST_F(TweenShake, RotationShakeAndSnapping) {
    obj->SetLocalRotation(30.0f);
    auto* snapped = world.CreateObject("Snapped");
    snapped->SetLocalPosition({10.0f, 10.0f});
    Tweens::ShakeRotation(obj, 0.5f, 20.0f, 10, 50.0f, true).SetUpdate(true).SetEase(Ease::OutCubic);
    Tweens::ShakePosition(snapped, 0.3f, Vec2{60.0f, 0.0f}, 50, 90.0f, true);
    world.SetTimeScale(0.0f);  // the rotation shake runs in real time; the position one waits
    float maxOff = 0.0f;
    for (int f = 0; f < 30; ++f) {
        Frames(1);
        maxOff = std::max(maxOff, std::fabs(obj->LocalRotation() - 30.0f));
    }
    EXPECT_GT(maxOff, 1.0f);
    EXPECT_LE(maxOff, 20.0f + 1e-3f);
    EXPECT_EQ(obj->LocalRotation(), 30.0f);
    EXPECT_EQ(snapped->LocalPosition(), (Vec2{10.0f, 10.0f}));
    world.SetTimeScale(1.0f);
    // The 0.3 s shake has used up no time so far, so its 18 frames all fall in this loop.
    for (int f = 0; f < 18; ++f) {
        Frames(1);
        float x = snapped->LocalPosition().x;
        EXPECT_EQ(x, std::round(x));
    }
    EXPECT_EQ(snapped->LocalPosition(), (Vec2{10.0f, 10.0f}));
}

TEST_F(TweenShake, SameSeedSameShake) {
    auto run = [](uint64_t seed) {
        World w;
        auto* sys = w.AddSubsystem<TweenSystem>();
        // Each run has a world of its own and sets the seed before the shake is made, so the seed
        // is the only difference between runs.
        sys->SetRandomSeed(seed);
        auto* o = w.CreateObject("O");
        sys->ShakePosition(o, 0.5f, 1.0f, 20);
        std::vector<Vec2> path;
        for (int f = 0; f < 30; ++f) {
            w.StepFrames(1);
            path.push_back(o->LocalPosition());
        }
        return path;
    };
    EXPECT_EQ(run(5), run(5));
    EXPECT_NE(run(5), run(6));
}

namespace {
struct Anchored : Component {
    // Not zero, so a shake that ended at the origin instead of its start would show.
    Vec2 anchoredPosition{5.0f, 7.0f};
};
}  // namespace

TEST_F(TweenShake, ValueShakeThroughAccessorsAsARelativeFromTween) {
    // A button's refusal shake: along x only, and not restarted while one is running.
    auto* button = obj->AddComponent<Anchored>();
    auto shake = [&] {
        // The shake writes through accessors, yet counts as a Position tween of the button, which
        // is how this guard finds it.
        if (Tweens::IsTweening(button, TweenProperty::Position)) return false;
        Tweens::ShakeVec2(
            button, [button] { return button->anchoredPosition; },
            [button](Vec2 v) { button->anchoredPosition = v; }, 0.3f, Vec2{60.0f, 0.0f}, 50, 90.0f)
            .SetRelative()
            .From();
        return true;
    };
    EXPECT_TRUE(shake());
    Frames(5);
    EXPECT_FALSE(shake());
    EXPECT_EQ(button->anchoredPosition.y, 7.0f);
    EXPECT_NE(button->anchoredPosition.x, 5.0f);
    Frames(13);
    EXPECT_EQ(button->anchoredPosition, (Vec2{5.0f, 7.0f}));
    EXPECT_TRUE(shake());
}
