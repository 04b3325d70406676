// The pat and the basket on the real templates and settings, made by the game's own skill manager.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/render/SpriteRenderer.h"
#include "engine/tween/TweenSystem.h"
#include "game/weapons/BasketSkill.h"
#include "game/weapons/PatSkill.h"
#include "game/weapons/SkillManager.h"
#include "tests/unit/game/items/ItemsTestSupport.h"

namespace {

using engine::Vec2;
using engine::Vec3;
using pellorin::BasketSkill;
using pellorin::FollowerSkill;
using pellorin::PatSkill;

// Product ids, which the skill manager takes to arm a weapon and to look up its size.
constexpr int kPatId = 1;
constexpr int kBasketId = 2;

struct Rig {
    // The weapons move, turn and fade through tweens, so the world needs the tween system; it is
    // added only if the item world has not brought one.
    Rig() {
        if (!w.world.GetSubsystem<engine::TweenSystem>()) w.world.AddSubsystem<engine::TweenSystem>();
    }
    items_test::ItemWorld w;
    pellorin::SkillManager& Skills() { return (*pellorin::SkillManager::Of(w.main->GetWorld())); }
    // The product's weapon, armed as the HUD's button arms it: at the origin, its time not yet counting.
    FollowerSkill* Make(int id) {
        Skills().ActiveSkill(id, {});
        auto* s = dynamic_cast<FollowerSkill*>(Skills().curSkill.Get());
        EXPECT_NE(s, nullptr);
        return s;
    }
    static void Move(FollowerSkill* s, Vec2 to) { s->UpdateSkill(pellorin::MakeSkillParams(Vec3(to.x, to.y, 0))); }
    // Frames of real time (1/60 s each).
    void Seconds(float s) { w.world.StepFrames(int(std::ceil(s * 60.0f)) + 1); }
};

// The pat's art points to the left at rotation 0, hence the minus signs: 0 degrees gives (-1, 0)
// and 90 degrees gives (0, -1).
Vec2 Facing(const PatSkill& pat) {
    const float r = pat.Owner().Rotation() * engine::kDeg2Rad;
    return {-std::cos(r), -std::sin(r)};
}

void ExpectNear(Vec2 a, Vec2 b, const std::string& what) {
    EXPECT_NEAR(a.x, b.x, 1e-3f) << what;
    EXPECT_NEAR(a.y, b.y, 1e-3f) << what;
}

// Gives the alpha of the last renderer that still exists. With none left it returns -1, which no
// real alpha equals, so a comparison fails instead of passing by chance.
float AlphaOf(const FollowerSkill& s) {
    float a = -1.0f;
    for (const auto& sr : s.spriteRens)
        if (sr.Get()) a = sr->GetColor().a;
    return a;
}

TEST(SpecialWeapons, TheSkillManagerMakesEachWeaponOnItsTemplateScaledBySize) {
    Rig rig;
    struct Case {
        int id;
        const char* kind;
        size_t planes;
    };
    for (const Case& c : {Case{kPatId, "pat", 0}, Case{kBasketId, "basket", 2}}) {
        FollowerSkill* s = rig.Make(c.id);
        ASSERT_NE(s, nullptr) << c.kind;
        EXPECT_EQ(s->GetColliderType(),
                  c.id == kPatId ? pellorin::ColliderType::patSkill : pellorin::ColliderType::basketSkill);
        EXPECT_EQ(dynamic_cast<PatSkill*>(s) != nullptr, c.id == kPatId) << c.kind;
        // The size level scales this child and not the weapon object, whose own scale is left to
        // the growing and shrinking; that is why the object is expected at 1 further down.
        engine::SceneObject* look = s->Owner().Child(0);
        ASSERT_NE(look, nullptr) << c.kind;
        const float scale = rig.Skills().SkillScale(c.id);
        EXPECT_FLOAT_EQ(look->LocalScale().x, scale) << c.kind;
        EXPECT_FALSE(s->spriteRens.empty()) << c.kind;
        EXPECT_NE(look->GetComponentInChildren<engine::Collider2D>(true), nullptr) << c.kind;
        if (auto* b = dynamic_cast<BasketSkill*>(s)) {
            EXPECT_EQ(b->forcePlanes.size(), c.planes);
        }
        // Armed, it waits idle: translucent and without contacts.
        EXPECT_TRUE(s->nihility) << c.kind;
        EXPECT_FALSE(s->canCollide) << c.kind;
        // Long enough for both the growth and the fade to the idle alpha to end before they are
        // measured.
        rig.Seconds(0.3f);
        EXPECT_NEAR(AlphaOf(*s), FollowerSkill::kIdleAlpha, 1e-3f) << c.kind;
        EXPECT_FLOAT_EQ(s->Owner().LocalScale().x, 1.0f) << c.kind;
    }
}

// The targets are visited in order from the origin. The power is the length of the last step, and
// the facing is the direction of the last step that had any length: going to (1, 0) and then (1,
// 0.3) gives power 0.3 and facing (0, 1).
struct PatCase {
    const char* name;
    std::vector<Vec2> targets;
    float power;
    Vec2 facing;
};

TEST(SpecialWeapons, ThePatFollowsFacesItsStepAndSlapsWithItsLength) {
    const PatCase cases[] = {
        {"FirstStepFromTheOrigin", {{0.3f, 0.4f}}, 0.5f, {0.6f, 0.8f}},
        {"TwoStepsUp", {{1.0f, 0.0f}, {1.0f, 0.3f}}, 0.3f, {0.0f, 1.0f}},
        {"BackAgain", {{1.0f, 0.0f}, {0.0f, 0.0f}}, 1.0f, {-1.0f, 0.0f}},
        {"AStepOfNoLengthKeepsTheFacing", {{0.0f, -1.0f}, {0.0f, -1.0f}}, 0.0f, {0.0f, -1.0f}},
        {"AStillPointerAfterTurning", {{1.0f, 0.0f}, {1.0f, 1.0f}, {1.0f, 1.0f}}, 0.0f, {0.0f, 1.0f}},
    };
    for (const PatCase& c : cases) {
        // A new rig for each case, since facing and power carry over from step to step.
        Rig rig;
        auto* pat = dynamic_cast<PatSkill*>(rig.Make(kPatId));
        ASSERT_NE(pat, nullptr);
        rig.Seconds(0.05f);
        for (Vec2 t : c.targets) {
            Rig::Move(pat, t);
            EXPECT_FALSE(pat->nihility) << c.name;
            EXPECT_TRUE(pat->canCollide) << c.name;
            rig.Seconds(0.15f);  // past the move and turn tweens, well before the pat goes idle
        }
        EXPECT_NEAR(pat->power, c.power, 1e-4f) << c.name;
        ExpectNear(pat->Owner().Position(), c.targets.back(), std::string(c.name) + ": position");
        ExpectNear(Facing(*pat), c.facing, std::string(c.name) + ": facing");
        // The point passed in is far from the pat on purpose: the slap must come from the step
        // alone. In the first case it is (0.6, 0.8) times 0.5, which is (0.3, 0.4).
        ExpectNear(pat->GetDirectionLength({9.0f, -9.0f}), c.facing * c.power, std::string(c.name) + ": slap");
    }
}

TEST(SpecialWeapons, AnIdlePatStartsItsNextStepFromNoRotation) {
    Rig rig;
    auto* pat = dynamic_cast<PatSkill*>(rig.Make(kPatId));
    Rig::Move(pat, {0.0f, 1.0f});
    rig.Seconds(0.8f);  // idle again
    ASSERT_TRUE(pat->nihility);
    // Makes sure there is a rotation to lose, so the zero checked at the end comes from the reset.
    EXPECT_NE(pat->Owner().Rotation(), 0.0f);
    Rig::Move(pat, {0.0f, 1.0f});  // wakes it with a step of no length: nothing to face, the rotation is reset
    EXPECT_FLOAT_EQ(pat->Owner().Rotation(), 0.0f);
}

TEST(SpecialWeapons, TheBasketSetsItsPlanesToTheStepAndPushesAlongEachPlanesUp) {
    Rig rig;
    auto* basket = dynamic_cast<BasketSkill*>(rig.Make(kBasketId));
    ASSERT_NE(basket, nullptr);
    ASSERT_EQ(basket->forcePlanes.size(), 2u);
    struct Step {
        Vec2 to;
        float power;
    };
    // Steps are measured from the previous target. The second stays in place and has power 0, and
    // the third goes from (0, 0.8) to (-0.3, 0.4), a step of (-0.3, -0.4) with length 0.5.
    for (const Step& s : {Step{{0.0f, 0.8f}, 0.8f}, Step{{0.0f, 0.8f}, 0.0f}, Step{{-0.3f, 0.4f}, 0.5f}}) {
        Rig::Move(basket, s.to);
        rig.Seconds(0.15f);
        EXPECT_NEAR(basket->power, s.power, 1e-4f);
        EXPECT_FLOAT_EQ(basket->Owner().Rotation(), 0.0f);  // the basket never turns
        ExpectNear(basket->Owner().Position(), s.to, "basket position");
        for (const auto& ref : basket->forcePlanes) {
            pellorin::ForcePlaneCollider* plane = ref.Get();
            ASSERT_NE(plane, nullptr);
            EXPECT_TRUE(plane->canCollide);
            // The planes take on the step's power even when it is 0, so a basket held still does
            // not go on pushing with the force of an earlier step.
            EXPECT_NEAR(plane->force, s.power, 1e-4f);
            // A plane's up is (0, 1) turned by its rotation, which is (-sin r, cos r). A positive
            // rotation therefore leans the push to the left.
            const float r = plane->Owner().Rotation() * engine::kDeg2Rad;
            ExpectNear(plane->GetDirectionLength({}), Vec2(-std::sin(r), std::cos(r)) * s.power, "plane push");
        }
    }
    // Every plane pushes up and away from the far side: towards the truck or over into the opening.
    for (const auto& ref : basket->forcePlanes) {
        // A force of 1 makes the result the bare direction, so the signs below depend on the
        // rotation alone.
        ref->force = 1.0f;
        EXPECT_LT(ref->GetDirectionLength({}).x, 0.0f) << ref->Owner().Name();
        EXPECT_GT(ref->GetDirectionLength({}).y, 0.0f) << ref->Owner().Name();
    }
    // Past the idle time the planes must lose their contacts along with the basket, as they have a
    // flag of their own.
    rig.Seconds(0.8f);
    EXPECT_TRUE(basket->nihility);
    for (const auto& ref : basket->forcePlanes) EXPECT_FALSE(ref->canCollide);
}

TEST(SpecialWeapons, TheBasketCatchesAnAnimalFallingInOnlyWhileAwake) {
    for (bool awake : {false, true}) {
        Rig rig;
        auto* basket = dynamic_cast<BasketSkill*>(rig.Make(kBasketId));
        ASSERT_NE(basket, nullptr);
        rig.Seconds(0.25f);  // grown to full size
        // A movement to where the basket already is has no length, but it still wakes the weapon.
        if (awake) Rig::Move(basket, {0.0f, 0.0f});
        pellorin::EnemyItem* enemy = rig.w.Enemy({0.0f, 2.0f});
        enemy->leftSpawnPoint = true;
        // From y = 2 at 10 units a second, the 15 frames below (0.25 s) carry it at least 2.5
        // units down, past the basket at the origin.
        enemy->GetComponent<engine::Rigidbody2D>()->SetVelocity({0.0f, -10.0f});
        // The reference becomes empty once the enemy is destroyed, so a catch can be checked
        // without touching a dead object.
        engine::Ref<pellorin::EnemyItem> ref(enemy);
        const int64_t before = rig.w.Score();
        rig.w.world.StepFrames(15);  // through the basket, before it goes idle
        EXPECT_EQ(ref.Get() == nullptr, awake) << (awake ? "awake" : "idle");
        EXPECT_EQ(rig.w.Score() > before, awake) << (awake ? "awake" : "idle");
    }
}

// The parameter is a product id, and the tests below must hold for both followers alike.
class EitherWeapon : public ::testing::TestWithParam<int> {};

TEST_P(EitherWeapon, GoesIdleAfterTheLastMovementAndWakesOnTheNext) {
    Rig rig;
    FollowerSkill* s = rig.Make(GetParam());
    // The pat's idle time is used for the basket's run as well, so that run depends on the two
    // settings staying close.
    const float idle = rig.w.Setting().FindWeapon<pellorin::PatSkillSetting>()->destroyTimerDuration;
    Rig::Move(s, {0.5f, 0.0f});
    rig.Seconds(idle * 0.5f);
    Rig::Move(s, {1.0f, 0.0f});  // restarts the idle time
    // By now 1.25 idle times have passed since the first movement but only 0.75 since the second.
    // Still being awake shows that the second one restarted the timer.
    rig.Seconds(idle * 0.75f);
    EXPECT_FALSE(s->nihility);
    EXPECT_NEAR(AlphaOf(*s), 1.0f, 1e-3f);
    // This makes 1.25 idle times since the last movement, with the fade added so that the alpha
    // has reached its end value.
    rig.Seconds(idle * 0.5f + FollowerSkill::kFadeSeconds);
    EXPECT_TRUE(s->nihility);
    EXPECT_FALSE(s->canCollide);
    EXPECT_NEAR(AlphaOf(*s), FollowerSkill::kIdleAlpha, 1e-3f);
    Rig::Move(s, {1.0f, 0.5f});
    EXPECT_TRUE(s->canCollide);
}

TEST_P(EitherWeapon, TheIdleTimerGoesWithTheWeaponHoweverItIsDestroyed) {
    for (bool byManager : {true, false}) {
        Rig rig;
        FollowerSkill* s = rig.Make(GetParam());
        Rig::Move(s, {0.5f, 0.0f});
        // The timer is an object apart from the weapon, so it could outlive it; the reference
        // taken here shows whether it does.
        engine::Ref<pellorin::TimerObj> timer = s->destroyTimer;
        engine::Ref<FollowerSkill> weapon(s);
        ASSERT_NE(timer.Get(), nullptr);
        if (byManager) {
            s->DestroySkill();
            // Had this movement been taken, the power would be the length of the step to (3, 3),
            // far more than the 0.5 left by the first one.
            Rig::Move(s, {3.0f, 3.0f});  // ignored once destruction has begun
            EXPECT_NEAR(s->power, 0.5f, 1e-4f);
            rig.w.world.StepFrames(1);
            if (GetParam() == kBasketId) {
                EXPECT_FLOAT_EQ(AlphaOf(*s), 0.0f);  // the basket vanishes at once
            }
            ASSERT_NE(weapon.Get(), nullptr);  // still shrinking
            rig.Seconds(FollowerSkill::kVanishSeconds + 0.05f);
        } else {
            // This way skips DestroySkill, so the timer has to be cleaned up by the weapon's own
            // end and not by the shrink.
            s->Owner().Destroy();  // not through its shrink: the world clears it
            rig.w.world.StepFrames(2);
        }
        EXPECT_EQ(weapon.Get(), nullptr);
        EXPECT_EQ(timer.Get(), nullptr) << (byManager ? "shrunk" : "destroyed directly");
        // Runs past the idle time that was pending, when a timer left behind would fire.
        rig.Seconds(1.0f);  // nothing calls back into the dead weapon
    }
}

// Names the runs Pat and Basket instead of 0 and 1, so a failure tells which weapon it was.
INSTANTIATE_TEST_SUITE_P(PatAndBasket, EitherWeapon, ::testing::Values(kPatId, kBasketId),
                         [](const auto& info) { return std::string(info.param == kPatId ? "Pat" : "Basket"); });

}  // namespace
