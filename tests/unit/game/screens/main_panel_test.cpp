/*
 * Boots a game to its main screen, acts on it as a player would and checks what can then be seen.
 * Most cases press a button by panel and name, run some frames so that screens and tweens can
 * follow, and read back texts, shown panels, running tweens or logged events. Progress is changed
 * through the user's data, after which the screen is refreshed by hand or left to its periodic
 * refresh. Lessons that should be pending have to be set before the boot. The cases go from level
 * numbers and the start of a level to the check-in, the radio, the gold counter and the level
 * select.
 */
#include "game/screens/menus/MainPanel.h"

#include <gtest/gtest.h>

#include <optional>

#include "engine/core/ServiceRegistry.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/economy/CheckInRules.h"
#include "game/economy/GoldStore.h"
#include "game/features/GameEvent.h"
#include "game/level/GameLogicController.h"
#include "game/screens/common/GoldPanel.h"
#include "game/screens/menus/LevelPanel.h"
#include "game/ui/DialogBox.h"
#include "game/ui/TapFeedback.h"
#include "game/weapons/SkillManager.h"
#include "tests/unit/game/screens/MenusTestSupport.h"

using namespace pellorin;
using pellorin::testing::MenusFixture;

// Levels are unlocked by zero-based index while the screen shows numbers from 1, so index 0 reads
// "1" with "2" as the target. The same offset runs through the whole test: unlocking count - 2
// makes count - 1 the current number and count the target.
TEST_F(MenusFixture, LevelNumbersGoOnPastTheLastAuthoredLevelAndReadMaxOnlyAtTheLastNumber) {
    MainPanel* main = BootToMain();
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(Text("MainPanel", "TxtCurLevel"), "1");
    EXPECT_EQ(Text("MainPanel", "TxtTargetLevel"), "2");
    const int count = int(pellorin::GameServices::Of(World()).GetGameLevels().levels.size());
    User().UnlockLevel(count - 2);
    main->RefreshPanel();
    EXPECT_EQ(Text("MainPanel", "TxtTargetLevel"), std::to_string(count));
    User().UnlockLevel(count - 1);
    Frames(61);  // the periodic refresh picks it up by itself
    EXPECT_EQ(Text("MainPanel", "TxtCurLevel"), std::to_string(count));
    // In the last city the generated levels follow its authored ones, numbered after every city's.
    GameServices& gm = GameServices::Of(World());
    // Cities are unlocked and switched to by zero-based id, so the last one is the size less one;
    // with a single city this is 0 and the switch stays where it is.
    const int32_t last = int32_t(gm.GetCitySetting().cities.size()) - 1;
    User().UnlockCity(last);
    User().SwitchCity(last);
    // Read after the switch, so that the count and the numbering below both belong to the last
    // city.
    const int32_t lastCount = int32_t(gm.GetGameLevels().levels.size());
    // The first level's number less one is how many numbers the earlier cities use up. If the
    // first level here were number 13, before would be 12.
    const int32_t before = gm.LevelNumberOf(0) - 1;
    User().UnlockLevel(lastCount - 1);
    main->RefreshPanel();
    // Index lastCount - 1 is the last authored level. With before = 12 and lastCount = 10 it reads
    // 22, and the target 23 is already a generated level, so "Max" must not appear yet.
    EXPECT_EQ(Text("MainPanel", "TxtCurLevel"), std::to_string(before + lastCount));
    EXPECT_EQ(Text("MainPanel", "TxtTargetLevel"), std::to_string(before + lastCount + 1));
    User().UnlockLevel(lastCount);
    main->RefreshPanel();
    // One index further the current level is itself a generated one, and the count simply goes on:
    // 23 and 24 in the same example.
    EXPECT_EQ(Text("MainPanel", "TxtCurLevel"), std::to_string(before + lastCount + 1));
    EXPECT_EQ(Text("MainPanel", "TxtTargetLevel"), std::to_string(before + lastCount + 2));
    User().UnlockLevel(gm.LastLevelIndexOfCurCity());
    main->RefreshPanel();
    // At the last index the city allows, the number must be exactly kMaxLevelNumber, and with no
    // level left to aim at the target turns into a word.
    EXPECT_EQ(Text("MainPanel", "TxtCurLevel"), std::to_string(pellorin::kMaxLevelNumber));
    EXPECT_EQ(Text("MainPanel", "TxtTargetLevel"), "Max");
    const CarLevel* car = GameServices::Of(World()).GetCarLevel(User().CarLevelId());
    ASSERT_NE(car, nullptr);
    EXPECT_EQ(Text("MainPanel", "TxtCarHp"), std::to_string(car->capacity));
}

