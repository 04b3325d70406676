// The item filter and the enemy's reactions, one row per kind of contact.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/unit/game/items/ItemsTestSupport.h"

using namespace pellorin;
using items_test::ItemWorld;

namespace {

// One row of the table: the state to set up before the contact, then the result to expect. The
// defaults describe an unprotected enemy out of the spawn area, with both sides able to collide
// and nothing happening, so a row names only what differs. Designated initialisers must keep the
// order of the fields here, so moving a field means reordering the rows.
struct ContactCase {
    const char* name;
    ColliderType other;
    engine::Vec2 push{0.0f, 0.0f};
    bool leftSpawnPoint = true;
    bool pushedBefore = false;  // canSuccessTrigger
    bool isReward = false;
    bool isPunish = false;
    bool enemyCanCollide = true;
    bool otherCanCollide = true;
    bool isProtected = false;
    // Outcome: score and hit points in units of the stage's point, removal, a push.
    int scorePoints = 0;
    // Points lost, not gained: 1 means the hit points drop by one stage point.
    int hpPoints = 0;
    bool destroyed = false;
    bool pushed = false;
};

// Lets the test framework print a failing row by its name instead of its raw bytes.
std::ostream& operator<<(std::ostream& os, const ContactCase& c) {
    return os << c.name;
}

// Holds no state of its own: the test body builds a new world for each row, so score, hit points
// and contacts cannot leak between rows.
class ContactTable : public ::testing::TestWithParam<ContactCase> {};

// Sets the enemy's flags first, then creates the other collider on top of it and lets physics
// report the contact. Creating a collider runs no frame, so its flags can still be set before the
// first report.
TEST_P(ContactTable, Outcome) {
    const ContactCase& c = GetParam();
    ItemWorld w;
    EnemyItem* enemy = w.Enemy({0.0f, 0.0f});
    ASSERT_NE(enemy->Stage(), nullptr);
    // Read now, because the contact may remove the enemy and its stage could then not be asked.
    const int32_t point = enemy->Stage()->point;
    ASSERT_GT(point, 0);
    enemy->leftSpawnPoint = c.leftSpawnPoint;
    enemy->canSuccessTrigger = c.pushedBefore;
    enemy->isRewardItem = c.isReward;
    enemy->isPunishItem = c.isPunish;
    enemy->canCollide = c.enemyCanCollide;
    enemy->isProtected = c.isProtected;
    // The raw enemy pointer must not be used once the object is gone. These references turn empty
    // instead, so the outcome can be checked either way.
    engine::Ref<engine::SceneObject> obj(&enemy->Owner());
    engine::Ref<EnemyItem> ref(enemy);
    int attacked = 0;
    enemy->AddOnAttacked(EnemyItem::AttackedHandler([&attacked] { ++attacked; }));

    AbsGameCollider* other = nullptr;
    SuccessFenceCollider* fence = nullptr;
    if (c.other == ColliderType::successFence) {
        fence = w.Collider<SuccessFenceCollider>({0.0f, 0.0f});
        other = fence;
    } else {
        other = w.Other(c.other, {0.0f, 0.0f}, c.push);
    }
    other->canCollide = c.otherCanCollide;
    w.Steps(2);

    EXPECT_EQ(w.Score(), int64_t(c.scorePoints) * point);
    EXPECT_EQ(w.Hp(), ItemWorld::kHp - c.hpPoints * point);
    EXPECT_EQ(attacked, c.pushed ? 1 : 0);
    if (c.pushed) {
        auto* rb = enemy->GetComponent<engine::Rigidbody2D>();
        // The enemy floats and has not moved, so after a single push its velocity is the converted
        // force divided by its mass.
        engine::Vec2 expected = EnemyItem::CalcRealForce(c.push, w.Setting().swipeSetting) / rb->Mass();
        EXPECT_NEAR(rb->Velocity().x, expected.x, 1e-3f);
        EXPECT_NEAR(rb->Velocity().y, expected.y, 1e-3f);
        EXPECT_TRUE(enemy->canSuccessTrigger);
        EXPECT_EQ(enemy->spriteRender->Sprite(), enemy->Stage()->spriteAttacked);
        // Only a push to the left flips the picture: x = -0.05 flips it, while the straight-up pat
        // with x = 0 does not.
        EXPECT_EQ(enemy->spriteRender->FlipX(), c.push.x < 0.0f);
        EXPECT_TRUE(enemy->lastOther == other);
    }
    // The flash goes with the removal, not with the score: a punish item scores nothing here but
    // still makes the fence flash once.
    if (c.other == ColliderType::successFence) {
        EXPECT_EQ(fence->FlashCount(), c.destroyed ? 1 : 0);
    }
    if (c.destroyed) {
        // After the two steps the enemy may be gone already or only marked; the null test comes
        // first so that a removed one is not read.
        EXPECT_TRUE(ref.Get() == nullptr || ref->destroyed);
        w.world.StepFrames(1);
        EXPECT_FALSE(obj) << "the enemy's object is removed at the end of the frame";
    } else {
        // Must stop the test here if the object is gone, since the next check reads the enemy
        // through the raw pointer.
        ASSERT_TRUE(obj);
        EXPECT_FALSE(enemy->destroyed);
    }
}

// Rows come in pairs that differ in one flag, so a failure points to one rule. Being in the spawn
// area shields an enemy from the fences, the swipe and the basket but not from the bomb wave. A
// reward item costs nothing when lost; a punish item still costs, yet scores nothing when
// delivered.
const ContactCase kCases[] = {
    {.name = "FailureFenceCostsThePoints",
     .other = ColliderType::failureFence,
     .hpPoints = 1,
     .destroyed = true},
    {.name = "FailureFenceBeforeLeavingTheSpawnArea",
     .other = ColliderType::failureFence,
     .leftSpawnPoint = false},
    {.name = "FailureFenceRewardItemCostsNothing",
     .other = ColliderType::failureFence,
     .isReward = true,
     .destroyed = true},
    {.name = "FailureFencePunishItemStillCosts",
     .other = ColliderType::failureFence,
     .isPunish = true,
     .hpPoints = 1,
     .destroyed = true},
    {.name = "SuccessFenceWithoutAPushPassesThrough", .other = ColliderType::successFence},
    {.name = "SuccessFenceAfterAPushScores",
     .other = ColliderType::successFence,
     .pushedBefore = true,
     .scorePoints = 1,
     .destroyed = true},
    {.name = "SuccessFencePunishItemScoresNothing",
     .other = ColliderType::successFence,
     .pushedBefore = true,
     .isPunish = true,
     .destroyed = true},
    {.name = "SuccessFenceBeforeLeavingTheSpawnArea",
     .other = ColliderType::successFence,
     .leftSpawnPoint = false,
     .pushedBefore = true},
    {.name = "ProtectFenceIsInert", .other = ColliderType::protectFence},
    {.name = "OtherGameItemIsInert", .other = ColliderType::gameItem},
    {.name = "AnotherEnemyIsInert", .other = ColliderType::Enemy, .push = {0.5f, 0.0f}},
    {.name = "SwipePushes", .other = ColliderType::skill, .push = {0.5f, 0.1f}, .pushed = true},
    {.name = "SwipePushLeftFlipsThePicture",
     .other = ColliderType::skill,
     .push = {-0.05f, 0.3f},
     .pushed = true},
    {.name = "ZeroPushDoesNothing", .other = ColliderType::skill},
    {.name = "SwipeBeforeLeavingTheSpawnArea",
     .other = ColliderType::skill,
     .push = {0.5f, 0.0f},
     .leftSpawnPoint = false},
    {.name = "InertEnemyIgnoresTheSwipe",
     .other = ColliderType::skill,
     .push = {0.5f, 0.0f},
     .enemyCanCollide = false},
    {.name = "InertEnemyIgnoresTheFailureFence",
     .other = ColliderType::failureFence,
     .enemyCanCollide = false},
    {.name = "InertColliderIsIgnored", .other = ColliderType::failureFence, .otherCanCollide = false},
    {.name = "PatPushes", .other = ColliderType::patSkill, .push = {0.0f, 2.0f}, .pushed = true},
    {.name = "PatIgnoredWhileProtected",
     .other = ColliderType::patSkill,
     .push = {0.0f, 2.0f},
     .isProtected = true},
    {.name = "ForcePlanePushes", .other = ColliderType::forcePlane, .push = {1.0f, 1.0f}, .pushed = true},
    {.name = "BasketDeliversAnUnpushedEnemy",
     .other = ColliderType::basketSkill,
     .scorePoints = 1,
     .destroyed = true},
    {.name = "BasketIgnoredWhileProtected", .other = ColliderType::basketSkill, .isProtected = true},
    {.name = "BasketBeforeLeavingTheSpawnArea", .other = ColliderType::basketSkill, .leftSpawnPoint = false},
    {.name = "BombWaveReachesAnEnemyStillInTheSpawnArea",
     .other = ColliderType::BombWave,
     .leftSpawnPoint = false,
     .hpPoints = 1,
     .destroyed = true},
    {.name = "BombWaveRewardItemCostsNothing",
     .other = ColliderType::BombWave,
     .isReward = true,
     .destroyed = true},
};

// The row's name becomes part of the test's name, so names must be unique and use only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(ItemsContact, ContactTable, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- beyond the table ----

TEST(ItemsContact, LeavingTheProtectFenceMakesTheEnemyLive) {
    ItemWorld w;
    w.Collider<ProtectFenceCollider>({0.0f, 0.0f}, 1.0f);
    EnemyItem* enemy = w.Enemy({0.0f, 0.0f});
    w.Steps(2);
    EXPECT_FALSE(enemy->leftSpawnPoint);
    // Still overlapping: a fence there does nothing yet.
    w.Other(ColliderType::failureFence, {2.5f, 0.0f}, {}, 1.0f);
    // The failure fence spans x from 1.5 to 3.5, clear of the protect fence's radius of 1.
    w.Steps(2);
    EXPECT_FALSE(enemy->destroyed);
    // Out of the protect fence, then into the failure fence: now it counts.
    enemy->GetComponent<engine::Rigidbody2D>()->SetPosition({0.0f, 3.0f});
    w.Steps(2);
    EXPECT_TRUE(enemy->leftSpawnPoint);
    const int32_t point = enemy->Stage()->point;
    engine::Ref<EnemyItem> ref(enemy);
    // This point is 0.3 from the failure fence's centre and 2.8 from the protect fence's, so only
    // the failure fence is met.
    enemy->GetComponent<engine::Rigidbody2D>()->SetPosition({2.8f, 0.0f});
    w.Steps(2);
    EXPECT_FALSE(ref) << "escaped and removed";
    EXPECT_EQ(w.Hp(), ItemWorld::kHp - point);
}

// The exit has to be noted even with collisions off. Otherwise an enemy that left while inert
// would still count as in the spawn area once enabled, and fences and swipes would pass it by.
TEST(ItemsContact, LeavingTheProtectFenceCountsEvenWhileInert) {
    ItemWorld w;
    w.Collider<ProtectFenceCollider>({0.0f, 0.0f}, 1.0f);
    EnemyItem* enemy = w.Enemy({0.0f, 0.0f});
    enemy->EnableCollide(false);
    w.Steps(2);
    enemy->GetComponent<engine::Rigidbody2D>()->SetPosition({5.0f, 0.0f});
    w.Steps(2);
    EXPECT_TRUE(enemy->leftSpawnPoint);
}

TEST(ItemsContact, OneSwipePushesOnceWhileItsContactPersists) {
    ItemWorld w;
    EnemyItem* enemy = w.Enemy();
    enemy->leftSpawnPoint = true;
    int attacked = 0;
    enemy->AddOnAttacked(EnemyItem::AttackedHandler([&attacked] { ++attacked; }));
    // A disc much larger than the push carries the enemy in 30 steps: the contact persists.
    w.Other(ColliderType::skill, {0.0f, 0.0f}, {0.01f, 0.0f}, 100.0f);
    w.Steps(30);
    EXPECT_EQ(attacked, 1);
}

// Here the repeats are held back by time: a push protects the enemy, and the next report after the
// protection ends pushes again.
TEST(ItemsContact, APersistingPatPushesAgainEveryTenthOfASecond) {
    ItemWorld w;
    EnemyItem* enemy = w.Enemy();
    enemy->leftSpawnPoint = true;
    int attacked = 0;
    enemy->AddOnAttacked(EnemyItem::AttackedHandler([&attacked] { ++attacked; }));
    w.Other(ColliderType::patSkill, {0.0f, 0.0f}, {0.01f, 0.0f}, 100.0f);
    w.Steps(1);
    EXPECT_EQ(attacked, 1);
    EXPECT_TRUE(enemy->isProtected);
    // Within the 0.1 s of real time no second push; over one second about one push per 0.1 s.
    w.world.StepFrames(5);
    // Five frames at 60 a second are about 0.083 s, still inside the 0.1 s.
    EXPECT_EQ(attacked, 1);
    w.world.StepFrames(55);
    // Sixty frames make one second: the first push plus at most ten more gives 11. The lower bound
    // of 7 allows gaps of up to ten frames, as a push must also wait for a physics step.
    EXPECT_GE(attacked, 7);
    EXPECT_LE(attacked, 11);
}

// If a push of zero were remembered like a real one, the same swipe would be taken for a repeat
// and could not push once it had a direction.
TEST(ItemsContact, AZeroPushForgetsThePusherSoItCanPushLater) {
    ItemWorld w;
    EnemyItem* enemy = w.Enemy();
    enemy->leftSpawnPoint = true;
    items_test::StandIn* swipe = w.Other(ColliderType::skill, {0.0f, 0.0f}, {0.0f, 0.0f});
    w.Steps(2);
    EXPECT_FALSE(enemy->lastOther);
    EXPECT_FALSE(enemy->canSuccessTrigger);
    // The contact persists; once the swipe's path gives a push, the next report pushes.
    swipe->push = {0.4f, 0.0f};
    w.Steps(1);
    EXPECT_TRUE(enemy->canSuccessTrigger);
    EXPECT_TRUE(enemy->lastOther == swipe);
}

TEST(ItemsContact, ADestroyedItemIgnoresNewContacts) {
    ItemWorld w;
    EnemyItem* enemy = w.Enemy();
    enemy->leftSpawnPoint = true;
    // Two failure fences reached in the same step cost the points once.
    const int32_t point = enemy->Stage()->point;
    // Both discs have the default radius of 3 and cover the enemy. With a point of 5, say, 95 hit
    // points must remain, not 90.
    w.Other(ColliderType::failureFence, {0.0f, 0.0f});
    w.Other(ColliderType::failureFence, {0.5f, 0.0f});
    w.Steps(2);
    EXPECT_EQ(w.Hp(), ItemWorld::kHp - point);
}

TEST(ItemsContact, TwoDestroyItemCallsDestroyTheObjectOnce) {
    ItemWorld w;
    EnemyItem* enemy = w.Enemy();
    engine::Ref<engine::SceneObject> obj(&enemy->Owner());
    enemy->DestroyItem();
    EXPECT_TRUE(enemy->destroyed);
    EXPECT_TRUE(enemy->Owner().IsDestroying());
    // The object lives until the frame ends, so this second call is still made on a valid item.
    enemy->DestroyItem();
    w.world.StepFrames(1);
    EXPECT_FALSE(obj);
    // The world catches errors thrown during a frame, so they would go unnoticed without this
    // check.
    EXPECT_EQ(w.world.CaughtExceptions(), 0);
}

TEST(ItemsContact, GameCollidersForwardContactsWhenBothCanCollide) {
    ItemWorld w;
    items_test::StandIn* a = w.Other(ColliderType::skill, {0.0f, 0.0f});
    EnemyItem* enemy = w.Enemy({0.5f, 0.0f});
    (void)enemy;
    w.Steps(2);
    // The weapon side hears the enemy's begin and its persisting contact, whatever the item filter.
    EXPECT_GE(a->contacts, 2);
    const int before = a->contacts;
    // Switching off one side is enough to silence the contact, although the two still overlap.
    a->EnableCollide(false);
    w.Steps(3);
    EXPECT_EQ(a->contacts, before);
}

TEST(ItemsContact, AForcePlanePushesAlongItsLocalUp) {
    ItemWorld w;
    EnemyItem* enemy = w.Enemy({0.0f, 0.0f});
    enemy->leftSpawnPoint = true;
    auto* plane = w.Collider<ForcePlaneCollider>({0.0f, 0.0f});
    plane->SetForce(2.0f);
    plane->Owner().SetRotation(90.0f);
    // Local up (0, 1) turned by 90 degrees is (-1, 0); times the force of 2 this gives (-2, 0).
    // The argument passed below makes no difference.
    engine::Vec2 v = plane->GetDirectionLength();
    EXPECT_NEAR(v.x, -2.0f, 1e-5f);
    EXPECT_NEAR(v.y, 0.0f, 1e-5f);
    EXPECT_EQ(plane->GetDirectionLength({7.0f, 7.0f}), v);
    w.Steps(2);
    EXPECT_TRUE(enemy->isProtected);
    EXPECT_LT(enemy->GetComponent<engine::Rigidbody2D>()->Velocity().x, 0.0f);
    // The protection of a force-plane push lasts 0.15 s of real time.
    w.world.StepFrames(7);
    // Seven frames are about 0.117 s; the eight that follow bring it to 0.25 s, well past the
    // limit.
    EXPECT_TRUE(enemy->isProtected);
    w.world.StepFrames(8);
    EXPECT_FALSE(enemy->isProtected);
}

// The lookup starts at the physics collider's object and climbs, so a trigger on a child finds the
// enemy above it; with no game collider on the way up the result is null.
TEST(ItemsContact, ColliderLookupFindsTheNearestAncestor) {
    ItemWorld w;
    EnemyItem* enemy = w.Enemy();
    auto* circle = enemy->Owner().GetComponentInChildren<engine::CircleCollider2D>(true);
    ASSERT_NE(circle, nullptr);
    EXPECT_NE(&circle->Owner(), &enemy->Owner()) << "the trigger sits on the picture child";
    EXPECT_EQ(AbsGameCollider::Of(*circle), enemy);
    engine::SceneObject* lone = w.world.CreateObject("lone");
    auto* c = lone->AddComponent<engine::CircleCollider2D>();
    EXPECT_EQ(AbsGameCollider::Of(*c), nullptr);
}

// Pins the numbers and texts so that reordering the enumerators is noticed. A text may differ from
// its enumerator, as for RescueProp, and is compared letter by letter.
TEST(ItemsContact, TypeNamesAndValues) {
    EXPECT_EQ(int(ColliderType::skill), 1);
    EXPECT_EQ(int(ColliderType::protectFence), 8);
    EXPECT_EQ(int(ColliderType::Enemy), 10);
    EXPECT_EQ(int(ColliderType::MultiBonusProp), 15);
    EXPECT_STREQ(ColliderTypeName(ColliderType::RescueProp), "ResuceProp");
    EXPECT_EQ(int(TriggerStatus::exit), 2);
    EXPECT_STREQ(TriggerStatusName(TriggerStatus::stay), "stay");
}

}  // namespace
