/*
 * Runs enemies with a parachute or normal ability through real physics frames and checks their
 * flight. The parachute replaces the spawn throw with a drawn velocity, waits closed during the
 * rise, opens at the top, and from then on works against gravity until a push removes it. A timer
 * does the watching for the top and must go when the ability goes. The last tests compare the
 * normal ability with having none, and check which ability and setting the factory gives for each
 * kind.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "engine/render/SpriteRenderer.h"
#include "game/services/TimerObj.h"
#include "tests/unit/game/items/AbilitiesTestSupport.h"

namespace {

using abilities_test::AbilityWorld;
using pellorin::AbilityType;
using pellorin::EnemyItem;
using pellorin::ParachuteAbility;

// Asks the ability first, then looks for a child by name. The second way still finds a torn-off
// parachute, whose ability is already gone, and gives null when there has never been one.
engine::SceneObject* ChuteOf(EnemyItem& e) {
    auto* a = e.GetComponent<ParachuteAbility>();
    if (a && a->parachuteObj) return a->parachuteObj.Get();
    return e.Owner().Find("Parachute");
}

// Runs until the parachute opens; false if it never does.
bool RunUntilOpen(AbilityWorld& w, EnemyItem& e) {
    auto* a = e.GetComponent<ParachuteAbility>();
    if (!a) return false;
    return w.RunUntil([a] { return a->isActive; });
}

// The vertical acceleration of a body over n physics steps.
float VerticalAcceleration(AbilityWorld& w, engine::Rigidbody2D& body, int n) {
    const float v0 = body.Velocity().y;
    // Divides by the steps the physics world really counted, not by n, so the result holds even if
    // the two differ. A speed falling from 0 to -2 in 0.4 s gives -5.
    const int64_t s0 = w.physics->StepCount();
    w.Steps(n);
    const int64_t taken = w.physics->StepCount() - s0;
    return (body.Velocity().y - v0) / (float(taken) * w.StepSeconds());
}

TEST(ParachuteTest, PreparationReplacesTheSpawnThrowWithAVelocityInsideTheRanges) {
    AbilityWorld w;
    const auto& s = w.Parachute();
    // An empty range would make the check on the spread of the draws meaningless.
    ASSERT_LT(s.velocityMin_X, s.velocityMax_X);
    ASSERT_LT(s.velocityMin_Y, s.velocityMax_Y);
    // The two start at opposite extremes, so the first draw replaces both.
    float seenMinX = 1e9f, seenMaxX = -1e9f;
    for (int i = 0; i < 24; ++i) {
        // As the spawn point does it: created, thrown and given the ability in one frame.
        auto* e = dynamic_cast<EnemyItem*>(pellorin::AbstractItem::ConstructOne(w.world, w.EnemySetting()));
        ASSERT_NE(e, nullptr);
        // Places the enemies 4 units apart, which keeps them from colliding and disturbing each
        // other's velocity.
        e->Owner().SetPosition({float(i) * 4.0f, 0.0f});
        auto* body = AbilityWorld::Body(*e);
        body->SetGravityScale(0.0f);
        // Stands in for the spawn throw, with a spin added. The ability comes after it in the same
        // frame and has to discard both, which is why the angular velocity must end at 0.
        body->AddImpulse({40.0f, -30.0f});
        body->AddTorque(5.0f, engine::ForceMode2D::Impulse);
        ASSERT_NE(pellorin::AbilityFactory::CreateAbility(*e, AbilityType::Parachute), nullptr);
        w.world.StepFrames(1);

        const engine::Vec2 v = body->Velocity();
        EXPECT_GE(v.x, s.velocityMin_X - 1e-4f);
        EXPECT_LE(v.x, s.velocityMax_X + 1e-4f);
        EXPECT_GE(v.y, s.velocityMin_Y - 1e-4f);
        EXPECT_LE(v.y, s.velocityMax_Y + 1e-4f);
        EXPECT_NEAR(body->AngularVelocity(), 0.0f, 1e-4f);
        seenMinX = std::min(seenMinX, v.x);
        seenMaxX = std::max(seenMaxX, v.x);
        e->DestroyItem();
    }
    // Drawn, not fixed: the draws spread over the range.
    EXPECT_GT(seenMaxX - seenMinX, 0.1f * (s.velocityMax_X - s.velocityMin_X));
}

class ParachuteMassTest : public ::testing::TestWithParam<float> {};

// The drag is an acceleration: drag × mass as a force, so every mass sinks alike.
TEST_P(ParachuteMassTest, OpensAtTheTopDriftsRightAndSinksUnderGravityLessDrag) {
    AbilityWorld w;
    // Changing only the mass shows whether the drag scales with it. With a drag of 4, a mass of 4
    // needs a force of 16 and a mass of 0.5 a force of 2; both are slowed by 4.
    const float mass = GetParam();
    const auto& s = w.Parachute();
    ASSERT_GT(s.drag, 0.0f);
    EnemyItem* e = w.EnemyWith(AbilityType::Parachute, true);
    auto* body = AbilityWorld::Body(*e);
    body->SetMass(mass);
    auto* ability = e->GetComponent<ParachuteAbility>();
    ASSERT_NE(ability, nullptr);

    // Rising: closed.
    w.world.StepFrames(5);
    EXPECT_GT(body->Velocity().y, 0.0f);
    EXPECT_FALSE(ability->isActive);
    EXPECT_EQ(ChuteOf(*e), nullptr);

    ASSERT_TRUE(RunUntilOpen(w, *e));
    // Opened in the frame in which the rise ended: stopped, then a drift to the right.
    EXPECT_NEAR(body->Velocity().x, ParachuteAbility::kOpenDriftX, 1e-4f);
    EXPECT_NEAR(body->Velocity().y, 0.0f, 1e-4f);
    engine::SceneObject* chute = ChuteOf(*e);
    ASSERT_NE(chute, nullptr);
    // As a child of the enemy the parachute moves with it and needs no body of its own.
    EXPECT_EQ(chute->Parent(), &e->Owner());
    engine::SceneObject* massCenter = chute->Find(ParachuteAbility::kMassCenterName);
    ASSERT_NE(massCenter, nullptr);
    // The centre of mass sits where "MassCenter" was at full size, in the body's own frame.
    const engine::Vec2 expected = chute->LocalPosition() + massCenter->LocalPosition();
    EXPECT_NEAR(body->CentreOfMass().x, expected.x, 1e-3f);
    EXPECT_NEAR(body->CentreOfMass().y, expected.y, 1e-3f);

    // The parachute grows in over 0.2 s of real time.
    w.world.StepFrames(2);
    // Catches the parachute while it is still growing; a parachute shown at full size at once
    // would fail here.
    EXPECT_LT(chute->LocalScale().x, 1.0f);
    w.world.StepFrames(15);
    EXPECT_NEAR(chute->LocalScale().x, 1.0f, 1e-4f);

    const float a = VerticalAcceleration(w, *body, 40);
    // Drag points up and gravity down, so the two add: a gravity of -10 and a drag of 4 leave -6.
    // The sideways drift must stay as it was, because the drag acts only vertically.
    EXPECT_NEAR(a, w.Gravity().y + s.drag, 0.05f);
    EXPECT_NEAR(body->Velocity().x, ParachuteAbility::kOpenDriftX, 0.02f);
    EXPECT_TRUE(ability->isActive);
}

INSTANTIATE_TEST_SUITE_P(Masses, ParachuteMassTest, ::testing::Values(0.5f, 1.0f, 4.0f));

TEST(ParachuteTest, AnOpenParachuteFallsSlowerThanAnEnemyWithout) {
    AbilityWorld w;
    EnemyItem* with = w.EnemyWith(AbilityType::Parachute, true, {0.0f, 0.0f});
    ASSERT_TRUE(RunUntilOpen(w, *with));
    EnemyItem* without = w.Enemy({10.0f, 0.0f});
    AbilityWorld::Body(*without)->SetGravityScale(1.0f);
    w.world.StepFrames(1);
    const float y0With = with->Owner().Position().y, y0Without = without->Owner().Position().y;
    // Both start again with no vertical speed, just after their heights were read. The distances
    // fallen then depend only on the accelerations.
    AbilityWorld::Body(*without)->SetVelocity({0.0f, 0.0f});
    AbilityWorld::Body(*with)->SetVelocity({ParachuteAbility::kOpenDriftX, 0.0f});
    w.world.StepFrames(60);
    const float fallWith = y0With - with->Owner().Position().y;
    const float fallWithout = y0Without - without->Owner().Position().y;
    EXPECT_GT(fallWith, 0.0f);
    // From rest, distances over equal times compare like accelerations, so this asks the drag to
    // take away more than half of gravity.
    EXPECT_LT(fallWith, 0.5f * fallWithout);
}

TEST(ParachuteTest, APushWhileRisingCancelsItAndTheParachuteNeverOpens) {
    AbilityWorld w;
    EnemyItem* e = w.EnemyWith(AbilityType::Parachute, true);
    auto* body = AbilityWorld::Body(*e);
    ASSERT_GT(body->Velocity().y, 0.0f);
    // Comes while the enemy is still rising, before the watch has seen the top.
    e->BeAttacked({0.5f, 0.5f});
    w.world.StepFrames(1);
    EXPECT_EQ(e->GetComponent<ParachuteAbility>(), nullptr);
    // The watch went with the ability.
    for (auto* t : w.world.FindComponents<pellorin::TimerObj>(true))
        EXPECT_NE(t->duration, ParachuteAbility::kWatchSeconds);

    // Well past the top: still no parachute, plain gravity.
    w.world.StepFrames(120);
    // Falling proves that the top has been passed, so the missing parachute is not just one that
    // has yet to open.
    EXPECT_LT(body->Velocity().y, 0.0f);
    EXPECT_EQ(e->Owner().Find("Parachute"), nullptr);
    EXPECT_NEAR(VerticalAcceleration(w, *body, 20), w.Gravity().y, 0.05f);
}

TEST(ParachuteTest, APushTearsAnOpenParachuteAwayItFadesAndTheFallSpeedsUp) {
    AbilityWorld w;
    EnemyItem* e = w.EnemyWith(AbilityType::Parachute, true);
    ASSERT_TRUE(RunUntilOpen(w, *e));
    // Lets the growing finish, so the parachute is torn away at full size and the later shrinking
    // starts from 1.
    w.world.StepFrames(20);
    engine::SceneObject* chute = ChuteOf(*e);
    ASSERT_NE(chute, nullptr);
    auto* body = AbilityWorld::Body(*e);
    // Noted before the push, because the ability that moved the centre of mass is removed by it.
    const engine::Vec2 centre = body->CentreOfMass();

    e->BeAttacked({2.0f, 0.0f});
    w.world.StepFrames(1);
    // The push removes the ability, and the drag with it, while the parachute object stays behind
    // to fade.
    EXPECT_EQ(e->GetComponent<ParachuteAbility>(), nullptr);
    // It stays on the enemy, shrinking and fading over 0.2 s of real time.
    ASSERT_EQ(e->Owner().Find("Parachute"), chute);
    w.world.StepFrames(15);
    EXPECT_NEAR(chute->LocalScale().x, 0.0f, 1e-4f);
    auto* picture = chute->GetComponent<engine::SpriteRenderer>();
    ASSERT_NE(picture, nullptr);
    EXPECT_NEAR(picture->GetColor().a, 0.0f, 1e-4f);
    // The moved centre of mass stays; the drag does not.
    EXPECT_NEAR(body->CentreOfMass().y, centre.y, 1e-4f);
    EXPECT_NEAR(VerticalAcceleration(w, *body, 20), w.Gravity().y, 0.05f);
}

TEST(ParachuteTest, TheEnemyGoingTakesTheAbilityAndItsWatchAlong) {
    AbilityWorld w;
    EnemyItem* e = w.EnemyWith(AbilityType::Parachute, true);
    // Held as a Ref because the timer is expected to be destroyed; the check is that this
    // reference turns empty. A watch that ran on would be looking at an enemy that is gone.
    engine::Ref<pellorin::TimerObj> watch = e->GetComponent<ParachuteAbility>()->timer;
    ASSERT_TRUE(watch);
    e->DestroyItem();
    w.world.StepFrames(2);
    EXPECT_FALSE(watch);
    EXPECT_EQ(w.NewExceptions(), 0);
}

TEST(ParachuteTest, TheParachuteTemplateHasItsPictureOnTheRootAndAMassCenterChild) {
    AbilityWorld w;
    auto& lib = engine::TemplateLibrary::Of(w.world);
    const std::string& path = w.Parachute().parachuteObj;
    ASSERT_FALSE(path.empty());
    EXPECT_NO_THROW(lib.Validate(path));
    engine::SceneObject* chute = lib.Instantiate(path);
    auto* picture = chute->GetComponent<engine::SpriteRenderer>();
    ASSERT_NE(picture, nullptr);
    ASSERT_FALSE(picture->Sprite().empty());
    // Looks for the picture on disk, so a wrong path in the template is found here and not as a
    // blank parachute in the game.
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(PELLORIN_DEFAULT_ASSETS) / picture->Sprite()));
    // The ability takes the body's new centre of mass from this child when it opens.
    EXPECT_NE(chute->Find(ParachuteAbility::kMassCenterName), nullptr);
}

// The normal ability changes nothing: the same throw gives the same flight.
TEST(NormalAbilityTest, AnEnemyWithTheNormalAbilityFliesExactlyLikeOneWithout) {
    AbilityWorld w;
    EnemyItem* plain = w.Enemy({0.0f, 0.0f});
    // Set 20 units to the side so that the two flights cannot touch; the offset is taken off again
    // before the positions are compared.
    EnemyItem* normal = w.Enemy({20.0f, 0.0f});
    ASSERT_NE(pellorin::AbilityFactory::CreateAbility(*normal, AbilityType::Normal), nullptr);
    for (EnemyItem* e : {plain, normal}) {
        AbilityWorld::Body(*e)->SetGravityScale(1.0f);
        AbilityWorld::Body(*e)->AddImpulse({-2.0f, 9.0f});
    }
    w.world.StepFrames(60);
    const engine::Vec2 a = plain->Owner().Position(), b = normal->Owner().Position();
    // Has a small tolerance because positions around 20 are rounded more coarsely than those
    // around 0. The heights have no offset and are compared more tightly.
    EXPECT_NEAR(b.x - 20.0f, a.x, 1e-4f);
    EXPECT_FLOAT_EQ(b.y, a.y);
    EXPECT_FLOAT_EQ(AbilityWorld::Body(*normal)->Velocity().x, AbilityWorld::Body(*plain)->Velocity().x);
    EXPECT_FLOAT_EQ(AbilityWorld::Body(*normal)->Velocity().y, AbilityWorld::Body(*plain)->Velocity().y);
    normal->BeAttacked({1.0f, 0.0f});
    w.world.StepFrames(1);
    // Still two enemies: a push on the normal ability makes no copies. Unlike the parachute, the
    // ability itself also stays on the enemy.
    EXPECT_EQ(w.world.FindComponents<EnemyItem>().size(), 2u);
    EXPECT_NE(normal->GetComponent<pellorin::NormalAbility>(), nullptr);
}

TEST(AbilityFactoryTest, EachKindGivesItsAbilityWithItsSettingsRecord) {
    AbilityWorld w;
    EnemyItem* e = w.Enemy();
    auto* normal = pellorin::AbilityFactory::CreateAbility(*e, AbilityType::Normal);
    ASSERT_NE(dynamic_cast<pellorin::NormalAbility*>(normal), nullptr);
    EXPECT_EQ(normal->setting, nullptr);
    EXPECT_EQ(normal->enemy.Get(), e);
    auto* chute = pellorin::AbilityFactory::CreateAbility(*e, AbilityType::Parachute);
    ASSERT_NE(dynamic_cast<ParachuteAbility*>(chute), nullptr);
    // Compares addresses, so the ability must use the world's own settings record and not a copy
    // of it.
    EXPECT_EQ(chute->setting.get(), &w.Abilitys().parachute);
    auto* split = pellorin::AbilityFactory::CreateAbility(*e, AbilityType::Separate);
    ASSERT_NE(dynamic_cast<pellorin::SeparateAbility*>(split), nullptr);
    EXPECT_EQ(split->setting.get(), &w.Abilitys().separate);
    EXPECT_EQ(&split->Owner(), &e->Owner());
    // A value outside the known kinds gives null instead of some default ability.
    EXPECT_EQ(pellorin::AbilityFactory::CreateAbility(*e, static_cast<AbilityType>(7)), nullptr);
    // Without ability settings the kinds that need them give nothing.
    EXPECT_EQ(pellorin::AbilityFactory::CreateAbility(*e, AbilityType::Parachute, nullptr), nullptr);
}

}  // namespace
