// Enemies: stage selection and size, the push conversion, delivery and escape through the level
// controller, burning, the hit effect and item construction.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/AudioSystem.h"
#include "game/economy/GameFarm.h"
#include "game/services/AudioMgr.h"
#include "tests/unit/game/items/ItemsTestSupport.h"

using namespace pellorin;
using items_test::ItemWorld;

namespace {

// Gives the collider's radius in world units: its own radius times the larger of the two axis
// scales, so 0.5 at a scale of 1.2 gives 0.6. The absolute values keep a mirrored object, with a
// negative scale, from giving a negative radius.
float WorldRadius(const EnemyItem& e) {
    auto* c = e.Owner().GetComponentInChildren<engine::CircleCollider2D>(true);
    engine::Vec2 s = c->Owner().LossyScale();
    return c->Radius() * std::max(std::fabs(s.x), std::fabs(s.y));
}

class StageSelection : public ::testing::TestWithParam<int> {};

// Runs each enemy kind through one farm stage. The stage source is replaced before the first enemy
// is made and ignores the id it is given, so the result does not depend on a farm.
TEST_P(StageSelection, PictureSizeAndPointsFollowTheFarmStage) {
    const int stage = GetParam();
    ItemWorld w;
    EnemyItem::SetStageSource(w.world, [stage](int32_t) { return stage; });
    for (int kind = 0; kind < int(w.Setting().gameitems->enemies.size()); ++kind) {
        SCOPED_TRACE(kind);
        auto setting = w.EnemySetting(kind);
        const EnemyStageSetting& expected = EnemyItem::StageOf(*setting, stage);
        EnemyItem* e = w.Enemy({0.0f, 0.0f}, kind);
        // Compares addresses, not contents: the enemy must point into the shared setting record.
        // Two stages with equal values would pass a comparison by value even if the wrong one had
        // been picked.
        ASSERT_EQ(e->Stage(), &expected);
        EXPECT_EQ(e->data.productId, setting->ProductId);
        EXPECT_EQ(e->spriteRender->Sprite(), expected.spriteNormal);
        // The enemy pictures are square: the larger side (1 at scale 1) becomes `size`.
        EXPECT_FLOAT_EQ(e->spriteRender->Owner().LocalScale().x, expected.size);
        EXPECT_FLOAT_EQ(e->spriteRender->Bounds().w, expected.size);
        // The size is a diameter, so the collider must reach exactly to the edge of the picture: a
        // size of 1.2 needs a world radius of 0.6.
        EXPECT_NEAR(WorldRadius(*e), expected.size / 2.0f, 1e-5f);
        EXPECT_FLOAT_EQ(e->GetComponent<engine::Rigidbody2D>()->Mass(), setting->mass);
        EXPECT_FALSE(e->isProtected);
        EXPECT_FALSE(e->leftSpawnPoint);
    }
}

INSTANTIATE_TEST_SUITE_P(Items, StageSelection, ::testing::Values(1, 2, 3));

TEST(ItemsEnemy, AFarmWithoutAnimalsLeavesEveryAnimalAtStageOne) {
    ItemWorld w;
    EXPECT_EQ(EnemyItem::GetAnimalStage(w.world, 0), 1);
    EXPECT_EQ(EnemyItem::GetAnimalStage(w.world, 5), 1);
    // An id the farm does not list is stage 1 too, rather than an error in the middle of a level.
    EXPECT_EQ(EnemyItem::GetAnimalStage(w.world, 99), 1);
    EnemyItem* e = w.Enemy({0.0f, 0.0f}, 3);
    EXPECT_EQ(e->Stage(), &w.EnemySetting(3)->stage1);
}

// Leaves the default stage source in place, so the stage comes from the farm itself. The animals
// are bought one at a time until their number reaches num_stage2, which must be enough for stage
// 2.
TEST(ItemsEnemy, EnemiesTakeTheStageOfTheWorldsFarm) {
    ItemWorld w;
    GameFarm& farm = GameFarm::Of(w.world);
    const int32_t product = w.EnemySetting(0)->ProductId;
    const FarmAnimal& animal = farm.GetAnimal(product);
    UserData& user = pellorin::GameServices::Of(w.main->GetWorld()).Profile();
    // Far more gold than the purchases need, so that price cannot be what stops the loop below.
    user.SetGold(1e9f);
    for (int i = 0; i < animal.num_stage2; ++i) ASSERT_EQ(farm.BuyAnimal(user, product, 1), StoreReceipt::successed);
    EXPECT_EQ(w.Enemy({0.0f, 0.0f}, 0)->Stage(), &w.EnemySetting(0)->stage2);
}

TEST(ItemsEnemy, EnemiesTakeTheStageOfTheirKindOnTheFarmOfTheCityInPlay) {
    // Grown chickens on the riverside farm grow the chickens thrown in its levels, not in the first
    // city's, and the other way round.
    ItemWorld w;
    GameFarm& farm = GameFarm::Of(w.world);
    UserData& user = pellorin::GameServices::Of(w.main->GetWorld()).Profile();
    user.SetGold(1e9f);
    user.UnlockCity(1);
    const int32_t kind = w.EnemySetting(0)->ProductId;
    user.SwitchCity(1);
    // Taken only after the switch to city 1, because the list belongs to the city in play. The
    // first city's product id serves here as the position in that list, which is how the same kind
    // is found in another city. The record is copied, so its id and threshold stay fixed while the
    // loop buys.
    const FarmAnimal riverside = farm.GetAllAnimal()[size_t(kind)];
    // The test proves something only if the two cities use different ids for the same kind. With
    // equal ids a plain lookup by product id would pass as well.
    ASSERT_NE(riverside.id, kind);
    for (int i = 0; i < riverside.num_stage2; ++i) ASSERT_EQ(farm.BuyAnimal(user, riverside.id, 1), StoreReceipt::successed);
    EXPECT_EQ(EnemyItem::GetAnimalStage(w.world, kind), 2);
    EXPECT_EQ(w.Enemy({0.0f, 0.0f}, 0)->Stage(), &w.EnemySetting(0)->stage2);
    user.SwitchCity(0);
    EXPECT_EQ(EnemyItem::GetAnimalStage(w.world, kind), 1) << "the first city's chickens were never bought";
}

TEST(ItemsEnemy, TheStageSourceIsAskedForTheSettingsProductId) {
    ItemWorld w;
    // Records each id the source is asked for. One enemy must lead to exactly one question, and
    // the answer 3 must then select stage3 of the same setting.
    std::vector<int32_t> asked;
    EnemyItem::SetStageSource(w.world, [&asked](int32_t id) {
        asked.push_back(id);
        return 3;
    });
    EnemyItem* e = w.Enemy({0.0f, 0.0f}, 2);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0], w.EnemySetting(2)->ProductId);
    EXPECT_EQ(e->Stage(), &w.EnemySetting(2)->stage3);
    EXPECT_EQ(e->data.productId, w.EnemySetting(2)->ProductId);
}

