// The stars a settled level earns, and the best result per level that every settlement keeps.
#include <gtest/gtest.h>

#include "game/bootstrap/GameMain.h"
#include "game/data/LevelStarsData.h"
#include "game/level/GameLogicController.h"
#include "game/level/LevelStars.h"
#include "tests/unit/game/level/LevelTestSupport.h"

namespace {

using level_test::MakeLevel;
using pellorin::LevelStars;

struct StarsCase {
    bool pass;
    int32_t hp;
    int32_t hpMax;
    int32_t stars;
};

class StarThresholds : public ::testing::TestWithParam<StarsCase> {};

TEST_P(StarThresholds, FollowTheShareOfHitPointsKept) {
    const StarsCase& c = GetParam();
    EXPECT_EQ(LevelStars::ForResult(c.pass, c.hp, c.hpMax), c.stars)
        << (c.pass ? "pass " : "fail ") << c.hp << "/" << c.hpMax;
}

INSTANTIATE_TEST_SUITE_P(
    Table, StarThresholds,
    ::testing::Values(
        // Passed: at least 90 % three, at least 50 % two, below that one.
        StarsCase{true, 40, 40, 3}, StarsCase{true, 36, 40, 3}, StarsCase{true, 35, 40, 2},
        StarsCase{true, 20, 40, 2}, StarsCase{true, 19, 40, 1}, StarsCase{true, 10, 40, 1},
        StarsCase{true, 1, 40, 1}, StarsCase{true, 0, 40, 1}, StarsCase{true, 9, 10, 3},
        StarsCase{true, 8, 10, 2}, StarsCase{true, 5, 10, 2}, StarsCase{true, 4, 10, 1},
        StarsCase{true, 899, 1000, 2}, StarsCase{true, 900, 1000, 3}, StarsCase{true, 499, 1000, 1},
        StarsCase{true, 2000000000, 2000000000, 3}, StarsCase{true, 1799999999, 2000000000, 2},
        StarsCase{true, 5, 0, 1},
        // Failed: none, whatever was left.
        StarsCase{false, 0, 40, 0}, StarsCase{false, 40, 40, 0}, StarsCase{false, 30, 40, 0}));

class LevelStarsSettlementTest : public ::testing::Test {
  protected:
    // Plays level `id` and ends it with `hpLeft` hit points (a loss straight to the truck).
    const pellorin::SettlementRecord& Play(int id, int32_t hpLeft, bool pass) {
        w.controller->StartGame(MakeLevel(id));
        const int32_t lose = w.Scene().hpMax - hpLeft;
        if (lose > 0) w.controller->ChangePoints(-lose, false, false);
        w.controller->SettleGame(pass);
        return *w.controller->LastSettlement;
    }
    pellorin::LevelStarsData& Best() { return *pellorin::GameServices::Of(w.main->GetWorld()).GetDataMgr().GetLevelStarsData(); }
    int32_t CityId() { return pellorin::GameServices::Of(w.main->GetWorld()).GetCurCity().id; }

