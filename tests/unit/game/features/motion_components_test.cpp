/*
 * Runs the motion components in a small world and checks where they put their objects frame by
 * frame. Scrolling layers, spin and shake are held to exact distances or ranges, the tweens to
 * their start, end and replay. Frames last 1/60 s while physics steps come every 0.02 s, so
 * distances moved by physics are worked out from counted steps. Scroll speeds come from a settings
 * manager, which the tests create before the layer.
 */
#include "game/features/MotionComponents.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/UiImage.h"
#include "game/services/SettingManager.h"
#include "game/settings/SettingsLoader.h"

namespace {

using engine::Vec2;
using pellorin::ScrollBG;

// Counts the physics steps of the world.
class StepCounter : public engine::Component {
  public:
    // Frames and physics steps do not line up, so a test reads the steps that really ran instead
    // of deriving them from the frame count.
    int steps = 0;
    void FixedUpdate() override { ++steps; }
};

const pellorin::SettingsBundle& GameBundle() {
    // Loaded once and shared by the tests, so it must stay unchanged; whoever needs other values
    // copies it first.
    static const pellorin::SettingsBundle b =
        pellorin::LoadSettingsBundle(engine::AssetRoot(PELLORIN_DEFAULT_ASSETS), true);
    return b;
}

class MotionTest : public ::testing::Test {
  protected:
    MotionTest() {
        // The tween components animate through this system, so it is in place before a test adds
        // one.
        world.AddSubsystem<engine::TweenSystem>();
        counter = world.CreateObject("Counter")->AddComponent<StepCounter>();
    }
    // A settings manager whose three layers scroll at these speeds.
    void Speeds(float s1, float s2, float s3) {
        // A deep copy of the game settings: changing them through the shared bundle would leak the
        // speeds into other tests.
        auto game = std::make_shared<pellorin::GameSetting>(*GameBundle().gameSetting);
        game->bgSetting.LayerSpeed1 = s1;
        game->bgSetting.LayerSpeed2 = s2;
        game->bgSetting.LayerSpeed3 = s3;
        pellorin::SettingsBundle b = GameBundle();
        b.gameSetting = game;
        // Awake is held back until Assign has filled the manager, so nothing starts up on empty
        // settings.
        world.SuspendAwake();
        world.CreateObject("Settings")->AddComponent<pellorin::SettingManager>()->Assign(b, b);
        world.ResumeAwake();
    }
    // A layer of `tiles` sprites `width` wide in a view `viewWidth` wide, before its first frame.
    ScrollBG* Layer(int tiles, float width, float viewWidth, int type = 1) {
        // Held until the tiles, the kind and the view size are set, since the layer needs them
        // when it wakes.
        world.SuspendAwake();
        engine::SceneObject* layer = world.CreateObject("Layer");
        // Off centre on purpose: the layer is expected to move itself to the origin.
        layer->SetLocalPosition({3.0f, 0.0f});
        for (int i = 0; i < tiles; ++i) {
            engine::SceneObject* tile = world.CreateObject("Tile" + std::to_string(i), layer);
            tile->SetLocalPosition({0.0f, 1.5f});
            tile->AddComponent<engine::SpriteRenderer>()->SetSize({width, 4.0f});
            tileObjs.push_back(tile);
        }
        ScrollBG* bg = layer->AddComponent<ScrollBG>();
        bg->BGType = type;
        bg->viewSize = {viewWidth, 16.0f};
        world.ResumeAwake();
        return bg;
    }
    // Indexes tiles in the order they were created; the layer's own sprite list is reordered as
    // tiles are recycled.
    float X(int tile) const { return tileObjs[size_t(tile)]->LocalPosition().x; }

