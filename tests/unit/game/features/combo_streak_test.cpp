/*
 * Plays short levels and checks the features that react to runs of scores or hits: the combo, the
 * rising cost of misses and the bonus for a hit-free stretch. Scores and damage go in through the
 * level controller, the features hear of them through its events, and their timers move on as the
 * world steps at 60 frames a second. Listeners record what the features report. A feature has to
 * exist before a listener can be added, so the level starts first.
 */
#include <gtest/gtest.h>

#include <vector>

#include "game/features/ContinueFailFeature.h"
#include "game/features/FeatureManager.h"
#include "game/features/ContinueScoreFeature.h"
#include "game/features/ZeroFailFeature.h"
#include "tests/unit/game/level/LevelTestSupport.h"

namespace {

using pellorin::FeatureManager;
using pellorin::TimerObj;
using pellorin::TimerStatus;
using FT = pellorin::FeatureManager::FeatureType;

// The status is copied when the event arrives, because the timer behind the pointer goes on
// changing.
struct ComboEvent {
    int32_t count;
    TimerStatus status;
    bool operator==(const ComboEvent&) const = default;
};

class ComboTest : public ::testing::Test {
  protected:
    void SetUp() override {
        pellorin::LevelData level = level_test::MakeLevel(1);
        level.multiplier = 0.0f;
        // Starting the level creates the combo feature; a handler added before that would be
        // dropped.
        w.controller->StartGame(level);
        fm = pellorin::FeatureManager::Of(*w.controller);
        fm->StartUpContinueScore(1.0f);  // a hold time of 1 s
        fm->AddContinueScoreEvent(
            FeatureManager::ContinueScoreHandler([this](int32_t count, TimerObj* timer) {
                events.push_back({count, timer->status});
            }));
    }
    pellorin::ContinueScoreFeature& Combo() { return *fm->GetComboFeature(); }
    // Steps until `seconds` of game time (at scale 1) have passed since the level started.
    void StepTo(float seconds) {
        // Half a frame of tolerance absorbs the rounding that builds up in elapsed, which could
        // otherwise add a frame. Targets are absolute: StepTo(0.5) steps 30 frames, and
        // StepTo(1.0) after it 30 more.
        while (elapsed + 0.5f / 60.0f < seconds) {
            w.world.StepFrames(1);
            elapsed += 1.0f / 60.0f;
        }
    }
    level_test::LevelWorld w;
    FeatureManager* fm = nullptr;
    std::vector<ComboEvent> events;
    // Counts only the frames stepped by StepTo; direct calls to StepFrames are not in it.
    float elapsed = 0.0f;
};

TEST_F(ComboTest, ScoresWithinTheHoldTimeMakeOneCombo) {
    w.controller->BonusPoints(1);
    EXPECT_TRUE(events.empty());  // the first score of a combo shows nothing
    StepTo(0.5f);
    w.controller->BonusPoints(1);
    StepTo(1.0f);
    w.controller->BonusPoints(1);
    EXPECT_EQ(events, (std::vector<ComboEvent>{{2, TimerStatus::playing}, {3, TimerStatus::playing}}));
    // The score at 1.0 s restarted the hold of 1 s, so the combo ends near 2.0 s: still silent at
    // 1.95, reported by 2.1.
    StepTo(1.95f);
    EXPECT_EQ(events.size(), 2u);
    StepTo(2.1f);
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[2], (ComboEvent{3, TimerStatus::ended}));
    // The counter maps a combo's length to how often it was reached; ComboCounter_2 gives the
    // longest one.
    EXPECT_EQ(Combo().GetComboCounter().at(3), 1);
    EXPECT_EQ(Combo().ComboCounter_2(), 3);
    EXPECT_EQ(Combo().continueCount(), 0);
}

TEST_F(ComboTest, ASingleScoreEndsWithCountOneAndIsNotCounted) {
    w.controller->BonusPoints(1);
    StepTo(1.2f);
    // The end is reported even though the score itself was not, so a listener can hear of an end
    // without a start.
    EXPECT_EQ(events, (std::vector<ComboEvent>{{1, TimerStatus::ended}}));
    EXPECT_TRUE(Combo().GetComboCounter().empty());
}

