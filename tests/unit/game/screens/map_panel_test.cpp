// The map with three cities (test settings whose cities share the first city's levels and farm): the
// farms lie along the road, locked ones say what opens them, and tapping an unlocked farm moves the
// game there and back, each city keeping its own progress across a restart.
#include <filesystem>
#include <fstream>

#include "engine/assets/Json.h"
#include "engine/ui/UiImage.h"
#include "game/screens/common/BackNavigation.h"
#include "game/screens/menus/MapPanel.h"
#include "game/ui/DialogBox.h"
#include "game/ui/TapFeedback.h"
#include "tests/unit/game/screens/MenusTestSupport.h"

namespace pellorin::testing {
namespace {

namespace fs = std::filesystem;

class MapPanelTest : public MenusFixture {
  protected:
    void SetUp() override {
        MenusFixture::SetUp();
        assets = dataDir.string() + "_assets";
        fs::remove_all(assets);
        fs::copy(PELLORIN_DEFAULT_ASSETS, assets, fs::copy_options::recursive);
        assetsDir = assets.string();
        // Three cities of the test configuration, named apart.
        const fs::path file = assets / "settings/city_setting_test.json";
        engine::Json cities = engine::LoadJsonFile(file);
        engine::Json first = cities["citys"][0];
        const char* names[] = {"阳光农场", "湖畔农场", "雪山牧场"};
        cities["citys"] = engine::Json::array();
        for (int i = 0; i < 3; ++i) {
            engine::Json city = first;
            city["id"] = i;
            city["name"] = names[i];
            city["seedId"] = 0;
            cities["citys"].push_back(city);
        }
        std::ofstream(file, std::ios::trunc) << cities.dump(2);
    }
    void TearDown() override {
        MenusFixture::TearDown();
        fs::remove_all(assets);
    }
    MapPanel* OpenMap() {
        if (!Ui().IsShown("MainPanel")) return nullptr;
        if (!Press("MainPanel", "BtnMap")) return nullptr;
        Frames(2);
        return Ui().GetShownPanel<MapPanel>();
    }
    MapFarm* Farm(MapPanel* map, size_t i) { return map && i < map->farms.size() ? map->farms[i].Get() : nullptr; }
    int32_t StoredInt(const std::string& key) {
        auto v = GameServices::Of(World()).Prefs().Store().Get(key);
        return v && std::holds_alternative<int32_t>(*v) ? std::get<int32_t>(*v) : -1;
    }

    fs::path assets;
};

TEST_F(MapPanelTest, TheFarmsLieAlongTheRoadAndTheLockedOnesSayWhatOpensThem) {
    BootToMain();
    MapPanel* map = OpenMap();
    ASSERT_NE(map, nullptr);
    ASSERT_EQ(map->farms.size(), 3u);
    const size_t levels = GameServices::Of(World()).GetCity(0).levelSetting->levels.size();
    struct Want {
        const char* name;
        bool locked, current;
        std::string lock;
    };
    const Want want[] = {{"阳光农场", false, true, ""},
                         {"湖畔农场", true, false, "通关阳光农场第" + std::to_string(levels) + "关解锁"},
                         {"雪山牧场", true, false, "通关湖畔农场第" + std::to_string(levels) + "关解锁"}};
    float lastY = -1e9f;
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(want[i].name);
        MapFarm* farm = Farm(map, i);
        ASSERT_NE(farm, nullptr);
        EXPECT_EQ(farm->Owner().Name(), "BtnFarm" + std::to_string(i + 1));
        EXPECT_EQ(farm->TxtName->Text(), want[i].name);
        EXPECT_EQ(farm->Lock->ActiveSelf(), want[i].locked);
        EXPECT_EQ(farm->Current->ActiveSelf(), want[i].current);
        EXPECT_EQ(farm->TxtLock->Text(), want[i].lock);
        EXPECT_EQ(farm->ImgFarm->Sprite(), "sprites/map/farm_" + std::to_string(i) + ".svg") << "each its own picture";
        EXPECT_EQ(farm->ImgFarm->GetColor() == MapFarm::kLockedTint, want[i].locked);
        // Up the road, one stop above the other.
        const float y = farm->GetComponent<engine::RectTransform>()->AnchoredPosition().y;
        EXPECT_GT(y, lastY);
        lastY = y;
    }
    // A tap on a locked farm answers with what opens it, and the game stays where it was.
    ASSERT_TRUE(Press("MapPanel", "BtnFarm3"));
    Frames(2);
    EXPECT_TRUE(Ui().IsShown("MapPanel"));
    EXPECT_EQ(User().CurCityId(), 0);
    DialogBox* bubble = TapFeedback::Of(World()).Speaking();
    ASSERT_NE(bubble, nullptr);
    EXPECT_EQ(bubble->TxtContent->Text(), want[2].lock);
    // The level select opens from the map too, and the back key leads home from the map.
    ASSERT_TRUE(Press("MapPanel", "BtnLevels"));
    Frames(2);
    EXPECT_TRUE(Ui().IsShown("LevelPanel"));
    EXPECT_FALSE(Ui().IsShown("MapPanel"));
    ASSERT_TRUE(Press("LevelPanel", "BtnClose"));
    Frames(2);
    ASSERT_NE(OpenMap(), nullptr);
    screens::GoBack(World(), {});
    Frames(2);
    EXPECT_TRUE(Ui().IsShown("MainPanel"));
    EXPECT_FALSE(Ui().IsShown("MapPanel"));
}

TEST_F(MapPanelTest, SwitchingFarmsBackAndForthKeepsEachCitysProgress) {
    BootToMain();
    User().UnlockLevel(0, 5);
    User().UnlockCity(1);
    User().UnlockCity(2);
    Shown("MainPanel")->RefreshPanel();
    EXPECT_EQ(Text("MainPanel", "TxtCurLevel"), "6");

    struct Step {
        const char* farm;
        int32_t city;
        const char* level;  // the main screen's current level afterwards (numbers count every city's)
    };
    const Step steps[] = {{"BtnFarm2", 1, "13"}, {"BtnFarm1", 0, "6"}, {"BtnFarm3", 2, "25"}, {"BtnFarm2", 1, "16"}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.farm);
        MapPanel* map = OpenMap();
        ASSERT_NE(map, nullptr);
        ASSERT_TRUE(Press("MapPanel", s.farm));
        Frames(2);
        EXPECT_FALSE(Ui().IsShown("MapPanel"));
        ASSERT_TRUE(Ui().IsShown("MainPanel")) << "the map closes to the main screen of the chosen farm";
        EXPECT_EQ(User().CurCityId(), s.city);
        EXPECT_EQ(StoredInt("CurCityId_Test"), s.city) << "saved at once";
        EXPECT_EQ(Text("MainPanel", "TxtCurLevel"), s.level);
        // Progress made in the second city stays with it.
        if (s.city == 1 && User().UnlockedCityLevel().Find(1) && *User().UnlockedCityLevel().Find(1) == 0)
            User().UnlockLevel(3);
    }
    // The farm in play carries the marker.
    MapPanel* map = OpenMap();
    ASSERT_NE(map, nullptr);
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(Farm(map, i)->Current->ActiveSelf(), i == 1) << i;

    // After a restart the game is in the same farm, and every farm has kept its levels.
    Boot();
    EXPECT_EQ(User().CurCityId(), 1);
    EXPECT_EQ(User().GetCurLevel(), 3);
    EXPECT_EQ(*User().UnlockedCityLevel().Find(0), 5);
    EXPECT_EQ(*User().UnlockedCityLevel().Find(2), 0);
}

}  // namespace
}  // namespace pellorin::testing
