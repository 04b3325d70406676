#include "game/settings/BackgroundCheck.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "game/settings/SettingsLoader.h"
#include "tests/unit/engine/prefs/PrefsTestSupport.h"

namespace {

namespace fs = std::filesystem;

// The game's assets, with a copy of the background templates this test may change.
class BackgroundAssets {
  public:
    BackgroundAssets() {
        const fs::path game(PELLORIN_DEFAULT_ASSETS);
        for (const auto& e : fs::directory_iterator(game))
            if (e.path().filename() != "templates") fs::create_symlink(e.path(), dir.path() / e.path().filename());
        fs::create_directory(dir.path() / "templates");
        for (const auto& e : fs::directory_iterator(game / "templates"))
            if (e.path().filename() != "background")
                fs::create_symlink(e.path(), dir.path() / "templates" / e.path().filename());
        fs::copy(game / "templates/background", dir.path() / "templates/background");
    }
    engine::AssetRoot Root() const { return engine::AssetRoot(dir.path()); }
    std::string CityFile() const { return (dir.path() / "templates/background/City0.json").string(); }
    engine::Json City() const { return engine::LoadJsonFile(CityFile()); }
    void SetCity(const engine::Json& j) const { std::ofstream(CityFile()) << j.dump(2); }

    prefs_test::TempDir dir;
};

TEST(BackgroundCheck, TheGameBackgroundsCoverTheView) {
    const engine::AssetRoot assets(PELLORIN_DEFAULT_ASSETS);
    for (bool test : {false, true}) {
        const pellorin::SettingsBundle b = pellorin::LoadSettingsBundle(assets, test);
        for (const pellorin::CityData& city : b.citySetting->cities)
            EXPECT_NO_THROW(pellorin::CheckBackgroundTemplate(assets, city.BGPrefabPath)) << city.BGPrefabPath;
    }
}

TEST(BackgroundCheck, SettingsRefuseALayerTooShortForTheViewPlusOneTile) {
    BackgroundAssets a;
    const struct {
        int keep;        // tiles left on the field layer (one view wide)
        float scale;     // x scale of every field tile
        bool accepted;
    } cases[] = {{4, 1.0f, true}, {3, 1.0f, true}, {2, 1.0f, false}, {1, 1.0f, false}, {0, 1.0f, false},
                 {2, 2.0f, true}, {3, 0.5f, false}};
    const engine::Json original = a.City();
    for (const auto& c : cases) {
        engine::Json city = original;
        engine::Json& field = city["children"][2];
        ASSERT_EQ(field["name"], "Field");
        engine::Json& tiles = field["children"];
        while (tiles.size() > size_t(c.keep)) tiles.erase(tiles.size() - 1);
        for (engine::Json& t : tiles) t["transform"]["scale"] = {c.scale, 1.0f};
        a.SetCity(city);
        SCOPED_TRACE(std::to_string(c.keep) + " tiles at scale " + std::to_string(c.scale));
        if (c.accepted) {
            EXPECT_NO_THROW(pellorin::LoadSettingsBundle(a.Root(), false));
            continue;
        }
        try {
            pellorin::LoadSettingsBundle(a.Root(), false);
            ADD_FAILURE() << "accepted";
        } catch (const engine::AssetError& e) {
            EXPECT_EQ(e.File(), a.CityFile());
            EXPECT_EQ(e.JsonPath(), "/children/2");
            EXPECT_NE(std::string(e.what()).find("\"Field\" has " + std::to_string(c.keep) + " tiles"),
                      std::string::npos)
                << e.what();
            EXPECT_NE(std::string(e.what()).find("cannot cover the view"), std::string::npos) << e.what();
        }
    }
}

TEST(BackgroundCheck, AScrollingTileWithoutASizeIsRefusedAtItsPath) {
    BackgroundAssets a;
    engine::Json city = a.City();
    city["children"][2]["children"][1]["components"][0].erase("size");
    a.SetCity(city);
    try {
        pellorin::CheckBackgroundTemplate(a.Root(), "templates/background/City0.json");
        ADD_FAILURE() << "accepted";
    } catch (const engine::AssetError& e) {
        EXPECT_EQ(e.JsonPath(), "/children/2/children/1");
    }
}

}  // namespace
