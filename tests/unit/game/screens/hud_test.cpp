/*
 * Checks the in-level HUD and the screens that follow it by running a simulated level and reading
 * texts, bars and buttons back. A typical test builds a HudWorld, starts a level, feeds it points,
 * hits or presses, and steps frames or seconds, since bars, curtains and ad rewards settle only as
 * time passes. Settlement tests go on from there: the level is settled, its gold is collected
 * plainly or doubled through an advert, and the gold store's change event is counted to prove a
 * single credit. Worlds are built per test or per case, so gold and unlocks do not carry over.
 */
#include <gtest/gtest.h>

#include "game/data/ProjectHelper.h"
#include "game/economy/GoldStore.h"
#include "game/economy/LevelPayout.h"
#include "game/features/ContinueScoreFeature.h"
#include "tests/unit/game/screens/HudTestSupport.h"

namespace {

using hud_test::HudWorld;
using level_test::MakeLevel;
using pellorin::GamePanel;
using pellorin::LevelData;
using pellorin::ProjectHelper;
using pellorin::RewardPanel;
using pellorin::SettlementPanel;

// Gives the tests a level with a known length, 60 s unless a test asks for another.
LevelData Level(int id, int totalTime = 60) {
    LevelData level = MakeLevel(id);
    level.TotalTime = totalTime;
    return level;
}

// ---------------------------------------------------------------- hit points

struct HpCase {
    // Hit points out of the maximum of 10 that the test sets, so 6 stands for a bar value of 0.6.
    int32_t hp;
    const char* fill;
};

class HudHpBarTest : public ::testing::TestWithParam<HpCase> {};

TEST_P(HudHpBarTest, ColourFollowsTheBarValue) {
    HudWorld h;
    // The level is started on the controller alone and the panel opened by hand, so that the
    // maximum of 10 is in place before the HUD opens.
    h.w.controller->StartGame(Level(1));
    h.w.Scene().hpMax = 10;
    h.w.Scene().SetHpCurrent(10);
    GamePanel* hud = h.Mgr().OpenPanel<GamePanel>();
    ASSERT_NE(hud, nullptr);
    h.Frames(1);
    // The bar starts full with ImageGreed showing, so the other colours can only come from the
    // change below.
    ASSERT_EQ(hud->ShownHpFill(), hud->ImageGreed.Get());

    // The second argument is the change from the full 10: a case with 7 left passes -3.
    hud->OnChange_HP(GetParam().hp, GetParam().hp - 10, false);
    h.Seconds(0.5f);
    EXPECT_FLOAT_EQ(hud->SliderHp->Value(), float(GetParam().hp) / 10.0f);
    ASSERT_NE(hud->ShownHpFill(), nullptr);
    EXPECT_EQ(hud->ShownHpFill()->Owner().Name(), GetParam().fill);
    // Exactly one colour is shown, and it is what the bar fills with.
    int shown = 0;
    // ActiveSelf adds 1 for each image switched on, so a sum of 1 rules out both an empty bar and
    // two colours at once.
    for (auto* img : {hud->ImageGreed.Get(), hud->ImageYel.Get(), hud->ImageRed.Get()})
        shown += img->Owner().ActiveSelf();
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(hud->SliderHp->FillRect(), hud->ShownHpFill()->Rect());
    EXPECT_EQ(h.Text("TxtCarHp"), ProjectHelper::ShowNumber(GetParam().hp, true));
}

// The cases sit on both sides of each colour change: 6 of 10 still shows ImageGreed and 5 shows
// ImageYel, 2 still shows ImageYel and 1 shows ImageRed. The ends, 10 and 0, are covered too.
INSTANTIATE_TEST_SUITE_P(Thresholds, HudHpBarTest,
                         ::testing::Values(HpCase{10, "ImageGreed"}, HpCase{7, "ImageGreed"},
                                           HpCase{6, "ImageGreed"}, HpCase{5, "ImageYel"},
                                           HpCase{3, "ImageYel"}, HpCase{2, "ImageYel"},
                                           HpCase{1, "ImageRed"}, HpCase{0, "ImageRed"}));

TEST(HudTest, RedTrailFollowsTheBarAfterADelay) {
    HudWorld h;
    h.w.controller->StartGame(Level(1));
    h.w.Scene().hpMax = 10;
    GamePanel* hud = h.Mgr().OpenPanel<GamePanel>();
    h.Frames(1);
    hud->OnChange_HP(4, -6, false);
    h.Frames(9);  // 0.15 s: the bar has moved, the trail has not yet
    EXPECT_FLOAT_EQ(hud->SliderHp->Value(), 0.4f);
    EXPECT_FLOAT_EQ(hud->SliderHpRed->Value(), 1.0f);
    // 21 frames have now passed, 0.35 s in all, and the trail must have caught up with the bar at
    // 0.4.
    h.Frames(12);
    EXPECT_FLOAT_EQ(hud->SliderHpRed->Value(), 0.4f);
    EXPECT_EQ(hud->intHp, 4);
}

TEST(HudTest, HitsOfTheLevelReachTheHud) {
    HudWorld h;
    GamePanel* hud = h.StartLevel(Level(1));
    const int32_t hpMax = h.w.Scene().hpMax;
    // Keeps the single hit below from using up the hit points and ending the level.
    ASSERT_GT(hpMax, 2);
    h.w.controller->ChangePoints(-1, false, false);
    // The second argument picks the target: false changed the hit points by -1, true adds 25 to
    // the score.
    h.w.controller->ChangePoints(25, true, false);
    h.Seconds(0.5f);
    EXPECT_EQ(h.Text("TxtCarHp"), ProjectHelper::ShowNumber(hpMax - 1, true));
    EXPECT_EQ(hud->gameScore, 25);
    EXPECT_EQ(h.Text("TxtScore"), ProjectHelper::ShowNumber(25.0f, true));
    // Closed, the HUD hears nothing more.
    h.Mgr().ClosePanel("GamePanel");
    h.w.controller->ChangePoints(10, true, false);
    h.Seconds(0.5f);
    // Had the closed HUD still been listening, the 10 points would have made this 35.
    EXPECT_EQ(hud->gameScore, 25);
}

// ---------------------------------------------------------------- texts

TEST(HudTest, LevelNumbersAreIdPlusOneAndGoOnPastTheLastAuthoredLevel) {
    HudWorld h;
    const int32_t levels = int32_t(h.w.controller->GetCurCity().levelSetting->levels.size());
    ASSERT_GE(levels, 2);
    h.StartLevel(Level(0));
    EXPECT_EQ(h.Text("TxtCurLevel"), "1");
    EXPECT_EQ(h.Text("TxtTargetLevel"), "2");
    EXPECT_EQ(h.Text("TxtScore"), ProjectHelper::ShowNumber(0.0f, true));
    EXPECT_EQ(h.Text("TxtCarHp"), ProjectHelper::ShowNumber(h.w.Scene().hpMax, true));
    // The level is settled before its HUD closes, so the next StartLevel does not begin on top of
    // a running one.
    h.w.controller->SettleGame(true);
    h.Mgr().ClosePanel("GamePanel");

    // The last city's levels go on, generated, numbered after every city's; only the very last number
    // is Max.
    const pellorin::CitySetting& cities = pellorin::GameServices::Of(h.w.world).GetCitySetting();
    const int32_t lastCity = int32_t(cities.cities.size()) - 1;
    // The city is unlocked first, then made the current one, so that the levels below are numbered
    // as the last city's.
    h.w.User().UnlockCity(lastCity);
    h.w.User().SwitchCity(lastCity);
    const int32_t n = pellorin::AuthoredLevelCount(cities, lastCity);
    // Level numbers start at 1, so the number of this city's first level less 1 is the count of
    // levels before it. If that first number is 21, before is 20.
    const int32_t before = pellorin::LevelNumber(cities, lastCity, 0) - 1;
    struct Case {
        int32_t id;
        std::string cur, target;
    };
    // With before at 20 and n at 10, id 9 is the last authored level and shows 30 and 31; id 10 is
    // the first generated one and shows 31 and 32. The third case is the very last level, which
    // has no number to aim for.
    for (const Case& c : {Case{n - 1, std::to_string(before + n), std::to_string(before + n + 1)},
                          Case{n, std::to_string(before + n + 1), std::to_string(before + n + 2)},
                          Case{pellorin::LastLevelIndex(cities, lastCity), std::to_string(pellorin::kMaxLevelNumber), "Max"}}) {
        h.StartLevel(Level(c.id));
        EXPECT_EQ(h.Text("TxtCurLevel"), c.cur) << c.id;
        EXPECT_EQ(h.Text("TxtTargetLevel"), c.target) << c.id;
        h.w.controller->SettleGame(true);
        h.Mgr().ClosePanel("GamePanel");
    }
}

// ---------------------------------------------------------------- weapon button

TEST(HudTest, WithoutASpecialWeaponTheButtonIsHidden) {
    HudWorld h;
    // A skill id of zero or less means that no special weapon is chosen.
    ASSERT_LE(h.w.User().CurSkillId(), 0);
    GamePanel* hud = h.StartLevel(Level(1));
    EXPECT_FALSE(hud->BtnWeapon->Owner().ActiveSelf());
    EXPECT_EQ(h.ui->FindActive("BtnWeapon"), nullptr);
}

TEST(HudTest, WeaponButtonWorksOncePerLevel) {
    HudWorld h;
    h.w.User().UnlockSkill(1);
    // Unlocking the skill is expected to select it as well; the rest of the test relies on that.
    ASSERT_EQ(h.w.User().CurSkillId(), 1);
    GamePanel* hud = h.StartLevel(Level(1));
    ASSERT_TRUE(hud->BtnWeapon->Owner().ActiveSelf());

    ASSERT_TRUE(h.Press("BtnWeapon"));
    // The timer's address is kept so that a second press can be shown to leave the same timer in
    // place.
    pellorin::TimerObj* timer = h.skills->activeTimer.Get();
    ASSERT_NE(timer, nullptr);
    EXPECT_EQ(hud->skillTimes, 1);
    h.Press("BtnWeapon");
    EXPECT_EQ(h.skills->activeTimer.Get(), timer) << "a second click armed the weapon again";

    // The activation time starts with the first drag; the ring empties with it.
    h.skills->UseSkill({0, 0, 0}, pellorin::MakeSkillParams({0.1f, 0, 0}));
    h.Seconds(timer->duration * 0.5f);
    EXPECT_NEAR(hud->ImgSkillCD->FillAmount(), 0.5f, 0.05f);
    // The duration is read before the step begins, while the timer still exists; the extra half
    // second carries the test past its end.
    h.Seconds(timer->duration * 0.5f + 0.5f);
    EXPECT_EQ(h.skills->activeTimer.Get(), nullptr);
    EXPECT_FALSE(hud->BtnWeapon->Interactable());
    EXPECT_FLOAT_EQ(hud->ImgWeapon->Owner().LocalScale().x, 1.0f);

    // After the cooldown the button stays spent for the rest of the level.
    hud->BtnWeaponOnClick();
    // The handler was called directly, past the disabled button, so it is the handler itself that
    // must refuse a second use.
    EXPECT_EQ(h.skills->activeTimer.Get(), nullptr);
    EXPECT_EQ(hud->skillTimes, 1);

    // The settlement hides it (its buttons sit there); the next level hands it out again.
    h.w.controller->SettleGame(true);
    EXPECT_FALSE(hud->BtnWeapon->Owner().ActiveSelf());
    EXPECT_EQ(h.ui->FindActive("BtnWeapon"), nullptr);
    h.Mgr().ClosePanel("GamePanel");
    h.StartLevel(Level(2));
    // The panel pointer from the first level is used again, so the test relies on the reopened HUD
    // being the same object.
    EXPECT_TRUE(hud->BtnWeapon->Owner().ActiveSelf());
    EXPECT_TRUE(hud->BtnWeapon->Interactable());
    EXPECT_TRUE(h.Press("BtnWeapon"));
    EXPECT_NE(h.skills->activeTimer.Get(), nullptr);
}

// ---------------------------------------------------------------- pause

TEST(HudTest, PauseButtonPausesAndResumes) {
    HudWorld h;
    GamePanel* hud = h.StartLevel(Level(1));
    // The running time scale is remembered because a resume must bring back this value, whatever
    // it was.
    const float speed = h.w.world.TimeScale();
    ASSERT_TRUE(h.Press("BtnPause"));
    EXPECT_TRUE(hud->isPause);
    EXPECT_EQ(h.w.world.TimeScale(), 0.0f);
    ASSERT_TRUE(h.Press("BtnPause"));
    EXPECT_FALSE(hud->isPause);
    EXPECT_EQ(h.w.world.TimeScale(), speed);
}

// ---------------------------------------------------------------- danger warning

class HudDangerTest : public ::testing::Test {
  protected:
    // Prepares a level whose danger time starts at 30 s with a pause of 4 s, so the warning is due
    // at 32 s and spawning returns at 34 s. The settings must be in place before StartLevel.
    void SetUp() override {
        // A copy is changed, which leaves the settings object it was taken from as it was.
        auto setting = std::make_shared<pellorin::GameSetting>(pellorin::GameServices::Of(h.w.world).GetGameSetting());
        setting->DangerousPauseTime = 4.0f;
        h.w.main->settingMgr->gameSetting = setting;
        // Both setting slots get the same copy, so the 4 s hold whichever of the two is read.
        h.w.main->settingMgr->gameSetting_test = setting;
        LevelData level = Level(1, 60);
        level.DangerousTime = 30.0f;
        hud = h.StartLevel(level);
    }
    bool Spawning() { return h.w.spawn->Enabled(); }
    // The flag and the visible object must agree before the warning counts as shown.
    bool Warned() { return hud->isShowDrangerous && hud->Drangerous_1->ActiveSelf(); }
    // Steps to `t` seconds of level time.
    void At(float t) {
        while (h.w.Scene().playTime < t) h.Frames(1);
    }

