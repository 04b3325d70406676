/*
 * Tests the built-in player at two depths: the planning functions are called directly with
 * hand-written enemy lists, and the component is run inside a small world. In that world the
 * enemies and the truck come from callbacks the test sets, and the strokes come back through a
 * real gesture recogniser, whose events are stored as world points and counted lifts. Time passes
 * only through StepFrames at 60 frames a second, so a frame count stands for a duration: 30 frames
 * are half a second. Skill profiles are set before the frames that depend on them.
 */
#include "game/weapons/AutoPlayer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/assets/Template.h"
#include "engine/input/ScreenTransformGesture.h"
#include "engine/render/Camera.h"
#include "engine/render/Particles.h"
#include "engine/ui/Selectable.h"

namespace {

using engine::Vec2;
using pellorin::AutoPlayer;

// Spans x from -4.5 to 4.5 and y from -8 to 8, matching the orthographic size of 8 that PlayRig
// gives its camera. An enemy at x = 20 is therefore well outside it.
const engine::Rect kView{-4.5f, -8.0f, 9.0f, 16.0f};

// The nearest distance from p to the segment a-b.
float DistanceToSegment(Vec2 p, Vec2 a, Vec2 b) {
    // The squared length of d is the divisor below, so a and b must be different points.
    Vec2 d = b - a;
    // Clamping keeps the foot of the perpendicular on the segment instead of on its endless line.
    // For p (2, 1), a (0, 0) and b (4, 0), t is 8 / 16 = 0.5, the foot is (2, 0) and the distance
    // is 1.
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
    // The enemy starts at rest, so the aim differs from its position only by the short fall during
    // the lead time; the tolerance bounds that fall.
    EXPECT_LT(Vec2::Distance(stroke->aim, {2.0f, 1.0f}), 0.02f);
    const Vec2 dir = (stroke->to - stroke->from).Normalized();
    const Vec2 toTruck = (truck - Vec2{2.0f, 1.0f}).Normalized();
    // Both vectors have length 1, so a dot product above 0.8 means the stroke lies within about 37
    // degrees of the direction to the truck.
    EXPECT_GT(Vec2::Dot(dir, toTruck), 0.8f);  // roughly at the truck …
    // The sign tells which way the stroke is turned from the truck's direction, here about (-0.78,
    // -0.62). A stroke straight to the left, (-1, 0), gives -0.62: negative is clockwise, which
    // for a target down on the left means upwards.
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
    // These two lines replace the fourth entry's initial values. It now sits at y = -2, lower than
    // the enemy at y = -1, so choosing by height alone would pick it; being pushed and moving
    // towards the truck is what must rule it out.
    enemies[3].velocity = {-6.0f, 6.0f};  // pushed, rising towards the truck's side: on its way
    enemies[3].position = {0.0f, -2.0f};
    auto stroke = AutoPlayer::PlanStroke(enemies, truck, kView, t);
    ASSERT_TRUE(stroke);
    // The expected height is that of the second enemy after the lead time: its start at -1, less 3
    // units a second of fall, less the half g t² of gravity. Reading the lead and gravity from the
    // tuning keeps the check valid when those are retuned.
    EXPECT_NEAR(stroke->aim.y,
                -1.0f - 3.0f * t.leadSeconds - 0.5f * t.gravity * t.leadSeconds * t.leadSeconds, 1e-4f);
    // With no enemy worth playing the plan is an empty optional, whether the list holds just an
    // off-screen one or nothing at all.
    EXPECT_FALSE(AutoPlayer::PlanStroke({{{20.0f, 0.0f}, {}, 1.0f, false}}, truck, kView, t));
    EXPECT_FALSE(AutoPlayer::PlanStroke({}, truck, kView, t));
}

// A world with a camera, the gesture and the player, whose enemies and truck the test gives.
struct PlayRig {
    // The callbacks set here capture this, so a rig must stay where it was built and not be copied
    // or moved.
    PlayRig() {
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

    // These three are declared before the world and so destroyed after it. The callbacks held by
    // the world's components refer to them, and this order keeps them valid while the world is
    // torn down.
    std::vector<Vec2> moves;
    int lifts = 0;
    std::vector<AutoPlayer::EnemyView> enemies{{{2.0f, 1.0f}, {0.0f, 0.0f}, 1.0f, false}};
    engine::World world;
    engine::Input* input = nullptr;
    engine::Camera* camera = nullptr;
    engine::ScreenTransformGesture* gesture = nullptr;
    AutoPlayer* player = nullptr;
};

// The rig is a base of its own rather than part of the fixture, so that the seed test can build
// several independent worlds within one test.
class AutoPlayerTest : public ::testing::Test, public PlayRig {};

TEST_F(AutoPlayerTest, PlaysThroughTheGestureOneStrokeAtATime) {
    world.StepFrames(8);
    EXPECT_EQ(player->Strokes(), 1);
    EXPECT_EQ(lifts, 1);
    ASSERT_GE(moves.size(), 2u);
    // Starts far above any real distance so that the first segment replaces it. The loop begins at
    // index 1 because a segment needs the point before it.
    float nearest = 1e9f;
    for (size_t i = 1; i < moves.size(); ++i)
        nearest = std::min(nearest, DistanceToSegment({2.0f, 1.0f}, moves[i - 1], moves[i]));
    EXPECT_LT(nearest, 0.05f);  // the line went through the enemy
    world.StepFrames(30);       // after the pause, the next stroke
    EXPECT_GE(player->Strokes(), 2);
}

TEST_F(AutoPlayerTest, NeverPlaysWhilePausedOrSwitchedOff) {
    // Frames still step at time scale 0, so this shows that the player itself holds back, not that
    // nothing ran.
    world.SetTimeScale(0.0f);
    world.StepFrames(30);
    EXPECT_EQ(player->Strokes(), 0);
    EXPECT_TRUE(moves.empty());
    world.SetTimeScale(1.0f);
    player->SetEnabled(false);
    world.StepFrames(30);
    EXPECT_EQ(player->Strokes(), 0);
    player->SetEnabled(true);
    // Two frames are enough to begin a stroke but not to finish it. Strokes() counts at the
    // beginning, which is why it is already 1 before a lift has been heard.
    world.StepFrames(2);
    EXPECT_EQ(player->Strokes(), 1);
    player->SetEnabled(false);  // mid-stroke: the pointer is lifted
    world.StepFrames(2);
    EXPECT_EQ(lifts, 1);
    EXPECT_FALSE(player->InStroke());
}

TEST_F(AutoPlayerTest, SetsOffTheSpecialWeaponOnceWhenItsButtonIsReady) {
    // The player is never handed this button, so it has to find it in the world by itself.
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
        // The event count and the player's own counter are checked against the same number, so a
        // press that was counted but never reached the button would show.
        EXPECT_EQ(clicks, p.clicks);
        EXPECT_EQ(player->WeaponPresses(), p.clicks);
    }
    EXPECT_GE(player->Strokes(), 2);  // and it kept playing meanwhile
}

TEST(AutoPlaySkillNames, ReadAndWrittenByName) {
    using pellorin::AutoPlaySkill;
    for (AutoPlaySkill s : {AutoPlaySkill::Novice, AutoPlaySkill::Casual, AutoPlaySkill::Expert})
        EXPECT_EQ(pellorin::ParseAutoPlaySkill(pellorin::AutoPlaySkillName(s)), s);
    // A capital letter or a trailing space is enough to be refused: the text is matched exactly.
    for (const char* bad : {"", "Expert", "pro", "novice "}) EXPECT_FALSE(pellorin::ParseAutoPlaySkill(bad)) << bad;
}

TEST(AutoPlaySkillProfiles, TheExpertIsFaultlessAndTheFaultsGrowTowardsTheNovice) {
    using pellorin::AutoPlaySkill;
    using P = pellorin::AutoPlaySkillProfile;
    const P e = P::For(AutoPlaySkill::Expert), c = P::For(AutoPlaySkill::Casual), n = P::For(AutoPlaySkill::Novice);
    EXPECT_EQ(e.reactionMax, 0.0f);
    EXPECT_EQ(e.aimError, 0.0f);
    EXPECT_EQ(e.angleError, 0.0f);
    // Zero has to mean no cap on the rate, since the faultless profile could not play at all
    // otherwise.
    EXPECT_EQ(e.strokesPerSecond, 0.0f);
    // The value is a number of enemies to wait for, so zero lets the weapon go off however few
    // there are.
    EXPECT_EQ(e.weaponWhenBusy, 0);
    EXPECT_EQ(e.weaponForget, 0.0f);
    EXPECT_LT(c.reactionMax, n.reactionMax);
    // The two ends of the reaction range may be equal, as a fixed reaction is allowed, but must
    // not be inverted.
    EXPECT_LE(c.reactionMin, c.reactionMax);
    EXPECT_LT(c.aimError, n.aimError);
    EXPECT_LT(c.angleError, n.angleError);
    EXPECT_GT(c.strokesPerSecond, n.strokesPerSecond);
    EXPECT_LE(c.weaponForget, n.weaponForget);
}

TEST(AutoPlayerPlan, AMisaimedStrokeCrossesBesideTheEnemyAndTurns) {
    AutoPlayer::Tuning t;
    auto planned = AutoPlayer::PlanStroke({{{2.0f, 1.0f}, {}, 1.0f, false}}, {-3.0f, -3.0f}, kView, t);
    ASSERT_TRUE(planned);
    // No error: the same stroke.
    AutoPlayer::Stroke same = AutoPlayer::Misaim(*planned, {}, 0.0f, t);
    EXPECT_LT(Vec2::Distance(same.from, planned->from), 1e-5f);
    EXPECT_LT(Vec2::Distance(same.to, planned->to), 1e-5f);
    // Beside it by the offset, turned by the angle, as long as before.
    AutoPlayer::Stroke off = AutoPlayer::Misaim(*planned, {0.0f, 0.5f}, 0.3f, t);
    EXPECT_NEAR(DistanceToSegment(planned->aim + Vec2{0.0f, 0.5f}, off.from, off.to), 0.0f, 1e-4f);
    // The offset is 0.5 straight up while the stroke is slanted, so the perpendicular distance
    // from the old aim is 0.5 times the cosine of the slope. That is less than 0.5, hence the
    // looser bound.
    EXPECT_GT(DistanceToSegment(planned->aim, off.from, off.to), 0.3f);
    const Vec2 a = (planned->to - planned->from).Normalized(), b = (off.to - off.from).Normalized();
    // Rounding can push the dot product of two unit vectors slightly past 1, where acos gives NaN;
    // the clamp prevents that.
    EXPECT_NEAR(std::acos(std::clamp(Vec2::Dot(a, b), -1.0f, 1.0f)), 0.3f, 1e-3f);
    EXPECT_NEAR(Vec2::Distance(off.from, off.to), Vec2::Distance(planned->from, planned->to), 1e-4f);
}

TEST_F(AutoPlayerTest, ANewAnimalIsNoticedOnlyAfterTheReaction) {
    pellorin::AutoPlaySkillProfile p;
    // Equal ends take the chance out of the reaction, so the frame counts below can be exact about
    // before and after.
    p.reactionMin = p.reactionMax = 0.5f;  // 30 frames
    player->SetProfile(p, 3);
    enemies[0].id = 1;
    // 25 frames are about 0.42 s, short of the half second; the 10 that follow bring it to about
    // 0.58 s.
    world.StepFrames(25);
    EXPECT_EQ(player->Strokes(), 0);
    world.StepFrames(10);
    EXPECT_EQ(player->Strokes(), 1);
    // Another animal arriving later waits its own reaction; the first one stays noticed.
    enemies = {{{2.0f, 1.0f}, {}, 1.0f, false, 2}};
    // The new animal stands at the same place as the old one, so its id alone makes it new. The
    // count is taken before stepping, and 20 frames are again fewer than the 30 it must wait.
    const int64_t before = player->Strokes();
    world.StepFrames(20);
    EXPECT_EQ(player->Strokes(), before);
    world.StepFrames(40);
    EXPECT_GT(player->Strokes(), before);
}

TEST_F(AutoPlayerTest, TheHandsTopRateLimitsTheStrokes) {
    pellorin::AutoPlaySkillProfile p;
    p.strokesPerSecond = 2.0f;
    player->SetProfile(p, 3);
    world.StepFrames(180);  // three seconds with an animal always there
    // Two strokes a second over three seconds make about 6; one either way allows for where the
    // first and last fall.
    EXPECT_GE(player->Strokes(), 5);
    EXPECT_LE(player->Strokes(), 7);
}

TEST(AutoPlayerSkill, TheSameSeedPlaysTheSameStrokesAndAnotherSeedOthers) {
    auto run = [](uint64_t seed) {
        // A fresh world for each run, so that the seed is the only thing that can differ between
        // the results.
        PlayRig rig;
        rig.enemies[0].id = 1;
        rig.player->SetSkill(pellorin::AutoPlaySkill::Novice, seed);
        EXPECT_EQ(rig.player->Skill(), pellorin::AutoPlaySkill::Novice);
        rig.world.StepFrames(240);
        return rig.moves;
    };
    const std::vector<Vec2> first = run(5);
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(first, run(5));
    EXPECT_NE(first, run(6));
}

TEST_F(AutoPlayerTest, BelowTheExpertTheSpecialWeaponWaitsForABusyField) {
    engine::SceneObject* group = world.CreateObject("WeaponGroup");
    auto* button = world.CreateObject("BtnWeapon", group)->AddComponent<engine::Button>();
    int clicks = 0;
    button->onClick.Add([&clicks] { ++clicks; });
    pellorin::AutoPlaySkillProfile p;
    p.weaponWhenBusy = 3;
    player->SetProfile(p, 3);
    // Two enemies are one short of the threshold of 3, so 30 frames pass without a press. The
    // third, added below, sets it off within 2 frames.
    enemies = {{{2.0f, 1.0f}, {}, 1.0f, false}, {{1.0f, 2.0f}, {}, 1.0f, false}};
    world.StepFrames(30);
    EXPECT_EQ(clicks, 0);
    enemies.push_back({{0.0f, 2.0f}, {}, 1.0f, false});
    world.StepFrames(2);
    EXPECT_EQ(clicks, 1);
    // One that forgets it always never presses.
    p.weaponForget = 1.0f;
    AutoPlayer* forgetful = world.CreateObject("Forgetful")->AddComponent<AutoPlayer>();
    forgetful->enemySource = [this] { return enemies; };
    forgetful->truckSource = [] { return std::optional<Vec2>(Vec2{-3.0f, -3.0f}); };
    forgetful->SetProfile(p, 3);
    // The first player is switched off so that the second one alone plays during these frames.
    player->SetEnabled(false);
    world.StepFrames(30);
    EXPECT_EQ(forgetful->WeaponPresses(), 0);
}

TEST(WeaponTemplates, TheSwipeSparkTemplateLoads) {
    engine::ComponentRegistry registry;
    engine::RegisterParticleComponents(registry);
    // The library keeps to the registry it is given by pointer, so the registry is declared first
    // and outlives it.
    engine::TemplateLibrary library(engine::AssetRoot(PELLORIN_DEFAULT_ASSETS), &registry);
    EXPECT_NO_THROW(library.Validate("templates/weapons/SwipeSpark.json"));
}

}  // namespace