// Checks that the scale follows the longer side and keeps the proportions. With 512 × 384 and a
// size of 1.2 the width becomes 1.2, the height 1.2 × 384 / 512 = 0.9, and the collider's radius
// half the longer side, 0.6.
TEST(ItemsEnemy, TheLargerSideOfAWidePictureBecomesTheSize) {
    ItemWorld w;
    // Works on a copy, because the changes to the picture and size below would otherwise reach the
    // setting the world shares among its enemies.
    auto wide = std::make_shared<EnemySetting>(*w.EnemySetting(0));
    // 512 × 384: wider than high.
    wide->stage1.spriteNormal = "sprites/truck/truck_0.svg";
    wide->stage1.size = 1.2f;
    EnemyItem* e = w.EnemyFrom(wide, {0.0f, 0.0f});
    engine::Rect bounds = e->spriteRender->Bounds();
    EXPECT_NEAR(bounds.w, 1.2f, 1e-4f);
    EXPECT_NEAR(bounds.h, 1.2f * 384.0f / 512.0f, 1e-4f);
    EXPECT_NEAR(WorldRadius(*e), 0.6f, 1e-5f);
}

// One row of the table: the push vector v and the impulse expected from it under the limits set in
// the test body.
struct ForceCase {
    engine::Vec2 v;
    engine::Vec2 impulse;
};

class ImpulseClamp : public ::testing::TestWithParam<ForceCase> {};

