/*
 * Grants prizes through the operator that RewardOperatorOf returns for their type and checks what
 * changes in the profile, the farm and the gold store. Gold and offline hours end as gold in the
 * profile, boosts as factors on the farm, a skin as an entry in the profile. Offline gold follows
 * what the farm earns at the moment of the grant, so the tests add animals and boosts first.
 */
#include "game/economy/RewardOperator.h"

#include <gtest/gtest.h>

#include "game/services/TimerObj.h"
#include "tests/unit/game/economy/EconomyTestSupport.h"

namespace {

using pellorin::Prize;
using pellorin::RewardOperatorOf;
using Type = Prize::PrizeType;

class RewardOperatorTest : public ::testing::Test, public economy_test::FarmFixture {
  protected:
    // The operator gets functions rather than objects; they capture the fixture, so a target must
    // not outlive the test.
    pellorin::RewardTarget Target() {
        return {[this]() -> pellorin::UserData& { return *user; },
                [this]() -> pellorin::GameFarm& { return *farm; },
                [this]() -> pellorin::GoldStore& { return goldStore; }};
    }
    static Prize Make(Type type, int32_t count, int32_t productId = 0) {
        Prize p;
        p.type = type;
        p.count = count;
        p.productId = productId;
        return p;
    }
    void Grant(const Prize& p) { RewardOperatorOf(p.type).RewardOperate(p, Target()); }
};

TEST_F(RewardOperatorTest, GoldAndOfflinePrizesPayIntoTheProfile) {
    // The farm only grows from one case to the next: hens pay 0.1 gold a second whatever their
    // number, one goose 0.5.
    struct Case {
        const char* what;
        Type type;
        int32_t count;
        int hens, geese;  // animals added before the grant
        float expected;
    };
    // Animals stay from case to case, so the order matters: the hens give 0.1 × 3600 = 360, then
    // the goose joins them for 0.6 × 7200 = 4320.
    const Case cases[] = {
        {"hours of a farm without animals", Type::Offline, 5, 0, 0, 0.0f},
        {"gold", Type::Gold, 500, 0, 0, 500.0f},
        {"one hour of the hens alone", Type::Offline, 1, 3, 0, 360.0f},
        {"two hours of 0.6 gold a second", Type::Offline, 2, 0, 1, 4320.0f},
    };
    // Every grant pays through the store, which tells the screens.
    int goldChanges = 0;
    const engine::Event<>::Handler counter([&goldChanges] { ++goldChanges; });
    goldStore.OnGoldChanged.Add(counter);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.hens) Own(0, c.hens, 0);
        if (c.geese) Own(1, c.geese, 0);
        user->SetGold(100.0f);
        // Cleared after the balance is set, so the count covers the grant alone. One change is
        // expected even when the grant pays 0.
        goldChanges = 0;
        Grant(Make(c.type, c.count));
        EXPECT_NEAR(user->Gold(), 100.0f + c.expected, 0.05f);
        EXPECT_EQ(goldChanges, 1);
    }
    // The store outlives this body but the handler refers to a local, so it has to come off here.
    goldStore.OnGoldChanged.Remove(counter);
}

TEST_F(RewardOperatorTest, AnOfflinePrizeCountsTheRunningIncomeBoost) {
    Own(1, 1, 0);
    farm->SetIncomeMuli(3.0f, 60.0f);
    user->SetGold(0.0f);
    Grant(Make(Type::Offline, 1));
    EXPECT_NEAR(user->Gold(), 0.5f * 3.0f * 3600.0f, 0.1f);
}