    level_test::LevelWorld w;
};

TEST_F(LevelStarsSettlementTest, ThePassedLevelsStarsAreReportedAndKept) {
    const auto& r = Play(2, 1 << 30, true);  // the truck comes home full
    EXPECT_EQ(r.hpMax, w.Scene().hpMax);
    EXPECT_EQ(r.hp, r.hpMax);
    EXPECT_EQ(r.stars, 3);
    EXPECT_EQ(r.bestStars, 3);
    EXPECT_TRUE(r.newBest);
    EXPECT_EQ(Best().GetStars(CityId(), 2), 3);
    // Stored at once, not only in the loaded record.
    EXPECT_EQ(pellorin::LevelStarsData::GetLocalData(w.services->Prefs())->GetStars(CityId(), 2), 3);
}

TEST_F(LevelStarsSettlementTest, AWeakerRunKeepsTheBestAndABetterOneRaisesIt) {
    w.controller->StartGame(MakeLevel(3));
    const int32_t hpMax = w.Scene().hpMax;
    ASSERT_GE(hpMax, 4);
    w.controller->SettleGame(false);

    const auto& one = Play(3, hpMax / 4, true);
    EXPECT_EQ(one.stars, 1);
    EXPECT_TRUE(one.newBest);
    const auto& two = Play(3, hpMax * 3 / 4, true);
    EXPECT_EQ(two.stars, 2);
    EXPECT_TRUE(two.newBest);
    const auto& weaker = Play(3, 1, true);
    EXPECT_EQ(weaker.stars, 1);
    EXPECT_FALSE(weaker.newBest);
    EXPECT_EQ(weaker.bestStars, 2);
    EXPECT_EQ(Best().GetStars(CityId(), 3), 2);
}

TEST_F(LevelStarsSettlementTest, AFailureEarnsNoStarsAndLeavesTheRecordAlone) {
    w.controller->StartGame(MakeLevel(4));
    w.controller->ChangePoints(-w.Scene().hpMax, false, false);  // the truck is empty: lost
    ASSERT_TRUE(w.controller->LastSettlement);
    const auto& r = *w.controller->LastSettlement;
    EXPECT_FALSE(r.pass);
    EXPECT_EQ(r.stars, 0);
    EXPECT_EQ(r.bestStars, 0);
    EXPECT_FALSE(r.newBest);
    EXPECT_EQ(Best().GetStars(CityId(), 4), 0);
    EXPECT_EQ(w.store->Get(w.services->Prefs().KeyText(pellorin::PersistenceKey::LevelStars)),
              std::nullopt);
    // A failed retry of a passed level keeps its stars.
    Play(4, w.Scene().hpMax, true);
    const auto& again = Play(4, w.Scene().hpMax, false);
    EXPECT_EQ(again.stars, 0);
    EXPECT_EQ(again.bestStars, 3);
}

TEST_F(LevelStarsSettlementTest, TheFirstLevelsHitPointLockStillEarnsStarsByWhatWasKept) {
    w.controller->StartGame(MakeLevel(0));
    w.controller->ChangePoints(-100000, false, false);  // held at 10 hit points, the level goes on
    ASSERT_EQ(w.Scene().hpCurrent(), 10);
    w.controller->SettleGame(true);
    EXPECT_EQ(w.controller->LastSettlement->stars, LevelStars::ForResult(true, 10, w.Scene().hpMax));
    EXPECT_EQ(w.controller->LastSettlement->stars, 1) << "10 of " << w.Scene().hpMax;
}

// ---------------------------------------------------------------- the combo bonus of one level

TEST_F(LevelStarsSettlementTest, TheComboBonusIsMadeOfThisLevelsScoresOnly) {
    pellorin::LevelData first = MakeLevel(1);
    first.comboMultiple = 10.0f;
    w.controller->StartGame(first);
    for (int i = 0; i < 5; ++i) w.controller->BonusPoints(1);
    w.controller->SettleGame(true);
    EXPECT_EQ(w.controller->LastSettlement->combo, 5);
    EXPECT_EQ(w.controller->CalcComboScore(), 50);

    // The next level scores nothing and is lost: nothing scored, no bonus.
    pellorin::LevelData second = MakeLevel(2);
    second.comboMultiple = 10.0f;
    w.controller->StartGame(second);
    w.controller->ChangePoints(-w.Scene().hpMax, false, false);
    ASSERT_FALSE(w.controller->LastSettlement->pass);
    EXPECT_EQ(w.controller->LastSettlement->gameScore, 0);
    EXPECT_EQ(w.controller->LastSettlement->combo, 0);
    EXPECT_EQ(w.controller->CalcComboScore(), 0);
    EXPECT_EQ(w.controller->CalcTotalGold(), 0);

    // A level with two scores has a combo of two, not the five of an earlier level.
    w.controller->StartGame(second);
    w.controller->BonusPoints(1);
    w.controller->BonusPoints(1);
    w.controller->SettleGame(true);
    EXPECT_EQ(w.controller->LastSettlement->combo, 2);
    EXPECT_EQ(w.controller->CalcComboScore(), 20);
}

TEST_F(LevelStarsSettlementTest, AComboRunningIntoTheNextLevelCountsOnlyThatLevelsScores) {
    pellorin::LevelData level = MakeLevel(1);
    level.comboMultiple = 1.0f;
    w.controller->StartGame(level);
    for (int i = 0; i < 4; ++i) w.controller->BonusPoints(1);
    // Started again on top of the running level, without a settlement between.
    w.controller->StartGame(level);
    w.controller->BonusPoints(1);
    EXPECT_EQ(w.controller->CalcComboScore(), 1);
}

}  // namespace