// The strength is the length of the push times baseValue, held between powerMin and powerMax, and
// is then laid along the push's direction. For (0.3, 0.4) the length is 0.5, the strength 0.5 × 12
// = 6, and the impulse 6 × (0.6, 0.8) = (3.6, 4.8). A zero push has no direction, so it stays zero
// instead of being raised to powerMin.
TEST_P(ImpulseClamp, DirectionOfThePushTimesTheClampedStrength) {
    SwipeSetting w;
    w.baseValue = 12.0f;
    w.powerMin = 4.0f;
    w.powerMax = 14.0f;
    const ForceCase& c = GetParam();
    engine::Vec2 f = EnemyItem::CalcRealForce(c.v, w);
    EXPECT_NEAR(f.x, c.impulse.x, 1e-5f);
    EXPECT_NEAR(f.y, c.impulse.y, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(Items, ImpulseClamp,
                         ::testing::Values(ForceCase{{0.1f, 0.0f}, {4.0f, 0.0f}},    // 1.2 → powerMin
                                           ForceCase{{0.0f, -0.3f}, {0.0f, -4.0f}},  // 3.6 → powerMin
                                           ForceCase{{0.0f, 0.5f}, {0.0f, 6.0f}},    // 6 inside
                                           ForceCase{{0.3f, 0.4f}, {3.6f, 4.8f}},    // 6 inside
                                           ForceCase{{3.0f, 4.0f}, {8.4f, 11.2f}},   // 60 → powerMax
                                           ForceCase{{0.0f, 0.0f}, {0.0f, 0.0f}}));  // nothing to push

// Pins the result when the minimum lies above the maximum, a case std::clamp leaves undefined. A
// strength of 1 is below 5 and gives 5, without then being cut to 3; a strength of 10 is not below
// 5 but above 3, and gives 3.
TEST(ItemsEnemy, AReversedClampRangeGivesPowerMinLikeTheLowerBoundFirst) {
    SwipeSetting w;
    w.baseValue = 1.0f;
    w.powerMin = 5.0f;
    w.powerMax = 3.0f;
    EXPECT_NEAR(EnemyItem::CalcRealForce({1.0f, 0.0f}, w).x, 5.0f, 1e-6f);
    EXPECT_NEAR(EnemyItem::CalcRealForce({10.0f, 0.0f}, w).x, 3.0f, 1e-6f);
}

TEST(ItemsEnemy, APushUsesTheRunningGamesSwipeSetting) {
    ItemWorld w;
    EnemyItem* e = w.Enemy();
    const SwipeSetting& s = w.Setting().swipeSetting;
    engine::Vec2 v{0.2f, 0.1f};
    // The member overload must find the swipe setting through the enemy's world. Both calls run on
    // the same numbers, so exact equality is expected and no tolerance is needed.
    engine::Vec2 a = e->CalcRealForce(v), b = EnemyItem::CalcRealForce(v, s);
    EXPECT_EQ(a, b);
}

TEST(ItemsEnemy, DeliveryScoresThroughTheControllerWithTheLevelsFactors) {
    ItemWorld w;
    // (0 + 1) × ((1 + 1) × point) × 2 = 4 × point.
    w.Scene().level.bonusMultiplier = 1.0f;
    w.Scene().level.sourceMultiplier = 2.0f;
    EnemyItem* e = w.Enemy();
    const int32_t point = e->Stage()->point;
    // Keeps every score event, so the test can tell one delivery of 4 × point from several smaller
    // ones that add up to the same total.
    std::vector<std::pair<int64_t, int64_t>> raised;
    w.controller->AddOnChange_GameScore(
        GameLogicController::ScoreHandler([&raised](int64_t score, int64_t added) {
            raised.push_back({score, added});
        }));
    // No spawn point or push runs in this test, so the two flags they would leave behind are set
    // by hand before the fence appears on top of the enemy.
    e->leftSpawnPoint = true;
    e->canSuccessTrigger = true;
    w.Collider<SuccessFenceCollider>({0.0f, 0.0f});
    w.Steps(2);
    ASSERT_EQ(raised.size(), 1u);
    EXPECT_EQ(raised[0].second, int64_t(4 * point));
    EXPECT_EQ(w.Score(), int64_t(4 * point));
    // A delivery must touch the score only; the hit points stay at their starting value.
    EXPECT_EQ(w.Hp(), ItemWorld::kHp);
}

TEST(ItemsEnemy, EscapeCostsHitPointsThroughTheControllerWithTheLevelsFactor) {
    ItemWorld w;
    EnemyItem::SetStageSource(w.world, [](int32_t) { return 3; });
    // (1 + 1) × point with no failure streak running.
    w.Scene().level.multiplier = 1.0f;
    EnemyItem* e = w.Enemy();
    // The source above answers 3 for every id, so the cost has to come from stage3. With the
    // level's factor of 1 the change is -(1 + 1) × point, which is -20 for a point value of 10.
    const int32_t point = w.EnemySetting(0)->stage3.point;
    std::vector<int32_t> changes;
    w.controller->AddOnChange_HP(GameLogicController::HpHandler(
        [&changes](int32_t, int32_t change, bool) { changes.push_back(change); }));
    e->leftSpawnPoint = true;
    // A Ref turns empty when its object is destroyed, so it can be tested after the escape, when
    // the raw pointer may no longer be used.
    engine::Ref<engine::SceneObject> obj(&e->Owner());
    w.Other(ColliderType::failureFence, {0.0f, 0.0f});
    w.Steps(2);
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0], -2 * point);
    EXPECT_EQ(w.Hp(), ItemWorld::kHp - 2 * point);
    // Removal is checked after one more frame, since the escape only has to mark the object during
    // the physics steps.
    w.world.StepFrames(1);
    EXPECT_FALSE(obj);
}

