// The settlement screen's stars and lines per outcome, and a failed level's doubled payout, which
// names the gold plainly instead of congratulating.
#include <gtest/gtest.h>

#include "game/data/LevelStarsData.h"
#include "tests/unit/game/screens/HudTestSupport.h"

namespace {

using hud_test::HudWorld;
using pellorin::SettlementPanel;

// One row of the table: how the level is played and ended, then the stars and the line the screen
// must show for it.
struct Outcome {
    const char* name;
    int32_t percentKept;  // of the truck's capacity
    bool pass;
    int32_t stars;
    const char* line;
};

class SettlementOutcome : public ::testing::TestWithParam<Outcome> {};

// Plays a level worth 500 gold and ends it with the given share of hit points.
SettlementPanel* PlayAndSettle(HudWorld& h, int32_t percentKept, bool pass) {
    // Plays and settles in one go. Both multipliers are zero so that no bonus is added to the 500,
    // and the doubled payout is exactly 1000.
    pellorin::LevelData level = level_test::MakeLevel(3);
    level.bonusMultiplier = 0.0f;
    level.comboMultiple = 0.0f;
    h.StartLevel(level);
    h.w.controller->ChangePoints(500, true, false);
    const int32_t hpMax = h.w.Scene().hpMax;
    // Works out the loss from the share to keep, rounding the kept part down. With hpMax 50 and 25
    // percent, 50 * 25 / 100 keeps 12, so 38 are taken. The product is widened to 64 bits so that
    // a large hpMax cannot overflow.
    const int32_t lose = hpMax - int32_t(int64_t(hpMax) * percentKept / 100);
    if (lose > 0) h.w.controller->ChangePoints(-lose, false, false);
    // Losing the last hit points already settles the level, so it is not settled a second time.
    // The screen is opened by hand as a failure, and pass is not consulted.
    if (h.w.Scene().hadSettle()) {
        SettlementPanel* panel = h.Mgr().OpenPanel<SettlementPanel>();
        panel->SetStauts(false);
        h.Frames(1);
        return panel;
    }
    return h.Settle(pass);
}

TEST_P(SettlementOutcome, ShowsItsStarsOneByOneAndItsOwnLine) {
    const Outcome& o = GetParam();
    HudWorld h;
    SettlementPanel* panel = PlayAndSettle(h, o.percentKept, o.pass);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->EarnedStars(), o.stars);
    EXPECT_EQ(h.Text(o.pass ? "SuccessTip" : "FailTip"), o.line);
    EXPECT_EQ(panel->SuccessTip->ActiveSelf(), o.pass);
    EXPECT_EQ(panel->FailTip->ActiveSelf(), !o.pass);
    ASSERT_NE(panel->Stars.Get(), nullptr);
    EXPECT_EQ(panel->Stars->ActiveSelf(), o.pass) << "a failure shows no star slots";

    // Nothing before the banner has landed; then one star after the other.
    EXPECT_EQ(panel->StarsShown(), 0);
    // Stops 0.05 seconds short of the first star. The first step of 0.1 then lands 0.05 past it,
    // and each full interval after that keeps the same margin past the next star.
    h.Seconds(SettlementPanel::kFirstStarSeconds - 0.05f);
    EXPECT_EQ(panel->StarsShown(), 0);
    // Runs through all three slots even when fewer stars were earned, so a star too many would be
    // noticed.
    for (int32_t k = 1; k <= 3; ++k) {
        h.Seconds(k == 1 ? 0.1f : SettlementPanel::kStarIntervalSeconds);
        EXPECT_EQ(panel->StarsShown(), std::min(k, o.stars)) << "after star " << k;
    }
    h.Seconds(1.0f);
    EXPECT_EQ(panel->StarsShown(), o.stars);
    // Each earned star must have finished growing to its full size.
    for (int32_t i = 0; i < o.stars; ++i) EXPECT_NEAR(panel->StarFills[size_t(i)]->LocalScale().x, 1.0f, 1e-4f);
}