// With no skill equipped the weapon button must not lead to an empty weapon screen; it answers
// with a shake of its picture, and the label tells when the first weapon comes.
TEST_F(MenusFixture, WithoutAWeaponTheButtonNamesItsUnlockLevelAndOnlyShakes) {
    MainPanel* main = BootToMain();
    ASSERT_NE(main, nullptr);
    ASSERT_EQ((*pellorin::SkillManager::Of(World())).GetCurSkill(), nullptr);
    const auto& skills = (*pellorin::SkillManager::Of(World())).GetAllSkils();
    // The label is built from the entry at index 1, so the list needs two entries before that
    // index may be read.
    ASSERT_GE(skills.size(), 2u);
    EXPECT_TRUE(Active("MainPanel", "TxtWeaponLock"));
    // UnlockLevel is a zero-based index and the label shows a level number: an UnlockLevel of 2
    // reads "第3关解锁", unlocked at level 3.
    EXPECT_EQ(Text("MainPanel", "TxtWeaponLock"),
              "第" + std::to_string(skills[1].UnlockLevel + 1) + "关解锁");

    auto& tweens = engine::TweenSystem::Of(World());
    // Tweens are looked up by the scene object they move, hence the image's owner and not the
    // image component.
    engine::SceneObject* picture = &main->ImgWeapon->Owner();
    ASSERT_TRUE(Press("MainPanel", "BtnWeapon"));
    Frames(1);
    EXPECT_TRUE(tweens.IsTweening(picture));
    EXPECT_EQ(tweens.TweensOf(picture).size(), 1u);
    // A second tap while it shakes starts nothing new.
    ASSERT_TRUE(Press("MainPanel", "BtnWeapon"));
    Frames(1);
    // Two shakes on one picture would both write its rotation, so the count has to stay at one
    // after the second tap.
    EXPECT_EQ(tweens.TweensOf(picture).size(), 1u);
    EXPECT_FALSE(Ui().IsShown("WeaponPanel"));
    Frames(60);
    EXPECT_FALSE(tweens.IsTweening(picture));
    // The shake must end where it began, or the picture would stay tilted and drift further with
    // later taps.
    EXPECT_NEAR(picture->LocalRotation(), 0.0f, 1e-3f);
}

// The counterpart of the locked case: once skill 1 is unlocked the lock label goes, the picture is
// that skill's own, and the same button now opens a screen.
TEST_F(MenusFixture, AnEquippedWeaponShowsAndItsButtonOpensTheWeaponScreen) {
    MainPanel* main = BootToMain();
    ASSERT_NE(main, nullptr);
    User().UnlockSkill(1);
    main->RefreshPanel();
    EXPECT_FALSE(Active("MainPanel", "TxtWeaponLock"));
    EXPECT_EQ(main->ImgWeapon->Sprite(), (*pellorin::SkillManager::Of(World())).GetSkill(1).UIImage);
    ASSERT_TRUE(Press("MainPanel", "BtnWeapon"));
    Frames(20);
    EXPECT_TRUE(Ui().IsShown("WeaponPanel"));
    // The menu buttons slid away under the weapon screen.
    EXPECT_FLOAT_EQ(main->BtnGroup->AnchoredPosition().y, 0.0f);
    // The click is reported under the same name to two separate channels, and each is checked by
    // itself.
    EXPECT_TRUE(HasEvent("engine", "BtnWeapon Click"));
    EXPECT_TRUE(HasEvent("attribution_game", "BtnWeapon Click"));
}

