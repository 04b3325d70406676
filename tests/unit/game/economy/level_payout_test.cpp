#include "game/economy/LevelPayout.h"

#include <gtest/gtest.h>

#include <map>

#include "engine/core/World.h"
#include "game/economy/GameServices.h"
#include "tests/unit/game/data/ProfileTestSupport.h"

namespace {

using pellorin::LevelPayout;

class LevelPayoutTest : public ::testing::Test, public profile_test::StoreFixture {
  protected:
    LevelPayoutTest() {
        const auto settings = profile_test::Settings();
        game = world.AddSubsystem<pellorin::GameServices>(store, settings.storeSetting, settings.citySetting,
                                                          settings.userDefault);
        game->GetGoldStore().OnGoldChanged.Add(counter);
    }
    ~LevelPayoutTest() override { game->GetGoldStore().OnGoldChanged.Remove(counter); }
    float Gold() { return game->Profile().Gold(); }

    engine::World world;
    pellorin::GameServices* game = nullptr;
    int goldChanges = 0;
    engine::Event<>::Handler counter{[this] { ++goldChanges; }};
};

TEST_F(LevelPayoutTest, ASettlementPaysOnceThroughTheStoreWhicheverWayItIsCollected) {
    struct Case {
        const char* name;
        int32_t first, second;  // multiples asked for, one after the other
        int64_t paid;
    };
    // 120 gold offered: the plain button, the doubling advert, and a late advert after the plain button.
    const Case cases[] = {{"plain", 1, 1, 120}, {"doubled", 2, 2, 240}, {"plain, then a late advert", 1, 2, 120}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LevelPayout& payout = LevelPayout::Of(world);
        payout.Offer(120);
        const float before = Gold();
        goldChanges = 0;
        EXPECT_TRUE(payout.Pending());
        EXPECT_EQ(payout.Collect(world, c.first), c.paid);
        EXPECT_EQ(payout.Collect(world, c.second), 0);
        EXPECT_FALSE(payout.Pending());
        EXPECT_FLOAT_EQ(Gold(), before + float(c.paid));
        EXPECT_EQ(goldChanges, 1);
        EXPECT_EQ(payout.Offered(), 120) << "the screen still shows what the level paid";
    }
}

TEST_F(LevelPayoutTest, NothingOfferedPaysNothingAndANewSettlementPaysAgain) {
    LevelPayout& payout = LevelPayout::Of(world);
    const float before = Gold();
    EXPECT_EQ(payout.Collect(world, 2), 0);
    EXPECT_EQ(goldChanges, 0);
    payout.Offer(30);
    payout.Offer(50);  // the next settlement replaces an offer left uncollected
    EXPECT_EQ(payout.Collect(world, 1), 50);
    payout.Offer(0);  // a level that scored nothing
    EXPECT_EQ(payout.Collect(world, 2), 0);
    EXPECT_FLOAT_EQ(Gold(), before + 50.0f);
    // A payout is the world's own.
    engine::World other;
    EXPECT_FALSE(LevelPayout::Of(other).Pending());
}

}  // namespace

// The designers' reports split a settlement's gold: what the level paid is the level's, what the
// doubling advert added is the advert's; a late advert after the plain button adds nothing to either.
TEST_F(LevelPayoutTest, ASettlementReportsTheLevelsGoldAndTheAdvertsShareApart) {
    struct Case {
        const char* name;
        int32_t first, second;
        double level, advert;
    };
    const Case cases[] = {{"plain", 1, 1, 120, 0}, {"doubled", 2, 2, 120, 120}, {"plain, then a late advert", 1, 2, 120, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::map<pellorin::GoldSource, double> got;
        const engine::Event<pellorin::GoldSource, float>::Handler tally(
            [&got](pellorin::GoldSource s, float amount) { got[s] += double(amount); });
        game->GetGoldStore().OnCredited.Add(tally);
        LevelPayout::Of(world).Offer(120);
        LevelPayout::Of(world).Collect(world, c.first);
        LevelPayout::Of(world).Collect(world, c.second);
        game->GetGoldStore().OnCredited.Remove(tally);
        EXPECT_EQ(got.size(), c.advert > 0 ? 2u : 1u) << "no other source is named";
        EXPECT_DOUBLE_EQ(got[pellorin::GoldSource::Level], c.level);
        EXPECT_DOUBLE_EQ(got[pellorin::GoldSource::Advert], c.advert);
    }
}
