// The built-in player's purchases between levels: always the cheapest of what it may buy, until the
// cheapest is too dear; nothing past the end of a track, no locked animal, no animal of another
// city's farm, no weapon upgrade without a special weapon.
#include "game/weapons/AutoShopper.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "game/economy/GameFarm.h"
#include "game/weapons/SkillManager.h"
#include "tests/unit/game/level/LevelTestSupport.h"

namespace {

using level_test::LevelWorld;
using pellorin::AutoShopper;
using Kind = pellorin::AutoShopper::Kind;

std::set<int32_t> FarmOffers(engine::World& world) {
    std::set<int32_t> ids;
    for (const AutoShopper::Offer& o : AutoShopper::Offers(world, true))
        if (o.kind == Kind::FarmAnimal) ids.insert(o.id);
    return ids;
}

TEST(AutoShopper, BuysTheCheapestOfferUntilTheCheapestIsTooDear) {
    LevelWorld w;
    w.User().UnlockSkill(1);  // the pat
    w.User().SetGold(5000.0f);
    std::vector<AutoShopper::Offer> before = AutoShopper::Offers(w.world, false);
    ASSERT_GE(before.size(), 3u);
    EXPECT_TRUE(std::is_sorted(before.begin(), before.end(),
                               [](const auto& a, const auto& b) { return a.price < b.price; }));
    const int bought = AutoShopper::SpendAll(w.world, false);
    EXPECT_GT(bought, 3);
    const std::vector<AutoShopper::Offer> after = AutoShopper::Offers(w.world, false);
    ASSERT_FALSE(after.empty());
    EXPECT_GT(after.front().price, w.User().Gold()) << "gold left that the cheapest offer would take";
    EXPECT_GT(w.User().CarLevelId(), 0);
    pellorin::SkillManager& skills = *pellorin::SkillManager::Of(w.world);
    EXPECT_GT(skills.Levels(1).sizeLv + skills.Levels(1).durationLv, 2) << "the pat was upgraded too";
    EXPECT_GE(w.User().Gold(), 0.0f);
}

TEST(AutoShopper, OffersNothingPastTheEndOfATrackOrWithoutASpecialWeapon) {
    LevelWorld w;
    w.User().SetGold(1e9f);
    // Only the swipe: truck levels only.
    EXPECT_EQ(AutoShopper::UpgradedWeapon(w.world), -1);
    for (const AutoShopper::Offer& o : AutoShopper::Offers(w.world, false)) EXPECT_EQ(o.kind, Kind::Truck);
    // Every truck level bought and the pat at its top levels: nothing is left.
    const auto& store = w.services->GetGoldStoreSetting();
    w.User().SetCarId(int32_t(store.carLevel.size()) - 1);
    w.User().UnlockSkill(1);
    while (w.User().SkillsLevel().Find(1)->sizeLv < store.skills[1].sizeProduct.countMax) w.User().UpgradeSkillSize(1);
    while (w.User().SkillsLevel().Find(1)->durationLv < store.skills[1].durationProduct.countMax)
        w.User().UpgradeSkillDuration(1);
    EXPECT_TRUE(AutoShopper::Offers(w.world, false).empty());
    EXPECT_EQ(AutoShopper::SpendAll(w.world, false), 0);
}

TEST(AutoShopper, OffersTheUnlockedAnimalsOfTheFarmInPlay) {
    LevelWorld w;
    pellorin::UserData& user = w.User();
    user.SetGold(1e9f);
    struct Step {
        const char* what;
        std::function<void()> act;
        std::set<int32_t> animals;
    };
    const Step steps[] = {
        {"a new player: the chicken", [] {}, {0}},
        {"the duck from level 3", [&] { user.UnlockLevel(0, 2); }, {0, 1}},
        {"the second city unlocked, the first still in play", [&] { user.UnlockCity(1); }, {0, 1}},
        {"in the second city, its own chicken", [&] { user.SwitchCity(1); }, {6}},
    };
    for (const Step& s : steps) {
        s.act();
        EXPECT_EQ(FarmOffers(w.world), s.animals) << s.what;
    }
}

}  // namespace
