// The level select past the last authored level: the generated levels a player has reached follow on
// pages of twelve (the next one locked), the panel opens on the page of the highest unlocked level,
// the arrows turn the pages, and a generated level's button starts that level.
#include <gtest/gtest.h>

#include "engine/ui/Selectable.h"
#include "engine/ui/UiText.h"
#include "game/data/LevelStarsData.h"
#include "game/data/PersistentDataMgr.h"
#include "game/level/GameLogicController.h"
#include "game/screens/menus/LevelPanel.h"
#include "game/settings/EndlessLevels.h"
#include "tests/unit/game/screens/MenusTestSupport.h"

using namespace pellorin;
using pellorin::testing::MenusFixture;

class LevelSelectPages : public MenusFixture {
  protected:
    // Boots to the main screen in the last city, whose levels go on.
    void BootToLastCity() {
        BootToMain();
        const int32_t last = int32_t(GameServices::Of(World()).GetCitySetting().cities.size()) - 1;
        User().UnlockCity(last);
        User().SwitchCity(last);
        city = last;
        // The numbers of the cities before it come first.
        before = GameServices::Of(World()).LevelNumberOf(0) - 1;
    }
    std::string Number(int32_t n) { return std::to_string(before + n); }
    int32_t Authored() { return int32_t(GameServices::Of(World()).GetGameLevels().levels.size()); }
    int32_t city = 0;
    int32_t before = 0;
    LevelPanel* OpenLevelSelect() {
        Press("MainPanel", "BtnLevel");
        Frames(2);
        return dynamic_cast<LevelPanel*>(Shown("LevelPanel"));
    }
    // The names of the page's buttons that show, in order.
    std::vector<std::string> ShownButtons(LevelPanel& panel) {
        std::vector<std::string> names;
        for (auto& ref : panel.buttons)
            if (ButtonLevel* b = ref.Get(); b && b->Owner().ActiveInHierarchy()) names.push_back(b->Owner().Name());
        return names;
    }
};

TEST_F(LevelSelectPages, BeforeTheGeneratedLevelsOnePageSaysTheyWillCome) {
    BootToLastCity();
    LevelPanel* panel = OpenLevelSelect();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->PageCount(), 1);
    EXPECT_EQ(ShownButtons(*panel).size(), size_t(Authored()));
    EXPECT_FALSE(Active("LevelPanel", "BtnPrevPage"));
    EXPECT_FALSE(Active("LevelPanel", "BtnNextPage"));
    EXPECT_TRUE(Active("LevelPanel", "TxtPage"));
    EXPECT_EQ(Text("LevelPanel", "TxtPage"), LevelPanel::kEndlessHint);
}

TEST_F(LevelSelectPages, AtAGeneratedLevelItOpensOnItsPageAndTurnsBack) {
    BootToLastCity();
    ASSERT_EQ(Authored(), 12);
    GameServices::Of(World()).GetDataMgr().GetLevelStarsData();
    // The city's generated levels 13 and 14 reached, 13 passed with two stars.
    User().UnlockLevel(13);
    GameServices::Of(World()).LevelStars().RecordStars(city, 12, 2);
    LevelPanel* panel = OpenLevelSelect();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->PageCount(), 2);
    EXPECT_EQ(panel->CurrentPage(), 1);
    EXPECT_EQ(ShownButtons(*panel),
              (std::vector<std::string>{"BtnLevel" + Number(13), "BtnLevel" + Number(14), "BtnLevel" + Number(15)}));
    struct Case {
        size_t button;
        int number;
        bool locked;
        int stars;
    };
    for (Case c : {Case{0, 13, false, 2}, Case{1, 14, false, 0}, Case{2, 15, true, 0}}) {
        ButtonLevel& b = *panel->buttons[c.button].Get();
        SCOPED_TRACE(c.number);
        EXPECT_EQ(b.Owner().GetComponentInChildren<engine::UiText>()->Text(), "第" + Number(c.number) + "关");
        EXPECT_EQ(b.IsLocked(), c.locked);
        EXPECT_EQ(b.Stars(), c.stars);
    }
    EXPECT_EQ(panel->buttons[2]->LockedText(), "通过第" + Number(14) + "关解锁");
    EXPECT_EQ(Text("LevelPanel", "TxtPage"), "第" + Number(13) + "-" + Number(15) + "关");
    EXPECT_TRUE(Active("LevelPanel", "BtnPrevPage"));
    EXPECT_FALSE(Active("LevelPanel", "BtnNextPage"));

    ASSERT_TRUE(Press("LevelPanel", "BtnPrevPage"));
    Frames(1);
    EXPECT_EQ(panel->CurrentPage(), 0);
    EXPECT_EQ(ShownButtons(*panel).size(), 12u);
    EXPECT_EQ(ShownButtons(*panel).front(), "BtnLevel" + Number(1));
    for (auto& ref : panel->buttons) EXPECT_FALSE(ref->IsLocked()) << ref->Owner().Name();
    EXPECT_EQ(Text("LevelPanel", "TxtPage"), "第" + Number(1) + "-" + Number(12) + "关");
    EXPECT_FALSE(Active("LevelPanel", "BtnPrevPage"));
    EXPECT_TRUE(Active("LevelPanel", "BtnNextPage"));

    ASSERT_TRUE(Press("LevelPanel", "BtnNextPage"));
    Frames(1);
    EXPECT_EQ(panel->CurrentPage(), 1);
    // Its button starts the generated level, the one its number makes.
    ASSERT_TRUE(Press("LevelPanel", "BtnLevel" + Number(14)));
    Frames(1);
    EXPECT_TRUE(Ui().IsShown("GamePanel"));
    GameScene* scene = Gm().GetLogicController()->GetGameScene();
    ASSERT_NE(scene, nullptr);
    const LevelData expected = GenerateLevel(GameServices::Of(World()).GetCitySetting(), 13);
    EXPECT_EQ(scene->level.id, 13);
    EXPECT_EQ(scene->level.TotalTime, expected.TotalTime);
    EXPECT_EQ(scene->level.multiplier, expected.multiplier);
    EXPECT_EQ(Text("GamePanel", "TxtCurLevel"), Number(14));
    EXPECT_EQ(Text("GamePanel", "TxtTargetLevel"), Number(15));
}

TEST_F(LevelSelectPages, PassingTheLastAuthoredLevelGoesOnToTheNextNumber) {
    BootToLastCity();
    const int32_t last = Authored() - 1;
    User().UnlockLevel(last);
    Frames(61);
    EXPECT_EQ(Text("MainPanel", "TxtCurLevel"), Number(last + 1));
    ASSERT_TRUE(Press("MainPanel", "BtnStart"));
    Frames(90);
    GameLogicController* controller = Gm().GetLogicController();
    ASSERT_NE(controller->GetGameScene(), nullptr);
    EXPECT_EQ(controller->GetGameScene()->level.id, last);
    controller->SettleGame(true);
    // The first generated level is the player's now, in memory and in the store.
    EXPECT_EQ(User().GetCurLevel(), last + 1);
    const std::string stored = GameServices::Of(World()).Prefs().GetDataStr(PersistenceKey::UnlockedCityLevel, "");
    EXPECT_NE(stored.find("\"" + std::to_string(city) + "\":" + std::to_string(last + 1)), std::string::npos) << stored;
    EXPECT_GE(GameServices::Of(World()).LevelStars().GetStars(city, last), 1);
}