    engine::World world;
    StepCounter* counter = nullptr;
    std::vector<engine::SceneObject*> tileObjs;
};

// ------------------------------------------------------------------------------------------ ScrollBG

TEST_F(MotionTest, TwoTilesStartAtTheRightEdgeAndTheLeavingTileGoesBehindTheOther) {
    Speeds(5.0f, 0.0f, 0.0f);  // 0.1 per physics step
    ScrollBG* bg = Layer(2, 20.0f, 10.0f);
    world.StepFrames(1);
    ASSERT_EQ(bg->spriteWidth, 20.0f);
    EXPECT_EQ(bg->Owner().LocalPosition(), Vec2(0.0f, 0.0f));
    // Start layout, less the steps of the first frame.
    const float moved = 0.1f * float(counter->steps);
    // The view's right edge is at 5 and half a tile is 10, so with an overlap of 0.1 the first
    // tile starts at 5 - 10 + 0.1 = -4.9 and the second one width further left.
    EXPECT_NEAR(X(0), -4.9f + moved, 1e-3f);
    EXPECT_NEAR(X(1), -24.9f + moved, 1e-3f);
    EXPECT_EQ(tileObjs[0]->LocalPosition().y, 1.5f);

    float lastFirst = X(0);
    bool recycled = false;
    // A tile travels 20 units before it is recycled, 4 s or 240 frames at speed 5, so 400 frames
    // are enough.
    for (int frame = 0; frame < 400 && !recycled; ++frame) {
        world.StepFrames(1);
        // The order of the two flips only when the leading tile has been put behind the other.
        if (X(0) < X(1)) {
            recycled = true;
            // It left the view only after passing 15.1, and now trails the other by one width.
            EXPECT_GT(lastFirst, 15.1f - 0.3f);
            EXPECT_NEAR(X(1) - X(0), 20.0f, 1e-3f);
            EXPECT_LE(X(1), -24.9f + 20.0f + 0.3f + 1e-3f);
        } else {
            EXPECT_NEAR(X(0) - X(1), 20.0f, 1e-3f);
            // At 15.1 the tile's left edge is at 5.1, just out of view. One step of 0.1 may carry
            // it past that before it is recycled.
            EXPECT_LE(X(0), 15.1f + 0.1f + 1e-3f);
            lastFirst = X(0);
        }
    }
    EXPECT_TRUE(recycled);
    EXPECT_EQ(bg->scrollSpeed, 5.0f);
}

TEST_F(MotionTest, ThreeTilesKeepOneAndTwoWidthsBehindTheFirstAtEveryStep) {
    Speeds(0.0f, 0.0f, 25.0f);  // 0.5 per step: several recycles in 300 frames
    ScrollBG* bg = Layer(3, 6.0f, 9.0f, 3);
    int recycles = 0;
    std::vector<engine::SpriteRenderer*> order = {};
    for (int frame = 0; frame < 300; ++frame) {
        world.StepFrames(1);
        // The front sprite is the rightmost one, so a new front means a recycle. The list is empty
        // before the first frame, which therefore does not count.
        if (order.size() && order.front() != bg->sprites.front()) ++recycles;
        order = bg->sprites;
        const float lead = bg->sprites[0]->Owner().LocalPosition().x;
        for (size_t i = 1; i < 3; ++i)
            ASSERT_NEAR(lead - bg->sprites[i]->Owner().LocalPosition().x, 6.0f * float(i), 1e-3f);
        // The strip covers the view [-4.5, 4.5] at every step.
        ASSERT_GE(lead + 3.0f, 4.5f);
        ASSERT_LE(bg->sprites[2]->Owner().LocalPosition().x - 3.0f, -4.5f);
    }
    // 300 frames at 25 a second move 125 units, about 20 tile widths, so 5 is a loose lower bound.
    EXPECT_GE(recycles, 5);
}

TEST_F(MotionTest, OneTileComesBackAfterLeavingTheView) {
    Speeds(5.0f, 0.0f, 0.0f);
    Layer(1, 20.0f, 10.0f);
    float lowest = 1e9f, highest = -1e9f;
    for (int frame = 0; frame < 600; ++frame) {
        world.StepFrames(1);
        lowest = std::min(lowest, X(0));
        highest = std::max(highest, X(0));
    }
    // 600 frames move 50 units: it wrapped at least twice and never got far out.
    EXPECT_LE(highest, 15.1f + 0.1f + 1e-3f);
    EXPECT_LT(lowest, 0.0f);
}

TEST_F(MotionTest, LayerKindsTakeTheirSpeedAndOtherKindsStandStill) {
    pellorin::BGSetting s;
    s.LayerSpeed1 = 0.1f;
    s.LayerSpeed2 = 0.2f;
    s.LayerSpeed3 = 0.3f;
    const struct {
        int type;
        float speed;
    } cases[] = {{0, 0.0f}, {1, 0.1f}, {2, 0.2f}, {3, 0.3f}, {4, 0.0f}, {-1, 0.0f}};
    for (const auto& c : cases) EXPECT_EQ(ScrollBG::LayerSpeed(s, c.type), c.speed) << c.type;

    // With a speed set for each of the three kinds, a layer of kind 0 that moved would show that
    // it had picked one up.
    Speeds(5.0f, 5.0f, 5.0f);
    ScrollBG* bg = Layer(3, 9.0f, 9.0f, 0);
    world.StepFrames(1);
    // Read after the first frame, which lays the tiles out.
    const float start = X(0);
    world.StepFrames(60);
    EXPECT_TRUE(bg->isScroll);
    EXPECT_EQ(X(0), start);
}

TEST_F(MotionTest, TileCoverageNeedsTheViewPlusOneTile) {
    // The tiles together must be wider than the view plus one tile, and equality fails: two of 9
    // in a view of 9 give 18 against 18, three give 27. While one tile is moved round, the others
    // have to fill the view.
    const struct {
        int count;
        float width, view;
        bool covers;
    } cases[] = {{2, 20, 10, true}, {2, 9, 9, false}, {3, 9, 9, true}, {1, 50, 9, false},
                 {5, 3, 9, true},   {4, 3, 9, false}, {5, 0, 9, false}};
    for (const auto& c : cases)
        EXPECT_EQ(ScrollBG::TilesCoverView(c.count, c.width, c.view), c.covers)
            << c.count << " x " << c.width << " in " << c.view;
}

// ------------------------------------------------------------------------------------------ tweens

TEST_F(MotionTest, ZoomPulsesFromMaxToMinAndReplayStartsAgainFromMax) {
    engine::SceneObject* o = world.CreateObject("Icon");
    auto* zoom = o->AddComponent<pellorin::AutoZoom>();
    zoom->min = 1.0f;
    zoom->max = 1.2f;
    zoom->duration = 0.3f;
    world.StepFrames(1);
    EXPECT_GT(o->LocalScale().x, 1.15f);
    // 30 frames are 0.5 s, well past the 0.3 s of the pulse.
    world.StepFrames(30);
    EXPECT_FLOAT_EQ(o->LocalScale().x, 1.0f);
    EXPECT_FLOAT_EQ(o->LocalScale().y, 1.0f);
    zoom->replay = true;
    world.StepFrames(1);
    // The component clears the flag when it acts on it, so one request gives one pulse.
    EXPECT_FALSE(zoom->replay);
    EXPECT_GT(o->LocalScale().x, 1.15f);
    // Real time: a paused game does not stop it.
    world.SetTimeScale(0.0f);
    world.StepFrames(30);
    EXPECT_FLOAT_EQ(o->LocalScale().x, 1.0f);
}

TEST_F(MotionTest, MoveRunsFromTheOffsetBackToRestAndCallsBackAtEveryPass) {
    engine::SceneObject* o = world.CreateObject("Hand");
    o->SetLocalPosition({1.0f, 2.0f});
    auto* move = o->AddComponent<pellorin::AutoMove>();
    // An offset from the resting place: the object jumps to (4, 1) and travels back to (1, 2).
    move->targetDelta = engine::Vec3(3.0f, -1.0f, 0.0f);
    move->duration = 0.5f;
    int calls = 0;
    move->SetCallBack([&calls] { ++calls; });
    world.StepFrames(1);
    EXPECT_EQ(move->sourcePos, engine::Vec3(1.0f, 2.0f, 0.0f));
    EXPECT_GT(o->LocalPosition().x, 3.5f);
    // 16 frames of the 30 that 0.5 s take: the object is between both ends and the callback has
    // not run.
    world.StepFrames(15);
    EXPECT_GT(o->LocalPosition().x, 1.0f);
    EXPECT_LT(o->LocalPosition().x, 4.0f);
    EXPECT_EQ(calls, 0);
    world.StepFrames(20);
    EXPECT_EQ(o->LocalPosition(), Vec2(1.0f, 2.0f));
    EXPECT_EQ(calls, 1);
    move->replay = true;
    world.StepFrames(1);
    EXPECT_GT(o->LocalPosition().x, 3.5f);
    world.StepFrames(40);
    EXPECT_EQ(calls, 2);
    // The replay returns to the same place, so the offset does not add up from pass to pass.
    EXPECT_EQ(o->LocalPosition(), Vec2(1.0f, 2.0f));
}

TEST_F(MotionTest, ImageColourRunsFromSourceToTarget) {
    engine::SceneObject* o = world.CreateObject("Glow");
    auto* image = o->AddComponent<engine::UiImage>();
    auto* colour = o->AddComponent<pellorin::AutoImageColor>();
    colour->source = engine::Color{1, 0, 0, 1};
    colour->target = engine::Color{0, 0, 1, 0.5f};
    colour->duration = 0.25f;
    world.StepFrames(1);
    EXPECT_GT(image->GetColor().r, 0.8f);
    // 0.25 s are 15 frames, so the run is over and the target must be met exactly, alpha included.
    world.StepFrames(20);
    EXPECT_FLOAT_EQ(image->GetColor().r, 0.0f);
    EXPECT_FLOAT_EQ(image->GetColor().b, 1.0f);
    EXPECT_FLOAT_EQ(image->GetColor().a, 0.5f);
}

// ------------------------------------------------------------------------------------------ spin, shake

TEST_F(MotionTest, RotateTurnsBySpeedEveryPhysicsStepEachWay) {
    const struct {
        bool clockwise;
        float sign;
    } cases[] = {{true, -1.0f}, {false, 1.0f}};
    for (const auto& c : cases) {
        engine::SceneObject* o = world.CreateObject("Wheel");
        auto* spin = o->AddComponent<pellorin::AutoRotate2D>();
        spin->clockwise = c.clockwise;
        spin->speed = 2.0f;
        world.StepFrames(1);
        const int before = counter->steps;
        const float start = o->LocalRotation();
        world.StepFrames(30);
        // The speed is an amount per physics step, not per second, and clockwise counts as
        // negative.
        EXPECT_FLOAT_EQ(o->LocalRotation() - start, c.sign * 2.0f * float(counter->steps - before));
        EXPECT_GT(counter->steps - before, 20);
        o->Destroy();
    }
}

TEST_F(MotionTest, ShakeStaysInItsUnevenRangeAroundThePivot) {
    engine::SceneObject* o = world.CreateObject("Sign");
    o->SetLocalPosition({2.0f, -1.0f});
    engine::Random rng(7);
    // A fixed seed makes the run repeatable.
    o->AddComponent<pellorin::AutoShake>()->random = &rng;
    int moves = 0;
    Vec2 last = o->LocalPosition();
    // Both start outside the allowed range, so the first sample replaces them.
    float minDx = 1.0f, maxDx = -1.0f;
    for (int frame = 0; frame < 600; ++frame) {
        world.StepFrames(1);
        const Vec2 p = o->LocalPosition();
        if (!(p == last)) ++moves;
        last = p;
        minDx = std::min(minDx, p.x - 2.0f);
        maxDx = std::max(maxDx, p.x - 2.0f);
        ASSERT_GE(p.x - 2.0f, -0.1f - 1e-4f);
        ASSERT_LE(p.x - 2.0f, 0.3f + 1e-4f);
        ASSERT_LE(std::fabs(p.y + 1.0f), 0.3f + 1e-4f);
    }
    // Every 0.1 s of game time: about 100 moves in 10 s, reaching both sides of the pivot.
    EXPECT_GT(moves, 80);
    EXPECT_LT(moves, 110);
    EXPECT_LT(minDx, 0.0f);
    EXPECT_GT(maxDx, 0.15f);
}

}  // namespace

