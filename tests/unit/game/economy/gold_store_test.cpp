/*
 * Sells goods from a small hand-built catalogue to a test profile and checks the receipt, the
 * balance and, for some purchases, the value written to the key-value store. The store only prices
 * an item and takes the gold; levels rise when a test upgrades the profile itself, so a purchase
 * and its grant are two separate steps. Later tests put a services object on top, which caches the
 * profile, builds the store once and passes profile changes on to listeners. The last test runs
 * the same lookups and prices over the authored settings in both configurations.
 */
#include "game/economy/GoldStore.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <utility>
#include <vector>

#include "game/economy/GameServices.h"
#include "game/settings/SettingsLoader.h"
#include "tests/unit/game/data/ProfileTestSupport.h"

namespace {

using pellorin::GoldStore;
using pellorin::StoreReceipt;
using pellorin::UserData;

// Used for the weapon tracks, whose price curve is a MinMaxCurve; the animal's is an
// AnimationCurve and comes from Flat. The mode has to be set along with constantMax, since it
// tells which fields of the curve count.
engine::MinMaxCurve Constant(float v) {
    engine::MinMaxCurve c;
    c.mode = engine::MinMaxCurveMode::Constant;
    c.constantMax = v;
    return c;
}

engine::AnimationCurve Flat(float v) {
    return engine::AnimationCurve::Constant(v);
}

// Three truck levels, two skins, two seeds, one animal, two weapons (only weapon 0 is owned by a new
// player) with tracks of at most 3 levels.
std::shared_ptr<pellorin::GoldStoreSetting> StoreSetting() {
    auto s = std::make_shared<pellorin::GoldStoreSetting>();
    for (int i = 0; i < 3; ++i) {
        pellorin::CarLevel car;
        // Ids equal list positions here and in the lists below, so a test can use one number for
        // both. Prices run 100, 200, 300 and capacities 10, 11, 12.
        car.id = i;
        car.price = 100 * (i + 1);
        car.capacity = 10 + i;
        s->carLevel.push_back(car);
    }
    for (int i = 0; i < 2; ++i) {
        pellorin::CarSkin skin;
        skin.id = i;
        skin.price = 50;
        skin.name = "skin" + std::to_string(i);
        s->carSkins.push_back(skin);
    }
    for (int i = 0; i < 2; ++i) {
        pellorin::AnimalSeed seed;
        seed.id = i;
        seed.price = 10;
        s->animalSeed.push_back(seed);
    }
    pellorin::FarmAnimal animal;
    animal.price = 40;
    animal.countMax = 10;
    // With the curve flat at 1 each further animal costs 1.5 times the one before: 40, 60, 90.
    animal.priceMultiple = 0.5f;
    animal.priceCurve = Flat(1.0f);
    s->farmAnimal.push_back(animal);
    for (int i = 0; i < 2; ++i) {
        pellorin::SkillProduct skill;
        skill.id = i;
        skill.sizeProduct.price = 20;
        skill.sizeProduct.countMax = 3;
        // The size track doubles per unit (20, 40, 80), while the duration track's multiple of 0
        // keeps its units at 30. The two differ so that a mix-up of the tracks shows in the
        // balance.
        skill.sizeProduct.priceMultiple = 1.0f;
        skill.sizeProduct.priceCurve = Constant(1.0f);
        skill.durationProduct.price = 30;
        skill.durationProduct.countMax = 3;
        skill.durationProduct.priceMultiple = 0.0f;
        skill.durationProduct.priceCurve = Constant(1.0f);
        s->skills.push_back(skill);
    }
    return s;
}

class GoldStoreTest : public ::testing::Test, public profile_test::StoreFixture {
  protected:
    GoldStoreTest() : store(StoreSetting()) {
        // The profile settings give truck level 1, skin 2 (not in this store) and 250 gold.
        user = UserData::GetLocalData(prefs, profile_test::Settings());
    }
    // Hides the key-value store of the same name inherited from StoreFixture, which is why tests
    // reach that one as this->StoreFixture::store.
    GoldStore store;
    std::shared_ptr<UserData> user;
};

// At truck level 1, ids 0 and 1 count as repeats even though 250 gold would pay for them. The 299
// and 300 rows sit on either side of the price of level 2. The last row skips level 1 and pays for
// level 2 alone: 1000 − 300 = 700.
TEST_F(GoldStoreTest, TruckLevels) {
    struct Case {
        int32_t carLevel;
        float gold;
        int32_t id;
        StoreReceipt receipt;
        float goldAfter;
    };
    for (Case c :
         {Case{1, 250, 1, StoreReceipt::repeat, 250}, Case{1, 250, 0, StoreReceipt::repeat, 250},
          Case{1, 250, 3, StoreReceipt::idError, 250}, Case{1, 250, -1, StoreReceipt::idError, 250},
          Case{1, 299, 2, StoreReceipt::notEnoughGold, 299}, Case{1, 300, 2, StoreReceipt::successed, 0},
          Case{0, 1000, 2, StoreReceipt::successed, 700}}) {
        SCOPED_TRACE("truck " + std::to_string(c.carLevel) + " buys " + std::to_string(c.id));
        user->SetCarId(c.carLevel);
        user->SetGold(c.gold);
        EXPECT_EQ(store.BuyCarLevel(*user, c.id, 1), c.receipt);
        EXPECT_EQ(user->Gold(), c.goldAfter);
        // The saved balance must match the one in memory after refusals as well as after a sale.
        EXPECT_EQ(this->StoreFixture::store->GetFloat("Gold"), c.goldAfter);
        EXPECT_EQ(user->CarLevelId(), c.carLevel) << "the store never grants the level";
    }
}

TEST_F(GoldStoreTest, WeaponTracks) {
    user->SetGold(10000);
    // Size: factor (1 + 1 × 1)^(n − 1) = 2^(n − 1); level 1 → unit 2 costs 40.
    EXPECT_EQ(store.BuySkillSizeLv(*user, 0, 2), StoreReceipt::successed);
    EXPECT_EQ(user->Gold(), 10000 - 40);
    // The purchase above only took the gold, so the test raises the level itself, from 1 to 3, to
    // reach the limit.
    user->UpgradeSkillSize(0);
    user->UpgradeSkillSize(0);  // sizeLv 3 = countMax
    // The balance is still 9960, so the full track and not the gold causes the refusal. The
    // duration track has its own level and can still be bought.
    EXPECT_EQ(store.BuySkillSizeLv(*user, 0, 4), StoreReceipt::limit);
    EXPECT_EQ(store.BuySkillDurationLv(*user, 0, 2), StoreReceipt::successed);
    EXPECT_EQ(user->Gold(), 10000 - 40 - 30) << "priceMulitple 0: the base price";
    // Weapon 1 is not owned; weapon 5 does not exist.
    for (int id : {1, 5, -1}) {
        EXPECT_EQ(store.BuySkillSizeLv(*user, id, 2), StoreReceipt::idError) << id;
        EXPECT_EQ(store.BuySkillDurationLv(*user, id, 2), StoreReceipt::idError) << id;
    }
    // A refused purchase must not leave an entry for the weapon in the profile.
    EXPECT_FALSE(user->SkillsLevel().Contains(1));
    // durationLv stays at 1 although a duration level was paid for, because nothing here upgraded
    // it.
    EXPECT_EQ(this->StoreFixture::store->GetString("SkillsLevel"), R"({"0":{"sizeLv":3,"durationLv":1}})");
    user->SetGold(0);
    EXPECT_EQ(store.BuySkillDurationLv(*user, 0, 2), StoreReceipt::notEnoughGold);
}

// The last argument picks which unit is priced, not how many are bought. The third animal costs 40
// × 1.5² = 90, not the 190 that the first three cost together.
TEST_F(GoldStoreTest, SkinsSeedsAndAnimals) {
    user->SetGold(1000);
    EXPECT_EQ(store.BuyCarSkin(*user, 1, 1), StoreReceipt::successed);
    EXPECT_EQ(store.BuyCarSkin(*user, 1, 1), StoreReceipt::successed) << "an owned skin is charged again";
    EXPECT_EQ(store.BuyCarSkin(*user, 2, 1), StoreReceipt::idError);
    EXPECT_EQ(user->Gold(), 900);
    EXPECT_EQ(store.BuyAnimalSeed(*user, 0, 3), StoreReceipt::successed);
    EXPECT_EQ(user->Gold(), 870) << "the third seed costs three times the price";
    EXPECT_EQ(store.BuyAnimalSeed(*user, 2, 1), StoreReceipt::idError);
    EXPECT_EQ(store.BuyFarmAnimal(*user, 0, 3), StoreReceipt::successed);
    EXPECT_FLOAT_EQ(user->Gold(), 870 - 2.25f * 40);
    EXPECT_EQ(store.BuyFarmAnimal(*user, 1, 1), StoreReceipt::idError);
}

// Each kind of product scales with the count in its own way: trucks ignore it, seeds grow
// linearly, animals and weapon tracks grow by powers.
TEST_F(GoldStoreTest, PriceFactors) {
    const auto& s = store.Setting();
    EXPECT_EQ(store.RealPrice(s.carLevel[2], 5), 300.0f);
    EXPECT_EQ(store.RealPrice(s.animalSeed[0], 3), 30.0f);
    EXPECT_FLOAT_EQ(store.RealPrice(s.farmAnimal[0], 3), 2.25f * 40);
    EXPECT_FLOAT_EQ(store.RealPrice(s.farmAnimal[0], 1), 40);
    // A copy, so the store's own catalogue keeps its multiple for the checks that follow.
    pellorin::FarmAnimal flat = s.farmAnimal[0];
    flat.priceMultiple = 0.0f;
    for (int n : {1, 2, 7}) EXPECT_EQ(store.RealPrice(flat, n), 40.0f);
    EXPECT_FLOAT_EQ(store.RealPrice(s.skills[0].sizeProduct, 3), 80.0f);
    EXPECT_EQ(s.carLevel[0].GetDiscount_BuyCount(9), 1.0f);
    // Two steps of 0.5 added to 1 give 2; the same two steps compounded, 1.5 × 1.5, give 2.25.
    EXPECT_FLOAT_EQ(pellorin::DiscountHelper::LinearDiscount(0.5f, 3), 2.0f);
    EXPECT_FLOAT_EQ(pellorin::DiscountHelper::IncreaseDiscount(0.5f, 3), 2.25f);
}

TEST_F(GoldStoreTest, ABrokenPriceIsRefusedAndLeavesTheGold) {
    user->SetGold(100);
    // The altered copy goes straight to BuyProduct, without a lookup by id, so idError here means
    // an unusable price. Subtracting a negative price would add gold.
    pellorin::FarmAnimal broken = store.Setting().farmAnimal[0];
    broken.priceMultiple = -3.0f;  // factor (1 − 3)^(n − 1): negative for the second unit
    EXPECT_EQ(store.BuyProduct(*user, broken, 2), StoreReceipt::idError);
    // Comparisons with NaN are false, so a plain check for too little gold would let this price
    // through and turn the balance into NaN.
    broken.priceMultiple = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(store.BuyProduct(*user, broken, 2), StoreReceipt::idError);
    EXPECT_EQ(user->Gold(), 100);
}

// The ids lie just outside their lists: one past the last entry, or −1 for the skins.
TEST_F(GoldStoreTest, LookupsThrowTypedErrorsWithTheirMessages) {
    struct Case {
        std::function<void()> call;
        const char* message;
    };
    for (const Case& c : std::vector<Case>{
             {[&] { store.GetCarProduct(3); }, "car id is out of carlevel setting range"},
             {[&] { store.GetCarSkinProduct(-1); }, "carSkin id is out of carSkins setting range"},
             {[&] { store.GetSeedsProduct(2); }, "seed id is out of animalSeed setting range"},
             {[&] { store.GetFarmAnimal(1); }, "farmAnimal id is out of farmAnimal setting range"},
             {[&] { store.GetSkillProduct(2); }, "skill id is out of skills setting range"}}) {
        try {
            c.call();
            ADD_FAILURE() << "no error for " << c.message;
        } catch (const pellorin::StoreOutOfRangeError& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    }
    EXPECT_EQ(store.GetCarProduct(2).capacity, 12);
}

// The factor depends on the profile, not on a unit number: two seeds of kind 1 give 2. Holding
// none gives 1 rather than 0, which would make the seed free. Trucks and a null product also get
// 1.
TEST_F(GoldStoreTest, SeedDiscountIsTheNumberOfSeedsHeld) {
    const auto& s = store.Setting();
    user->AddSeeds(1);
    user->AddSeeds(1);
    EXPECT_EQ(store.CalcDiscount(*user, &s.animalSeed[1]), 2.0f);
    EXPECT_EQ(store.CalcDiscount(*user, &s.animalSeed[0]), 1.0f) << "no seeds of kind 0 held";
    EXPECT_EQ(store.CalcDiscount(*user, &s.carLevel[1]), 1.0f);
    EXPECT_EQ(store.CalcDiscount(*user, nullptr), 1.0f);
}

TEST_F(GoldStoreTest, ReceiptNames) {
    EXPECT_STREQ(pellorin::StoreReceiptName(StoreReceipt::idError), "idError");
    EXPECT_STREQ(pellorin::StoreReceiptName(StoreReceipt::notEnoughGold), "notEnoughGold");
    // Pins the number itself, so an enumerator inserted before this one is noticed.
    EXPECT_EQ(int(StoreReceipt::limit), 4);
}

class GameServicesTest : public ::testing::Test, public profile_test::StoreFixture {
  protected:
    // Declared before services because members are initialised in declaration order and services
    // is built from it. In this fixture, store is the inherited key-value store.
    std::shared_ptr<pellorin::GoldStoreSetting> setting = StoreSetting();
    pellorin::GameServices services{store, setting, profile_test::Settings().citySetting,
                                    profile_test::Settings().userDefault};
};

TEST_F(GameServicesTest, UserDataIsCachedAndRefreshReloadsIntoTheDataManager) {
    auto a = services.GetUserData(false);
    EXPECT_EQ(services.GetUserData(false), a);
    EXPECT_EQ(services.GetDataMgr().user, a);
    // Written behind the cached profile's back, so only a reload can pick it up.
    this->StoreFixture::store->SetInt("CarId", 2);
    auto b = services.GetUserData(true);
    EXPECT_NE(a, b);
    EXPECT_EQ(b->CarLevelId(), 2);
    EXPECT_EQ(services.GetDataMgr().user, b);
    EXPECT_EQ(services.GetUserData(false), b);
}

TEST_F(GameServicesTest, GoldStoreIsMadeOnceFromTheSettings) {
    GoldStore& s = services.GetGoldStore();
    EXPECT_EQ(&services.GetGoldStore(), &s);
    // Compares the pointers: the store shares the settings object it was given instead of holding
    // a copy.
    EXPECT_EQ(s.setting, setting);
}

// Unlike the store's own lookup, which throws, this one logs an error and returns null. The two
// bad ids account for the two log entries.
TEST_F(GameServicesTest, CarLevelOutOfTheListLogsAndGivesNothing) {
    ASSERT_NE(services.GetCarLevel(2), nullptr);
    EXPECT_EQ(services.GetCarLevel(2)->capacity, 12);
    EXPECT_EQ(services.GetCarLevel(3), nullptr);
    EXPECT_EQ(services.GetCarLevel(-1), nullptr);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "car id is out of setting"), 2u);
}

