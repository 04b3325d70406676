// Every city has a farm of its own: the farm screen shows the animals of the city in play, an animal
// unlocks with the levels of its own city, and every farm earns by its own city's limits whichever
// city is played.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game/economy/GameFarm.h"
#include "tests/unit/game/economy/EconomyTestSupport.h"

namespace {

using pellorin::FarmAnimal;

// The profile's three cities (6, 4 and 3 levels) with farms: city 0 keeps the hen (0), city 1 the
// goose (1, unlocked at its level index 3) and the wild kind (2); city 2 names none. City 1's farm
// counts at most 600 s away.
class CityFarmTest : public ::testing::Test, public economy_test::FarmFixture {
  protected:
    CityFarmTest() {
        auto cities = std::make_shared<pellorin::CitySetting>(*profile_test::Settings().citySetting);
        auto farmOf = [](std::vector<int32_t> animals, int32_t max) {
            auto f = std::make_shared<pellorin::FarmSetting>();
            f->offlineDurationLimitMax = max;
            f->offlineDurationLimitMin = 60;
            f->animals = std::move(animals);
            return f;
        };
        cities->cities[0].farm = farmOf({0}, kLimitMax);
        cities->cities[1].farm = farmOf({1, 2}, 600);
        cities->cities[2].farm = farmOf({}, kLimitMax);
        farm->SetCities(cities);
    }
    std::vector<std::string> Shown() {
        std::vector<std::string> names;
        for (const FarmAnimal& a : farm->GetAllAnimal()) names.push_back(a.name);
        return names;
    }
};

TEST_F(CityFarmTest, TheFarmShownIsTheFarmOfTheCityInPlay) {
    EXPECT_EQ(Shown(), (std::vector<std::string>{"hen"}));
    user->UnlockCity(1);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"hen"})) << "unlocking a city does not move the player";
    user->SwitchCity(1);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"goose", "wild"}));
    EXPECT_EQ(farm->CityOfAnimal(2), 1);
    user->SwitchCity(0);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"hen"}));
}

TEST_F(CityFarmTest, AFarmThatNamesNoAnimalsKeepsThoseNoOtherFarmNames) {
    auto cities = std::make_shared<pellorin::CitySetting>(*profile_test::Settings().citySetting);
    cities->cities[0].farm = std::make_shared<pellorin::FarmSetting>();
    auto second = std::make_shared<pellorin::FarmSetting>();
    second->animals = {1};
    cities->cities[1].farm = second;
    farm->SetCities(cities);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"hen", "wild"}));
    EXPECT_EQ(farm->CityOfAnimal(1), 1);
    EXPECT_EQ(farm->CityOfAnimal(2), 0);
}

TEST_F(CityFarmTest, AnAnimalUnlocksWithTheLevelsOfItsOwnCity) {
    const FarmAnimal& goose = farm->GetAnimal(1);  // city 1, level index 3
    const FarmAnimal& wild = farm->GetAnimal(2);   // city 1, level index 0
    struct Step {
        const char* what;
        std::function<void()> act;
        bool goose, wild;
    };
    const Step steps[] = {
        {"city 1 still locked, however far city 0 goes", [&] { user->UnlockLevel(0, 5); }, false, false},
        {"city 1 unlocked: its first level", [&] { user->UnlockCity(1); }, false, true},
        {"city 1's level 3, played from city 0", [&] { user->UnlockLevel(1, 3); }, true, true},
        {"and so from city 1 too", [&] { user->SwitchCity(1); }, true, true},
    };
    for (const Step& s : steps) {
        s.act();
        EXPECT_EQ(farm->AnimalIsUnlock(goose), s.goose) << s.what;
        EXPECT_EQ(farm->AnimalIsUnlock(wild), s.wild) << s.what;
        EXPECT_TRUE(farm->AnimalIsUnlock(farm->GetAnimal(0))) << s.what;
    }
    // A locked animal shows its locked picture, whichever city is in play.
    user->SwitchCity(0);
    EXPECT_EQ(farm->ReturnAnimalImage(goose, 0), "goose_1");
}

TEST_F(CityFarmTest, EveryFarmEarnsAwayByItsOwnCitysLimits) {
    // Two hours away: the hen (city 0, up to an hour) pays 36 cycles of 10, the goose (city 1, up to
    // 600 s) 60 cycles of 5, though city 0 is the one in play.
    Own(0, 1, 7200);
    Own(1, 1, 7200);
    float total = 0.0f;
    int64_t away = 0;
    EXPECT_TRUE(farm->CalcOfflineIncome(true, total, away));
    EXPECT_FLOAT_EQ(total, 36 * 10.0f + 60 * 5.0f);
    EXPECT_EQ(away, kLimitMax);
    EXPECT_EQ(StampOf(0), Now());
    EXPECT_EQ(StampOf(1), Now());
}

}  // namespace