// Entering the fence counts only for a pushed enemy, and a push does not turn an old contact into
// a delivery. The enemy therefore has to leave the fence, be pushed by the skill and come back in.
TEST(ItemsEnemy, AnEnemyThatDriftsIntoTheTruckUnpushedThenPushedScoresOnlyAfterThePush) {
    ItemWorld w;
    EnemyItem* e = w.Enemy({0.0f, 0.0f});
    e->leftSpawnPoint = true;
    auto* fence = w.Collider<SuccessFenceCollider>({0.0f, 0.0f});
    w.Steps(2);
    EXPECT_EQ(w.Score(), 0);
    EXPECT_FALSE(e->destroyed);
    // Pushed out and back in again: the new contact counts.
    w.Other(ColliderType::skill, {6.0f, 0.0f}, {-0.5f, 0.0f}, 0.5f);
    // Moves the enemy off the fence, which ends the first contact, and onto the skill waiting at
    // the same place. The skill's push points left, back towards the fence at the origin.
    e->GetComponent<engine::Rigidbody2D>()->SetPosition({6.0f, 0.0f});
    w.Steps(2);
    EXPECT_TRUE(e->canSuccessTrigger);
    const int32_t point = e->Stage()->point;
    engine::Ref<EnemyItem> ref(e);
    // Ends as soon as the enemy is gone, with 200 steps as the limit, so an enemy that misses the
    // fence fails the test instead of hanging it.
    for (int i = 0; i < 200 && ref; ++i) w.Steps(1);
    EXPECT_FALSE(ref);
    EXPECT_EQ(w.Score(), int64_t(point));
    EXPECT_EQ(fence->FlashCount(), 1);
}

// Uses stage 2 to show that burning changes the picture but not the size: bounds and collider must
// still match stage2.size once spriteBurning is in place.
TEST(ItemsEnemy, BurningSwitchesToTheBurningLookAndKeepsItWhenPushed) {
    ItemWorld w;
    EnemyItem::SetStageSource(w.world, [](int32_t) { return 2; });
    EnemyItem* e = w.Enemy();
    auto setting = w.EnemySetting(0);
    const float size = setting->stage2.size;
    engine::SceneObject* fire = e->Owner().Find(EnemyItem::kBurningObjName);
    ASSERT_NE(fire, nullptr);
    EXPECT_FALSE(fire->ActiveSelf()) << "the template keeps the fire off";
    // Remembered so that the check below can show that catching fire neither stops nor pushes the
    // enemy.
    engine::Vec2 before = e->GetComponent<engine::Rigidbody2D>()->Velocity();

    e->Burning();
    EXPECT_TRUE(e->isBurning);
    EXPECT_EQ(e->spriteRender->Sprite(), setting->spriteBurning);
    EXPECT_FLOAT_EQ(e->spriteRender->Bounds().w, size);
    EXPECT_NEAR(WorldRadius(*e), size / 2.0f, 1e-5f);
    EXPECT_TRUE(fire->ActiveSelf());
    // The fire scales with the enemy: a size of 1.5 would give it a scale of 0.6.
    EXPECT_FLOAT_EQ(fire->LocalScale().x, size * 0.4f);
    EXPECT_EQ(e->GetComponent<engine::Rigidbody2D>()->Velocity(), before);
    EXPECT_EQ(w.Score(), 0);

    auto* ps = fire->GetComponent<engine::ParticleSystem>();
    ASSERT_NE(ps, nullptr);
    // An active object alone does not prove a visible fire, so a few frames run and the particles
    // are counted.
    w.world.StepFrames(10);
    EXPECT_GT(ps->ParticleCount(), 0u);

    e->BeAttacked({3.0f, 0.0f});
    EXPECT_EQ(e->spriteRender->Sprite(), setting->spriteBurning);
}

