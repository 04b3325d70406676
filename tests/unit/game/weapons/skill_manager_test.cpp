/*
 * Tests the skill manager on hand-made prices and curves, so that the expected numbers can be
 * worked out in the test. One group of tests follows a weapon in use: movements make it and move
 * it, a lift releases a swipe but keeps a special weapon, and the activation timer ends that one
 * and brings the swipe back. The other group covers the store side, where upgrades and the choice
 * of weapon go through the user's profile. The manager shares the world, the gold store, the user
 * and the settings with the fixture, and these must outlive it.
 */
#include "game/weapons/SkillManager.h"

#include <gtest/gtest.h>

#include "game/settings/GameSetting.h"
#include "game/data/UserData.h"
#include "game/weapons/SwipeSkill.h"
#include "game/weapons/WeaponTypes.h"
#include "tests/unit/game/data/ProfileTestSupport.h"
#include "tests/unit/game/weapons/WeaponTestSupport.h"

namespace {

using engine::Vec3;
using pellorin::SkillManager;
using pellorin::StoreReceipt;
using pellorin::TimerObj;
using pellorin::TimerStatus;

// Gives the same value at every level, so prices and sizes in the tests follow from the other
// fields alone.
engine::MinMaxCurve Constant(float v) {
    engine::MinMaxCurve c;
    c.mode = engine::MinMaxCurveMode::Constant;
    c.constantMax = v;
    return c;
}

// A level curve: the value at level n is n (a straight line through (1, 1) and (5, 5)).
engine::MinMaxCurve Levels() {
    engine::MinMaxCurve c;
    c.mode = engine::MinMaxCurveMode::Curve;
    c.curveMax = engine::AnimationCurve::Linear(1.0f, 1.0f, 5.0f, 5.0f);
    return c;
}

// A stand-in special weapon: its look is its first child, and it counts its movements.
class FakePat : public pellorin::AbstractSkill {
  public:
    int updates = 0;
    engine::Vec2 lastPoint;
    pellorin::ColliderType GetColliderType() const override { return pellorin::ColliderType::patSkill; }
    void InitSkill(Vec3 position, const pellorin::SkillParams& parms,
                   std::shared_ptr<const pellorin::AbstractSkillSetting> s) override {
        // The look has to be there when creation ends, because the manager applies the size level
        // to the weapon's first child.
        GetWorld().CreateObject("PatLook", &Owner());
        AbstractSkill::InitSkill(position, parms, std::move(s));
    }
    void UpdateSkill(const pellorin::SkillParams& parms) override {
        // Creation counts too: the manager moves a new weapon once as it makes it, so the count is
        // 1 before the first drag.
        ++updates;
        lastPoint = pellorin::SkillParmPoint(parms).XY();
        AbstractSkill::UpdateSkill(parms);
    }
    void DrawMeshCollider() override {}
    void DrawArt() override {}
    void OnItemContact(pellorin::AbstractItem&, pellorin::AbsGameCollider&, pellorin::TriggerStatus) override {}
};

class SkillManagerTest : public ::testing::Test, public profile_test::StoreFixture {
  protected:
    SkillManagerTest() {
        auto store = std::make_shared<pellorin::GoldStoreSetting>();
        // Each product's id equals its index in the store, and the weapon entries further down use
        // the same numbers.
        for (int i = 0; i < 3; ++i) {
            pellorin::SkillProduct p;
            p.id = i;
            p.sizeProduct.price = 15;
            p.sizeProduct.countMax = 3;
            p.sizeProduct.priceMultiple = 0.5f;
            p.sizeProduct.priceCurve = Constant(1.0f);
            p.sizeProduct.size = 1.5f;
            p.sizeProduct.sizeCurve = Constant(1.0f);
            p.durationProduct.price = 400;
            p.durationProduct.countMax = 5;
            p.durationProduct.priceMultiple = 0.0f;
            p.durationProduct.priceCurve = Constant(1.0f);
            p.durationProduct.duration = 2.0f;
            // The duration in seconds is the level times the 2 set above: 2 s at level 1 and 6 s
            // at level 3.
            p.durationProduct.durationCurve = Levels();
            store->skills.push_back(p);
        }
        goldStore = std::make_unique<pellorin::GoldStore>(store);
        user = UserData::InitUserData(prefs, profile_test::Settings());  // 250 gold, owns weapon 0
        // The user now owns weapons 0 and 1. Weapon 2 is left out on purpose and serves as the one
        // not owned.
        user->UnlockSkill(1);
        // The pat's entry names the stand-in's type.
        pellorin::WeaponTypes::Global().Register<FakePat>("FakePat");
        auto pat = std::make_shared<pellorin::PatSkillSetting>();
        pat->type = "FakePat";
        pat->ProductId = 1;
        auto basket = std::make_shared<pellorin::BasketSkillSetting>();
        basket->ProductId = 2;
        // The index in this list matches the ProductId, which lets a test swap the basket's entry
        // by writing to index 2.
        game.weapons = {weapons_test::SwipeSetting(), pat, basket};
        skills = std::make_unique<SkillManager>(
            world, *goldStore, [this]() -> UserData& { return *user; }, game);
    }
    // The manager is released before the members it refers to.
    ~SkillManagerTest() override { skills.reset(); }

