// A returning player's records with one stored value damaged: each start keeps (or repairs) the record,
// keeps the bad value aside, says so once, and leaves every other key as it was.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>

#include "game/data/PersistentDataMgr.h"
#include "tests/unit/game/data/ProfileTestSupport.h"
#include "tests/unit/game/data/ReturningPlayer.h"

namespace {

using engine::LogLevel;
using engine::PrefsStore;

struct DamageCase {
    const char* name;
    const char* key;
    std::function<void(PrefsStore&)> damage;
    std::string repaired;                 // the key's stored value after the load, as text
    std::optional<std::string> keptAside;  // <key>_Damaged, nothing: none
    std::set<std::string> alsoChanged = {};
};

class DamagedRecords : public ::testing::TestWithParam<DamageCase>, public profile_test::StoreFixture {
  protected:
    // Cities 0 to 1 unlocked, levels passed in both, a weapon upgraded and in use, animals, 30 seeds
    // invested with income waiting, two check-ins on two days, stars for every level passed.
    void Play() {
        pellorin::testing::MarkOnboardingSeen(prefs);
        pellorin::PersistentDataMgr mgr(prefs, profile_test::Settings());
        auto user = mgr.GetUserData(false);
        user->UnlockLevel(0, 4);
        user->UnlockCity(1);
        user->UnlockLevel(1, 2);
        user->UnlockSkill(2);
        user->UpgradeSkillSize(2);
        user->ApplySkill(2);
        user->SetGold(1234.0f);
        auto farm = mgr.GetFarmData(false);
        farm->RecordAnimal(0, 3);
        farm->RecordAnimal(2, 1);
        auto offline = mgr.GetOfflineData(false);
        offline->AddRevenueSeeds(0, 30);
        offline->SetIncome(77);
        mgr.GetCheckInData(false)->CheckIn();
        engine::WallClock::Advance(86400);
        mgr.GetCheckInData(false)->CheckIn();
        auto stars = mgr.GetLevelStarsData(false);
        for (auto [city, level] : user->PassedLevels()) stars->RecordStars(city, level, 3);
        prefs.SaveData(pellorin::PersistenceKey::PlayTimes, int32_t(9));
    }
    std::map<std::string, std::string> Snapshot() {
        std::map<std::string, std::string> all;
        for (const auto& e : store->Entries()) all[e.key] = engine::PrefsValueText(e.value);
        return all;
    }
    static void Load(pellorin::PlayerPrefsGame& prefs) {
        pellorin::PersistentDataMgr mgr(prefs, profile_test::Settings());
        mgr.GetUserData(false);
        mgr.GetFarmData(false);
        mgr.GetOfflineData(false);
        mgr.GetCheckInData(false);
        mgr.GetTutorialData(false);
        mgr.GetLevelStarsData(false);
    }
};

TEST_P(DamagedRecords, TheRecordIsKeptAndTheBadValueSetAside) {
    const DamageCase& c = GetParam();
    Play();
    const auto before = Snapshot();
    ASSERT_TRUE(before.count(c.key)) << "the case damages a key the player has";
    c.damage(*store);
    const size_t complaintsBefore = log.Count(LogLevel::Error, c.key) + log.Count(LogLevel::Warning, c.key);

    Load(prefs);
    auto after = Snapshot();
    EXPECT_EQ(after[c.key], c.repaired);
    const std::string aside = std::string(c.key) + "_Damaged";
    if (c.keptAside) {
        EXPECT_EQ(after[aside], *c.keptAside);
    } else {
        EXPECT_FALSE(after.count(aside));
    }
    EXPECT_EQ(log.Count(LogLevel::Error, c.key) + log.Count(LogLevel::Warning, c.key) - complaintsBefore, 1u)
        << "said once, never silently";
    // Nothing else reset.
    for (const auto& [key, value] : before) {
        if (key == c.key || c.alsoChanged.count(key)) continue;
        EXPECT_EQ(after[key], value) << key;
    }
    for (const auto& [key, value] : after) {
        if (key != aside) {
            EXPECT_TRUE(before.count(key)) << "new key " << key;
        }
    }

    // The repair holds: the next start finds nothing to repair.
    const auto repaired = Snapshot();
    const size_t lines = log.Count(LogLevel::Error, "") + log.Count(LogLevel::Warning, "");
    Load(prefs);
    EXPECT_EQ(Snapshot(), repaired);
    EXPECT_EQ(log.Count(LogLevel::Error, "") + log.Count(LogLevel::Warning, ""), lines);
}

void Delete(PrefsStore& s, const char* key) { s.DeleteKey(key); }

// The store as Play() leaves it: (day 0 = 1700003600 local seconds).
const std::string kStars = R"({"0":{"0":1,"1":1,"2":1,"3":1,"4":1},"1":{"0":1,"1":1}})";

INSTANTIATE_TEST_SUITE_P(
    Records, DamagedRecords,
    ::testing::Values(
        // A record's marker deleted, or holding what no marker holds: the marker is repaired.
        DamageCase{"farmMarkerDeleted", "isNewFarm", [](PrefsStore& s) { Delete(s, "isNewFarm"); }, "0", std::nullopt},
        DamageCase{"farmMarkerMinusOne", "isNewFarm", [](PrefsStore& s) { s.SetInt("isNewFarm", -1); }, "0", "-1"},
        DamageCase{"farmMarkerNeverStored", "isNewFarm", [](PrefsStore& s) { s.SetInt("isNewFarm", -9996); }, "0",
                   "-9996"},
        DamageCase{"farmMarkerText", "isNewFarm", [](PrefsStore& s) { s.SetString("isNewFarm", "no"); }, "0", "no"},
        DamageCase{"offlineMarkerDeleted", "isNewOffline", [](PrefsStore& s) { Delete(s, "isNewOffline"); }, "0",
                   std::nullopt},
        DamageCase{"offlineMarkerMinusOne", "isNewOffline", [](PrefsStore& s) { s.SetInt("isNewOffline", -1); }, "0",
                   "-1"},
        DamageCase{"offlineMarkerText", "isNewOffline", [](PrefsStore& s) { s.SetString("isNewOffline", "x"); }, "0",
                   "x"},
        DamageCase{"checkInMarkerMinusOne", "isNewCheckIn", [](PrefsStore& s) { s.SetInt("isNewCheckIn", -1); }, "0",
                   "-1"},
        DamageCase{"tutorialMarkerDeleted", "isNewTutorial", [](PrefsStore& s) { Delete(s, "isNewTutorial"); }, "0",
                   std::nullopt},
        DamageCase{"userMarkerMinusOne", "isNewUser", [](PrefsStore& s) { s.SetInt("isNewUser", -1); }, "0", "-1"},
        // JSON null where a record belongs: what the rest of the profile shows is kept.
        DamageCase{"levelsNull", "UnlockedCityLevel", [](PrefsStore& s) { s.SetString("UnlockedCityLevel", "null"); },
                   R"({"0":0,"1":0})", "null"},
        DamageCase{"weaponsNull", "SkillsLevel", [](PrefsStore& s) { s.SetString("SkillsLevel", "null"); },
                   R"({"0":{"sizeLv":1,"durationLv":1},"2":{"sizeLv":1,"durationLv":1}})", "null"},
        // Numbers written as text or too large: the level they name, within the city's 6 levels.
        DamageCase{"levelAsText", "UnlockedCityLevel",
                   [](PrefsStore& s) { s.SetString("UnlockedCityLevel", R"({"0":"4","1":2})"); }, R"({"0":4,"1":2})",
                   R"({"0":"4","1":2})"},
        DamageCase{"levelHuge", "UnlockedCityLevel",
                   [](PrefsStore& s) { s.SetString("UnlockedCityLevel", R"({"0":1e12,"1":2})"); }, R"({"0":5,"1":2})",
                   R"({"0":1e12,"1":2})"},
        DamageCase{"seedsAsText", "RevenueSeeds", [](PrefsStore& s) { s.SetString("RevenueSeeds", R"({"0":"30"})"); },
                   R"({"0":30})", R"({"0":"30"})"},
        // Counters deleted: rebuilt from what the records show, and stored again.
        DamageCase{"starsDeleted", "LevelStars", [](PrefsStore& s) { Delete(s, "LevelStars"); }, kStars, std::nullopt},
        DamageCase{"playTimesDeleted", "PlayTimes", [](PrefsStore& s) { Delete(s, "PlayTimes"); }, "7", std::nullopt},
        DamageCase{"checkInTimesDeleted", "CheckInTimes", [](PrefsStore& s) { Delete(s, "CheckInTimes"); }, "2",
                   std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