    HudWorld h;
    GamePanel* hud = nullptr;
};

TEST_F(HudDangerTest, SpawningPausesAndTheWarningComesHalfway) {
    // The times lie 0.1 s before and after 30, 32 and 34 s, which leaves room for the length of a
    // frame.
    At(29.9f);
    EXPECT_TRUE(Spawning());
    EXPECT_FALSE(Warned());
    At(30.1f);
    EXPECT_FALSE(Spawning());
    EXPECT_FALSE(Warned());
    At(31.9f);
    EXPECT_FALSE(Warned());
    At(32.1f);
    EXPECT_TRUE(Warned());
    EXPECT_FALSE(Spawning());
    At(33.9f);
    EXPECT_FALSE(Spawning());
    At(34.1f);
    EXPECT_TRUE(Spawning());
    EXPECT_FALSE(hud->isShowDrangerous);
    // Once per level.
    At(50.0f);
    EXPECT_TRUE(Spawning());
    EXPECT_FALSE(hud->isShowDrangerous);
}

TEST_F(HudDangerTest, APauseHoldsTheDangerPause) {
    // One second of the four has passed when the player pauses, so three must remain on resuming.
    At(31.0f);
    h.Press("BtnPause");
    // Ten seconds pass while the level time stands still; counted against the danger pause, they
    // would end it more than twice over.
    h.Seconds(10.0f);
    EXPECT_FALSE(Spawning());
    EXPECT_FALSE(Warned());
    h.Press("BtnPause");
    // A resume does not bring the items back before the pause is over.
    h.Frames(2);
    EXPECT_FALSE(Spawning());
    // The warning still comes at 32 s of level time, not earlier by the time spent paused.
    At(32.1f);
    EXPECT_TRUE(Warned());
    At(34.1f);
    EXPECT_TRUE(Spawning());
}

TEST(HudTest, NoDangerTimeNoPause) {
    HudWorld h;
    h.StartLevel(Level(1, 60));
    h.Seconds(40.0f);
    // 40 s go by within the 60 s level, and the spawn point must still be enabled with no danger
    // time set.
    EXPECT_TRUE(h.w.spawn->Enabled());
}

// ---------------------------------------------------------------- settlement

// A level whose settlement pays 500 gold: score 500, no combo, source multiplier 1.
HudWorld& LevelWorth500(HudWorld& h) {
    LevelData level = Level(1);
    level.comboMultiple = 0.0f;
    h.StartLevel(level);
    h.w.controller->ChangePoints(500, true, false);
    return h;
}

TEST(HudSettlementTest, FiguresAreShown) {
    HudWorld h;
    LevelWorth500(h);
    // Confirms that the combo adds nothing, so the total and the gold can be expected to equal the
    // base score of 500.
    ASSERT_EQ(h.w.controller->CalcComboScore(), 0);
    h.Settle(true);
    EXPECT_EQ(h.Text("TxtScoreBase"), "500");
    EXPECT_EQ(h.Text("TxtScoreTotal"), "500");
    EXPECT_EQ(h.Text("TxtScoreCombo"), "0");
    EXPECT_EQ(h.Text("TxtScoreGold"), "500");
}

TEST(HudSettlementTest, EveryRowIsWrittenInFullAndNothingToDoubleOffersNoAdvert) {
    struct Case {
        int64_t points;
        bool pass;
        bool advert;
    };
    // The same score is tried passed and failed, since both offer gold to double; the level with
    // no points has none to offer.
    for (const Case c : {Case{11842, true, true}, Case{11842, false, true}, Case{0, false, false}}) {
        SCOPED_TRACE(std::to_string(c.points) + (c.pass ? " passed" : " failed"));
        // A new world for each case keeps the score and the offered gold of one from reaching the
        // next.
        HudWorld h;
        LevelData level = Level(1);
        level.comboMultiple = 0.0f;
        h.StartLevel(level);
        if (c.points > 0) h.w.controller->ChangePoints(c.points, true, false);
        h.Settle(c.pass);
        // The expected gold comes from the payout itself, so the test does not depend on how a
        // score is turned into gold.
        const int64_t gold = pellorin::LevelPayout::Of(h.w.world).Offered();
        EXPECT_EQ(gold > 0, c.advert);
        EXPECT_EQ(h.Text("TxtScoreBase"), std::to_string(c.points)) << "not abbreviated to 11.84K";
        EXPECT_EQ(h.Text("TxtScoreTotal"), std::to_string(c.points));
        EXPECT_EQ(h.Text("TxtScoreGold"), std::to_string(gold));
        EXPECT_EQ(h.ui->FindActive("BtnAds") != nullptr, c.advert);
        EXPECT_NE(h.ui->FindActive("BtnPickGold"), nullptr);
    }
}

TEST(HudSettlementTest, PickGoldPaysTheLevelsGoldOnceAndLeaves) {
    HudWorld h;
    LevelWorth500(h);
    SettlementPanel* panel = h.Settle(true);
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->LevelSucceed->ActiveSelf());
    EXPECT_FALSE(panel->LevelFailed->ActiveSelf());
    // The gold goes through the store, which reports it once.
    int goldChanges = 0;
    // The handler is held in a variable because the same one has to be passed to Remove later. It
    // captures a local by reference, so it must be removed before that local goes away.
    const engine::Event<>::Handler counter([&goldChanges] { ++goldChanges; });
    pellorin::GoldStore& store = pellorin::GameServices::Of(h.w.main->GetWorld()).GetGoldStore();
    store.OnGoldChanged.Add(counter);
    const float before = h.Gold();
    ASSERT_TRUE(h.Press("BtnPickGold"));
    EXPECT_FLOAT_EQ(h.Gold(), before + 500.0f);
    // The gold has been collected by now, so neither another pick nor the advert button may pay or
    // start a video.
    h.Press("BtnPickGold");
    h.Press("BtnAds");
    h.Frames(1);
    EXPECT_FLOAT_EQ(h.Gold(), before + 500.0f);
    EXPECT_EQ(goldChanges, 1);
    store.OnGoldChanged.Remove(counter);
    EXPECT_EQ(h.ads->plays, 0);
    // Behind the curtain both the result and the HUD close.
    h.Seconds(1.0f);
    EXPECT_FALSE(h.Mgr().IsShown("SettlementPanel"));
    EXPECT_FALSE(h.Mgr().IsShown("GamePanel"));
    EXPECT_FALSE(h.Mgr().IsShown("TransitionPanel"));
}