    using UserData = pellorin::UserData;
    // Plays one movement as the gesture code would. The first point matters when a weapon has to
    // be made, as that is where it starts; the second is where it moves to.
    void Use(engine::Vec2 from, engine::Vec2 to) {
        skills->UseSkill(Vec3(from.x, from.y, 0), pellorin::MakeSkillParams(Vec3(to.x, to.y, 0)));
    }

    engine::World world;
    pellorin::GameSetting game;
    std::unique_ptr<pellorin::GoldStore> goldStore;
    std::shared_ptr<UserData> user;
    std::unique_ptr<SkillManager> skills;
};

TEST_F(SkillManagerTest, ADragMakesOneSwipeAndTheNextDragANewOne) {
    EXPECT_EQ(skills->curSkillProduct->id, 0);
    Use({0, 0}, {0.5f, 0});
    auto* first = dynamic_cast<pellorin::SwipeSkill*>(skills->curSkill.Get());
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->edgePath.front(), engine::Vec2(0, 0));  // created at the previous point
    Use({0.5f, 0}, {1.0f, 0});
    EXPECT_EQ(skills->curSkill.Get(), first);
    // The starting point and the two movements: x = 0, 0.5 and 1. A second swipe made by mistake
    // would have left this at 2.
    EXPECT_EQ(first->edgePath.size(), 3u);
    skills->ResetSkill();
    EXPECT_FALSE(skills->curSkill);
    Use({3, 3}, {3.5f, 3});
    EXPECT_NE(skills->curSkill.Get(), first);
    EXPECT_FALSE(first->isDestroy);  // the old one only drains
}

TEST_F(SkillManagerTest, ActivationTimeIsTheDurationCurveAtTheLevelAndStartsWithTheFirstMovement) {
    // Both upgrades come before the activation, since the timer gets its duration when the weapon
    // is armed.
    user->UpgradeSkillDuration(1);
    user->UpgradeSkillDuration(1);  // level 3
    std::vector<TimerStatus> heard;
    TimerObj* timer =
        skills->ActiveSkill(1, TimerObj::Callback([&](TimerObj& t) { heard.push_back(t.status); }));
    ASSERT_NE(timer, nullptr);
    EXPECT_FLOAT_EQ(timer->duration, 3.0f * 2.0f);
    EXPECT_TRUE(timer->unTimeScale);
    EXPECT_EQ(timer->status, TimerStatus::prepared);
    auto* pat = dynamic_cast<FakePat*>(skills->curSkill.Get());
    ASSERT_NE(pat, nullptr);
    EXPECT_EQ(pat->Owner().Position(), engine::Vec2(0, 0));
    // Two seconds of frames with no movement must not use up any of the weapon's time.
    world.StepFrames(120);
    EXPECT_EQ(timer->status, TimerStatus::prepared);  // not counting yet
    Use({0, 0}, {1, 2});
    EXPECT_EQ(timer->status, TimerStatus::playing);
    EXPECT_EQ(pat->lastPoint, engine::Vec2(1, 2));
    skills->ResetSkill();  // the lift keeps a pat
    EXPECT_EQ(skills->curSkill.Get(), pat);
}

