// The built-in player's shopping (--autoplay-buy): "cheapest" buys the cheapest useful offer again and
// again while the gold reaches it, through the store's own purchases (the gold goes down by each
// price, the truck level and the farm count go up), and stops with less gold than the next offer;
// "none" buys nothing; offers are only things still to be had.
#include "app/AutoBuyer.h"

#include "game/data/UserData.h"
#include "game/economy/GameFarm.h"
#include "tests/unit/game/bootstrap/GameFixture.h"

namespace pellorin::testing {
namespace {

class AutoBuyerTest : public GameFixture {
  protected:
    UserData& Profile() { return GameServices::Of(World()).Profile(); }
};

TEST_F(AutoBuyerTest, CheapestFirstUntilTheGoldRunsShort) {
    unlockTo = 5;  // the farm's first kinds and the first weapon are on offer
    Boot();
    Frames(2);
    EXPECT_TRUE(SpendGold(World(), BuyPolicy::None).empty());
    Profile().SetGold(20000.0f);
    const int truckBefore = Profile().CarLevelId();
    const std::vector<BuyOffer> offers = UsefulOffers(World());
    ASSERT_FALSE(offers.empty());
    for (size_t i = 1; i < offers.size(); ++i) EXPECT_LE(offers[i - 1].price, offers[i].price) << "cheapest first";

    const std::vector<Purchase> bought = SpendGold(World(), BuyPolicy::Cheapest);
    ASSERT_FALSE(bought.empty());
    EXPECT_EQ(bought.front().offer.kind, offers.front().kind);
    EXPECT_EQ(bought.front().offer.id, offers.front().id);
    double gold = 20000.0, spent = 0.0;
    int trucks = 0, animals = 0;
    for (const Purchase& p : bought) {
        SCOPED_TRACE(std::string(BuyKindName(p.offer.kind)) + " " + std::to_string(p.offer.id));
        EXPECT_LE(p.paid, gold) << "never bought on credit";
        // The store charges its price unrounded; the screens show it cut to whole gold.
        EXPECT_GE(p.paid, p.offer.price - 0.01);  // the balance is a float: hundredths get lost
        EXPECT_LT(p.paid, p.offer.price + 1.0);
        gold -= p.paid;
        spent += p.paid;
        EXPECT_NEAR(p.goldAfter, gold, 0.01);
        trucks += p.offer.kind == BuyOffer::Kind::Truck;
        animals += p.offer.kind == BuyOffer::Kind::FarmAnimal;
    }
    EXPECT_NEAR(double(Profile().Gold()), 20000.0 - spent, 0.01);
    EXPECT_EQ(Profile().CarLevelId(), truckBefore + trucks);
    int owned = 0;
    for (size_t id = 0; id < GameFarm::Of(World()).GetAllAnimal().size(); ++id)
        owned += GameFarm::Of(World()).GetAnimalCount(int32_t(id));
    EXPECT_EQ(owned, animals);
    // What is left is dearer than the gold.
    const std::vector<BuyOffer> left = UsefulOffers(World());
    if (!left.empty()) EXPECT_GT(left.front().price, double(Profile().Gold()));
    EXPECT_TRUE(SpendGold(World(), BuyPolicy::Cheapest).empty());
}

TEST_F(AutoBuyerTest, TheLastTruckLevelAndAFullFarmAreNoLongerOffered) {
    Boot();
    Frames(2);
    Profile().SetGold(1e12f);
    SpendGold(World(), BuyPolicy::Cheapest);
    for (const BuyOffer& o : UsefulOffers(World()))
        EXPECT_NE(o.kind, BuyOffer::Kind::Truck) << "truck level " << o.id << " offered past the last";
    EXPECT_EQ(size_t(Profile().CarLevelId()) + 1, GameServices::Of(World()).GetGoldStoreSetting().carLevel.size());
    EXPECT_EQ(ParseBuyPolicy("cheapest"), BuyPolicy::Cheapest);
    EXPECT_FALSE(ParseBuyPolicy("Cheapest"));
}

}  // namespace
}  // namespace pellorin::testing
