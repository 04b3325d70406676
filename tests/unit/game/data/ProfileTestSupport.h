#pragma once
// A real preferences store in a temporary folder with its PlayerPrefsGame, and small settings
// written in code (cities with a given number of levels and seed kinds, a new player's defaults).
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/platform/WallClock.h"
#include "engine/prefs/PrefsStore.h"
#include "game/data/PlayerPrefsGame.h"
#include "game/data/UserData.h"
#include "tests/unit/engine/prefs/PrefsTestSupport.h"

namespace profile_test {

// One city per entry: {level count, seed id}.
inline std::shared_ptr<const pellorin::CitySetting> Cities(const std::vector<std::pair<int, int>>& cities) {
    auto setting = std::make_shared<pellorin::CitySetting>();
    for (size_t i = 0; i < cities.size(); ++i) {
        pellorin::CityData city;
        city.id = int32_t(i);
        city.seedId = cities[i].second;
        auto levels = std::make_shared<pellorin::LevelSetting>();
        for (int l = 0; l < cities[i].first; ++l) {
            pellorin::LevelData level;
            level.id = l;
            levels->levels.push_back(level);
        }
        city.levelSetting = levels;
        setting->cities.push_back(city);
    }
    return setting;
}

// A store with 6 truck levels, 4 skins, 4 weapons (5 levels on each track) and 5 seed kinds.
inline std::shared_ptr<const pellorin::GoldStoreSetting> Store() {
    auto store = std::make_shared<pellorin::GoldStoreSetting>();
    store->carLevel.resize(6);
    store->carSkins.resize(4);
    store->skills.resize(4);
    for (auto& skill : store->skills) skill.sizeProduct.countMax = skill.durationProduct.countMax = 5;
    store->animalSeed.resize(5);
    return store;
}

inline pellorin::ProfileSettings Settings() {
    pellorin::UserDefaultSetting defaults;
    defaults.carLvId = 1;
    defaults.carSkinId = 2;
    defaults.gold = 250;
    // Three cities of 6, 4 and 3 levels; city 0 grows seed kind 3.
    return pellorin::ProfileSettings{Cities({{6, 3}, {4, 1}, {3, 2}}), defaults, Store()};
}

class StoreFixture {
  public:
    StoreFixture() {
        store = engine::PrefsStore::Open(dir.path() / engine::PrefsStore::kFileName);
        prefs.Open(store);
        engine::WallClock::Reset();
        engine::WallClock::Freeze(1700000000000.0);
        engine::WallClock::OverrideUtcOffset(3600);
    }
    ~StoreFixture() {
        engine::WallClock::Reset();
    }
    std::set<std::string> Keys() {
        std::set<std::string> keys;
        for (auto& e : store->Entries()) keys.insert(e.key);
        return keys;
    }

    prefs_test::TempDir dir;
    prefs_test::QuietLog log;
    std::shared_ptr<engine::PrefsStore> store;
    // The records' store object; a test's world gets its own through GameServices.
    pellorin::PlayerPrefsGame prefs;
};

}  // namespace profile_test
