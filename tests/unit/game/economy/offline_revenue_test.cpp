// The seed account: seeds invested per seed id, income per whole minute by the cities' multipliers,
// and the clock moved either way.
#include "game/economy/OfflineRevenueManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "game/data/OfflineData.h"
#include "game/data/PlayerPrefsGame.h"
#include "game/data/ScriptUtils.h"
#include "game/economy/GoldStore.h"
#include "tests/unit/game/data/ProfileTestSupport.h"

namespace {

using pellorin::OfflineData;
using pellorin::OfflineRevenueManager;
using pellorin::PersistenceKey;
using pellorin::PlayerPrefsGame;

// Cities {seed id, offline multiplier}.
std::shared_ptr<const pellorin::CitySetting> Cities(const std::vector<std::pair<int, int>>& cities) {
    auto setting = std::make_shared<pellorin::CitySetting>();
    for (size_t i = 0; i < cities.size(); ++i) {
        pellorin::CityData city;
        city.id = int32_t(i);
        city.seedId = cities[i].first;
        city.offlineMultiplier = cities[i].second;
        setting->cities.push_back(city);
    }
    return setting;
}

class OfflineRevenueTest : public ::testing::Test, public profile_test::StoreFixture {
  protected:
    OfflineRevenueTest() { user = pellorin::UserData::GetLocalData(prefs, profile_test::Settings()); }

    // The record as a start finds it: a new one, then seeds invested and `minutes` passed.
    std::unique_ptr<OfflineRevenueManager> Manager(std::shared_ptr<const pellorin::CitySetting> cities) {
        return std::make_unique<OfflineRevenueManager>(OfflineData::GetLocalData(prefs), std::move(cities),
                                                       [this]() -> pellorin::UserData& { return *user; });
    }
    int32_t StoredIncome() { return prefs.GetDataInt(PersistenceKey::Income, -1); }
    std::string StoredStamp() { return prefs.GetDataStr(PersistenceKey::OfflineTimeStamp, ""); }

