// The last level of a city opens the next one: a pass of it unlocks that city's first level and adds
// its seed, in the same save as the rest of the settlement; no other settlement does, and the last
// city's last level opens nothing.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/prefs/PrefsStore.h"
#include "tests/unit/game/level/LevelTestSupport.h"

namespace {

using level_test::LevelWorld;
using level_test::MakeLevel;

std::vector<std::set<std::string>> gCommits;
void Record(engine::PrefsCommitPhase phase, const std::vector<std::string>& keys) {
    if (phase == engine::PrefsCommitPhase::Committed) gCommits.emplace_back(keys.begin(), keys.end());
}

struct UnlockCase {
    const char* what;
    int32_t city;       // the city in play (the ones before it unlocked)
    int32_t level;      // the level settled
    bool pass;
    int32_t unlocked;   // cities unlocked before the settlement
    int32_t expected;   // the city the settlement unlocks, -1 for none
};

class CityUnlock : public ::testing::TestWithParam<UnlockCase> {
  protected:
    void TearDown() override { engine::SetPrefsCommitObserver(nullptr); }
};

TEST_P(CityUnlock, OnlyAPassOfACitysLastLevelOpensTheNextCity) {
    const UnlockCase& c = GetParam();
    LevelWorld w;
    pellorin::UserData& user = w.User();
    for (int32_t k = 1; k <= c.unlocked; ++k) user.UnlockCity(k);
    user.SwitchCity(c.city);
    const int32_t before = user.UnlockedCity();
    ASSERT_EQ(int(w.services->GetCitySetting().cities.size()), 3);

    w.controller->StartGame(MakeLevel(c.level));
    gCommits.clear();
    engine::SetPrefsCommitObserver(&Record);
    w.controller->SettleGame(c.pass);
    engine::SetPrefsCommitObserver(nullptr);

    ASSERT_TRUE(w.controller->LastSettlement);
    EXPECT_EQ(w.controller->LastSettlement->unlockedCity, c.expected) << c.what;
    EXPECT_EQ(w.controller->LastSettlement->cityId, c.city) << c.what;
    EXPECT_EQ(user.CurCityId(), c.city) << c.what << ": the player stays where they are";
    if (c.expected < 0) {
        EXPECT_EQ(user.UnlockedCity(), before) << c.what;
        return;
    }
    EXPECT_EQ(user.UnlockedCity(), c.expected);
    const int32_t* first = user.UnlockedCityLevel().Find(c.expected);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(*first, 0);
    const int32_t* seeds = user.BoughtSeeds().Find(w.services->GetCity(c.expected).seedId);
    ASSERT_NE(seeds, nullptr);
    EXPECT_EQ(*seeds, 1);
    // One transaction: the new city, its first level and seed, with the pass's own stars and seeds.
    ASSERT_EQ(gCommits.size(), 1u);
    for (const std::string key : {"UnlockedCity", "UnlockedCityLevel", "BoughtSeeds", "LevelStars"})
        EXPECT_TRUE(gCommits[0].count(key) || gCommits[0].count(key + "_Test")) << key;
}

INSTANTIATE_TEST_SUITE_P(
    Settlements, CityUnlock,
    ::testing::Values(UnlockCase{"the first city's last level", 0, 11, true, 0, 1},
                      UnlockCase{"the second city's last level", 1, 11, true, 1, 2},
                      UnlockCase{"the last level lost", 0, 11, false, 0, -1},
                      UnlockCase{"the level before the last", 0, 10, true, 0, -1},
                      UnlockCase{"the last level again, the next city already open", 0, 11, true, 2, -1},
                      UnlockCase{"the last city's last level", 2, 11, true, 2, -1}));

}  // namespace
