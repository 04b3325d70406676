// The farm: prices by unit, stages and pictures, purchases, the income timers, offline income and the
// two boosts, and the clock moved either way.
#include "game/economy/GameFarm.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "game/services/TimerObj.h"
#include "tests/unit/game/economy/EconomyTestSupport.h"

namespace {

using pellorin::AnimalStage;
using pellorin::GameFarm;
using pellorin::StoreReceipt;
using pellorin::TimerObj;
using pellorin::TimerStatus;

class FarmTest : public ::testing::Test, public economy_test::FarmFixture {};

TEST_F(FarmTest, EachUnitIsPricedByTheCountOwned) {
    // hen: 40 × (1 + 1 × 0.5)^(n − 1)
    const float expected[] = {40.0f, 60.0f, 90.0f, 135.0f, 202.5f};
    user->SetGold(10000.0f);
    for (int owned = 0; owned < 5; ++owned) {
        SCOPED_TRACE(owned);
        EXPECT_FLOAT_EQ(farm->GetAnimalPrice(0), expected[owned]);
        const float before = user->Gold();
        ASSERT_EQ(farm->BuyAnimal(*user, 0, 1), StoreReceipt::successed);
        EXPECT_FLOAT_EQ(before - user->Gold(), expected[owned]);
        EXPECT_EQ(farm->GetAnimalCount(0), owned + 1);
    }
    // A flat price stays flat.
    EXPECT_FLOAT_EQ(farm->GetAnimalPrice(1), 100.0f);
}

TEST_F(FarmTest, PurchasesBeyondTheLimitOrTheGoldChangeNothing) {
    user->SetGold(39.0f);
    EXPECT_EQ(farm->BuyAnimal(*user, 0, 1), StoreReceipt::notEnoughGold);
    EXPECT_EQ(farm->GetAnimalCount(0), 0);
    EXPECT_EQ(farm->AnimalTimer(0), nullptr);
    EXPECT_FLOAT_EQ(user->Gold(), 39.0f);

    Own(0, 10, 0);
    user->SetGold(1e6f);
    EXPECT_TRUE(farm->CountLimit(farm->GetAnimal(0)));
    EXPECT_EQ(farm->BuyAnimal(*user, 0, 1), StoreReceipt::limit);
    EXPECT_EQ(farm->GetAnimalCount(0), 10);
    EXPECT_FLOAT_EQ(user->Gold(), 1e6f);
}

struct StageCase {
    int32_t count;
    AnimalStage stage;
    const char* picture;
};

class FarmStages : public FarmTest, public ::testing::WithParamInterface<StageCase> {};

TEST_P(FarmStages, TheCountSetsTheStageAndPicture) {
    const StageCase& c = GetParam();
    EXPECT_EQ(GameFarm::StageLogic(farm->GetAnimal(0), c.count), c.stage);
    EXPECT_EQ(farm->ReturnAnimalImage(farm->GetAnimal(0), c.count), std::string("hen_") + c.picture);
    // A locked kind shows its locked picture whatever its count.
    EXPECT_FALSE(farm->AnimalIsUnlock(1));
    EXPECT_EQ(farm->ReturnAnimalImage(farm->GetAnimal(1), c.count), "goose_locked");
    user->UnlockLevel(0, 3);
    EXPECT_TRUE(farm->AnimalIsUnlock(1));
    EXPECT_EQ(farm->ReturnAnimalImage(farm->GetAnimal(1), c.count), std::string("goose_") + c.picture);
}

INSTANTIATE_TEST_SUITE_P(Farm, FarmStages,
                         ::testing::Values(StageCase{0, AnimalStage::Stage1, "1"}, StageCase{4, AnimalStage::Stage1, "1"},
                                           StageCase{5, AnimalStage::Stage2, "2"}, StageCase{9, AnimalStage::Stage2, "2"},
                                           StageCase{10, AnimalStage::Stage3, "3"},
                                           StageCase{25, AnimalStage::Stage3, "3"}));

TEST_F(FarmTest, TheFifthAnimalAnnouncesTheSecondStage) {
    user->SetGold(1e6f);
    for (int i = 0; i < 4; ++i) farm->BuyAnimal(*user, 0, 1);
    EXPECT_EQ(farm->GetAnimalStage(0), AnimalStage::Stage1);
    farm->BuyAnimal(*user, 0, 1);
    EXPECT_EQ(farm->GetAnimalStage(0), AnimalStage::Stage2);
    EXPECT_STREQ(pellorin::AnimalStageName(farm->GetAnimalStage(0)), "成长期");
}

TEST_F(FarmTest, AnOwnedKindPaysEveryCycleWhileTheGameRuns) {
    user->SetGold(100.0f);
    ASSERT_EQ(farm->BuyAnimal(*user, 1, 1), StoreReceipt::successed);
    TimerObj* timer = farm->AnimalTimer(1);
    ASSERT_NE(timer, nullptr);
    EXPECT_TRUE(timer->unTimeScale);
    EXPECT_TRUE(timer->loop);
    std::vector<float> progress;
    farm->RecordTimerHandler(1, [&progress](TimerObj& t) { progress.push_back(t.GetProgress()); });

    // Real time: a stopped game clock does not stop the farm.
    world.SetTimeScale(0.0f);
    Seconds(9.9f);
    EXPECT_FLOAT_EQ(user->Gold(), 0.0f);
    ASSERT_FALSE(progress.empty());
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    engine::WallClock::Advance(10);
    Seconds(0.2f);
    EXPECT_FLOAT_EQ(user->Gold(), 5.0f);
    EXPECT_EQ(StampOf(1), Now());
    Seconds(10.0f);
    EXPECT_FLOAT_EQ(user->Gold(), 10.0f);

    // A second goose: the running cycle goes on, and each payout is 5 × 1.1.
    user->SetGold(100.0f);
    farm->BuyAnimal(*user, 1, 1);
    EXPECT_EQ(farm->AnimalTimer(1), timer);
    EXPECT_FLOAT_EQ(farm->CalcAnimalIncome(1), 5.5f);
    farm->RemoveTimerHandler(1);
    const size_t calls = progress.size();
    Seconds(10.0f);
    EXPECT_EQ(progress.size(), calls);
    EXPECT_FLOAT_EQ(user->Gold(), 5.5f);
}

TEST_F(FarmTest, StartUpGivesEveryOwnedKindItsTimer) {
    Own(0, 2, 0);
    Own(1, 1, 0);
    EXPECT_EQ(farm->AnimalTimer(0), nullptr);
    farm->StartUp();
    ASSERT_NE(farm->AnimalTimer(0), nullptr);
    ASSERT_NE(farm->AnimalTimer(1), nullptr);
    EXPECT_FLOAT_EQ(farm->AnimalTimer(0)->duration, 100.0f);
    EXPECT_EQ(farm->AnimalTimer(2), nullptr);
    // hen 10 / 100 s + goose 5 / 10 s
    EXPECT_FLOAT_EQ(farm->CalcIncomePerSecond(), 0.6f);
}

// ---- offline income ----

struct AwayCase {
    const char* name;
    int32_t kind;
    int64_t away;           // seconds since the last payout; negative: the stamp lies in the future
    float gold;             // credited
    int64_t stampBehind;    // the new payout time, seconds before now
    int64_t duration;       // reported time away
    bool reported;
};

class FarmAway : public FarmTest, public ::testing::WithParamInterface<AwayCase> {};

TEST_P(FarmAway, PaysWholeCyclesAndCarriesTheRestOver) {
    const AwayCase& c = GetParam();
    Own(c.kind, 1, c.away);
    user->SetGold(7.0f);
    float income = 0.0f;
    int64_t duration = 0;
    EXPECT_EQ(farm->PickUpOfflineIncome(income, duration), c.reported);
    EXPECT_FLOAT_EQ(income, c.gold);
    EXPECT_FLOAT_EQ(user->Gold(), 7.0f + c.gold);
    EXPECT_EQ(duration, c.duration);
    EXPECT_EQ(StampOf(c.kind), Now() - c.stampBehind);
    if (c.away >= 0) {
        EXPECT_LE(StampOf(c.kind), Now());
    }
}

constexpr int64_t kYears = 20LL * 365 * 86400;

INSTANTIATE_TEST_SUITE_P(
    Farm, FarmAway,
    ::testing::Values(
        // hen: 10 gold per 100 s; at most 3600 s count; 60 s make a return worth reporting
        AwayCase{"twoAndAHalfCycles", 0, 250, 20.0f, 50, 250, true},
        AwayCase{"exactlyOneCycle", 0, 100, 0.0f, 0, 100, false},
        AwayCase{"lessThanACycle", 0, 30, 0.0f, 30, 30, false},
        AwayCase{"beyondTheLimit", 0, 99999, 360.0f, 0, 3600, true},
        AwayCase{"yearsAhead", 0, kYears, 360.0f, 0, 3600, true},
        // the clock went back: nothing is paid and the payout time stays ahead, where it was
        AwayCase{"aDayBack", 0, -86400, 0.0f, -86400, 0, false},
        AwayCase{"yearsBack", 0, -kYears, 0.0f, -kYears, 0, false},
        // goose: 5 gold per 10 s; 30 s is below the minimum, yet the income is credited
        AwayCase{"belowTheMinimum", 1, 30, 15.0f, 0, 30, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FarmTest, ACountAboveTheKindsMaximumIsBroughtDownToItAndKeptAside) {
    // goose: at most 20; hen within its limit; an animal the store does not list has no known limit.
    const std::string stored = R"({"0":{"count":3,"lastTimeStamp":"1700000000"},)"
                               R"("1":{"count":200,"lastTimeStamp":"1700000000"},)"
                               R"("9":{"count":500,"lastTimeStamp":"1700000000"}})";
    auto build = [&] {
        farm.reset();
        farmData = pellorin::FarmData::GetLocalData(prefs);
        farm = std::make_unique<GameFarm>(world, goldStore, pellorin::FarmSetting{kLimitMax, kLimitMin, {}}, farmData,
                                          [this]() -> pellorin::UserData& { return *user; });
    };
    store->SetString("AnimalRecord", stored);
    build();
    EXPECT_EQ(farm->GetAnimalCount(0), 3);
    EXPECT_EQ(farm->GetAnimalCount(1), 20);
    EXPECT_EQ(farm->GetAnimalCount(9), 500);
    EXPECT_FLOAT_EQ(farm->CalcAnimalIncome(1), 5.0f * pellorin::GameFarm::CalcIncomeIncrease(farm->GetAnimal(1), 20));
    EXPECT_EQ(store->GetString("AnimalRecord_Damaged"), stored);
    EXPECT_EQ(pellorin::FarmData::GetLocalData(prefs)->Find(1)->count, 20) << "stored repaired";
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "AnimalRecord"), 1u);
    // Repaired once: the next farm finds nothing to repair.
    build();
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "AnimalRecord"), 1u);
}

