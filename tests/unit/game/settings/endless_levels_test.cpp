// The levels past the last authored one: a level number always makes the same level (compared with
// committed descriptions, so another machine or library that made a different level fails here), the
// growth follows the city's levels and stops at its caps, and the numbering counts every city.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/assets/Json.h"
#include "game/settings/EndlessLevels.h"
#include "game/settings/SettingsLoader.h"

namespace {

using pellorin::CitySetting;
using pellorin::LevelData;

const std::filesystem::path kFixtures = std::filesystem::path(PELLORIN_TEST_FIXTURES) / "endless";

// Three cities of the same twelve levels (a frozen copy of the first city's), so level 37 is the first
// generated one, as in the game with its three cities.
CitySetting ThreeCities(pellorin::EndlessLevelSetting endless = {}) {
    auto levels = pellorin::LoadLevelSetting(engine::AssetRoot(kFixtures.string()), "levels.json");
    CitySetting cities;
    for (int i = 0; i < 3; ++i) {
        pellorin::CityData city;
        city.id = i;
        city.levelSetting = levels;
        cities.cities.push_back(city);
    }
    cities.endless = endless;
    return cities;
}

double Thousandths(float v) {
    return double(std::llround(double(v) * 1000.0)) / 1000.0;
}

// The level as a designer would read it; every generated value is a whole number of thousandths.
std::string Describe(const LevelData& L) {
    nlohmann::ordered_json j;
    j["id"] = L.id;
    j["name"] = L.name;
    j["TotalTime"] = L.TotalTime;
    j["bonusMultiplier"] = Thousandths(L.bonusMultiplier);
    j["multiplier"] = Thousandths(L.multiplier);
    j["sourceMultiplier"] = Thousandths(L.sourceMultiplier);
    j["comboMultiple"] = Thousandths(L.comboMultiple);
    j["Interval"] = Thousandths(L.Interval);
    j["Probability"] = Thousandths(L.Probability);
    j["ResuceInterval"] = Thousandths(L.RescueInterval);
    j["ResuceProbability"] = Thousandths(L.RescueProbability);
    j["DangerousTime"] = Thousandths(L.DangerousTime);
    nlohmann::ordered_json curve;
    curve["mode"] = int(L.intervalCurve.mode);
    curve["curveMultiplier"] = Thousandths(L.intervalCurve.curveMultiplier);
    curve["curveMax"] = nlohmann::ordered_json::array();
    for (const engine::Keyframe& k : L.intervalCurve.curveMax.Keys())
        curve["curveMax"].push_back({Thousandths(k.time), Thousandths(k.value)});
    curve["constantMax"] = Thousandths(L.intervalCurve.constantMax);
    j["intervalCurve"] = curve;
    j["Items"] = nlohmann::ordered_json::array();
    for (const pellorin::ItemData& i : L.Items)
        j["Items"].push_back({{"type", pellorin::ToString(i.type)},
                              {"interval", Thousandths(i.interval)},
                              {"Weight", i.Weight},
                              {"ResuceWeight", i.RescueWeight}});
    j["abilitys"] = nlohmann::ordered_json::array();
    for (const pellorin::AbilityData& a : L.abilitys)
        j["abilitys"].push_back(
            {{"type", pellorin::ToString(a.type)}, {"interval", Thousandths(a.interval)}, {"Weight", a.Weight}});
    return j.dump(1) + "\n";
}

std::string ReadFile(const std::filesystem::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(EndlessLevels, ALevelNumberMakesTheCommittedLevel) {
    // PELLORIN_WRITE_ENDLESS_GOLDEN=1 writes the descriptions again, when the generator is meant to
    // change (every player's endless levels change with it).
    const bool write = std::getenv("PELLORIN_WRITE_ENDLESS_GOLDEN") != nullptr;
    const CitySetting cities = ThreeCities();
    for (int number : {37, 50, 1000}) {
        SCOPED_TRACE(number);
        const LevelData level = pellorin::GenerateLevel(cities, number - 25);
        const std::filesystem::path golden = kFixtures / ("level" + std::to_string(number) + ".json");
        if (write) std::ofstream(golden) << Describe(level);
        EXPECT_EQ(Describe(level), ReadFile(golden));
        EXPECT_EQ(level.name, "第" + std::to_string(number) + "关");
    }
}

TEST(EndlessLevels, TheSameNumberIsTheSameLevelWhateverWasMadeBefore) {
    const CitySetting cities = ThreeCities();
    const std::string first = Describe(pellorin::GenerateLevel(cities, 12));
    for (int index : {975, 13, 12, 40}) (void)pellorin::GenerateLevel(cities, index);
    EXPECT_EQ(Describe(pellorin::GenerateLevel(cities, 12)), first);
    // Neighbours are levels of their own: their seeds differ, so their weights and waves do.
    EXPECT_NE(Describe(pellorin::GenerateLevel(cities, 13)).substr(40), first.substr(40));
}

TEST(EndlessLevels, TheGrowthFollowsTheCityAndStopsAtItsCaps) {
    pellorin::EndlessLevelSetting endless;
    endless.growthLevels = 20;
    const CitySetting cities = ThreeCities(endless);
    const LevelData& last = cities.cities.back().levelSetting->levels.back();
    const LevelData first = pellorin::GenerateLevel(cities, 12);
    const LevelData capped = pellorin::GenerateLevel(cities, 12 + 19);
    // The window's levels 6 to 12 grew 25 s of clock and 1.15 of damage: half of that per level.
    EXPECT_EQ(first.TotalTime, last.TotalTime + 2);
    EXPECT_FLOAT_EQ(first.multiplier, 1.445f);
    EXPECT_GE(first.Probability, last.Probability);
    EXPECT_LE(first.Interval, last.Interval);
    EXPECT_EQ(capped.TotalTime, endless.maxTotalTime);
    EXPECT_FLOAT_EQ(capped.multiplier, endless.maxMultiplier);
    EXPECT_GE(capped.Interval, endless.minInterval);
    // Past the last growing level only the level's own choices differ.
    struct Case {
        int index;
    };
    for (Case c : {Case{12 + 20}, Case{12 + 500}, Case{pellorin::kMaxLevelNumber - 25}}) {
        const LevelData far = pellorin::GenerateLevel(cities, c.index);
        SCOPED_TRACE(c.index);
        EXPECT_EQ(far.TotalTime, capped.TotalTime);
        EXPECT_EQ(far.multiplier, capped.multiplier);
        EXPECT_EQ(far.Interval, capped.Interval);
        EXPECT_EQ(far.Probability, capped.Probability);
        ASSERT_EQ(far.Items.size(), last.Items.size());
        for (size_t i = 0; i < far.Items.size(); ++i) {
            EXPECT_EQ(far.Items[i].type, last.Items[i].type);
            EXPECT_EQ(far.Items[i].interval, capped.Items[i].interval);
            EXPECT_GE(far.Items[i].Weight, 1);
        }
        // The spawn curve stays above its floor but where a rush dips, and inside the clock.
        for (const engine::Keyframe& k : far.intervalCurve.curveMax.Keys()) {
            EXPECT_GE(k.value, 0.4f - 1e-6f);
            EXPECT_LE(k.time, float(far.TotalTime));
        }
    }
}

TEST(EndlessLevels, NumbersCountEveryCityAndOnlyTheLastCityGoesOn) {
    const CitySetting cities = ThreeCities();
    struct Case {
        int city, index;
        int number;
        bool generated;
        bool exists;
    };
    for (Case c : {Case{0, 0, 1, false, true}, Case{0, 11, 12, false, true}, Case{0, 12, 13, false, false},
                   Case{1, 0, 13, false, true}, Case{2, 11, 36, false, true}, Case{2, 12, 37, true, true},
                   Case{2, 99998 - 24, 99999, true, true}, Case{2, 99999 - 24, 100000, false, false},
                   Case{2, -1, 24, false, false}}) {
        SCOPED_TRACE(std::to_string(c.city) + "/" + std::to_string(c.index));
        EXPECT_EQ(pellorin::LevelNumber(cities, c.city, c.index), c.number);
        EXPECT_EQ(pellorin::IsGeneratedLevel(cities, c.city, c.index), c.generated);
        EXPECT_EQ(pellorin::CityLevel(cities, c.city, c.index).has_value(), c.exists);
    }
    EXPECT_EQ(pellorin::LastLevelIndex(cities, 0), 11);
    EXPECT_EQ(pellorin::LastLevelIndex(cities, 2), pellorin::kMaxLevelNumber - 25);
    EXPECT_EQ(pellorin::LastLevelIndex(cities, 3), -1);
    EXPECT_EQ(pellorin::CityLevel(cities, 2, 40)->id, 40);
}

TEST(EndlessLevels, TheCheckNamesAGeneratedLevelThatCannotBePlayed) {
    CitySetting cities = ThreeCities();
    EXPECT_EQ(pellorin::CheckGeneratedLevels(cities), "");
    // A last level whose every item has weight 0 hands its generated levels nothing to throw.
    auto levels = std::make_shared<pellorin::LevelSetting>(*cities.cities.back().levelSetting);
    for (pellorin::ItemData& item : levels->levels.back().Items) item.Weight = 0;
    cities.cities.back().levelSetting = levels;
    EXPECT_EQ(pellorin::CheckGeneratedLevels(cities), "generated level 37: every item it throws has weight 0");
}

TEST(EndlessLevels, TheGameSettingsGenerateSoundLevels) {
    for (bool isTest : {false, true}) {
        const pellorin::SettingsBundle bundle =
            pellorin::LoadSettingsBundle(engine::AssetRoot(PELLORIN_DEFAULT_ASSETS), isTest);
        EXPECT_EQ(pellorin::CheckGeneratedLevels(*bundle.citySetting), "") << isTest;
    }
}

}  // namespace