TEST_F(SkillManagerTest, APausedActivationIgnoresMovementsAndTimeUpBringsTheSwipeBack) {
    TimerObj* timer = skills->ActiveSkill(1, TimerObj::Callback());
    // Both references become empty when their objects are destroyed, which is how the end of the
    // weapon and of its timer is seen below.
    engine::Ref<TimerObj> timerRef(timer);
    auto* pat = dynamic_cast<FakePat*>(skills->curSkill.Get());
    engine::Ref<FakePat> patRef(pat);
    Use({0, 0}, {1, 0});
    EXPECT_EQ(pat->updates, 2);  // creation's own update, then this movement
    skills->PauseSkill();
    // The movement is dropped, not kept for later: count and last point stay as they were.
    Use({1, 0}, {2, 0});
    EXPECT_EQ(pat->updates, 2);
    EXPECT_EQ(pat->lastPoint, engine::Vec2(1, 0));
    skills->RestoreSkill();
    // 120 frames are the full 2 s, and two more let the timer finish and the weapon be cleared.
    world.StepFrames(60 * 2 + 2);  // duration level 1: 1 × 2 s
    EXPECT_FALSE(patRef);
    EXPECT_FALSE(timerRef);
    // Two things are kept apart here: curSkillProduct is the weapon in hand, back to the swipe,
    // while GetCurSkill is the one equipped in the profile, which running out of time does not
    // change.
    EXPECT_EQ(skills->curSkillProduct->id, 0);
    Use({0, 0}, {1, 0});
    EXPECT_NE(dynamic_cast<pellorin::SwipeSkill*>(skills->curSkill.Get()), nullptr);
    ASSERT_NE(skills->GetCurSkill(), nullptr);  // still equipped
    EXPECT_EQ(skills->GetCurSkill()->id, 1);
}

TEST_F(SkillManagerTest, StopEndsTheSpecialWeaponAtTheTimersNextStep) {
    std::vector<TimerStatus> heard;
    skills->ActiveSkill(1, TimerObj::Callback([&](TimerObj& t) { heard.push_back(t.status); }));
    engine::Ref<pellorin::AbstractSkill> pat = skills->curSkill;
    Use({0, 0}, {1, 0});
    skills->StopSkill();
    // Stopping takes effect when the timer next steps, so frames must pass before the weapon and
    // the timer are gone.
    world.StepFrames(2);
    EXPECT_FALSE(pat);
    EXPECT_FALSE(skills->activeTimer);
    EXPECT_EQ(skills->curSkillProduct->id, 0);
    ASSERT_GE(heard.size(), 1u);
    // The callback may hear other states as well; what counts is that stop is among them.
    EXPECT_NE(std::find(heard.begin(), heard.end(), TimerStatus::stop), heard.end());
    skills->StopSkill();  // no timer any more: nothing happens
}

TEST_F(SkillManagerTest, SizeLevelScalesTheWeaponsTemplateChild) {
    skills->ActiveSkill(1, TimerObj::Callback());
    pellorin::AbstractSkill* pat = skills->curSkill.Get();
    ASSERT_NE(pat, nullptr);
    ASSERT_EQ(pat->Owner().ChildCount(), 1u);
    // Weapon 1 is at size level 1, where the curve gives 1, so the scale is the configured size of
    // 1.5.
    EXPECT_EQ(pat->Owner().Child(0)->LocalScale(), engine::Vec2(1.5f, 1.5f));
}