TEST_F(RewardOperatorTest, BoostPrizesRunForFifteenMinutesAndReplaceTheRunningOne) {
    Own(1, 1, 0);
    farm->StartUp();
    Grant(Make(Type::Income, 2));
    EXPECT_FLOAT_EQ(farm->IncomeMuli(), 2.0f);
    // The count divides the cycle: 2 gives a factor of 0.5 and turns the goose's 10 s into 5 s.
    Grant(Make(Type::IncomeCycle, 2));
    EXPECT_FLOAT_EQ(farm->CycleMuli(), 0.5f);
    // The running income timer takes the shorter cycle at once.
    EXPECT_FLOAT_EQ(farm->AnimalTimer(1)->duration, 5.0f);
    Seconds(600.0f);
    Grant(Make(Type::Income, 3));
    Seconds(600.0f);
    // The second income boost restarted the 900 s; the cycle boost, granted once, is over.
    EXPECT_FLOAT_EQ(farm->IncomeMuli(), 3.0f);
    EXPECT_FLOAT_EQ(farm->CycleMuli(), 1.0f);
    EXPECT_FLOAT_EQ(farm->AnimalTimer(1)->duration, 10.0f);
    // The second income boost began at 600 s and ends at 1500 s; this step reaches 1501 s.
    Seconds(301.0f);
    EXPECT_FLOAT_EQ(farm->IncomeMuli(), 1.0f);
}

TEST_F(RewardOperatorTest, ACycleBoostOfZeroChangesNothing) {
    Own(1, 1, 0);
    farm->StartUp();
    // As a divisor 0 has no result, so factor and timer must stay as they were.
    Grant(Make(Type::IncomeCycle, 0));
    EXPECT_FLOAT_EQ(farm->CycleMuli(), 1.0f);
    EXPECT_FLOAT_EQ(farm->AnimalTimer(1)->duration, 10.0f);
}

TEST_F(RewardOperatorTest, ASkinPrizeUnlocksTheSkinOnceAndKeepsTheFirstTime) {
    Grant(Make(Type::CarSkin, 1, 2));
    ASSERT_TRUE(user->CarSkin().has_value());
    ASSERT_TRUE(user->CarSkin()->Contains(2));
    // A copy, so the check after the second grant compares against the value the first one wrote.
    const std::string first = *user->CarSkin()->Find(2);
    const float gold = user->Gold();
    Grant(Make(Type::CarSkin, 1, 2));
    EXPECT_EQ(*user->CarSkin()->Find(2), first);
    EXPECT_EQ(user->Gold(), gold);
}

TEST_F(RewardOperatorTest, AnOfflinePrizeStatesTheGoldItPaysAndPaysJustThat) {
    // One goose: 0.5 gold a second, 1800 an hour; with no animals the line says 0 rather than nothing.
    struct Case {
        int geese;
        int32_t hours;
        const char* text;
        float gold;
    };
    const Case cases[] = {
        {0, 2, "获得2小时离线收益：0金币！", 0.0f},
        {1, 2, "获得2小时离线收益：3600金币！", 3600.0f},
    };
    for (const Case& c : cases) {
        if (c.geese) Own(1, c.geese, 0);
        const Prize p = Make(Type::Offline, c.hours);
        // Nothing steps between the text and the grant, so both see the same farm: 0.5 × 2 × 3600
        // = 3600.
        EXPECT_EQ(RewardOperatorOf(p.type).ShowRewardFor(p, Target()), c.text);
        user->SetGold(0.0f);
        Grant(p);
        EXPECT_NEAR(user->Gold(), c.gold, 0.05f);
    }
    // The prizes whose amount does not depend on the player say what they said.
    const Prize boost = Make(Type::Income, 3);
    EXPECT_EQ(RewardOperatorOf(boost.type).ShowRewardFor(boost, Target()), "获得15分钟小鸡收益3倍！");
}

// ShowReward gets no target, so its offline line can name the hours but not the gold.
TEST(RewardOperatorTexts, OnlyTheFarmPrizesDescribeThemselves) {
    struct Case {
        Type type;
        int32_t count;
        const char* text;
    };
    const Case cases[] = {
        {Type::Gold, 500, ""},
        {Type::CarSkin, 1, ""},
        {Type::Offline, 2, "获得2小时离线收益奖励！"},
        {Type::Income, 3, "获得15分钟小鸡收益3倍！"},
        {Type::IncomeCycle, 2, "获得15分钟小鸡收益加速2倍！"},
    };
    for (const Case& c : cases) {
        Prize p;
        p.type = c.type;
        p.count = c.count;
        EXPECT_EQ(RewardOperatorOf(c.type).ShowReward(p), c.text) << int(c.type);
    }
}

}  // namespace