TEST_F(ComboTest, AHitEndsTheComboAtTheTimersNextStep) {
    for (int i = 0; i < 4; ++i) w.controller->BonusPoints(1);
    // Drops the reports for counts 2 to 4, leaving just what the hit causes.
    events.clear();
    w.controller->TakeDamage(1, false);
    EXPECT_TRUE(events.empty());
    w.world.StepFrames(1);
    EXPECT_EQ(events, (std::vector<ComboEvent>{{4, TimerStatus::stop}}));
    w.world.StepFrames(1);
    w.controller->BonusPoints(1);
    EXPECT_EQ(Combo().continueCount(), 1);
    EXPECT_EQ(Combo().GetComboCounter().at(4), 1);
}

TEST_F(ComboTest, AScoreInTheFrameOfTheHitKeepsTheComboGoing) {
    w.controller->BonusPoints(1);
    w.controller->BonusPoints(1);
    w.controller->TakeDamage(1, false);
    // The hit takes effect only when the timer steps, and this score gets in first, so the count
    // goes on to 3 and no stop is reported.
    w.controller->BonusPoints(1);
    w.world.StepFrames(2);
    EXPECT_EQ(Combo().continueCount(), 3);
    EXPECT_EQ(events.back(), (ComboEvent{3, TimerStatus::playing}));
}

TEST_F(ComboTest, TheLongestComboSurvivesLaterLevels) {
    for (int i = 0; i < 5; ++i) w.controller->BonusPoints(1);
    w.controller->SettleGame(true);
    w.world.StepFrames(2);
    w.controller->StartGame(level_test::MakeLevel(2));
    for (int i = 0; i < 3; ++i) w.controller->BonusPoints(1);
    EXPECT_EQ(Combo().continueCount(), 3);
    EXPECT_EQ(Combo().ComboCounter_2(), 5);
}

TEST_F(ComboTest, PauseAndRestoreKeepTheComboWithoutDoubleSubscriptions) {
    w.controller->BonusPoints(1);
    w.controller->BonusPoints(1);
    w.controller->PauseGame();
    // 120 frames are 2 s, twice the hold time, so a timer that kept running would have ended the
    // combo.
    w.world.StepFrames(120);  // the hold timer stands still
    w.controller->RestoreGame();
    w.controller->BonusPoints(1);
    EXPECT_EQ(Combo().continueCount(), 3);
    // Started again on top of the running one (the next level start), it still counts once per score.
    fm->StartUpContinueScore(1.0f);
    // A second subscription would count this score twice and give 5.
    w.controller->BonusPoints(1);
    EXPECT_EQ(Combo().continueCount(), 4);
}

// ---------------------------------------------------------------- failure streak

TEST(FailureStreakTest, MissesCostOnceOnceTwiceThreeFiveNineTimes) {
    level_test::LevelWorld w;
    pellorin::LevelData level = level_test::MakeLevel(1);
    level.multiplier = 0.0f;
    w.controller->StartGame(level);
    pellorin::FeatureManager::Of(*w.controller)->StartUpContinueFail(2.0f, 2.0f);
    std::vector<int32_t> costs;
    for (int i = 0; i < 6; ++i) {
        const int32_t before = w.Scene().hpCurrent();
        w.controller->TakeDamage(1, false);
        // Each hit asks for 1 damage, so the difference is the multiple itself. From the third
        // miss on it is 1 + 1, 1 + 2, 1 + 4, 1 + 8.
        costs.push_back(before - w.Scene().hpCurrent());
    }
    EXPECT_EQ(costs, (std::vector<int32_t>{1, 1, 2, 3, 5, 9}));
    // Any score resets the streak.
    w.controller->BonusPoints(1);
    const int32_t before = w.Scene().hpCurrent();
    w.controller->TakeDamage(1, false);
    EXPECT_EQ(before - w.Scene().hpCurrent(), 1);
}

