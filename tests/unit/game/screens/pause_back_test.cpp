// The pause menu over a level and the back key through the menus, on a returning player's game.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/World.h"
#include "game/data/TutorialData.h"
#include "game/level/AbstractItem.h"
#include "game/level/GameLogicController.h"
#include "game/screens/common/BackNavigation.h"
#include "game/screens/hud/PausePanel.h"
#include "game/settings/GameSetting.h"
#include "game/weapons/SkillManager.h"
#include "tests/unit/game/screens/MenusTestSupport.h"

using namespace pellorin;
using pellorin::testing::MenusFixture;
using Source = GameLogicController::PauseSource;

namespace {

// Gives the pause and back key tests a level under way, a back key to press, and a record of the
// player's progress to compare with once the level has been given up.
class PauseBackTest : public MenusFixture {
  protected:
    // Dereferences the controller unchecked, so it is meant for use after a boot.
    GameLogicController& Level() { return *Gm().GetLogicController(); }
    // Hands over a quit action that only counts, so that a test can see the game being asked to
    // quit without ending the run.
    screens::BackStep Back() { return screens::GoBack(World(), [this] { ++quits; }); }
    // A level under way: items in the air and some score.
    void PlayAWhile(int levelId) {
        BootToMain();
        PlayLevel(levelId);
        Frames(150);
        ASSERT_TRUE(Level().InPlayGame);
        // Both lists must hold something, otherwise a later check that the old items are gone
        // would pass without testing anything.
        ASSERT_FALSE(Level().GetGameScene()->enemies.empty() && Level().GetGameScene()->props.empty());
        Level().BonusPoints(40);
        ASSERT_GT(Level().GetGameScene()->gameScore, 0);
        // The baseline is taken while the level runs and after the bonus, so whatever differs
        // later was kept from the abandoned level.
        gold = User().Gold();
        unlocked = User().GetCurLevel();
        plays = pellorin::GameServices::Of(World()).GetDataMgr().GetTutorialData()->PlayTimes;
    }
    // Nothing of the abandoned level was paid, unlocked, counted or settled.
    void ExpectNothingKept() {
        // Compared with what PlayAWhile stored, so that function has to run first. The missing
        // settlement, panel and event show that the level was dropped and not quietly finished.
        EXPECT_EQ(User().Gold(), gold);
        EXPECT_EQ(User().GetCurLevel(), unlocked);
        EXPECT_EQ(pellorin::GameServices::Of(World()).GetDataMgr().GetTutorialData()->PlayTimes, plays);
        EXPECT_FALSE(Level().LastSettlement.has_value());
        EXPECT_FALSE(Ui().IsShown("SettlementPanel"));
        EXPECT_FALSE(HasEvent("engine", "Level Over"));
    }
    // Collects references to the items that still exist, leaving out entries whose object is gone.
    // A Ref turns false when its object is destroyed, so a test can keep this list across a
    // restart and see whether the old items were removed.
    std::vector<engine::Ref<AbstractItem>> LiveItems() {
        std::vector<engine::Ref<AbstractItem>> items;
        for (auto& r : Level().GetGameScene()->enemies)
            if (r) items.push_back(r);
        for (auto& r : Level().GetGameScene()->props)
            if (r) items.push_back(r);
        return items;
    }

