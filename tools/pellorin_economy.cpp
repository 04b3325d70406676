// Prints the first city's levels, every city's levels and farm, and the store's price lists as JSON,
// priced by the game's own store rules, for the balance report (tools/pellorin_balance) and for designers who want the numbers:
//   pellorin_economy [--assets DIR] [--test-config]
// {"levels":[{"id":…,"name":…,"seconds":…},…],
//  "cities":[{"id":…,"name":…,"offline_multiplier":…,"levels":[…],"farm_animals":[farm animal ids]},…],
//  "start_gold":…, "truck":[{"level":2,"capacity":…,"price":…},…],
//  "weapons":[{"name":…,"unlock_level":…,"size":[price of size level 2, 3, …],"duration":[…]},…],
//  "farm":[{"name":…,"unlock_level":…,"prices":[price of the 1st, 2nd, … animal]},…]}
// Exit status: 0 done, 2 bad command line or bad settings.
#include <CLI/CLI.hpp>
#include <cstdio>
#include <iostream>

#include "app/AssetsFolder.h"
#include "engine/assets/Json.h"
#include "game/economy/GoldStore.h"
#include "game/settings/SettingsLoader.h"

int main(int argc, char** argv) {
    CLI::App app{"Prints the levels and the store's prices (truck levels, weapon upgrades, farm animals) as JSON"};
    std::string assetsDir;
    bool testConfig = false;
    app.add_option("--assets", assetsDir, "Assets folder (default: the game's own)");
    app.add_flag("--test-config", testConfig, "The test settings' prices");
    CLI11_PARSE(app, argc, argv);

    const pellorin::AssetsLookup found = pellorin::FindAssetsFolder(assetsDir);
    if (found.folder.empty()) {
        std::fprintf(stderr, "pellorin_economy: %s\n", found.Problem().c_str());
        return 2;
    }
    pellorin::SettingsBundle bundle;
    try {
        bundle = pellorin::LoadSettingsBundle(engine::AssetRoot(found.folder), testConfig);
    } catch (const engine::AssetError& e) {
        std::fprintf(stderr, "pellorin_economy: bad settings: %s\n", e.what());
        return 2;
    }
    const pellorin::GoldStore store(bundle.goldStoreSetting);
    const pellorin::GoldStoreSetting& s = *bundle.goldStoreSetting;

    engine::Json out;
    // The levels of the city a new player plays.
    out["levels"] = engine::Json::array();
    if (!bundle.citySetting->cities.empty() && bundle.citySetting->cities[0].levelSetting)
        for (const pellorin::LevelData& l : bundle.citySetting->cities[0].levelSetting->levels)
            out["levels"].push_back({{"id", l.id}, {"name", l.name}, {"seconds", l.TotalTime}});
    // Every city with its levels and the animals of its farm (the first city's are also "levels" above).
    out["cities"] = engine::Json::array();
    for (const pellorin::CityData& c : bundle.citySetting->cities) {
        engine::Json levels = engine::Json::array(), animals = engine::Json::array();
        if (c.levelSetting)
            for (const pellorin::LevelData& l : c.levelSetting->levels)
                levels.push_back({{"id", l.id}, {"name", l.name}, {"seconds", l.TotalTime}});
        if (c.farm)
            for (int32_t id : c.farm->animals) animals.push_back(id);
        out["cities"].push_back({{"id", c.id}, {"name", c.name}, {"offline_multiplier", c.offlineMultiplier},
                                 {"levels", levels}, {"farm_animals", animals}});
    }
    out["start_gold"] = bundle.gameSetting->userDefault.gold;
    out["truck"] = engine::Json::array();
    // A new truck starts at its first level; the truck screen sells the next one as unit 1.
    for (size_t i = 1; i < s.carLevel.size(); ++i)
        out["truck"].push_back({{"level", i + 1},
                                {"capacity", s.carLevel[i].capacity},
                                {"price", store.RealPrice(s.carLevel[i], 1)}});
    out["weapons"] = engine::Json::array();
    for (const pellorin::SkillProduct& w : s.skills) {
        // A weapon comes at size and duration level 1; the weapon screen prices level n as unit n.
        engine::Json size = engine::Json::array(), duration = engine::Json::array();
        for (int n = 2; n <= w.sizeProduct.countMax; ++n) size.push_back(store.RealPrice(w.sizeProduct, n));
        for (int n = 2; n <= w.durationProduct.countMax; ++n)
            duration.push_back(store.RealPrice(w.durationProduct, n));
        out["weapons"].push_back(
            {{"name", w.name}, {"unlock_level", w.UnlockLevel}, {"size", size}, {"duration", duration}});
    }
    out["farm"] = engine::Json::array();
    for (const pellorin::FarmAnimal& a : s.farmAnimal) {
        // The farm prices its next animal as unit count + 1.
        engine::Json prices = engine::Json::array();
        for (int n = 1; n <= a.countMax; ++n) prices.push_back(store.RealPrice(a, n));
        out["farm"].push_back({{"name", a.name}, {"unlock_level", a.UnlockLevel}, {"prices", prices}});
    }
    std::cout << out.dump(2) << "\n";
    return 0;
}