TEST(FeatureManagerTest, BeforeAnyLevelThereIsNoMultipleAndNoComboToListenTo) {
    level_test::LevelWorld w;
    FeatureManager* fm = pellorin::FeatureManager::Of(*w.controller);
    EXPECT_EQ(fm->CalcFeaturePunishMultiple(), 0.0f);
    // Zero is the neutral value, since the score is multiplied by the feature multiple plus 1.
    EXPECT_EQ(fm->CalcFeatureScoreMultiple(), 0.0f);
    int heard = 0;
    FeatureManager::ContinueScoreHandler h = [&](int32_t, TimerObj*) { ++heard; };
    fm->AddContinueScoreEvent(h);  // no combo feature yet: nothing is added
    w.controller->StartGame(level_test::MakeLevel(1));
    w.controller->BonusPoints(1);
    // The first score of a combo is silent anyway; it takes a second one to show that the early
    // handler was not kept.
    w.controller->BonusPoints(1);
    EXPECT_EQ(heard, 0);
    EXPECT_EQ(fm->GetComboFeature()->ContinueScoreEvent.Count(), 0u);
    EXPECT_EQ(fm->GetFeatureObj(FT::TimeScale), nullptr);
}

TEST(FeatureManagerTest, TheLevelEndClosesEveryFeature) {
    level_test::LevelWorld w;
    w.controller->StartGame(level_test::MakeLevel(1));
    FeatureManager* fm = pellorin::FeatureManager::Of(*w.controller);
    EXPECT_TRUE(fm->GetFeatureObj(FT::ContinueScore)->enable);
    EXPECT_TRUE(fm->GetFeatureObj(FT::ContinueFail)->enable);
    w.controller->SettleGame(true);
    // Closing disables a feature but keeps the object, so it can still be looked up here.
    EXPECT_FALSE(fm->GetFeatureObj(FT::ContinueScore)->enable);
    EXPECT_FALSE(fm->GetFeatureObj(FT::ContinueFail)->enable);
    // Closed features no longer listen.
    EXPECT_EQ(w.controller->OnChange_GameScore.Count(), 0u);
    EXPECT_EQ(w.controller->OnChange_HP.Count(), 0u);
}

// ---------------------------------------------------------------- zero-fail

TEST(ZeroFailTest, TenHitFreeSecondsTurnTheBonusOnAndAHitTurnsItOff) {
    level_test::LevelWorld w;
    pellorin::LevelData level = level_test::MakeLevel(1);
    level.bonusMultiplier = 0.0f;
    level.multiplier = 0.0f;
    w.controller->StartGame(level);
    FeatureManager* fm = pellorin::FeatureManager::Of(*w.controller);
    fm->StartUpZeroFail(10.0f);
    std::vector<std::pair<bool, TimerStatus>> events;
    fm->AddZeroFailEvent(
        FeatureManager::ZeroFailHandler([&](bool on, TimerObj* t) { events.emplace_back(on, t->status); }));

    // 595 frames are 9.92 s and the 10 after them reach 10.08 s, which brackets the 10 s limit.
    w.world.StepFrames(595);
    EXPECT_TRUE(events.empty());
    w.world.StepFrames(10);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_TRUE(events[0].first);
    const float bonus = level_test::TestBundle().gameSetting->zeroFailSetting.multiple;
    EXPECT_EQ(fm->CalcFeatureScoreMultiple(), bonus);
    w.controller->BonusPoints(10);  // (bonus + 1) × (1 × 10) × 1
    EXPECT_EQ(w.Scene().gameScore, int64_t((bonus + 1.0f) * 10.0f));

    // The loss of the bonus is reported inside this call, with no frame stepped, unlike the end of
    // a combo.
    w.controller->TakeDamage(1, false);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_FALSE(events[1].first);
    EXPECT_EQ(events[1].second, TimerStatus::playing);  // a fresh hit-free timer
    EXPECT_EQ(fm->CalcFeatureScoreMultiple(), 0.0f);
}

}  // namespace