TEST(HudSettlementTest, AFailedLevelShowsItsBannerAndItsGoldCanBeCollected) {
    HudWorld h;
    LevelWorth500(h);
    SettlementPanel* panel = h.Settle(false);
    EXPECT_TRUE(panel->LevelFailed->ActiveSelf());
    EXPECT_TRUE(panel->FailTip->ActiveSelf());
    EXPECT_FALSE(panel->LevelSucceed->ActiveSelf());
    EXPECT_FALSE(panel->SuccessParticle->ActiveSelf());
    const float before = h.Gold();
    h.Press("BtnPickGold");
    // Failing does not reduce the payout here: the same 500 is credited as for a passed level.
    EXPECT_FLOAT_EQ(h.Gold(), before + 500.0f);
}

// One advert outcome: how many reward notifications the ad sends, whether they are marked
// verified, whether they come from another thread, and the gold expected in the end.
struct AdCase {
    const char* name;
    int rewards;
    bool verified;
    bool offThread;
    float paid;
};

class HudAdTest : public ::testing::TestWithParam<AdCase> {};

TEST_P(HudAdTest, DoublePayoutIsPaidOncePerReward) {
    const AdCase& c = GetParam();
    HudWorld h;
    // The fake ad service must be set up before the button is pressed, because the press is what
    // starts the ad.
    h.ads->rewards = c.rewards;
    h.ads->verified = c.verified;
    h.ads->offThread = c.offThread;
    LevelWorth500(h);
    SettlementPanel* panel = h.Settle(true);
    int goldChanges = 0;
    const engine::Event<>::Handler counter([&goldChanges] { ++goldChanges; });
    pellorin::GoldStore& store = pellorin::GameServices::Of(h.w.main->GetWorld()).GetGoldStore();
    store.OnGoldChanged.Add(counter);
    const float before = h.Gold();
    ASSERT_TRUE(h.Press("BtnAds"));
    EXPECT_EQ(h.ads->plays, 1);
    EXPECT_EQ(h.ads->loads, 1) << "the next ad is fetched right after the request";
    // Paid in the next frame, on the main thread.
    h.Frames(2);
    EXPECT_FLOAT_EQ(h.Gold(), before + c.paid);
    // A case that pays nothing leaves early, so it has to collect the plain gold and remove its
    // counter here.
    if (c.paid == 0.0f) {
        // No reward: the screen stays and the plain payout still works.
        EXPECT_TRUE(h.Mgr().IsShown("SettlementPanel"));
        EXPECT_FALSE(h.Mgr().IsShown("RewardPanel"));
        ASSERT_TRUE(h.Press("BtnPickGold"));
        EXPECT_FLOAT_EQ(h.Gold(), before + 500.0f);
        EXPECT_EQ(goldChanges, 1);
        store.OnGoldChanged.Remove(counter);
        return;
    }
    RewardPanel* reward = h.Mgr().GetShownPanel<RewardPanel>();
    ASSERT_NE(reward, nullptr);
    // Twice the level's 500, shown as a single sum.
    EXPECT_EQ(h.Text("RewardTextNum"), "1000");
    EXPECT_TRUE(reward->RewardGold->ActiveSelf());
    EXPECT_EQ(h.Text("RewardText"), "");
    // A late second notification, or the other button, pays nothing more.
    panel->RewardBackHandler(true, 1, "Coin");
    h.Frames(2);
    h.Press("BtnPickGold");
    EXPECT_FLOAT_EQ(h.Gold(), before + 1000.0f);
    // Counting store changes tells one credit of 1000 from two of 500, which the gold total alone
    // could not.
    EXPECT_EQ(goldChanges, 1) << "one credit through the store, doubled";
    store.OnGoldChanged.Remove(counter);
    // Closing the pop-up leaves the screen through the curtain.
    ASSERT_TRUE(h.Press("BtnBG"));
    EXPECT_FALSE(h.Mgr().IsShown("RewardPanel"));
    h.Seconds(1.0f);
    EXPECT_FALSE(h.Mgr().IsShown("SettlementPanel"));
    EXPECT_FALSE(h.Mgr().IsShown("GamePanel"));
}