TEST_F(SkillManagerTest, AnIdOfNoWeaponMakesNothingAndATypeWithoutClassNeither) {
    EXPECT_EQ(skills->SkillFactory(7, {}, pellorin::MakeSkillParams({})), nullptr);
    auto unknown = std::make_shared<pellorin::BasketSkillSetting>();
    unknown->type = "NoSuchWeapon";
    unknown->ProductId = 2;
    // The entry still has product id 2 and is still a basket setting, but its type name has no
    // registered class. The lookup goes by that name and does not fall back on the kind of
    // setting.
    game.weapons[2] = unknown;
    EXPECT_EQ(skills->SkillFactory(2, {}, pellorin::MakeSkillParams({})), nullptr);  // no class, no basket
    // The factory answers an unknown id with null, but activation needs the product from the store
    // and throws when there is none. The check after it shows that the weapon in hand is unchanged
    // by the failure.
    EXPECT_THROW(skills->ActiveSkill(9, TimerObj::Callback()), pellorin::StoreOutOfRangeError);
    EXPECT_EQ(skills->curSkillProduct->id, 0);
}

TEST_F(SkillManagerTest, UpgradesChargeTheNextLevelsPriceAndStopAtTheLimit) {
    // Next size level 2: (0.5 × 1 + 1)^1 × 15 = 22.5, truncated.
    EXPECT_EQ(skills->GetSkillSizePrice(1), 22);
    // With a multiple of 0 the factor is (0 × 1 + 1), so the duration price stays at its base of
    // 400.
    EXPECT_EQ(skills->GetSkillDurationPrice(1), 400);
    // The price shown is cut to 22, but the full 22.5 is charged: the gold ends at 0 and not at
    // 0.5.
    user->SetGold(22.5f);
    EXPECT_EQ(skills->BuySkillSizeLv(1), StoreReceipt::successed);
    EXPECT_EQ(user->SkillsLevel().Find(1)->sizeLv, 2);
    EXPECT_FLOAT_EQ(user->Gold(), 0.0f);
    // Not enough gold: level unchanged.
    EXPECT_EQ(skills->BuySkillSizeLv(1), StoreReceipt::notEnoughGold);
    EXPECT_EQ(user->SkillsLevel().Find(1)->sizeLv, 2);
    EXPECT_EQ(skills->BuySkillDurationLv(1), StoreReceipt::notEnoughGold);
    EXPECT_EQ(user->SkillsLevel().Find(1)->durationLv, 1);
    // At countMax the track is at its limit whatever the gold.
    user->SetGold(100000.0f);
    // This goes from level 2 to 3, which is countMax, so the next attempt reports the limit and
    // leaves the level at 3.
    EXPECT_EQ(skills->BuySkillSizeLv(1), StoreReceipt::successed);
    EXPECT_EQ(skills->BuySkillSizeLv(1), StoreReceipt::limit);
    EXPECT_EQ(user->SkillsLevel().Find(1)->sizeLv, 3);
    // A weapon the player does not own.
    EXPECT_EQ(skills->BuySkillSizeLv(2), StoreReceipt::idError);
    // A refused purchase must not leave a level entry behind, since that would make the weapon
    // look owned.
    EXPECT_FALSE(user->SkillsLevel().Contains(2));
}

TEST_F(SkillManagerTest, TheSwipeIsNeverReportedAsTheEquippedWeapon) {
    // The profile can hold the swipe as its chosen weapon, but the manager reports that as having
    // none equipped, so callers must be ready for null.
    user->ApplySkill(0);
    EXPECT_EQ(skills->GetCurSkill(), nullptr);
    skills->ChangeSkill(1);
    ASSERT_NE(skills->GetCurSkill(), nullptr);
    EXPECT_EQ(skills->GetCurSkill()->id, 1);
    // The change is refused without an error, so the profile's id is the way to tell whether it
    // took effect.
    skills->ChangeSkill(2);  // not owned: stays
    EXPECT_EQ(user->CurSkillId(), 1);
    // The list covers the whole store, including the swipe and the weapon the user does not own.
    EXPECT_EQ(skills->GetAllSkils().size(), 3u);
}

}  // namespace