    int quits = 0;
    float gold = 0.0f;
    int32_t unlocked = 0;
    int32_t plays = 0;
};

TEST_F(PauseBackTest, BackPausesTheLevelWithTheMenuAndBackAgainResumes) {
    PlayAWhile(1);
    // The level may run at a speed other than 1, so the scale is remembered; resuming must bring
    // back this value and not simply 1.
    const float speed = World().TimeScale();
    const float remaining = Level().gameTimer->countdown;
    const screens::BackStep step = Back();
    EXPECT_EQ(step.result, screens::BackResult::Pressed);
    EXPECT_EQ(step.button, "BtnPause");
    EXPECT_TRUE(Ui().IsShown(PausePanel::panelName));
    EXPECT_TRUE(Level().IsPausedBy(Source::Player));
    EXPECT_EQ(World().TimeScale(), 0.0f);
    Frames(120);
    // Compared exactly: at time scale 0 not even a fraction of a second may leave the clock in
    // these 120 frames.
    EXPECT_EQ(Level().gameTimer->countdown, remaining);
    EXPECT_TRUE(Ui().IsShown(PausePanel::panelName));

    // The same key now finds the menu on top and presses its resume button.
    EXPECT_EQ(Back().button, "BtnResume");
    EXPECT_FALSE(Ui().IsShown(PausePanel::panelName));
    EXPECT_FALSE(Level().IsPaused());
    EXPECT_EQ(World().TimeScale(), speed);
    Frames(10);
    EXPECT_LT(Level().gameTimer->countdown, remaining);

    // The HUD's own pause button does the same, and the menu's resume button ends it.
    ASSERT_TRUE(Press("GamePanel", "BtnPause"));
    EXPECT_TRUE(Ui().IsShown(PausePanel::panelName));
    ASSERT_TRUE(Press(PausePanel::panelName, "BtnResume"));
    EXPECT_FALSE(Ui().IsShown(PausePanel::panelName));
    EXPECT_FALSE(Level().IsPaused());
}

// Losing the focus has to count as a pause by the player. A pause tied to the focus alone would
// end when the window gets it back and drop the player into a running level.
TEST_F(PauseBackTest, LosingTheFocusShowsTheMenuAndTheLevelWaitsForThePlayer) {
    PlayAWhile(1);
    World().SetFocus(false);
    Frames(1);
    EXPECT_TRUE(Ui().IsShown(PausePanel::panelName));
    World().SetFocus(true);
    Frames(30);
    EXPECT_TRUE(Level().IsPausedBy(Source::Player));
    EXPECT_EQ(World().TimeScale(), 0.0f) << "coming back to the window does not throw the player in";
    ASSERT_TRUE(Press(PausePanel::panelName, "BtnResume"));
    EXPECT_FALSE(Level().IsPaused());
}

TEST_F(PauseBackTest, RestartAsksThenPlaysTheSameLevelAfreshAndPaysNothing) {
    PlayAWhile(2);
    // Held from before the restart, because afterwards the scene's lists speak of the new level.
    const std::vector<engine::Ref<AbstractItem>> before = LiveItems();
    ASSERT_FALSE(before.empty());
    ASSERT_TRUE(Press("GamePanel", "BtnPause"));
    ASSERT_TRUE(Press(PausePanel::panelName, "BtnRestart"));
    // The question is asked before anything is thrown away: give up this level, its earnings will
    // not be kept.
    EXPECT_EQ(Text("ShowDialogPanel_2Btn", "TxtContent"), "放弃本关？\n本关的收获不会保留");
    // Cancelled (by the back key) the question goes and the menu stays.
    EXPECT_EQ(Back().button, "BtnCancel");
    EXPECT_FALSE(Ui().IsShown("ShowDialogPanel_2Btn"));
    EXPECT_TRUE(Ui().IsShown(PausePanel::panelName));
    // Refusing the question takes away the question alone; were the pause to end with it, the
    // level would run on under the menu.
    EXPECT_TRUE(Level().IsPaused());

    ASSERT_TRUE(Press(PausePanel::panelName, "BtnRestart"));
    ASSERT_TRUE(Press("ShowDialogPanel_2Btn", "BtnOK"));
    // One frame is run so that the destroyed items are really gone before they are checked.
    Frames(1);
    for (const auto& item : before) EXPECT_FALSE(item) << "an item of the abandoned level is still there";
    EXPECT_FALSE(Ui().IsShown("ShowDialogPanel_2Btn"));
    EXPECT_FALSE(Ui().IsShown(PausePanel::panelName));
    EXPECT_TRUE(Ui().IsShown("GamePanel"));
    EXPECT_TRUE(Level().InPlayGame);
    EXPECT_FALSE(Level().IsPaused());
    EXPECT_EQ(Level().GetGameScene()->level.id, 2);
    EXPECT_EQ(Level().GetGameScene()->gameScore, 0);
    EXPECT_EQ(Level().GetGameScene()->hpCurrent(), Level().GetGameScene()->hpMax);
    EXPECT_EQ(Text("GamePanel", "TxtScore"), "0");
    // The pause had set the time scale to 0, so the new start has to put the level's own speed
    // back.
    EXPECT_EQ(World().TimeScale(), Level().GetGameSetting().GameSpeed);
    // A fresh clock: one frame has run of it (the abandoned one had run for two and a half seconds).
    EXPECT_NEAR(Level().gameTimer->countdown, float(Level().GetGameScene()->level.TotalTime), 0.05f);
    ExpectNothingKept();
    // The new start runs: the back key pauses it as any level.
    Frames(30);
    EXPECT_EQ(Back().button, "BtnPause");
}

// Leaving for the main screen ends the level behind a curtain, and unlike a normal end it must
// bring no settlement.
TEST_F(PauseBackTest, HomeAsksThenGoesToTheMainScreenWithoutASettlement) {
    PlayAWhile(1);
    const std::vector<engine::Ref<AbstractItem>> before = LiveItems();
    ASSERT_TRUE(Press("GamePanel", "BtnPause"));
    ASSERT_TRUE(Press(PausePanel::panelName, "BtnHome"));
    ASSERT_TRUE(Ui().IsShown("ShowDialogPanel_2Btn"));
    ASSERT_TRUE(Press("ShowDialogPanel_2Btn", "BtnOK"));
    // Behind the curtain the screens swap; the back key waits for it.
    EXPECT_EQ(Back().result, screens::BackResult::Held);
    Frames(120);
    EXPECT_TRUE(Ui().IsShown("MainPanel"));
    EXPECT_FALSE(Ui().IsShown("GamePanel"));
    EXPECT_FALSE(Ui().IsShown(PausePanel::panelName));
    EXPECT_FALSE(Level().InPlayGame);
    // Neither the pause's 0 nor the level's own speed may remain, since the menus run on the same
    // clock.
    EXPECT_EQ(World().TimeScale(), 1.0f);
    EXPECT_FALSE(pellorin::GameServices::Of(World()).GetGameSceneObj()->ActiveSelf()) << "the play field stays behind the main screen";
    for (const auto& item : before) EXPECT_FALSE(item);
    ExpectNothingKept();
}

// Ends the level as lost and then tries both ways to the pause menu, the back key and a lost
// focus. Held means that the key was taken without pressing a button.
TEST_F(PauseBackTest, TheMenuNeverOpensOutsideALevel) {
    PlayAWhile(1);
    Level().SettleGame(false);
    Frames(5);
    ASSERT_TRUE(Ui().IsShown("SettlementPanel"));
    // The settlement waits for its gold: neither the key nor a lost focus reaches the level behind it.
    EXPECT_EQ(Back().result, screens::BackResult::Held);
    World().SetFocus(false);
    Frames(2);
    World().SetFocus(true);
    EXPECT_FALSE(Ui().IsShown(PausePanel::panelName));
    EXPECT_TRUE(Ui().IsShown("SettlementPanel"));
}

// One screen of the walk: the button that opens it, its panel, the button expected for the back
// key, and the frames it needs to disappear.
struct WalkCase {
    const char* opener;  // a main screen button
    const char* panel;   // the screen it opens
    const char* closer;  // the button the back key presses there
    int frames;          // until the screen has gone (slides and curtains)
};

// Takes over the helpers of PauseBackTest, so each row starts from a fresh game and counts quits
// in the same way.
class BackWalkTest : public PauseBackTest, public ::testing::WithParamInterface<WalkCase> {};

TEST_P(BackWalkTest, BackClosesTheScreenAndLandsOnTheMainScreen) {
    const WalkCase& c = GetParam();
    ASSERT_NE(BootToMain(), nullptr);
    // The boot may leave these two on top of the main screen, and the back key would then close
    // them first instead of the screen under test.
    Ui().ClosePanel("CheckInPanel");
    Ui().ClosePanel("OfflinePanel");
    User().UnlockSkill(1);  // so that the weapon screen opens
    (*pellorin::SkillManager::Of(World())).ChangeSkill(1);
    ASSERT_TRUE(Press("MainPanel", c.opener));
    Frames(60);
    ASSERT_TRUE(Ui().IsShown(c.panel));
    const screens::BackStep step = Back();
    EXPECT_EQ(step.result, screens::BackResult::Pressed);
    // Both names are checked, so a key that closed the right screen through another button would
    // still be noticed.
    EXPECT_EQ(step.panel, c.panel);
    EXPECT_EQ(step.button, c.closer);
    Frames(c.frames);
    EXPECT_FALSE(Ui().IsShown(c.panel));
    EXPECT_TRUE(Ui().IsShown("MainPanel"));
    // Closing a screen must not run on into the quit question's answer with the same press.
    EXPECT_EQ(quits, 0);
}

// Two panels are left through BtnBG, and the farm through BtnMain, with 120 frames where the
// others have 30 or fewer. No name generator is given, so GoogleTest numbers the rows from 0 in
// this order.
INSTANTIATE_TEST_SUITE_P(Screens, BackWalkTest,
                         ::testing::Values(WalkCase{"BtnTruck", "TruckPanel", "BtnClose", 30},
                                           WalkCase{"BtnWeapon", "WeaponPanel", "BtnClose", 30},
                                           WalkCase{"BtnLevel", "LevelPanel", "BtnClose", 5},
                                           WalkCase{"TruckCard", "CarSkinPanel", "BtnClose", 5},
                                           WalkCase{"BtnSetting", "SetUpPanel", "BtnBG", 5},
                                           WalkCase{"BtnCheckIn", "CheckInPanel", "BtnBG", 5},
                                           WalkCase{"BtnFarm", "FarmPanel", "BtnMain", 120}));

// Opens the panels directly, without a main screen button, and so takes in ShopPanel, which the
// walk above leaves out. The button must be visible as well as work, since players without a back
// key depend on it.
TEST_F(PauseBackTest, TheSheetsAndPagesHaveACloseButton) {
    ASSERT_NE(BootToMain(), nullptr);
    for (const char* panel : {"TruckPanel", "WeaponPanel", "ShopPanel", "CarSkinPanel"}) {
        Ui().OpenPanel(panel);
        Frames(30);
        ASSERT_TRUE(Active(panel, "BtnClose")) << panel;
        ASSERT_TRUE(Press(panel, "BtnClose")) << panel;
        Frames(30);
        EXPECT_FALSE(Ui().IsShown(panel)) << panel;
    }
}

// Follows the quit question through its answers. The key opens it, the key again refuses it
// without counting a quit, and only after it is asked anew and confirmed with OK does the quit
// action run, once.
TEST_F(PauseBackTest, OnTheMainScreenBackAsksWhetherToQuit) {
    ASSERT_NE(BootToMain(), nullptr);
    Ui().ClosePanel("CheckInPanel");
    Ui().ClosePanel("OfflinePanel");
    EXPECT_EQ(Back().result, screens::BackResult::AskedQuit);
    EXPECT_EQ(Text("ShowDialogPanel_2Btn", "TxtContent"), screens::kQuitQuestion);
    // Back again is "no".
    EXPECT_EQ(Back().button, "BtnCancel");
    EXPECT_FALSE(Ui().IsShown("ShowDialogPanel_2Btn"));
    EXPECT_TRUE(Ui().IsShown("MainPanel"));
    EXPECT_EQ(quits, 0);
    EXPECT_EQ(Back().result, screens::BackResult::AskedQuit);
    ASSERT_TRUE(Press("ShowDialogPanel_2Btn", "BtnOK"));
    EXPECT_EQ(quits, 1);
    // Without a way to quit the main screen keeps the key.
    EXPECT_EQ(screens::GoBack(World(), nullptr).result, screens::BackResult::Held);
    EXPECT_FALSE(Ui().IsShown("ShowDialogPanel_2Btn"));
}

// The about page is opened from the settings and lies above them. Two presses must therefore close
// them in reverse order, one panel each, with the settings still open in between.
TEST_F(PauseBackTest, TheTopmostPopUpClosesFirst) {
    ASSERT_NE(BootToMain(), nullptr);
    Ui().ClosePanel("CheckInPanel");
    Ui().ClosePanel("OfflinePanel");
    ASSERT_TRUE(Press("MainPanel", "BtnSetting"));
    ASSERT_TRUE(Press("SetUpPanel", "BtnAbout"));
    Frames(2);
    ASSERT_TRUE(Ui().IsShown("AboutPanel"));
    EXPECT_EQ(Back().panel, "AboutPanel");
    EXPECT_TRUE(Ui().IsShown("SetUpPanel"));
    EXPECT_EQ(Back().panel, "SetUpPanel");
    EXPECT_FALSE(Ui().IsShown("SetUpPanel"));
}

// A lesson waits for its own steps, so the key may neither close it nor reach the main screen
// below, where it would bring up the quit question. The result still names the panel that held the
// key.
TEST_F(PauseBackTest, ALessonOverlayKeepsTheKey) {
    ASSERT_NE(BootToMain(), nullptr);
    Ui().ClosePanel("CheckInPanel");
    Ui().ClosePanel("OfflinePanel");
    ASSERT_NE(Ui().OpenPanel("NewTutorialPanel"), nullptr);
    const screens::BackStep step = Back();
    EXPECT_EQ(step.result, screens::BackResult::Held);
    EXPECT_EQ(step.panel, "NewTutorialPanel");
    EXPECT_TRUE(Ui().IsShown("NewTutorialPanel"));
    EXPECT_FALSE(Ui().IsShown("ShowDialogPanel_2Btn"));
}

}  // namespace