namespace {

TEST(Sprite2DHelperTest, SizesSpritesAgainstTheCameraView) {
    engine::World world;
    auto* cam = world.CreateObject("Camera")->AddComponent<engine::Camera>();
    cam->SetOrthographicSize(8.0f);  // 540 × 960 pixels without a render system
    auto* sprite = world.CreateObject("Sprite")->AddComponent<engine::SpriteRenderer>();
    sprite->SetSize({2.0f, 4.0f});
    EXPECT_EQ(pellorin::Sprite2DHelper::CalcScreenRatio(*cam), Vec2(540.0f, 960.0f));
    // The orthographic size is half the height: 2 × 8 = 16 high, and 16 × 540 / 960 = 9 wide.
    EXPECT_EQ(pellorin::Sprite2DHelper::CalcScreenWorldSize(*cam), Vec2(9.0f, 16.0f));
    EXPECT_EQ(pellorin::Sprite2DHelper::CalcWrodSize(*sprite), Vec2(2.0f, 4.0f));
    // The wanted size is matched against the height, 8 / 4 = 2, and not the width.
    EXPECT_FLOAT_EQ(pellorin::Sprite2DHelper::ScaleSpriteToWorldSize(*sprite, 8.0f), 2.0f);
    // Each axis is scaled on its own, 9 / 2 and 16 / 4, so the sprite fills the view without
    // keeping its proportions.
    EXPECT_EQ(pellorin::Sprite2DHelper::ScaleSpriteToScreenSize(*cam, *sprite), Vec2(4.5f, 4.0f));
}

}  // namespace