// ---- the clock moved to and fro: wall-clock time is paid once ----

struct ClockMoves {
    const char* name;
    std::vector<int64_t> moves;  // seconds the clock moves before each return to the game
    float gold;                  // paid in all
};

class FarmClockMoves : public FarmTest, public ::testing::WithParamInterface<ClockMoves> {};

TEST_P(FarmClockMoves, PayOnlyForTimeBeyondTheLatestTimePaid) {
    const ClockMoves& c = GetParam();
    Own(0, 1, 0);  // hen: 10 gold per 100 s; at most 3600 s count per return
    user->SetGold(0.0f);
    int64_t clock = 0, mark = 0, beyondMark = 0;
    int64_t stamp = StampOf(0);
    for (int64_t move : c.moves) {
        engine::WallClock::Advance(double(move));
        clock += move;
        if (clock > mark) beyondMark += std::min<int64_t>(clock - mark, kLimitMax);
        mark = std::max(mark, clock);
        float income = 0.0f;
        int64_t duration = 0;
        farm->PickUpOfflineIncome(income, duration);
        EXPECT_GE(StampOf(0), stamp) << "a payout time never moves back";
        stamp = StampOf(0);
        EXPECT_LE(user->Gold(), 10.0f * float(beyondMark / 100)) << "after the move of " << move << " s";
    }
    EXPECT_FLOAT_EQ(user->Gold(), c.gold);
}