// Follows the start frame by frame, because a wrong order of main screen, curtain and HUD may last
// a single frame and would be missed by a check at the end.
TEST_F(MenusFixture, StartNeverOpensTheHudBeforeTheCurtainHasGone) {
    MainPanel* main = BootToMain();
    ASSERT_NE(main, nullptr);
    User().UnlockLevel(2);
    ASSERT_TRUE(Press("MainPanel", "BtnStart"));
    // A second tap while the curtain runs does not start a second level.
    EXPECT_TRUE(main->IsStarting());
    // Set once a frame is seen with the curtain up and both the main screen and the HUD gone; this
    // proves that the swap happens behind the curtain.
    bool coveredWithoutMain = false;
    int frame = 0;
    // The limit of 120 frames, two seconds, keeps a start that never finishes from hanging the
    // run; the assertion after the loop then fails.
    for (; frame < 120 && !Ui().IsShown("GamePanel"); ++frame) {
        // Calls the handler directly in each round, so a further start is asked for at every stage
        // of the transition, even when the button itself could no longer be pressed.
        main->BtnStartOnClick();
        Frames(1);
        const bool curtain = Ui().IsShown("TransitionPanel");
        const bool hud = Ui().IsShown("GamePanel");
        EXPECT_FALSE(curtain && hud) << "frame " << frame;
        if (curtain && !hud && !Ui().IsShown("MainPanel")) coveredWithoutMain = true;
    }
    EXPECT_TRUE(coveredWithoutMain);
    ASSERT_TRUE(Ui().IsShown("GamePanel"));
    EXPECT_FALSE(Ui().IsShown("TransitionPanel"));
    EXPECT_FALSE(Ui().IsShown("MainPanel"));
    EXPECT_FALSE(Ui().IsShown("GoldPanel"));
    GameScene* scene = Gm().GetLogicController()->GetGameScene();
    ASSERT_NE(scene, nullptr);
    // The highest unlocked level is the one that starts. Its id is the index 2, while the event
    // below carries the number 3.
    EXPECT_EQ(scene->level.id, 2);
    // The start was told once to every channel.
    auto starts = Events("engine");
    // The handler ran once per frame in the loop above, so a single entry shows that the repeated
    // calls were turned away before anything was reported.
    EXPECT_EQ(std::count(starts.begin(), starts.end(), "Start Level"), 1);
    EXPECT_TRUE(HasEvent("attribution", "event_5"));
    EXPECT_TRUE(HasEvent("attribution_game", "Level Start 3"));
    EXPECT_TRUE(HasEvent("attribution_game", "Start Level No Tutorial"));
}

// The lessons are set before the boot so that the game starts with the in-game step pending. The
// level start is still reported, as number 1 for index 0, but the event for a start without a
// tutorial must be left out.
TEST_F(MenusFixture, StartWithATutorialStepPendingSendsNoNoTutorialEvent) {
    lessonsAtBoot = Lessons{};
    lessonsAtBoot->Game_1 = true;
    BootToMain();
    ASSERT_TRUE(Press("MainPanel", "BtnStart"));
    Frames(2);
    EXPECT_TRUE(HasEvent("attribution_game", "Level Start 1"));
    EXPECT_FALSE(HasEvent("attribution_game", "Start Level No Tutorial"));
}

