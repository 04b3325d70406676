#include "game/weapons/SwipeSkill.h"

#include <gtest/gtest.h>

#include "engine/physics/Collider2D.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "game/economy/GameServices.h"
#include "game/items/EnemyItem.h"
#include "tests/unit/engine/render/RenderTestSupport.h"
#include "tests/unit/game/weapons/WeaponTestSupport.h"

namespace {

using engine::Vec2;
using engine::Vec3;
using pellorin::SkillParams;
using pellorin::SwipeSkill;

class SwipeTest : public ::testing::Test {
  protected:
    void SetUp() override {
        world.AddSubsystem<engine::PhysicsWorld>();
        // The world's vibration switch (a perfect stroke vibrates); no store is needed.
        world.AddSubsystem<pellorin::GameServices>(nullptr);
    }
    void TearDown() override { SwipeSkill::SetPerfectDisplay(nullptr); }

    SwipeSkill* Make(Vec2 from, Vec2 to) {
        return pellorin::AbstractSkill::SkillFactory<SwipeSkill>(
            world, Vec3(from.x, from.y, 0.0f), pellorin::MakeSkillParams(Vec3(to.x, to.y, 0.0f)), setting);
    }
    static void Move(SwipeSkill* s, Vec2 to) {
        s->UpdateSkill(pellorin::MakeSkillParams(Vec3(to.x, to.y, 0.0f)));
    }

    // An enemy that has left the spawn area, with a stage so that it can burn.
    pellorin::EnemyItem* Enemy(const char* name, bool leftSpawn = true) {
        auto* obj = world.CreateObject(name);
        world.CreateObject("EnemyObj", obj)->AddComponent<engine::SpriteRenderer>();
        auto* e = obj->AddComponent<pellorin::EnemyItem>();
        e->setting = enemySetting;
        e->data.stage = &enemySetting->stage1;
        e->leftSpawnPoint = leftSpawn;
        return e;
    }