INSTANTIATE_TEST_SUITE_P(
    Farm, FarmClockMoves,
    ::testing::Values(ClockMoves{"twoHoursOnBackOn", {7200, -7200, 7200}, 360.0f},
                      ClockMoves{"aDayBackThenOn", {-86400, 86400}, 0.0f},
                      ClockMoves{"anHourBackThenTwoOn", {-3600, 7200}, 360.0f},
                      ClockMoves{"thirtyDaysOn", {30 * 86400}, 360.0f},
                      ClockMoves{"onInStepsCarriesTheRest", {150, 150, 3000}, 330.0f},
                      ClockMoves{"halfBackThenPastTheMark", {3600, -1800, 1800, 1800}, 540.0f},
                      ClockMoves{"farBackThenOnInSteps", {7200, -10800, 3600, 7200}, 360.0f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FarmTest, ACyclePaidWhileTheClockIsBehindKeepsTheLatestPayoutTime) {
    Own(0, 1, 0);
    const int64_t mark = StampOf(0);
    farm->StartUp();
    user->SetGold(0.0f);
    engine::WallClock::Advance(-3600);
    Seconds(100.5f);  // one cycle of real play time
    EXPECT_FLOAT_EQ(user->Gold(), 10.0f);
    EXPECT_EQ(StampOf(0), mark);
    // Back at the mark: that hour was never away time.
    engine::WallClock::Advance(3600);
    float income = 0.0f;
    int64_t duration = 0;
    farm->PickUpOfflineIncome(income, duration);
    EXPECT_FLOAT_EQ(income, 0.0f);
    EXPECT_FLOAT_EQ(user->Gold(), 10.0f);
}

TEST_F(FarmTest, TheLongestAbsenceIsReportedAndEveryKindPays) {
    Own(0, 1, 250);
    Own(1, 1, 30);
    float income = 1.0f;  // added to, never reset
    int64_t duration = 0;
    EXPECT_TRUE(farm->CalcOfflineIncome(false, income, duration));
    EXPECT_FLOAT_EQ(income, 1.0f + 20.0f + 15.0f);
    EXPECT_EQ(duration, 250);
    // Without recording, the payout times stay.
    EXPECT_EQ(StampOf(0), Now() - 250);
}

TEST_F(FarmTest, AFarmWithoutAnimalsHasNoOfflineIncome) {
    user->SetGold(3.0f);
    float income = 0.0f;
    int64_t duration = 99;
    EXPECT_FALSE(farm->PickUpOfflineIncome(income, duration));
    EXPECT_EQ(income, 0.0f);
    EXPECT_EQ(duration, 0);
    EXPECT_FLOAT_EQ(user->Gold(), 3.0f);
}

TEST_F(FarmTest, APayoutThatIsNotFiniteIsRefused) {
    Own(2, 10, 3600);
    user->SetGold(50.0f);
    EXPECT_TRUE(std::isinf(farm->CalcAnimalIncome(2)));

    farm->PickUpIncome(2);
    EXPECT_FLOAT_EQ(user->Gold(), 50.0f);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "finite"), 1u);

    farmData->RecordAnimalIncomeTime(2, std::to_string(Now() - 3600));
    float income = 0.0f;
    int64_t duration = 0;
    farm->PickUpOfflineIncome(income, duration);
    EXPECT_TRUE(std::isfinite(income));
    EXPECT_FLOAT_EQ(user->Gold(), 50.0f);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "finite"), 2u);
    EXPECT_EQ(StampOf(2), Now());
}

