#include "game/weapons/AutoPlayer.h"

#include <gtest/gtest.h>

#include "engine/assets/Template.h"
#include "engine/input/ScreenTransformGesture.h"
#include "engine/render/Camera.h"
#include "engine/render/Particles.h"
#include "engine/ui/Selectable.h"

namespace {

using engine::Vec2;
using pellorin::AutoPlayer;

const engine::Rect kView{-4.5f, -8.0f, 9.0f, 16.0f};

// The nearest distance from p to the segment a-b.
float DistanceToSegment(Vec2 p, Vec2 a, Vec2 b) {
    Vec2 d = b - a;
    float t = engine::Clamp01(Vec2::Dot(p - a, d) / d.SqrLength());
    return Vec2::Distance(p, a + d * t);
}

TEST(AutoPlayerPlan, DragsThroughTheEnemyTowardsAndAboveTheTruck) {
    AutoPlayer::Tuning t;
    const Vec2 truck{-3.0f, -3.0f};
    auto stroke = AutoPlayer::PlanStroke({{{2.0f, 1.0f}, {0.0f, 0.0f}, 1.0f, false}}, truck, kView, t);
    ASSERT_TRUE(stroke);
    // Through where the enemy will be a moment later (it falls a little meanwhile).
    EXPECT_LT(DistanceToSegment(stroke->aim, stroke->from, stroke->to), 1e-4f);
    EXPECT_LT(Vec2::Distance(stroke->aim, {2.0f, 1.0f}), 0.02f);
    const Vec2 dir = (stroke->to - stroke->from).Normalized();
    const Vec2 toTruck = (truck - Vec2{2.0f, 1.0f}).Normalized();
    EXPECT_GT(Vec2::Dot(dir, toTruck), 0.8f);  // roughly at the truck …
    const float cross = toTruck.x * dir.y - toTruck.y * dir.x;
    EXPECT_LT(cross, 0.0f);  // … turned upwards, against the fall on the way
}

TEST(AutoPlayerPlan, PlaysTheLowestFallingEnemyAndLeavesOthersAlone) {
    AutoPlayer::Tuning t;
    const Vec2 truck{-3.0f, -3.0f};
    std::vector<AutoPlayer::EnemyView> enemies{
        {{1.0f, 4.0f}, {0.0f, -2.0f}, 1.0f, false},   // high
        {{2.0f, -1.0f}, {0.0f, -3.0f}, 1.0f, false},  // low and falling: first
        {{20.0f, -5.0f}, {0.0f, 0.0f}, 1.0f, false},  // off screen
        {{0.0f, -6.0f}, {-3.0f, 3.0f}, 1.0f, true},   // pushed, but flying away from the truck? no: towards
    };
    enemies[3].velocity = {-6.0f, 6.0f};  // pushed, rising towards the truck's side: on its way
    enemies[3].position = {0.0f, -2.0f};
    auto stroke = AutoPlayer::PlanStroke(enemies, truck, kView, t);
    ASSERT_TRUE(stroke);
    EXPECT_NEAR(stroke->aim.y,
                -1.0f - 3.0f * t.leadSeconds - 0.5f * t.gravity * t.leadSeconds * t.leadSeconds, 1e-4f);
    EXPECT_FALSE(AutoPlayer::PlanStroke({{{20.0f, 0.0f}, {}, 1.0f, false}}, truck, kView, t));
    EXPECT_FALSE(AutoPlayer::PlanStroke({}, truck, kView, t));
}

class AutoPlayerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        input = world.AddSubsystem<engine::Input>();
        auto* cam = world.CreateObject("Main Camera");
        cam->SetTag(engine::Camera::kMainCameraTag);
        camera = cam->AddComponent<engine::Camera>();
        camera->SetOrthographicSize(8.0f);
        gesture = world.CreateObject("GameMain")->AddComponent<engine::ScreenTransformGesture>();
        gesture->Transformed.Add([this](engine::ScreenTransformGesture& g) {
            moves.push_back(camera->ScreenToWorld(g.ScreenPosition()));
        });
        gesture->TransformCompleted.Add([this](engine::ScreenTransformGesture&) { ++lifts; });
        player = world.CreateObject("AutoPlayer")->AddComponent<AutoPlayer>();
        player->enemySource = [this] { return enemies; };
        player->truckSource = [] { return std::optional<Vec2>(Vec2{-3.0f, -3.0f}); };
    }

    std::vector<Vec2> moves;
    int lifts = 0;
    std::vector<AutoPlayer::EnemyView> enemies{{{2.0f, 1.0f}, {0.0f, 0.0f}, 1.0f, false}};
    engine::World world;
    engine::Input* input = nullptr;
    engine::Camera* camera = nullptr;
    engine::ScreenTransformGesture* gesture = nullptr;
    AutoPlayer* player = nullptr;
};

TEST_F(AutoPlayerTest, PlaysThroughTheGestureOneStrokeAtATime) {
    world.StepFrames(8);
    EXPECT_EQ(player->Strokes(), 1);
    EXPECT_EQ(lifts, 1);
    ASSERT_GE(moves.size(), 2u);
    float nearest = 1e9f;
    for (size_t i = 1; i < moves.size(); ++i)
        nearest = std::min(nearest, DistanceToSegment({2.0f, 1.0f}, moves[i - 1], moves[i]));
    EXPECT_LT(nearest, 0.05f);  // the line went through the enemy
    world.StepFrames(30);       // after the pause, the next stroke
    EXPECT_GE(player->Strokes(), 2);
}

TEST_F(AutoPlayerTest, NeverPlaysWhilePausedOrSwitchedOff) {
    world.SetTimeScale(0.0f);
    world.StepFrames(30);
    EXPECT_EQ(player->Strokes(), 0);
    EXPECT_TRUE(moves.empty());
    world.SetTimeScale(1.0f);
    player->SetEnabled(false);
    world.StepFrames(30);
    EXPECT_EQ(player->Strokes(), 0);
    player->SetEnabled(true);
    world.StepFrames(2);
    EXPECT_EQ(player->Strokes(), 1);
    player->SetEnabled(false);  // mid-stroke: the pointer is lifted
    world.StepFrames(2);
    EXPECT_EQ(lifts, 1);
    EXPECT_FALSE(player->InStroke());
}

TEST_F(AutoPlayerTest, SetsOffTheSpecialWeaponOnceWhenItsButtonIsReady) {
    engine::SceneObject* group = world.CreateObject("WeaponGroup");
    auto* button = world.CreateObject("BtnWeapon", group)->AddComponent<engine::Button>();
    int clicks = 0;
    button->onClick.Add([&clicks] { ++clicks; });
    struct Phase {
        bool interactable;
        int frames;
        int clicks;  // in all, after the phase
    };
    // Not ready: no press; ready: one press between strokes; never a second one in the same level.
    for (const Phase& p : {Phase{false, 20, 0}, Phase{true, 20, 1}, Phase{true, 60, 1}}) {
        button->SetInteractable(p.interactable);
        world.StepFrames(p.frames);
        EXPECT_EQ(clicks, p.clicks);
        EXPECT_EQ(player->WeaponPresses(), p.clicks);
    }
    EXPECT_GE(player->Strokes(), 2);  // and it kept playing meanwhile
}

TEST(WeaponTemplates, TheSwipeSparkTemplateLoads) {
    engine::ComponentRegistry registry;
    engine::RegisterParticleComponents(registry);
    engine::TemplateLibrary library(engine::AssetRoot(PELLORIN_DEFAULT_ASSETS), &registry);
    EXPECT_NO_THROW(library.Validate("templates/weapons/SwipeSpark.json"));
}

}  // namespace