    std::shared_ptr<pellorin::SwipeSkillSetting> setting = weapons_test::SwipeSetting();
    std::shared_ptr<pellorin::EnemySetting> enemySetting = std::make_shared<pellorin::EnemySetting>();
    engine::World world;
};

void ExpectPoint(Vec2 got, Vec2 want) {
    EXPECT_NEAR(got.x, want.x, 1e-4f);
    EXPECT_NEAR(got.y, want.y, 1e-4f);
}

TEST_F(SwipeTest, CreationHoldsTheCreationPointThenTheFirstMovement) {
    SwipeSkill* s = Make({1, 2}, {1.5f, 2});
    ASSERT_EQ(s->edgePath.size(), 2u);
    ExpectPoint(s->edgePath[0], {1, 2});
    ExpectPoint(s->edgePath[1], {1.5f, 2});
    ASSERT_EQ(s->artEdgePath.size(), 2u);
    EXPECT_EQ(s->artEdgePath[0].z, 0.0f);   // the creation point
    EXPECT_EQ(s->artEdgePath[1].z, -1.0f);  // every later point
    EXPECT_EQ(s->BurningPath.size(), 2u);
    // The collider's offset puts the world points on themselves; the line draws them as they are.
    auto* edge = s->mCollider.Get();
    ASSERT_NE(edge, nullptr);
    EXPECT_TRUE(edge->IsTrigger());
    ExpectPoint(s->Owner().Position() + edge->Offset() + edge->Points()[1], {1.5f, 2});
    EXPECT_EQ(s->lineRenderer->PositionCount(), 2);
    EXPECT_EQ(s->lineRenderer->SortingLayer(), "Top");
}

TEST_F(SwipeTest, AFastMoveIsFilledInAtTheFillInSpacingThenTheTargetIsRecorded) {
    SwipeSkill* s = Make({0, 0}, {0.5f, 0});  // two points: short of the three always recorded
    Move(s, {0.5f, 0});                       // the same point again, recorded while short
    ASSERT_EQ(s->edgePath.size(), 3u);
    // 3.5 fill-in steps from the last point: three filled points one unit apart, then the target,
    // which is 0.5 beyond the third filled point (more than pointDistance).
    Move(s, {4.0f, 0});
    ASSERT_EQ(s->edgePath.size(), 7u);
    ExpectPoint(s->edgePath[3], {1.5f, 0});
    ExpectPoint(s->edgePath[4], {2.5f, 0});
    ExpectPoint(s->edgePath[5], {3.5f, 0});
    ExpectPoint(s->edgePath[6], {4.0f, 0});
    EXPECT_EQ(s->artEdgePath.size(), 7u);
    EXPECT_EQ(s->BurningPath.size(), 7u);
}

TEST_F(SwipeTest, ATargetTooCloseToTheLastFilledPointIsNotRecorded) {
    SwipeSkill* s = Make({0, 0}, {0.5f, 0});
    Move(s, {1.0f, 0});
    ASSERT_EQ(s->edgePath.size(), 3u);
    Move(s, {3.1f, 0});  // 2.1 steps: filled at 2 and 3; the target is 0.1 from 3
    ASSERT_EQ(s->edgePath.size(), 5u);
    ExpectPoint(s->edgePath[4], {3.0f, 0});
}

TEST_F(SwipeTest, WithoutFillInOnlyPointsFartherThanPointDistanceCount) {
    setting->tweenDistance = 0.0f;
    SwipeSkill* s = Make({0, 0}, {5, 0});  // a long jump stays one step
    Move(s, {5.1f, 0});                    // short of three points: recorded
    ASSERT_EQ(s->edgePath.size(), 3u);
    Move(s, {5.2f, 0});  // within pointDistance: dropped
    EXPECT_EQ(s->edgePath.size(), 3u);
    Move(s, {5.5f, 0});
    EXPECT_EQ(s->edgePath.size(), 4u);
}

TEST_F(SwipeTest, PathsNeverHoldMoreThanPointCount) {
    SwipeSkill* s = Make({0, 0}, {0.5f, 0});
    Move(s, {20.0f, 0});  // 19 filled points in one movement
    EXPECT_EQ(s->edgePath.size(), 8u);
    EXPECT_EQ(s->artEdgePath.size(), 8u);
    EXPECT_EQ(s->BurningPath.size(), 8u);
    ExpectPoint(s->edgePath.back(), {20.0f, 0});
    ExpectPoint(s->edgePath.front(), {13.5f, 0});
}

TEST(SwipeDirection, FollowsTheLineAtTheNearestPoint) {
    const std::vector<Vec2> five{{0, 0}, {1, 0}, {2, 1}, {3, 3}, {4, 6}};
    struct Case {
        const char* what;
        std::vector<Vec2> path;
        Vec2 enemy;
        Vec2 expected;
    };
    const std::vector<Case> cases{
        {"no points", {}, {0, 0}, {0, 0}},
        {"one point", {{1, 1}}, {1, 1}, {0, 0}},
        {"two points", {{0, 0}, {0.5f, 0}}, {9, 9}, {0.5f, 0}},
        {"three points: always p2 - p0", {{0, 0}, {1, 0}, {2, 2}}, {2, 2}, {2, 2}},
        {"nearest the first point", five, {-1, 0}, {2, 1}},
        {"nearest the third point: p3 - p1", five, {2, 1.2f}, {2, 3}},
        {"nearest the last point: p4 - p2", five, {4.2f, 6}, {2, 5}},
        {"a tie keeps the earlier point", {{0, 0}, {2, 0}, {4, 0}, {6, 0}}, {1, 0}, {4, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Vec2 v = SwipeSkill::DirectionAlong(c.path, c.enemy);
        ExpectPoint(v, c.expected);
    }
}

TEST_F(SwipeTest, DrainingRoutinesDropOldestPointsInRealTimeAndTheSwipeDestroysItself) {
    SwipeSkill* s = Make({0, 0}, {0.5f, 0});
    Move(s, {1.0f, 0});
    engine::Ref<SwipeSkill> ref(s);
    world.SetTimeScale(0.0f);  // a paused game does not hold the trail
    world.StepFrames(6);       // 0.1 s of real time: one collider step
    EXPECT_EQ(s->edgePath.size(), 2u);
    EXPECT_EQ(s->artEdgePath.size(), 3u);
    ExpectPoint(s->edgePath.front(), {0.5f, 0});
    EXPECT_EQ(s->mCollider->PointCount(), 2u);
    world.StepFrames(6);  // 0.2 s: second collider step, first line step
    EXPECT_EQ(s->edgePath.size(), 1u);
    EXPECT_EQ(s->artEdgePath.size(), 2u);
    EXPECT_EQ(s->lineRenderer->PositionCount(), 2);
    world.StepFrames(6);  // collider empty, the line still has points: the swipe lives on
    EXPECT_TRUE(s->edgePath.empty());
    EXPECT_TRUE(ref);
    EXPECT_FALSE(s->isDestroy);
    world.StepFrames(30);
    EXPECT_FALSE(ref);  // both paths drained
}

TEST_F(SwipeTest, EnemyAndBurnRoutinesDropOneEntryPerPeriod) {
    SwipeSkill* s = Make({0, 0}, {0.5f, 0});
    Move(s, {1.0f, 0});
    s->OnGameTrigger(*s, *Enemy("a"), pellorin::TriggerStatus::enter);
    s->OnGameTrigger(*s, *Enemy("b"), pellorin::TriggerStatus::enter);
    ASSERT_EQ(s->SwipeEnemys.size(), 2u);
    ASSERT_EQ(s->BurningPath.size(), 3u);
    // Keep the paths alive meanwhile so the swipe does not end first.
    for (int i = 0; i < 18; ++i) {
        Move(s, {1.0f + 0.5f * float(i + 1), 0});
        world.StepFrames(1);
    }
    // 0.3 s: no enemy left yet (0.5 s period); one burning point gone (0.3 s period)
    EXPECT_EQ(s->SwipeEnemys.size(), 2u);
    world.StepFrames(12);  // 0.5 s
    EXPECT_EQ(s->SwipeEnemys.size(), 1u);
}

TEST_F(SwipeTest, ThreeEnemiesInOneStrokeAllBurn) {
    std::vector<int> shown;
    SwipeSkill::SetPerfectDisplay([&](int n) { shown.push_back(n); });
    SwipeSkill* s = Make({0, 0}, {1, 0});
    auto* a = Enemy("a");
    auto* b = Enemy("b");
    auto* c = Enemy("c");
    auto* d = Enemy("d");
    s->OnGameTrigger(*s, *a, pellorin::TriggerStatus::enter);
    s->OnGameTrigger(*s, *b, pellorin::TriggerStatus::enter);
    s->OnGameTrigger(*s, *a, pellorin::TriggerStatus::enter);  // the same enemy counts once
    s->OnGameTrigger(*s, *c, pellorin::TriggerStatus::stay);   // only a beginning contact counts
    EXPECT_FALSE(a->isBurning);
    EXPECT_TRUE(shown.empty());
    s->OnGameTrigger(*s, *c, pellorin::TriggerStatus::enter);
    EXPECT_TRUE(a->isBurning);
    EXPECT_TRUE(b->isBurning);
    EXPECT_TRUE(c->isBurning);
    EXPECT_EQ(shown, std::vector<int>{3});
    // A fourth while the window holds three repeats the perfect for all four.
    s->OnGameTrigger(*s, *d, pellorin::TriggerStatus::enter);
    EXPECT_TRUE(d->isBurning);
    EXPECT_EQ(shown, (std::vector<int>{3, 4}));
}

TEST_F(SwipeTest, EnemiesStillInTheSpawnAreaDoNotCountTowardThePerfect) {
    SwipeSkill* s = Make({0, 0}, {1, 0});
    auto* young = Enemy("young", /*leftSpawn=*/false);
    s->OnGameTrigger(*s, *Enemy("a"), pellorin::TriggerStatus::enter);
    s->OnGameTrigger(*s, *young, pellorin::TriggerStatus::enter);
    s->OnGameTrigger(*s, *Enemy("b"), pellorin::TriggerStatus::enter);
    EXPECT_EQ(s->SwipeEnemys.size(), 2u);
    EXPECT_FALSE(young->isBurning);
}

TEST_F(SwipeTest, AnEnemyTouchingTheLineGetsTheContactAndTheLinesDirection) {
    render_test::LogCatcher quiet;  // the push itself reports the missing game settings
    auto* physics = world.GetSubsystem<engine::PhysicsWorld>();
    physics->SetGravity({0, 0});
    auto* obj = world.CreateObject("enemy");
    obj->SetPosition({2.0f, 0.05f});
    auto* rb = obj->AddComponent<engine::Rigidbody2D>();
    rb->SetGravityScale(0.0f);
    obj->AddComponent<engine::CircleCollider2D>()->SetTrigger(true);
    world.CreateObject("EnemyObj", obj)->AddComponent<engine::SpriteRenderer>();
    auto* enemy = obj->AddComponent<pellorin::EnemyItem>();
    enemy->setting = enemySetting;
    world.StepFrames(1);  // initialised
    enemy->data.stage = &enemySetting->stage1;
    enemy->leftSpawnPoint = true;

    SwipeSkill* s = Make({0, 0}, {0.5f, 0});
    Move(s, {1.0f, 0});
    Move(s, {1.5f, 0});
    Move(s, {2.5f, 0});
    ExpectPoint(s->GetDirectionLength(obj->Position()), {1.5f, 0.0f});  // p4 - p2
    world.StepFrames(2);
    // The enemy heard the swipe through the contact model (the push itself needs the game's force
    // setting, which only a running game has).
    EXPECT_EQ(enemy->lastOther.Get(), s);
}

}  // namespace