// ---- boosts ----

TEST_F(FarmTest, AnIncomeBoostMultipliesPayoutsAndASecondOneRestartsIt) {
    Own(1, 1, 0);
    farm->StartUp();
    TimerObj* boost = farm->SetIncomeMuli(2.0f, 30.0f);
    ASSERT_NE(boost, nullptr);
    EXPECT_FLOAT_EQ(farm->CalcAnimalIncome(1), 10.0f);
    Seconds(10.1f);
    EXPECT_FLOAT_EQ(user->Gold(), 250.0f + 10.0f);

    Seconds(10.0f);  // 20 s into the first boost
    EXPECT_EQ(farm->SetIncomeMuli(3.0f, 30.0f), boost);
    EXPECT_FLOAT_EQ(boost->countdown, 30.0f);
    EXPECT_FLOAT_EQ(farm->IncomeMuli(), 3.0f);
    Seconds(25.0f);  // past the end of the first boost, not of the second
    EXPECT_FLOAT_EQ(farm->IncomeMuli(), 3.0f);
    Seconds(5.5f);
    EXPECT_FLOAT_EQ(farm->IncomeMuli(), 1.0f);

    // Offline income ignores the boost.
    farm->SetIncomeMuli(4.0f, 30.0f);
    farmData->RecordAnimalIncomeTime(1, std::to_string(Now() - 20));
    float income = 0.0f;
    int64_t duration = 0;
    farm->CalcOfflineIncome(false, income, duration);
    EXPECT_FLOAT_EQ(income, 10.0f);
}

TEST_F(FarmTest, ACycleBoostRetimesTheIncomeTimersAndRestartsRatherThanAdding) {
    Own(1, 1, 0);
    farm->StartUp();
    TimerObj* timer = farm->AnimalTimer(1);
    TimerObj* boost = farm->SetCycleMuli(0.5f, 30.0f);
    EXPECT_FLOAT_EQ(timer->duration, 5.0f);
    Seconds(20.0f);
    EXPECT_EQ(farm->SetCycleMuli(0.5f, 30.0f), boost);
    EXPECT_FLOAT_EQ(boost->countdown, 30.0f);
    Seconds(25.0f);
    EXPECT_FLOAT_EQ(farm->CycleMuli(), 0.5f);
    EXPECT_FLOAT_EQ(timer->duration, 5.0f);
    Seconds(5.5f);
    EXPECT_FLOAT_EQ(farm->CycleMuli(), 1.0f);
    EXPECT_FLOAT_EQ(timer->duration, 10.0f);
    EXPECT_EQ(farm->AnimalTimer(1), timer);

    // After the old boost is gone, a new one starts a timer of its own.
    Seconds(0.1f);
    TimerObj* next = farm->SetCycleMuli(2.0f, 5.0f);
    EXPECT_EQ(next->status, TimerStatus::playing);
    EXPECT_FLOAT_EQ(timer->duration, 20.0f);
}

}  // namespace