    std::shared_ptr<pellorin::UserData> user;
};

TEST_F(OfflineRevenueTest, AFirstStartEarnsNothingAndSetsTheTime) {
    auto mgr = Manager(Cities({{0, 1}}));
    engine::WallClock::Advance(3600);
    mgr->UpdateIncome();
    EXPECT_EQ(StoredIncome(), 0);
    EXPECT_EQ(StoredStamp(), pellorin::ScriptUtils::GetTimeStamp());
}

struct IncomeCase {
    const char* name;
    std::vector<std::pair<int, int>> cities;  // {seed id, offline multiplier}
    std::vector<std::pair<int, int>> seeds;   // {seed id, invested}
    double minutesAway;
    int32_t income;
};

class OfflineIncome : public OfflineRevenueTest, public ::testing::WithParamInterface<IncomeCase> {};

TEST_P(OfflineIncome, GrowsByWholeMinutesTimesTheMultiplier) {
    const IncomeCase& c = GetParam();
    auto mgr = Manager(Cities(c.cities));
    for (auto [seed, count] : c.seeds) mgr->AddOfflineSeeds(seed, count);
    const std::string booked = StoredStamp();
    engine::WallClock::Advance(c.minutesAway * 60.0);
    ASSERT_NO_THROW(mgr->UpdateIncome());
    EXPECT_EQ(mgr->data->income(), c.income);
    EXPECT_EQ(StoredIncome(), c.income);
    EXPECT_GE(StoredIncome(), 0);
    // A clock behind the booked time leaves it where it was.
    EXPECT_EQ(StoredStamp(), c.minutesAway < 0 ? booked : pellorin::ScriptUtils::GetTimeStamp());
}

INSTANTIATE_TEST_SUITE_P(
    Offline, OfflineIncome,
    ::testing::Values(
        // 3 seeds × (1 + 1) = 6 per minute, 10.7 minutes count as 10
        IncomeCase{"tenMinutes", {{0, 1}}, {{0, 3}}, 10.7, 60},
        IncomeCase{"underAMinute", {{0, 1}}, {{0, 3}}, 0.9, 0},
        // each city reads the account of its own seed id; unknown seed ids count for nothing
        IncomeCase{"seedIdsAreNotPositions", {{3, 0}, {1, 2}, {2, 1}}, {{1, 2}, {3, 5}, {9, 100}}, 2.0, 22},
        IncomeCase{"aCityWithoutSeeds", {{0, 1}, {4, 1}}, {{0, 1}}, 5.0, 10},
        // the clock went back: nothing, and never below 0
        IncomeCase{"aDayBack", {{0, 1}}, {{0, 3}}, -1440.0, 0},
        // years ahead count as the cap (30 days = 43200 minutes)
        IncomeCase{"yearsAhead", {{0, 0}}, {{0, 1}}, 20.0 * 365 * 1440, 43200},
        // and the income saturates instead of wrapping round
        IncomeCase{"aHugeAccount", {{0, 9}}, {{0, INT32_MAX}}, 600.0, INT32_MAX}),
    [](const auto& info) { return std::string(info.param.name); });

struct ClockMoves {
    const char* name;
    std::vector<int64_t> moves;  // seconds the clock moves before each return to the game
    int32_t income;              // accrued in all
};

class OfflineClockMoves : public OfflineRevenueTest, public ::testing::WithParamInterface<ClockMoves> {};

TEST_P(OfflineClockMoves, CountOnlyTimeBeyondTheLatestTimeBooked) {
    const ClockMoves& c = GetParam();
    auto mgr = Manager(Cities({{0, 1}}));
    mgr->AddOfflineSeeds(0, 3);  // 6 per minute
    int64_t clock = 0, mark = 0, beyondMark = 0;
    int64_t booked = std::stoll(StoredStamp());
    for (int64_t move : c.moves) {
        engine::WallClock::Advance(double(move));
        clock += move;
        if (clock > mark) beyondMark += std::min<int64_t>(clock - mark, OfflineRevenueManager::kMaxElapsedMillis / 1000);
        mark = std::max(mark, clock);
        mgr->UpdateIncome();
        EXPECT_GE(std::stoll(StoredStamp()), booked) << "the booked time never moves back";
        booked = std::stoll(StoredStamp());
        EXPECT_LE(StoredIncome(), 6 * (beyondMark / 60)) << "after the move of " << move << " s";
    }
    EXPECT_EQ(StoredIncome(), c.income);
}

INSTANTIATE_TEST_SUITE_P(
    Offline, OfflineClockMoves,
    ::testing::Values(ClockMoves{"twoHoursOnBackOn", {7200, -7200, 7200}, 720},
                      ClockMoves{"aDayBackThenOn", {-86400, 86400}, 0},
                      ClockMoves{"anHourBackThenTwoOn", {-3600, 7200}, 360},
                      // 30 days count at most, however far the clock goes
                      ClockMoves{"fortyDaysOnBackOn", {40 * 86400, -40 * 86400, 40 * 86400}, 6 * 43200},
                      ClockMoves{"halfBackThenPastTheMark", {3600, -1800, 1800, 1800}, 540},
                      ClockMoves{"farBackThenOnInSteps", {7200, -10800, 3600, 7200}, 720}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(OfflineRevenueTest, IncomeAccruesOverStartsAndIsCollectedOnce) {
    auto mgr = Manager(Cities({{0, 1}}));
    mgr->AddOfflineSeeds(0, 1);
    engine::WallClock::Advance(5 * 60);
    mgr->UpdateIncome();
    // The next start loads the account and adds to it.
    mgr = Manager(Cities({{0, 1}}));
    engine::WallClock::Advance(5 * 60);
    mgr->UpdateIncome();
    EXPECT_EQ(StoredIncome(), 20);
    const float gold = user->Gold();
    pellorin::GoldStore store(profile_test::Settings().storeSetting);
    int goldChanges = 0;
    const engine::Event<>::Handler counter([&goldChanges] { ++goldChanges; });
    store.OnGoldChanged.Add(counter);
    mgr->PickUpRevenue(store);
    store.OnGoldChanged.Remove(counter);
    EXPECT_FLOAT_EQ(user->Gold(), gold + 20.0f);
    EXPECT_EQ(goldChanges, 1) << "paid through the store";
    EXPECT_EQ(StoredIncome(), 0);
}

TEST_F(OfflineRevenueTest, AStartAfterAFirstStartCutShortDoesNotFail) {
    prefs.SaveData(PersistenceKey::isNewOffline, false);
    auto mgr = Manager(Cities({{0, 1}}));
    engine::WallClock::Advance(600);
    ASSERT_NO_THROW(mgr->UpdateIncome());
    EXPECT_EQ(StoredIncome(), 0);
    EXPECT_EQ(StoredStamp(), pellorin::ScriptUtils::GetTimeStamp());
}

}  // namespace