TEST(ItemsEnemy, ADestroyedEnemyDoesNotBurn) {
    ItemWorld w;
    EnemyItem* e = w.Enemy();
    engine::SceneObject* fire = e->Owner().Find(EnemyItem::kBurningObjName);
    ASSERT_NE(fire, nullptr);
    // No frame passes between destroying and burning. The enemy and its fire object can still be
    // read, and the call must be refused because the enemy is marked as destroyed.
    e->DestroyItem();
    e->Burning();
    EXPECT_FALSE(e->isBurning);
    EXPECT_FALSE(fire->ActiveSelf());
}

TEST(ItemsEnemy, APushStopsTheBodyResetsTheRotationAndRaisesOnAttacked) {
    ItemWorld w;
    EnemyItem* e = w.Enemy();
    auto* rb = e->GetComponent<engine::Rigidbody2D>();
    // Gives the body motion and spin that the push has to wipe out. If the old velocity survived,
    // the vertical speed after the push would be 5 + 1.9 / mass instead of 1.9 / mass.
    rb->SetVelocity({5.0f, 5.0f});
    rb->SetAngularVelocity(90.0f);
    w.Steps(3);
    // Makes sure the body has really turned; otherwise the check for a rotation of 0 after the
    // push would hold without any reset.
    ASSERT_NE(e->Owner().Rotation(), 0.0f);
    int attacked = 0;
    e->AddOnAttacked(EnemyItem::AttackedHandler([&attacked] { ++attacked; }));
    e->BeAttacked({0.0f, 1.9f});
    EXPECT_EQ(attacked, 1);
    EXPECT_TRUE(e->canSuccessTrigger);
    EXPECT_NEAR(rb->Velocity().x, 0.0f, 1e-5f);
    EXPECT_NEAR(rb->Velocity().y, 1.9f / rb->Mass(), 1e-4f);
    EXPECT_FLOAT_EQ(rb->AngularVelocity(), 0.0f);
    EXPECT_NEAR(e->Owner().Rotation(), 0.0f, 1e-4f);
    // A straight upward push has no sideways part, so the picture must not be mirrored.
    EXPECT_FALSE(e->spriteRender->FlipX());
}

TEST(ItemsEnemy, TheHitEffectAppearsAtTheEnemyInTheKindsColour) {
    ItemWorld w;
    EnemyItem* e = w.Enemy({1.5f, -2.0f}, 4);
    engine::ParticleSystem* ps = e->AttackedParticle();
    ASSERT_NE(ps, nullptr);
    EXPECT_EQ(ps->startColor, w.EnemySetting(4)->particle.color);
    EXPECT_EQ(ps->Owner().Position(), e->Owner().Position());
    // The effect stands at the root of the world and not under the enemy, so it neither moves with
    // the enemy nor disappears with it.
    EXPECT_EQ(ps->Owner().Parent(), nullptr);
    engine::Ref<engine::SceneObject> effect(&ps->Owner());
    w.world.StepFrames(1);
    ASSERT_TRUE(effect);
    EXPECT_GT(ps->ParticleCount(), 0u);
    for (const auto& p : ps->Particles()) EXPECT_EQ(p.color, w.EnemySetting(4)->particle.color);
    // The effect ends itself.
    w.world.StepFrames(90);
    EXPECT_FALSE(effect);
}

TEST(ItemsEnemy, AKindWithoutAHitEffectGivesNone) {
    ItemWorld w;
    auto plain = std::make_shared<EnemySetting>(*w.EnemySetting(0));
    // An empty template path is the way a setting says that its kind has no hit effect.
    plain->particle.particleObj.clear();
    EnemyItem* e = w.EnemyFrom(plain, {0.0f, 0.0f});
    EXPECT_EQ(e->AttackedParticle(), nullptr);
    e->PlayAudio();  // no clip: silent, no audio manager needed
}

