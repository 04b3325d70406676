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
    int32_t Authored() { return int32_t(GameServices::Of(World()).GetGameLevels().levels.size()); }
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
    BootToMain();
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
    BootToMain();
    ASSERT_EQ(Authored(), 12);
    GameServices::Of(World()).GetDataMgr().GetLevelStarsData();
    // Generated levels 13 and 14 reached, 13 passed with two stars.
    User().UnlockLevel(13);
    GameServices::Of(World()).LevelStars().RecordStars(0, 12, 2);
    LevelPanel* panel = OpenLevelSelect();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->PageCount(), 2);
    EXPECT_EQ(panel->CurrentPage(), 1);
    EXPECT_EQ(ShownButtons(*panel), (std::vector<std::string>{"BtnLevel13", "BtnLevel14", "BtnLevel15"}));
    struct Case {
        size_t button;
        const char* name;
        bool locked;
        int stars;
    };
    for (Case c : {Case{0, "第13关", false, 2}, Case{1, "第14关", false, 0}, Case{2, "第15关", true, 0}}) {
        ButtonLevel& b = *panel->buttons[c.button].Get();
        SCOPED_TRACE(c.name);
        EXPECT_EQ(b.Owner().GetComponentInChildren<engine::UiText>()->Text(), c.name);
        EXPECT_EQ(b.IsLocked(), c.locked);
        EXPECT_EQ(b.Stars(), c.stars);
    }
    EXPECT_EQ(panel->buttons[2]->LockedText(), "通过第14关解锁");
    EXPECT_EQ(Text("LevelPanel", "TxtPage"), "第13-15关");
    EXPECT_TRUE(Active("LevelPanel", "BtnPrevPage"));
    EXPECT_FALSE(Active("LevelPanel", "BtnNextPage"));

    ASSERT_TRUE(Press("LevelPanel", "BtnPrevPage"));
    Frames(1);
    EXPECT_EQ(panel->CurrentPage(), 0);
    EXPECT_EQ(ShownButtons(*panel).size(), 12u);
    EXPECT_EQ(ShownButtons(*panel).front(), "BtnLevel1");
    for (auto& ref : panel->buttons) EXPECT_FALSE(ref->IsLocked()) << ref->Owner().Name();
    EXPECT_EQ(panel->buttons[0]->Owner().GetComponentInChildren<engine::UiText>()->Text(), "第1关");
    EXPECT_EQ(Text("LevelPanel", "TxtPage"), "第1-12关");
    EXPECT_FALSE(Active("LevelPanel", "BtnPrevPage"));
    EXPECT_TRUE(Active("LevelPanel", "BtnNextPage"));

    ASSERT_TRUE(Press("LevelPanel", "BtnNextPage"));
    Frames(1);
    EXPECT_EQ(panel->CurrentPage(), 1);
    // Its button starts the generated level, the one its number makes.
    ASSERT_TRUE(Press("LevelPanel", "BtnLevel14"));
    Frames(1);
    EXPECT_TRUE(Ui().IsShown("GamePanel"));
    GameScene* scene = Gm().GetLogicController()->GetGameScene();
    ASSERT_NE(scene, nullptr);
    const LevelData expected = GenerateLevel(GameServices::Of(World()).GetCitySetting(), 13);
    EXPECT_EQ(scene->level.id, 13);
    EXPECT_EQ(scene->level.TotalTime, expected.TotalTime);
    EXPECT_EQ(scene->level.multiplier, expected.multiplier);
    EXPECT_EQ(Text("GamePanel", "TxtCurLevel"), "14");
    EXPECT_EQ(Text("GamePanel", "TxtTargetLevel"), "15");
}

TEST_F(LevelSelectPages, PassingTheLastAuthoredLevelGoesOnToTheNextNumber) {
    BootToMain();
    const int32_t last = Authored() - 1;
    User().UnlockLevel(last);
    Frames(61);
    EXPECT_EQ(Text("MainPanel", "TxtCurLevel"), std::to_string(last + 1));
    ASSERT_TRUE(Press("MainPanel", "BtnStart"));
    Frames(90);
    GameLogicController* controller = Gm().GetLogicController();
    ASSERT_NE(controller->GetGameScene(), nullptr);
    EXPECT_EQ(controller->GetGameScene()->level.id, last);
    controller->SettleGame(true);
    // The first generated level is the player's now, in memory and in the store.
    EXPECT_EQ(User().GetCurLevel(), last + 1);
    EXPECT_EQ(GameServices::Of(World()).Prefs().GetDataStr(PersistenceKey::UnlockedCityLevel, ""),
              "{\"0\":" + std::to_string(last + 1) + "}");
    EXPECT_GE(GameServices::Of(World()).LevelStars().GetStars(0, last), 1);
}