TEST_F(MenusFixture, TheCheckInOpensByItselfAtMostOncePerRun) {
    // A returning player with the first prize due: the boot's main screen opens the calendar …
    BootToMain();
    Frames(1);
    // Without a due prize the calendar would have no reason to open, and its absence in the rounds
    // below would prove nothing.
    ASSERT_TRUE(CheckInRules::Of(World()).HasCheckInReward());
    EXPECT_TRUE(Ui().IsShown("CheckInPanel"));
    // … and no later opening of the main screen in the same run does, though the prize is still due.
    for (int round = 0; round < 2; ++round) {
        Ui().ClosePanel("CheckInPanel");
        Ui().ClosePanel("MainPanel");
        Frames(1);
        Ui().OpenPanel("MainPanel");
        Frames(1);
        EXPECT_FALSE(Ui().IsShown("CheckInPanel")) << "round " << round;
    }
    // The prize is still unclaimed, so what kept the calendar closed was the limit of one opening
    // per run.
    EXPECT_TRUE(CheckInRules::Of(World()).HasCheckInReward());
}

// One row of the dispatch table: the lessons pending at boot and the main step expected on screen.
// The name becomes part of the test's name.
struct DispatchCase {
    const char* name;
    pellorin::testing::PendingLessons steps;
    int tutorialStep;  // 0: none
};

// Joins the menus fixture with a parameter, so that each row boots a game of its own.
class MainDispatch : public MenusFixture, public ::testing::WithParamInterface<DispatchCase> {};

// The check-in prize is due in each row, so the calendar would open if the pending step did not
// hold it back. The screen is closed and opened again to test the opening itself, apart from what
// the boot does.
TEST_P(MainDispatch, APendingMainStepWinsOverTheCheckIn) {
    const DispatchCase c = GetParam();
    lessonsAtBoot = c.steps;
    Boot();
    Frames(1);
    ASSERT_TRUE(CheckInRules::Of(World()).HasCheckInReward());
    // What the boot's opening started is put away: the reopening below must start it again.
    if (NewTutorialPanel* overlay = NewTutorialPanel::Shown(World())) overlay->AbortLesson();
    Ui().ClosePanel("MainPanel");
    Frames(1);
    // Makes sure that the step seen after the reopening was started by it and is not left over
    // from the boot.
    ASSERT_EQ(MainLessonShown(), 0);
    Ui().OpenPanel("MainPanel");
    Frames(1);
    EXPECT_EQ(MainLessonShown(), c.tutorialStep);
    // A main step that is set, even one not shown yet, keeps the check-in back.
    EXPECT_FALSE(Ui().IsShown("CheckInPanel"));
}

namespace {
// Sets the flag whose number equals main and clears the other three; a number outside 1 to 4 would
// set none. Steps(3, 2) gives Main_3 pending after two plays.
pellorin::testing::PendingLessons Steps(int main, int playTimes = 0) {
    pellorin::testing::PendingLessons s;
    s.Main_1 = main == 1;
    s.Main_2 = main == 2;
    s.Main_3 = main == 3;
    s.Main_4 = main == 4;
    s.PlayTimes = playTimes;
    return s;
}
}  // namespace