// With a pass, fewer hit points kept mean fewer stars. A failure earns none, even with 75 percent
// left. The names become part of the test names, so they have to be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Table, SettlementOutcome,
    ::testing::Values(Outcome{"Full", 100, true, 3, "太棒了！动物们都装上卡车啦"},
                      Outcome{"NinetyPercent", 90, true, 3, "太棒了！动物们都装上卡车啦"},
                      Outcome{"Half", 50, true, 2, "干得不错！大部分动物都上车啦"},
                      Outcome{"AQuarter", 25, true, 1, "好险，总算过关了！下次多护住些动物吧"},
                      Outcome{"TimeRanOutWithPointsLeft", 75, false, 0, "别灰心，升级卡车再来一次！"},
                      Outcome{"TruckEmptied", 0, false, 0, "别灰心，升级卡车再来一次！"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SettlementLines, AreDistinctPerOutcome) {
    // A set drops duplicates, so a size of 4 means no two results share a line.
    std::set<std::string> lines;
    for (int32_t stars = 0; stars <= 3; ++stars) lines.insert(SettlementPanel::ResultLine(stars));
    EXPECT_EQ(lines.size(), 4u);
    EXPECT_STREQ(SettlementPanel::ResultLine(3), "太棒了！动物们都装上卡车啦");
}

TEST(SettlementStars, AReopenedScreenStartsItsStarsAgain) {
    HudWorld h;
    SettlementPanel* panel = PlayAndSettle(h, 100, true);
    h.Seconds(2.0f);
    ASSERT_EQ(panel->StarsShown(), 3);
    h.Press("BtnPickGold");
    h.Seconds(1.0f);
    // The second result earns one star after a first with three, so stars left over from the
    // earlier showing would be seen.
    panel = PlayAndSettle(h, 30, true);
    EXPECT_EQ(panel->StarsShown(), 0);
    h.Seconds(2.0f);
    EXPECT_EQ(panel->StarsShown(), 1);
}

TEST(SettlementFailedPayout, NamesTheGoldPlainlyWithoutACongratulationAndLeaves) {
    HudWorld h;
    SettlementPanel* panel = PlayAndSettle(h, 0, false);
    ASSERT_TRUE(panel->LevelFailed->ActiveSelf());
    const float before = h.Gold();
    ASSERT_TRUE(h.Press("BtnAds"));
    h.Frames(2);
    // The 500 gold of the level, doubled.
    EXPECT_FLOAT_EQ(h.Gold(), before + 1000.0f);
    EXPECT_FALSE(h.Mgr().IsShown("RewardPanel"));
    ASSERT_NE(panel->TxtAdsScore.Get(), nullptr);
    EXPECT_TRUE(panel->TxtAdsScore->Owner().ActiveInHierarchy());
    EXPECT_EQ(h.Text("TxtAdsScore"), "获得金币 1000");
    EXPECT_FALSE(panel->BtnAds->Owner().ActiveSelf());
    EXPECT_TRUE(panel->LevelFailed->ActiveSelf());
    // Nothing more can be collected while the line stands.
    h.Press("BtnPickGold");
    EXPECT_FLOAT_EQ(h.Gold(), before + 1000.0f);
    // Checked just before the hold ends, when the screen must still stand. The further 1.2 seconds
    // cover the remaining 0.1 and the time it takes to leave.
    h.Seconds(SettlementPanel::kFailPayoutHoldSeconds - 0.1f);
    EXPECT_TRUE(h.Mgr().IsShown("SettlementPanel"));
    h.Seconds(1.2f);
    EXPECT_FALSE(h.Mgr().IsShown("SettlementPanel"));
    EXPECT_FALSE(h.Mgr().IsShown("GamePanel"));
    // Leaving must not pay the gold again.
    EXPECT_FLOAT_EQ(h.Gold(), before + 1000.0f);
}

TEST(SettlementFailedPayout, APassStillGetsItsRewardPopUpAndTheNextFailureItsButtonBack) {
    HudWorld h;
    SettlementPanel* panel = PlayAndSettle(h, 0, false);
    h.Press("BtnAds");
    // Long enough for the hold to run out and the screen to close, so the next level starts from a
    // finished failure with its button hidden.
    h.Seconds(3.0f);
    ASSERT_FALSE(h.Mgr().IsShown("SettlementPanel"));
    panel = PlayAndSettle(h, 100, true);
    EXPECT_TRUE(panel->BtnAds->Owner().ActiveSelf());
    EXPECT_FALSE(panel->TxtAdsScore->Owner().ActiveSelf());
    ASSERT_TRUE(h.Press("BtnAds"));
    h.Frames(2);
    EXPECT_TRUE(h.Mgr().IsShown("RewardPanel"));
}

TEST(SettlementCombo, AFailedLevelWithoutScoreShowsNoComboBonusAfterALevelWithACombo) {
    HudWorld h;
    pellorin::LevelData combo = level_test::MakeLevel(2);
    combo.comboMultiple = 10.0f;
    h.StartLevel(combo);
    // Five points of one each, at a combo multiple of 10, give the 50 expected below.
    for (int i = 0; i < 5; ++i) h.w.controller->BonusPoints(1);
    h.Settle(true);
    EXPECT_EQ(h.Text("TxtScoreCombo"), "50");
    h.Press("BtnPickGold");
    h.Seconds(1.0f);

    h.StartLevel(combo);
    // Takes every hit point before anything is scored. That settles the level, so the screen is
    // opened by hand as in PlayAndSettle.
    h.w.controller->ChangePoints(-h.w.Scene().hpMax, false, false);
    SettlementPanel* panel = h.Mgr().OpenPanel<SettlementPanel>();
    panel->SetStauts(false);
    h.Frames(1);
    EXPECT_EQ(h.Text("TxtScoreBase"), "0");
    // The 50 from the level before must not linger.
    EXPECT_EQ(h.Text("TxtScoreCombo"), "0");
    EXPECT_EQ(h.Text("TxtScoreGold"), "0");
}

}  // namespace