TEST_F(GameServicesTest, CurrentSkinAndApplying) {
    // The default skin 2 is outside this store's two skins.
    EXPECT_THROW(services.GetCurCarSkin(), pellorin::StoreOutOfRangeError);
    EXPECT_FALSE(services.ApplyCarSkin(1)) << "not owned";
    // Works because the services hand out their cached profile, so the unlock is visible to the
    // next ApplyCarSkin.
    services.GetUserData(false)->UnlockCarSkin(1);
    EXPECT_TRUE(services.ApplyCarSkin(1));
    EXPECT_EQ(services.GetCurCarSkin().name, "skin1");
    EXPECT_EQ(this->StoreFixture::store->GetInt("CurCarSkinId"), 1);
}

// The screens redraw gold on OnGoldChanged alone, so every change of the balance raises it once, with
// the new balance already in place, and a refused purchase (which changes nothing) raises nothing.
TEST_F(GoldStoreTest, GoldChangedIsRaisedOnceForEveryChangeAndNeverForARefusal) {
    struct Case {
        const char* name;
        std::function<void(GoldStore&, UserData&)> op;
        int raised;
        float gold;  // the balance afterwards (250 before, at truck level 0)
    };
    const Case cases[] = {
        {"truck level bought", [](GoldStore& s, UserData& u) { s.BuyCarLevel(u, 1, 1); }, 1, 50.0f},
        {"truck level owned", [](GoldStore& s, UserData& u) { s.BuyCarLevel(u, 0, 1); }, 0, 250.0f},
        {"not enough gold", [](GoldStore& s, UserData& u) { s.BuyCarLevel(u, 2, 1); }, 0, 250.0f},
        {"id outside the list", [](GoldStore& s, UserData& u) { s.BuyCarLevel(u, 7, 1); }, 0, 250.0f},
        {"credit", [](GoldStore& s, UserData& u) { s.Credit(u, 40.0f); }, 1, 290.0f},
        {"debit", [](GoldStore& s, UserData& u) { s.Credit(u, -50.0f); }, 1, 200.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        user->SetCarId(0);
        user->SetGold(250.0f);
        int raised = 0;
        // No balance in the table is negative, so −1 shows that the handler has not run.
        float seen = -1.0f;
        const engine::Event<>::Handler counter([&] {
            ++raised;
            seen = user->Gold();
        });
        // The handler refers to locals of this pass, so it must be removed before the pass ends;
        // left in place, the next row would write to dead variables.
        store.OnGoldChanged.Add(counter);
        c.op(store, *user);
        store.OnGoldChanged.Remove(counter);
        EXPECT_EQ(raised, c.raised);
        EXPECT_FLOAT_EQ(user->Gold(), c.gold);
        if (c.raised) {
            EXPECT_FLOAT_EQ(seen, c.gold) << "the handler reads the new balance";
        }
    }
}

// Every credit names its source once (the advert's part apart); a purchase or a debit is no source.
TEST_F(GoldStoreTest, CreditsNameTheirSourceAndDebitsNone) {
    using pellorin::GoldSource;
    struct Case {
        const char* name;
        std::function<void(GoldStore&, UserData&)> op;
        std::vector<std::pair<GoldSource, float>> heard;
    };
    // The fourth argument of Credit is the advert's share of the amount. A credit of 90 with 60
    // from the advert is heard as 30 for the source, then 60 for the advert. A share above the
    // amount is cut down to it, so 99 of 10 becomes 10, and a source left with nothing is not
    // heard at all.
    const Case cases[] = {
        {"farm", [](GoldStore& s, UserData& u) { s.Credit(u, 40.0f, GoldSource::Farm); }, {{GoldSource::Farm, 40.0f}}},
        {"unnamed", [](GoldStore& s, UserData& u) { s.Credit(u, 5.0f); }, {{GoldSource::Other, 5.0f}}},
        {"offline, tripled", [](GoldStore& s, UserData& u) { s.Credit(u, 90.0f, GoldSource::Offline, 60.0f); },
         {{GoldSource::Offline, 30.0f}, {GoldSource::Advert, 60.0f}}},
        {"all of it the advert's", [](GoldStore& s, UserData& u) { s.Credit(u, 20.0f, GoldSource::Advert, 20.0f); },
         {{GoldSource::Advert, 20.0f}}},
        {"an advert part above the amount", [](GoldStore& s, UserData& u) { s.Credit(u, 10.0f, GoldSource::Radio, 99.0f); },
         {{GoldSource::Advert, 10.0f}}},
        {"debit", [](GoldStore& s, UserData& u) { s.Credit(u, -50.0f, GoldSource::Level); }, {}},
        {"purchase", [](GoldStore& s, UserData& u) { s.BuyCarLevel(u, 1, 1); }, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        user->SetCarId(0);
        user->SetGold(250.0f);
        std::vector<std::pair<GoldSource, float>> heard;
        const engine::Event<GoldSource, float>::Handler tally(
            [&heard](GoldSource s, float amount) { heard.emplace_back(s, amount); });
        store.OnCredited.Add(tally);
        c.op(store, *user);
        store.OnCredited.Remove(tally);
        // Order counts as well: the named source comes before the advert.
        EXPECT_EQ(heard, c.heard);
    }
    EXPECT_STREQ(pellorin::GoldSourceName(GoldSource::CheckIn), "checkin");
}

// The screens listen to the services, not to one profile object: a reloaded profile keeps reporting,
// and the one it replaced no longer does.
TEST_F(GameServicesTest, ProfileChangedFollowsTheProfileInUse) {
    int raised = 0;
    const engine::Event<>::Handler counter([&raised] { ++raised; });
    services.OnProfileChanged.Add(counter);
    std::shared_ptr<UserData> first = services.GetUserData(false);
    first->UpgradeCar();
    EXPECT_EQ(raised, 1);
    first->AddGold(10.0f);
    EXPECT_EQ(raised, 1) << "gold is the store's to report";

    // The reload itself raises nothing. The first pointer keeps the old profile alive, so a change
    // to it can be tried below.
    std::shared_ptr<UserData> second = services.GetUserData(true);
    ASSERT_NE(second, first);
    first->UpgradeCar();
    EXPECT_EQ(raised, 1) << "the replaced profile is no longer heard";
    second->UnlockCarSkin(1);
    EXPECT_EQ(raised, 2);
    EXPECT_TRUE(services.ApplyCarSkin(1));
    EXPECT_EQ(raised, 3);
    services.OnProfileChanged.Remove(counter);
}

// Checks the authored data rather than the code: every truck level must carry more and cost more
// than the one before it, in both configurations.
TEST(GoldStoreAuthored, BothConfigurationsSellAFullTruckLadder) {
    for (bool isTest : {false, true}) {
        auto bundle = pellorin::LoadSettingsBundle(engine::AssetRoot(PELLORIN_DEFAULT_ASSETS), isTest);
        GoldStore store(bundle.goldStoreSetting);
        const auto& s = store.Setting();
        ASSERT_GE(s.carLevel.size(), 10u);
        EXPECT_GE(s.carSkins.size(), 4u);
        ASSERT_EQ(s.skills.size(), 3u);
        EXPECT_EQ(s.farmAnimal.size(), 18u);  // six kinds on each of the three farms
        for (size_t i = 1; i < s.carLevel.size(); ++i) {
            EXPECT_GT(s.carLevel[i].capacity, s.carLevel[i - 1].capacity) << i;
            EXPECT_GT(store.RealPrice(s.carLevel[i], 1), store.RealPrice(s.carLevel[i - 1], 1)) << i;
        }
        // The new player's skin exists, so the current skin can be looked up at start.
        EXPECT_NO_THROW(store.GetCarSkinProduct(bundle.gameSetting->userDefault.carSkinId));
    }
}

}  // namespace
