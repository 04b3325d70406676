// The pop-up of a new city: a pass of the first city's last level brings it up over the main screen
// after the settlement, naming the city, its seed and its offline income in the language in use;
// "前往" moves the player there (the main screen, the level select and the farm follow), "稍后再去"
// and the back key leave the player in the old city with the new one unlocked.
#include <gtest/gtest.h>

#include <string>

#include "game/economy/GameFarm.h"
#include "game/level/GameLogicController.h"
#include "game/screens/common/BackNavigation.h"
#include "game/screens/menus/CityUnlockPanel.h"
#include "tests/unit/game/screens/MenusTestSupport.h"

namespace {

using pellorin::GameFarm;
using pellorin::testing::MenusFixture;

class CityUnlockPanelTest : public MenusFixture {
  protected:
    // Passes the last level of the first city and collects its gold: the main screen comes back with
    // the pop-up over it.
    void PassTheFirstCity() {
        unlockTo = 11;
        Boot();
        Frames(2);
        PlayLevel(11);
        Frames(2);
        pellorin::GameMain::Of(World())->GetLogicController()->SettleGame(true);
        Frames(90);
        ASSERT_TRUE(Press("SettlementPanel", "BtnPickGold"));
        Frames(240);
        ASSERT_TRUE(Ui().IsShown("MainPanel"));
        ASSERT_TRUE(Ui().IsShown("CityUnlockPanel"));
    }
};

TEST_F(CityUnlockPanelTest, NamesTheNewCityInEitherLanguage) {
    struct Case {
        const char* lang;
        const char* name;
        const char* reward;
        const char* income;
    };
    for (const Case& c : {Case{"zh", "河畔农场", "获得玉米种子×1", "离线收益×3"},
                          Case{"en", "Riverside Farm", "Corn seeds ×1", "Offline income ×3"}}) {
        lang = c.lang;
        PassTheFirstCity();
        EXPECT_EQ(Text("CityUnlockPanel", "TxtCityName"), c.name) << c.lang;
        EXPECT_EQ(Text("CityUnlockPanel", "TxtReward"), c.reward) << c.lang;
        EXPECT_EQ(Text("CityUnlockPanel", "TxtIncome"), c.income) << c.lang;
        auto* picture = Find<engine::UiImage>("CityUnlockPanel", "ImgCity");
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(picture->Sprite(), "sprites/menus/city_1.svg");
        app.reset();
        std::filesystem::remove_all(dataDir);
    }
}

TEST_F(CityUnlockPanelTest, GoingThereMovesTheMainScreenTheLevelsAndTheFarm) {
    PassTheFirstCity();
    // Under the pop-up the board leads on from the first city's last level to the next city's first.
    EXPECT_EQ(Text("MainPanel", "TxtCurLevel"), "12");
    EXPECT_EQ(Text("MainPanel", "TxtTargetLevel"), "13");
    ASSERT_TRUE(Press("CityUnlockPanel", "BtnGo"));
    Frames(30);
    EXPECT_FALSE(Ui().IsShown("CityUnlockPanel"));
    EXPECT_EQ(User().CurCityId(), 1);
    EXPECT_EQ(pellorin::GameServices::Of(World()).Prefs().GetDataInt(pellorin::PersistenceKey::CurCityId, -1), 1);
    EXPECT_EQ(Text("MainPanel", "TxtCurLevel"), "13") << "the numbers count every city's levels";
    EXPECT_EQ(GameFarm::Of(World()).GetAllAnimal().front().id, 6) << "the riverside farm's chicken";
    // The level select lists the new city's levels: only its first is open.
    Ui().OpenPanel("LevelPanel");
    Frames(2);
    auto* second = Find<engine::Button>("LevelPanel", "BtnLevel14");
    ASSERT_NE(second, nullptr);
    EXPECT_FALSE(second->IsInteractable());
    auto* first = Find<engine::Button>("LevelPanel", "BtnLevel13");
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->IsInteractable());
}

TEST_F(CityUnlockPanelTest, LaterOrBackLeavesThePlayerWhereTheyAre) {
    for (const char* way : {"BtnLater", "back"}) {
        PassTheFirstCity();
        if (std::string(way) == "back")
            pellorin::screens::GoBack(World(), [] {});
        else
            ASSERT_TRUE(Press("CityUnlockPanel", way));
        Frames(30);
        EXPECT_FALSE(Ui().IsShown("CityUnlockPanel")) << way;
        EXPECT_EQ(User().CurCityId(), 0) << way;
        EXPECT_EQ(User().UnlockedCity(), 1) << way;
        EXPECT_EQ(Text("MainPanel", "TxtCurLevel"), "12") << way;
        app.reset();
        std::filesystem::remove_all(dataDir);
    }
}

}  // namespace