// The third step is listed twice because it also depends on the play count: after two plays it
// shows, after one it does not, yet the calendar stays closed in both. The name generator must
// return unique names of letters, digits or underscores, as GoogleTest requires.
INSTANTIATE_TEST_SUITE_P(Steps, MainDispatch,
                         ::testing::Values(DispatchCase{"Main1", Steps(1), 1},
                                           DispatchCase{"Main2", Steps(2), 2},
                                           DispatchCase{"Main3AfterTwoPlays", Steps(3, 2), 3},
                                           DispatchCase{"Main3OnFirstPlay", Steps(3, 1), 0},
                                           DispatchCase{"Main4", Steps(4), 4}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MenusFixture, TheRadioIconFollowsTheRunningEvent) {
    MainPanel* main = BootToMain();
    ASSERT_NE(main, nullptr);
    auto* events = engine::ServiceRegistry::Of(World()).FindObject<GameEventManager>();
    ASSERT_NE(events, nullptr);
    // The first half needs a radio without an offer; an event already running after the boot would
    // spoil it.
    ASSERT_EQ(events->CurEvent(), nullptr);
    EXPECT_FALSE(Active("MainPanel", "ImgNew"));
    // Without an offer the radio only answers.
    ASSERT_TRUE(Press("MainPanel", "BtnAd"));
    Frames(1);
    EXPECT_FALSE(Ui().IsShown("RadioPanel"));

    // The scheduler puts an event on offer while the screen is shown: the icon swings at once.
    events->CreatEvent();
    // No frame has run since CreatEvent, so the icon has to react to the event's own notice; the
    // periodic refresh cannot have done it.
    EXPECT_TRUE(Active("MainPanel", "ImgNew"));
    EXPECT_TRUE(engine::TweenSystem::Of(World()).IsTweening(&main->ImgRadio->Owner()));
    // Opened again while the event lasts, it still shows it; told twice, the button has one action.
    Ui().OpenPanel("MainPanel");
    Frames(3);
    EXPECT_TRUE(Active("MainPanel", "ImgNew"));
    main->OnEventStart(events->CurEvent(), nullptr);
    // Being told of the same event again must replace the button's action. With two actions a
    // single tap would take the offer twice.
    EXPECT_EQ(main->BtnAd->onClick.Count(), 1u);
    ASSERT_TRUE(Press("MainPanel", "BtnAd"));
    EXPECT_TRUE(Ui().IsShown("RadioPanel"));
    EXPECT_TRUE(HasEvent("attribution", "event_2"));

    // Taken, the event ends and the icon rests.
    Frames(2);
    EXPECT_EQ(events->CurEvent(), nullptr);
    EXPECT_FALSE(Active("MainPanel", "ImgNew"));
    EXPECT_EQ(main->BtnAd->onClick.Count(), 1u);
    // The swing can be cut off at any angle, so stopping the tween is not enough: the rotation has
    // to be put back to zero.
    EXPECT_FLOAT_EQ(main->ImgRadio->Owner().LocalRotation(), 0.0f);
    ASSERT_TRUE(Press("MainPanel", "BtnAd"));
    Frames(1);
    // A tap on the resting radio must not bring up an offer by itself.
    EXPECT_EQ(events->CurEvent(), nullptr);
}

// Checks the wording without booting a game. The wait is rounded up and is at least one second, so
// the player is not sent back too early: 0.2 s reads 1 second, 59.5 s rounds to 60 and reads 1
// minute, 60.5 s reads 2 minutes, and exactly 240 s stays at 4.
TEST(RadioNoOfferText, SaysWhenTheNextOfferComesRoundedUp) {
    struct Case {
        std::optional<float> seconds;
        const char* text;
    };
    const Case cases[] = {
        {std::nullopt, "暂时没有广播\n稍后再来看看"},
        {0.0f, "暂时没有广播\n约1秒后再来"},
        {0.2f, "暂时没有广播\n约1秒后再来"},
        {59.0f, "暂时没有广播\n约59秒后再来"},
        {59.5f, "暂时没有广播\n约1分钟后再来"},
        {60.5f, "暂时没有广播\n约2分钟后再来"},
        {240.0f, "暂时没有广播\n约4分钟后再来"},
    };
    // The -1 appears only in a failure message, where it marks the row without a time.
    for (const Case& c : cases) EXPECT_EQ(MainPanel::NoOfferText(c.seconds), c.text) << c.seconds.value_or(-1.0f);
}

TEST_F(MenusFixture, TheRadioWithoutAnOfferSaysWhenTheNextComes) {
    MainPanel* main = BootToMain();
    ASSERT_NE(main, nullptr);
    auto* events = engine::ServiceRegistry::Of(World()).FindObject<GameEventManager>();
    ASSERT_NE(events, nullptr);
    ASSERT_EQ(events->CurEvent(), nullptr);
    const std::optional<float> due = events->SecondsToNextOffer();
    // A known time is needed here, otherwise the bubble would have no number to tell.
    ASSERT_TRUE(due.has_value());
    ASSERT_TRUE(Press("MainPanel", "BtnAd"));
    Frames(1);
    // The answer comes as a speech bubble and not as a panel, so it is fetched from the tap
    // feedback.
    pellorin::DialogBox* bubble = pellorin::TapFeedback::Of(World()).Speaking();
    ASSERT_NE(bubble, nullptr);
    EXPECT_EQ(bubble->TxtContent->Text(), MainPanel::NoOfferText(events->SecondsToNextOffer()));
    EXPECT_NE(bubble->TxtContent->Text().find("后再来"), std::string::npos);
    EXPECT_FALSE(Ui().IsShown("RadioPanel"));
}

// Goes to the map and back by the buttons, then changes the balance through the store to see the
// counter follow.
TEST_F(MenusFixture, TheMapButtonOpensTheMapAndTheGoldCounter) {
    MainPanel* main = BootToMain();
    ASSERT_NE(main, nullptr);
    ASSERT_TRUE(Press("MainPanel", "BtnMap"));
    Frames(20);
    EXPECT_TRUE(Ui().IsShown("MapPanel"));
    EXPECT_FALSE(main->DialogBoxMap->isShow()) << "the map is no longer coming soon";
    ASSERT_TRUE(Press("MapPanel", "BtnClose"));
    Frames(2);
    ASSERT_TRUE(Ui().IsShown("MainPanel"));

    // The counter follows the balance the store reports and never shows fractions.
    GoldStore& store = pellorin::GameServices::Of(World()).GetGoldStore();
    // Crediting the difference brings the balance to 10.7 whatever the boot left in it. The text
    // must then be 10, since the fraction is dropped and not rounded up to 11.
    store.Credit(User(), 10.7f - User().Gold());
    Frames(40);
    EXPECT_EQ(Text("GoldPanel", "TxtGold"), "10");
    store.Credit(User(), 12000.0f - User().Gold());
    Frames(40);
    EXPECT_EQ(Text("GoldPanel", "TxtGold"), "12K");
}

// Index 2 is the highest unlocked, so buttons 0 to 2 are open and those from 3 on are locked; each
// button carries its level's own name.
TEST_F(MenusFixture, LevelSelectLocksTheLevelsBeyondTheHighestUnlocked) {
    BootToMain();
    User().UnlockLevel(2);
    ASSERT_TRUE(Press("MainPanel", "BtnLevel"));
    Frames(2);
    ASSERT_TRUE(Ui().IsShown("LevelPanel"));
    EXPECT_FALSE(Ui().IsShown("MainPanel"));
    auto* panel = dynamic_cast<LevelPanel*>(Shown("LevelPanel"));
    ASSERT_NE(panel, nullptr);
    const auto& levels = pellorin::GameServices::Of(World()).GetGameLevels().levels;
    ASSERT_EQ(panel->buttons.size(), levels.size());
    for (size_t i = 0; i < levels.size(); ++i) {
        ButtonLevel* b = panel->buttons[i].Get();
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->IsLocked(), i > 2) << i;
        EXPECT_EQ(b->Owner().GetComponentInChildren<engine::UiText>()->Text(), levels[i].name);
    }
    // A locked button does nothing; an unlocked one starts its level at once.
    EXPECT_FALSE(panel->buttons[5]->Owner().GetComponent<engine::Button>()->Press());
    EXPECT_TRUE(Ui().IsShown("LevelPanel"));
    ASSERT_TRUE(panel->buttons[1]->Owner().GetComponent<engine::Button>()->Press());
    Frames(1);
    EXPECT_TRUE(Ui().IsShown("GamePanel"));
    EXPECT_FALSE(Ui().IsShown("LevelPanel"));
    ASSERT_NE(Gm().GetLogicController()->GetGameScene(), nullptr);
    // Level 2 is the highest unlocked, so an id of 1 shows that the tapped button chose the level.
    EXPECT_EQ(Gm().GetLogicController()->GetGameScene()->level.id, 1);
}