// The copy shares the setting pointer but none of the state: canSuccessTrigger is set on the
// original and must be false on the copy, which therefore needs a push of its own before it can be
// delivered.
TEST(ItemsEnemy, CopyOneMakesAFreshItemOfTheSameKind) {
    ItemWorld w;
    EnemyItem* e = w.Enemy();
    e->canSuccessTrigger = true;
    AbstractItem* copy = e->CopyOne();
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, e);
    EXPECT_EQ(copy->setting, e->setting);
    EXPECT_FALSE(copy->IsInitialised()) << "a copy initialises itself before its first frame";
    w.world.StepFrames(1);
    EXPECT_TRUE(copy->IsInitialised());
    EXPECT_FALSE(dynamic_cast<EnemyItem*>(copy)->canSuccessTrigger);
}

TEST(ItemsEnemy, ConstructOneNeedsASettingAndAnItemOnTheTemplatesRoot) {
    ItemWorld w;
    EXPECT_THROW(AbstractItem::ConstructOne(w.world, nullptr), std::invalid_argument);
    auto bad = std::make_shared<EnemySetting>(*w.EnemySetting(0));
    // This template loads, but its root carries no item. ConstructOne finds that out only after
    // building the instance, so it has to remove the instance before it reports the error.
    bad->itemPerfab = "templates/effects/HitParticle.json";
    size_t before = w.world.Roots().size();
    EXPECT_THROW(AbstractItem::ConstructOne(w.world, bad), engine::AssetError);
    // The removal is complete only after a frame, so the roots are counted after one step.
    w.world.StepFrames(1);
    EXPECT_LE(w.world.Roots().size(), before) << "the instance without an item is removed again";
}

TEST(ItemsEnemy, AnItemMetBeforeItsFirstFrameInitialisesFirst) {
    ItemWorld w;
    // A bomb wave already there when a split copy appears mid-step.
    w.Other(ColliderType::BombWave, {0.0f, 0.0f});
    auto* e = dynamic_cast<EnemyItem*>(AbstractItem::ConstructOne(w.world, w.EnemySetting(0)));
    e->GetComponent<engine::Rigidbody2D>()->SetGravityScale(0.0f);
    // The body is made at the next step; report it as if that step came before the start phase.
    auto* circle = e->Owner().GetComponentInChildren<engine::CircleCollider2D>(true);
    auto* wave = w.world.FindComponent<items_test::StandIn>();
    auto* waveCollider = wave->GetComponent<engine::CircleCollider2D>();
    (void)circle;
    // Calls the contact handler directly, before any frame has run. The enemy must initialise
    // itself first, because the bomb wave destroys it and the cost is read from its stage, which
    // is not known until then.
    e->OnTriggerEnter2D(*waveCollider);
    EXPECT_TRUE(e->IsInitialised());
    EXPECT_TRUE(e->destroyed);
    EXPECT_EQ(w.Hp(), ItemWorld::kHp - w.EnemySetting(0)->stage1.point);
}

}  // namespace

namespace {

TEST(ItemsEnemy, AHitPlaysTheKindsSoundOnceOnTheExtraSource) {
    ItemWorld w;
    auto* audio = w.world.AddSubsystem<engine::AudioSystem>(engine::AssetRoot(PELLORIN_DEFAULT_ASSETS));
    audio->Init({.headless = true});
    // The enemy reaches the sound through the manager in its world, so the audio system, the
    // manager and its clips have to be in place before the first hit.
    auto* mgr = w.world.CreateObject("AudioMgr")->AddComponent<AudioMgr>();
    mgr->LoadClips(AudioClipSetting{});
    w.world.StepFrames(1);
    auto loud = std::make_shared<EnemySetting>(*w.EnemySetting(0));
    loud->soundSetting.clip = "audio/click.json";
    EnemyItem* e = w.EnemyFrom(loud, {0.0f, 0.0f});
    e->BeAttacked({1.0f, 0.0f});
    EXPECT_EQ(mgr->extraSource->OneShotCount(), 1u);
    // A silent kind plays nothing.
    auto silent = std::make_shared<EnemySetting>(*w.EnemySetting(0));
    silent->soundSetting.clip.clear();
    EnemyItem* quiet = w.EnemyFrom(silent, {3.0f, 0.0f});
    quiet->BeAttacked({1.0f, 0.0f});
    // The count is still the one from the first enemy, so the silent kind added nothing to it.
    EXPECT_EQ(mgr->extraSource->OneShotCount(), 1u);
}

}  // namespace