INSTANTIATE_TEST_SUITE_P(Rewards, HudAdTest,
                         ::testing::Values(AdCase{"OneRewardOffThread", 1, true, true, 1000.0f},
                                           AdCase{"OneRewardOnMainThread", 1, true, false, 1000.0f},
                                           AdCase{"UnverifiedStillCounts", 1, false, true, 1000.0f},
                                           AdCase{"TwoNotificationsPayOnce", 2, true, true, 1000.0f},
                                           AdCase{"NoRewardPaysNothing", 0, true, true, 0.0f}),
                         [](const ::testing::TestParamInfo<AdCase>& info) {
                             // GoogleTest takes this as the test's name suffix, so each name must
                             // be unique and made of letters and digits, without spaces.
                             return std::string(info.param.name);
                         });

TEST(HudSettlementTest, ARewardFromAnEarlierSettlementDoesNotPayTheNextOne) {
    HudWorld h;
    // The first ad reports no reward of its own; the only one is sent by hand further down.
    h.ads->rewards = 0;
    LevelWorth500(h);
    SettlementPanel* panel = h.Settle(true);
    h.Press("BtnAds");
    h.Press("BtnPickGold");
    // The first settlement ends in full, with its plain gold paid, before the late report arrives.
    h.Seconds(1.0f);
    const float afterFirst = h.Gold();
    // The first ad's reward turns up late, before the panel's next frame of the next settlement.
    panel->RewardBackHandler(true, 1, "Coin");
    LevelWorth500(h);
    h.Settle(true);
    h.Frames(2);
    // Compared before the second settlement is collected, so any difference could only come from
    // the stale reward.
    EXPECT_FLOAT_EQ(h.Gold(), afterFirst);
    EXPECT_FALSE(h.Mgr().IsShown("RewardPanel"));
}

// ---------------------------------------------------------------- reward pop-up

TEST(HudRewardPanelTest, CloseCallbackRunsOnceAndDoesNotSurvive) {
    HudWorld h;
    int calls = 0;
    h.Mgr().OpenPanel<RewardPanel>()->SetData("", "成年期", "", "", "", false)->SetCloseCallBack([&] {
        // The lambda captures the local counter by reference, and the panel closes well within
        // that counter's life.
        ++calls;
    });
    h.Frames(1);
    EXPECT_EQ(h.Text("RewardText"), "成年期");
    EXPECT_FALSE(h.Mgr().GetShownPanel<RewardPanel>()->RewardGold->ActiveSelf());
    ASSERT_TRUE(h.Press("BtnBG"));
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(h.Mgr().IsShown("RewardPanel"));

    // Opened again without a callback: if the panel had kept the old one, closing it would raise
    // the count to 2.
    h.Mgr().OpenPanel<RewardPanel>()->SetData("", "", "", "20", "", true);
    h.Frames(1);
    ASSERT_TRUE(h.Press("BtnBG"));
    EXPECT_EQ(calls, 1);
}

}  // namespace
