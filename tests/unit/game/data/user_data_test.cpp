/*
 * Checks the player's profile from its creation through loading, repair and every change made in
 * play. Most tests build a profile through NewPlayer, alter it through UserData or behind its back
 * through the store, then load it again and compare the fields in memory with the stored rows. The
 * frozen clock makes time stamps exact. Loading also writes: it mends what it cannot accept, keeps
 * the bad value under a _Damaged key and logs it, so many tests count log lines and load once more
 * to see that nothing is left to mend.
 */
#include "game/data/UserData.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <functional>
#include <limits>
#include <map>

#include "game/settings/EndlessLevels.h"
#include "game/settings/SettingsLoader.h"
#include "game/data/PersistentDataMgr.h"
#include "tests/unit/game/data/ProfileTestSupport.h"

namespace {

using engine::PrefsValue;
using pellorin::PersistenceKey;
using pellorin::PlayerPrefsGame;
using pellorin::SkillLvData;
using pellorin::UserData;

// The prefs, store, log and directory come from StoreFixture. The two SQLite helpers open
// connections of their own on the store's file, for what the tests cannot do through the store
// itself.
class UserDataTest : public ::testing::Test, public profile_test::StoreFixture {
  protected:
    // Creates a profile in an empty store but loads the one that is there otherwise, so a second
    // call in a test is a restart of the game.
    std::shared_ptr<UserData> NewPlayer() { return UserData::GetLocalData(prefs, profile_test::Settings()); }
    // Keys in the order they were first written (the store's rows keep their first insertion).
    std::vector<std::string> KeysInFirstWriteOrder() {
        sqlite3* db = nullptr;
        std::vector<std::string> keys;
        // Opened for reading only, so looking at the order cannot change the file. This connection
        // sees what the store has committed.
        EXPECT_EQ(sqlite3_open_v2((dir.path() / engine::PrefsStore::kFileName).c_str(), &db,
                                  SQLITE_OPEN_READONLY, nullptr),
                  SQLITE_OK);
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, "SELECT key FROM prefs ORDER BY rowid", -1, &st, nullptr);
        while (sqlite3_step(st) == SQLITE_ROW) keys.emplace_back((const char*)sqlite3_column_text(st, 0));
        // The statement has to go first: sqlite3_close refuses to close a connection that still
        // has one open.
        sqlite3_finalize(st);
        sqlite3_close(db);
        return keys;
    }
    // Writes a row as a hand edit or a damaged file leaves it: any kind text, any SQL value.
    void StoreRaw(const std::string& key, const std::string& kind, const std::string& sqlValue) {
        // Goes around PrefsStore, which would write a kind that matches its value.
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open((dir.path() / engine::PrefsStore::kFileName).c_str(), &db), SQLITE_OK);
        // The value is pasted in unquoted so that the caller chooses its SQL type: 99 is a number,
        // 'x' in quotes a text. The key and kind are quoted here and must not contain a quote
        // themselves.
        const std::string sql = "INSERT OR REPLACE INTO prefs(key, kind, value) VALUES('" + key + "', '" + kind +
                                "', " + sqlValue + ")";
        char* error = nullptr;
        EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
        // SQLite allocates the message, so it has to be freed by SQLite; on success the pointer is
        // null and this does nothing.
        sqlite3_free(error);
        sqlite3_close(db);
    }
};

// 1700000000 s Unix time in UTC+1.
const std::string kNowSeconds = "1700003600";

TEST_F(UserDataTest, NewPlayerLeavesExactlyTheKeysOfANewProfile) {
    auto user = NewPlayer();
    // The complete set, with types: an additional key fails the comparison, and so does a Gold
    // stored as an int.
    std::map<std::string, PrefsValue> expected = {
        {"isNewUser", int32_t{0}},
        {"UnlockedCity", int32_t{0}},
        {"CurCityId", int32_t{0}},
        {"UnlockedCityLevel", std::string(R"({"0":0})")},
        {"SkillsLevel", std::string(R"({"0":{"sizeLv":1,"durationLv":1}})")},
        {"CurSkillId", int32_t{0}},
        {"Gold", 250.0f},
        {"CarId", int32_t{1}},
        {"UnlockCarSkins", std::string(R"({"2":")" + kNowSeconds + R"("})")},
        {"CurCarSkinId", int32_t{2}},
        {"BoughtSeeds", std::string(R"({"3":1})")},
    };
    // Collected into a map so that the order of the rows does not matter here; the next test
    // checks the order.
    std::map<std::string, PrefsValue> stored;
    for (auto& e : store->Entries()) stored[e.key] = e.value;
    EXPECT_EQ(stored, expected);

    EXPECT_EQ(user->UnlockedCity(), 0);
    EXPECT_EQ(user->CurCityId(), 0);
    EXPECT_EQ(user->CarLevelId(), 1);
    EXPECT_EQ(user->Gold(), 250.0f);
    EXPECT_EQ(user->CurCarSkinId(), 2);
    EXPECT_EQ(user->CurSkillId(), 0);
    // Stops the test on a missing weapon, because the next line dereferences the result.
    ASSERT_NE(user->SkillsLevel().Find(0), nullptr);
    EXPECT_EQ(*user->SkillsLevel().Find(0), (SkillLvData{1, 1}));
}

// The marker must come last: if it were written earlier, a creation cut short after it would look
// like a finished profile.
TEST_F(UserDataTest, NewPlayerIsCreatedInOrderWithTheMarkerLast) {
    NewPlayer();
    std::vector<std::string> order = KeysInFirstWriteOrder();
    std::vector<std::string> expected = {
        "UnlockedCityLevel", "BoughtSeeds",  "UnlockedCity", "CurCityId",   "CarId",    "Gold",
        "UnlockCarSkins",    "CurCarSkinId", "CurSkillId",   "SkillsLevel", "isNewUser"};
    EXPECT_EQ(order, expected);
}

TEST_F(UserDataTest, AProfileWhoseMarkerIsGoneIsRepairedNotCreatedAnew) {
    for (bool retyped : {false, true}) {
        SCOPED_TRACE(retyped ? "marker retyped" : "marker deleted");
        store->DeleteAll();
        NewPlayer();
        // The first call created the profile; this one goes through the loading path before
        // progress is added.
        auto user = NewPlayer();  // marker there: a load
        // These three values differ from a new player's (250 gold, weapon 0, level 0), so a
        // profile created anew would show at once.
        user->SetGold(5.0f);
        user->UnlockSkill(3);
        user->UnlockLevel(0, 4);
        if (retyped)
            StoreRaw("isNewUser", "string", "'no'");
        else
            store->DeleteKey("isNewUser");
        auto again = NewPlayer();
        EXPECT_EQ(again->Gold(), 5.0f);
        EXPECT_TRUE(again->SkillsLevel().Contains(3));
        EXPECT_EQ(again->UnlockedCityLevelJson(), R"({"0":4})");
        EXPECT_EQ(store->GetInt("isNewUser"), 0);
        // A copy is kept where there was a value to keep; the deleted marker leaves none.
        EXPECT_EQ(store->HasKey("isNewUser_Damaged"), retyped);
    }
    // The log runs on over both rounds, so one warning and one error in total mean that each round
    // logged its own kind once.
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "isNewUser is missing"), 1u) << "the deleted marker";
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "stored value isNewUser holds"), 1u) << "the retyped one";
}

TEST_F(UserDataTest, AnInterruptedCreationEndsAsANewProfile) {
    NewPlayer();
    // A complete creation serves as the reference. Even the skin's time stamp can be compared,
    // because the clock does not move in between.
    auto expected = store->Entries();
    // Cut short after the first three writes of a creation.
    store->DeleteAll();
    // These are the first three keys in the order of creation, with the values a creation gives
    // them.
    store->SetString("UnlockedCityLevel", R"({"0":0})");
    store->SetString("BoughtSeeds", R"({"3":1})");
    store->SetInt("UnlockedCity", 0);
    auto user = NewPlayer();
    auto entries = store->Entries();
    // Stops on a different count, since the loop below uses the same index for both lists.
    ASSERT_EQ(entries.size(), expected.size());
    for (size_t i = 0; i < entries.size(); ++i) {
        EXPECT_EQ(entries[i].key, expected[i].key);
        EXPECT_EQ(entries[i].value, expected[i].value) << entries[i].key;
    }
    EXPECT_EQ(user->Gold(), 250.0f);
    EXPECT_EQ(user->CarLevelId(), 1);
    EXPECT_EQ(user->CurCarSkinId(), 2);
    EXPECT_TRUE(user->SkillsLevel().Contains(0));
}

TEST_F(UserDataTest, ASecondLoadReadsTheProfileBackUnchanged) {
    auto first = NewPlayer();
    // Changes each record away from its starting value. Seed kind 3 goes from 1 to 2, and
    // unlocking city 1 adds one seed of kind 1 and an entry for its level 0.
    first->UnlockLevel(0, 3);
    first->UnlockCity(1);
    first->AddSeeds(3);
    first->UnlockSkill(2);
    first->UpgradeSkillSize(2);
    first->UnlockCarSkin(0);
    // Taken after the last change, so any write that alters a value or adds a key during the load
    // shows up as a difference.
    auto before = store->Entries();

    auto second = NewPlayer();
    EXPECT_EQ(store->Entries().size(), before.size());
    for (size_t i = 0; i < before.size(); ++i) {
        EXPECT_EQ(store->Entries()[i].key, before[i].key);
        EXPECT_EQ(store->Entries()[i].value, before[i].value) << before[i].key;
    }
    EXPECT_EQ(second->UnlockedCity(), first->UnlockedCity());
    EXPECT_EQ(second->UnlockedCityLevel(), first->UnlockedCityLevel());
    EXPECT_EQ(second->SkillsLevel(), first->SkillsLevel());
    EXPECT_EQ(second->BoughtSeeds(), first->BoughtSeeds());
    EXPECT_EQ(second->CarSkin(), first->CarSkin());
    EXPECT_EQ(second->Gold(), first->Gold());
    EXPECT_EQ(second->CarLevelId(), first->CarLevelId());
    EXPECT_EQ(second->CurCarSkinId(), first->CurCarSkinId());
    EXPECT_EQ(second->CurSkillId(), first->CurSkillId());
    EXPECT_EQ(second->CurCityId(), first->CurCityId());
    EXPECT_EQ(second->UnlockedCityLevelJson(), R"({"0":3,"1":0})");
    EXPECT_EQ(second->BoughtSeedsJson(), R"({"3":2,"1":1})");
}

TEST_F(UserDataTest, TestModeWritesSuffixedKeysAndLeavesPlainOnesAlone) {
    auto plain = NewPlayer();
    plain->SetGold(77.0f);
    // The snapshot with 77 gold that must still be there, row by row, after the test profile has
    // been created and changed.
    auto plainEntries = store->Entries();

    prefs.SetTestMode(true);
    // No test keys exist yet, so this creates a second profile with its own 250 gold instead of
    // taking over the 77.
    auto test = NewPlayer();
    EXPECT_EQ(test->Gold(), 250.0f) << "a test profile of its own";
    test->AddGold(10.0f);
    EXPECT_EQ(store->GetFloat("Gold_Test"), 260.0f);
    EXPECT_EQ(store->GetFloat("Gold"), 77.0f);
    for (const char* key : {"isNewUser_Test", "UnlockedCity_Test", "CurCityId_Test", "UnlockedCityLevel_Test",
                            "SkillsLevel_Test", "CurSkillId_Test", "CarId_Test", "UnlockCarSkins_Test",
                            "CurCarSkinId_Test", "BoughtSeeds_Test"})
        EXPECT_TRUE(store->HasKey(key)) << key;
    for (auto& e : plainEntries) EXPECT_EQ(store->Get(e.key), std::optional(e.value)) << e.key;
    // Each plain key has exactly one _Test partner: 11 rows become 22.
    EXPECT_EQ(store->Entries().size(), plainEntries.size() * 2);
}

// Loading repairs entry by entry where it can read the record. For weapons, a size level of 9
// becomes 5, a duration level of 0 becomes 1, a level that is no number becomes 1, and the
// unlisted weapon 7 goes. City 0 has six levels, so index 99 becomes 5; the unlisted city 5 goes.
// A text that cannot be read at all gives way to the new player's record.
TEST_F(UserDataTest, DamagedRecordsKeepWhatIsSoundAndAreKeptAside) {
    struct Case {
        const char* key;
        const char* text;
        const char* repaired;  // the record stored after the load
    };
    for (Case c : {Case{"SkillsLevel", "{\"0\":{\"sizeLv\":1,", R"({"0":{"sizeLv":1,"durationLv":1}})"},
                   Case{"SkillsLevel", "[1,2]", R"({"0":{"sizeLv":1,"durationLv":1}})"},
                   Case{"SkillsLevel", R"({"0":{"sizeLv":"big","durationLv":3}})",
                        R"({"0":{"sizeLv":1,"durationLv":3}})"},
                   Case{"SkillsLevel", R"({"0":{"sizeLv":9,"durationLv":0},"2":{"sizeLv":2,"durationLv":2},"7":{}})",
                        R"({"0":{"sizeLv":5,"durationLv":1},"2":{"sizeLv":2,"durationLv":2}})"},
                   Case{"UnlockedCityLevel", "{\"x\":1}", R"({"0":0})"},
                   Case{"UnlockedCityLevel", "not json", R"({"0":0})"},
                   Case{"UnlockedCityLevel", R"({"0":99,"1":-3,"5":1})", R"({"0":5,"1":0})"},
                   Case{"BoughtSeeds", "{\"3\":1.5}", R"({"3":1})"},
                   Case{"BoughtSeeds", R"({"3":-4,"99":1})", R"({"3":0})"},
                   Case{"UnlockCarSkins", R"({"2":17})", R"({"2":"17"})"},
                   Case{"UnlockCarSkins", "\u0001", R"({"2":"1700003600"})"},
                   Case{"UnlockCarSkins", R"({"2":"1700000000","9":"1"})", R"({"2":"1700000000"})"}}) {
        SCOPED_TRACE(std::string(c.key) + " = " + c.text);
        // Each case damages one record of an otherwise sound profile.
        store->DeleteAll();
        NewPlayer();
        store->SetString(c.key, c.text);
        // Earlier cases may have logged the same key, so the check counts the lines added by this
        // load.
        size_t before = log.Count(engine::LogLevel::Error, std::string("stored record ") + c.key);
        auto user = NewPlayer();
        EXPECT_EQ(store->GetString(std::string(c.key) + "_Damaged"), c.text);
        EXPECT_EQ(log.Count(engine::LogLevel::Error, std::string("stored record ") + c.key) - before, 1u);
        EXPECT_EQ(store->GetString(c.key), c.repaired);
        // The rest of the profile is read as usual, and the next load finds nothing to mend.
        EXPECT_EQ(user->Gold(), 250.0f);
        EXPECT_EQ(user->CarLevelId(), 1);
        EXPECT_EQ(user->CurSkillId(), 0);
        EXPECT_EQ(user->CurCarSkinId(), 2);
        size_t errors = log.Count(engine::LogLevel::Error, "stored");
        // With the copy removed, a load that mended the record a second time would create it
        // again, which the last check rules out.
        store->DeleteKey(std::string(c.key) + "_Damaged");
        NewPlayer();
        EXPECT_EQ(log.Count(engine::LogLevel::Error, "stored"), errors);
        EXPECT_FALSE(store->HasKey(std::string(c.key) + "_Damaged"));
    }
}

// Every plain value of the profile, damaged each way a store can be damaged: the field gets the nearest
// sound value, which is stored; the bad row is kept as <key>_Damaged with one line naming it.
TEST_F(UserDataTest, DamagedPlainValuesAreRepairedKeptAsideAndLoggedOnce) {
    // One damaged row and what must come of it. A null value stands for a deleted key, and then
    // there is nothing to keep aside either.
    struct Case {
        const char* key;
        const char* kind;   // as it lies in the file
        const char* value;  // an SQL literal; nothing: the key is deleted
        PrefsValue sound;   // stored (and in the field) after the load
        std::optional<PrefsValue> kept;  // under <key>_Damaged
    };
    using I = int32_t;
    // A value out of range moves to the nearest limit: truck 99 becomes 5 and -5 becomes 0. A
    // number of the wrong kind is still used: the text '3' gives 3, and 2.6 is rounded to 3. A
    // value without a usable number gives the default, as does 5000000000, which does not fit an
    // int32_t. For the ids in use, being listed is not enough: the player must own the weapon or
    // skin.
    const std::vector<Case> cases = {
        {"CarId", "int", "99", I{5}, I{99}},
        {"CarId", "int", "-5", I{0}, I{-5}},
        {"CarId", "string", "'fast'", I{1}, std::string("fast")},
        {"CarId", "string", "'3'", I{3}, std::string("3")},
        {"CarId", "float", "2.6", I{3}, 2.6f},
        {"CarId", "int", "'x'", I{1}, std::string("x")},  // kind and value disagree
        {"CarId", "int", "5000000000", I{1}, std::string("5000000000")},
        {"CarId", nullptr, nullptr, I{1}, std::nullopt},
        {"CurCityId", "int", "7", I{1}, I{7}},  // the highest unlocked city
        {"CurCityId", "int", "-1", I{0}, I{-1}},
        {"UnlockedCity", "int", "7", I{2}, I{7}},
        {"UnlockedCity", nullptr, nullptr, I{1}, std::nullopt},  // from the levels on record
        {"CurSkillId", "int", "999", I{0}, I{999}},
        {"CurSkillId", "int", "1", I{0}, I{1}},  // listed, not owned
        {"CurCarSkinId", "int", "999", I{2}, I{999}},
        {"CurCarSkinId", "int", "3", I{2}, I{3}},  // listed, not owned
        {"Gold", "string", "'1500'", 1500.0f, std::string("1500")},
        {"Gold", "string", "'lots'", 250.0f, std::string("lots")},
        {"Gold", "float", "'NaN'", 250.0f, std::string("NaN")},
        {"Gold", "float", "1e999", 250.0f, std::numeric_limits<float>::infinity()},
        {"Gold", "int", "800", 800.0f, I{800}},
        {"Gold", "float", "-9488.5", 0.0f, -9488.5f},
        {"Gold", "float", "1e30", pellorin::UserData::kMaxGold, 1e30f},
        {"Gold", nullptr, nullptr, 250.0f, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " = " + (c.value ? std::string(c.kind) + " " + c.value : "deleted"));
        store->DeleteAll();
        auto user = NewPlayer();
        // Moves the profile off its starting state. City 1 is unlocked and in use, so a bad
        // CurCityId must come back as 1, and weapon 2 is in use, so a repair to 0 is a real
        // change.
        user->UnlockCity(1);
        user->SwitchCity(1);
        user->UnlockSkill(2);
        if (c.value)
            StoreRaw(c.key, c.kind, c.value);
        else
            store->DeleteKey(c.key);
        const std::string key = c.key;
        // The space after the key matters: without it UnlockedCity would also match lines about
        // UnlockedCityLevel. Errors and warnings are added up, so the check does not depend on
        // which level a repair uses.
        auto problems = [&] {
            return log.Count(engine::LogLevel::Error, "stored value " + key + " ") +
                   log.Count(engine::LogLevel::Warning, "stored value " + key + " ");
        };
        const size_t before = problems();
        auto loaded = NewPlayer();
        EXPECT_EQ(problems() - before, 1u);
        // Compares type and value, so gold stored as the int 800 must come back as a float.
        EXPECT_EQ(store->Get(key), std::optional(c.sound));
        EXPECT_EQ(store->Get(key + "_Damaged"), c.kept);
        // The last branch takes whatever key is left as CurCarSkinId, so a new key in the table
        // needs a branch of its own here.
        PrefsValue field = key == "Gold"           ? PrefsValue(loaded->Gold())
                           : key == "CarId"        ? PrefsValue(loaded->CarLevelId())
                           : key == "CurCityId"    ? PrefsValue(loaded->CurCityId())
                           : key == "UnlockedCity" ? PrefsValue(loaded->UnlockedCity())
                           : key == "CurSkillId"   ? PrefsValue(loaded->CurSkillId())
                                                   : PrefsValue(loaded->CurCarSkinId());
        EXPECT_EQ(field, c.sound);
        // Mended for good: the next start has nothing to say.
        NewPlayer();
        // Still one line after another load: the repaired value was stored and is accepted as it
        // stands.
        EXPECT_EQ(problems() - before, 1u);
    }
}

TEST_F(UserDataTest, AStoredSentinelIsNeverShownNorWrittenBack) {
    NewPlayer();
    store->SetFloat("Gold", -9996.0f);  // what an earlier build wrote back for a missing balance
    store->SetInt("CarId", -9996);
    // -9996 is taken as no value rather than as a negative balance, so gold returns to 250 instead
    // of being raised to 0.
    auto loaded = NewPlayer();
    EXPECT_EQ(loaded->Gold(), 250.0f);
    EXPECT_EQ(loaded->CarLevelId(), 1);
    EXPECT_EQ(store->GetFloat("Gold"), 250.0f);
    // The setter is given the marker itself. The save is refused with one error line and the store
    // keeps 250.
    loaded->SetGold(PlayerPrefsGame::DefaultFloat);
    EXPECT_EQ(store->GetFloat("Gold"), 250.0f) << "the marker is refused";
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "cannot save Gold"), 1u);
}

TEST_F(UserDataTest, MissingKeysOfAnExistingProfileGetANewPlayersValues) {
    NewPlayer();
    // The isNewUser marker stays, so this is a load of an existing profile and not a creation.
    for (const char* key : {"UnlockedCity", "Gold", "CarId", "UnlockedCityLevel", "SkillsLevel", "BoughtSeeds",
                            "UnlockCarSkins", "CurSkillId", "CurCarSkinId"})
        store->DeleteKey(key);
    auto user = NewPlayer();
    EXPECT_EQ(user->UnlockedCity(), 0);
    EXPECT_EQ(user->Gold(), 250.0f);
    EXPECT_EQ(user->CarLevelId(), 1);
    EXPECT_EQ(user->UnlockedCityLevelJson(), R"({"0":0})");
    EXPECT_EQ(user->SkillsLevelJson(), R"({"0":{"sizeLv":1,"durationLv":1}})");
    // Missing seeds load as none at all, while seeds that were stored but damaged start again with
    // the new player's one seed.
    EXPECT_TRUE(user->BoughtSeeds().empty());
    EXPECT_EQ(user->CarSkinJson(), R"({"2":"1700003600"})");
    EXPECT_EQ(user->CurCityId(), 0);
    EXPECT_EQ(user->CurCarSkinId(), 2);
    EXPECT_FALSE(store->HasKey("UnlockedCityLevel_Damaged")) << "a missing record is not a damaged one";
    // The defaults are written back as well, so the next load finds complete rows.
    EXPECT_EQ(store->GetFloat("Gold"), 250.0f);
    EXPECT_EQ(store->GetString("SkillsLevel"), user->SkillsLevelJson());
    EXPECT_EQ(store->GetString("BoughtSeeds"), "{}");
}

TEST_F(UserDataTest, NullJsonIsDamageSaveForTheSkinsBeforeTheFirstOne) {
    NewPlayer();
    // Valid JSON, but not an object, so for the seeds it counts as damage.
    store->SetString("BoughtSeeds", "null");
    store->SetString("UnlockCarSkins", "null");
    auto user = NewPlayer();
    // The seeds start again as a new player's (city 0 grows seed kind 3); the null is kept aside.
    EXPECT_EQ(user->BoughtSeedsJson(), R"({"3":1})");
    EXPECT_EQ(store->GetString("BoughtSeeds"), R"({"3":1})");
    EXPECT_EQ(store->GetString("BoughtSeeds_Damaged"), "null");
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "BoughtSeeds"), 1u);
    // No skin map yet is stored as null: the skin in use is owned again, without complaint.
    EXPECT_FALSE(store->HasKey("UnlockCarSkins_Damaged"));
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "UnlockCarSkins"), 0u);
}

TEST_F(UserDataTest, UnlockLevelKeepsTheHighestAndAlwaysSaves) {
    auto user = NewPlayer();
    user->UnlockLevel(0, 5);
    // Put there behind the profile's back. Level 2 is below the unlocked 5 and changes nothing, so
    // the text can disappear only if UnlockLevel saves regardless.
    store->SetString("UnlockedCityLevel", "marker");
    user->UnlockLevel(0, 2);
    EXPECT_EQ(store->GetString("UnlockedCityLevel"), R"({"0":5})") << "saved although unchanged";
    EXPECT_GE(log.Count(engine::LogLevel::Info, R"(jsonStr:{"0":5})"), 1u);
}

TEST_F(UserDataTest, UnlockLevelOutOfRangeIsLoggedAndChangesNothing) {
    struct Case {
        int city;
        int level;
        const char* message;
    };
    auto user = NewPlayer();
    // The settings hold three cities, 0 to 2; city 0 has levels 0 to 5 and city 1 levels 0 to 3.
    // In city 2, ten levels come before, so index n has number n + 11: 99989 would be number
    // 100000, one more than the highest, 99999.
    for (Case c : {Case{3, 0, "cityid:3 is out of citySetting`s range"},
                   Case{-1, 0, "cityid:-1 is out of citySetting`s range"},
                   Case{0, 6, "levelid:6 is out of levelSetting`s range"},
                   Case{1, 4, "levelid:4 is out of levelSetting`s range"},
                   // The last city's levels go on past its authored ones, up to the highest number.
                   Case{2, pellorin::kMaxLevelNumber - 10, "levelid:99989 is out of levelSetting`s range"},
                   Case{0, -2, "levelid:-2 is out of levelSetting`s range"}}) {
        size_t before = log.Count(engine::LogLevel::Error, c.message);
        // Any save would replace this text, so finding it afterwards proves that a refused call
        // writes nothing.
        store->SetString("UnlockedCityLevel", "untouched");
        user->UnlockLevel(c.city, c.level);
        EXPECT_EQ(log.Count(engine::LogLevel::Error, c.message) - before, 1u) << c.message;
        EXPECT_EQ(store->GetString("UnlockedCityLevel"), "untouched");
        EXPECT_EQ(user->UnlockedCityLevelJson(), R"({"0":0})");
    }
}

TEST_F(UserDataTest, TheLastCitysLevelsGoOnPastItsAuthoredOnesAndComeBackFromTheStore) {
    // Cities of 6, 4 and 3 levels: level numbers 14 to 99999 are city 2's generated levels 3 to 99988.
    auto user = NewPlayer();
    user->UnlockCity(2);
    user->UnlockLevel(2, 3);
    EXPECT_EQ(store->GetString("UnlockedCityLevel"), R"({"0":0,"2":3})");
    // Index 99988 is level number 99999, the last one allowed.
    user->UnlockLevel(2, 99988);
    EXPECT_EQ(store->GetString("UnlockedCityLevel"), R"({"0":0,"2":99988})");
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "out of levelSetting"), 0u);
    // Loaded again, the stored index stays; one past the highest number is damage, set back to it.
    EXPECT_EQ(NewPlayer()->UnlockedCityLevelJson(), R"({"0":0,"2":99988})");
    // One past the last index. The load sets it back to 99988 and keeps the whole record aside as
    // it was stored.
    store->SetString("UnlockedCityLevel", R"({"0":0,"2":99989})");
    EXPECT_EQ(NewPlayer()->UnlockedCityLevelJson(), R"({"0":0,"2":99988})");
    EXPECT_EQ(store->GetString("UnlockedCityLevel_Damaged"), R"({"0":0,"2":99989})");
}

TEST_F(UserDataTest, UnlockCityAddsItsFirstLevelAndASeedAndThrowsBeyondTheList) {
    auto user = NewPlayer();
    user->UnlockCity(2);
    EXPECT_EQ(user->UnlockedCity(), 2);
    // City 1 is skipped and gets no entry, although its number is below the highest unlocked one.
    EXPECT_EQ(user->UnlockedCityLevelJson(), R"({"0":0,"2":0})");
    EXPECT_EQ(user->BoughtSeedsJson(), R"({"3":1,"2":1})");
    user->UnlockCity(1);  // lower: only saved again
    EXPECT_EQ(user->UnlockedCity(), 2);
    EXPECT_EQ(store->GetInt("UnlockedCity"), 2);
    try {
        // Unlike UnlockLevel, which logs and returns, this call throws for a city outside the list
        // and leaves the unlocked city at 2.
        user->UnlockCity(3);
        FAIL() << "no error";
    } catch (const pellorin::CityOutOfRangeError& e) {
        EXPECT_STREQ(e.what(), "cityid:3 is out of citySetting`s range");
    }
    EXPECT_EQ(user->UnlockedCity(), 2);
}

TEST_F(UserDataTest, SwitchCityOnlyToUnlockedCities) {
    auto user = NewPlayer();
    user->SwitchCity(1);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "未解锁城市"), 1u);
    EXPECT_EQ(user->CurCityId(), 0);
    // A negative id is refused in the same way; the log count is a running total, hence 2.
    user->SwitchCity(-1);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "未解锁城市"), 2u);
    user->UnlockCity(1);
    user->SwitchCity(1);
    EXPECT_EQ(user->CurCityId(), 1);
    EXPECT_EQ(store->GetInt("CurCityId"), 1);
}

TEST_F(UserDataTest, SeedsPickUpAndAdd) {
    auto user = NewPlayer();
    for (int i = 0; i < 3; ++i) user->AddSeeds(3);
    // The new profile had one seed and three were added, so 4 are picked up; afterwards the record
    // holds 1, not 0.
    EXPECT_EQ(user->PickupSeeds(3), 4);
    EXPECT_EQ(*user->BoughtSeeds().Find(3), 1);
    // A kind without an entry gives 1 and gets an entry with 1.
    EXPECT_EQ(user->PickupSeeds(9), 1);
    EXPECT_EQ(*user->BoughtSeeds().Find(9), 1);
    EXPECT_EQ(store->GetString("BoughtSeeds"), R"({"3":1,"9":1})");
}

TEST_F(UserDataTest, UnlockSkillPutsItInUseOnlyWhenNoWeaponAboveZeroIs) {
    auto user = NewPlayer();
    user->UnlockSkill(3);
    EXPECT_EQ(user->CurSkillId(), 3) << "weapon 0 in use counts as none";
    // This loads the profile stored above, with weapon 3 in use. Resetting weapon 1 also adds it
    // to the owned ones, which is why it can be applied next.
    auto other = NewPlayer();
    other->ResetSkill(1);
    other->ApplySkill(1);
    // Weapon 1 is in use and above zero, so the newly unlocked weapon 2 does not take its place.
    other->UnlockSkill(2);
    EXPECT_EQ(other->CurSkillId(), 1);
    EXPECT_FALSE(other->ApplySkill(7));
    EXPECT_EQ(other->CurSkillId(), 1);
    EXPECT_EQ(store->GetInt("CurSkillId"), 1);
}

TEST_F(UserDataTest, SkillUpgradesAndReset) {
    auto user = NewPlayer();
    // Size goes from 1 to 3 in two steps and duration from 1 to 2; the two levels are raised
    // independently.
    user->UpgradeSkillSize(0);
    user->UpgradeSkillSize(0);
    user->UpgradeSkillDuration(0);
    user->UpgradeSkillDuration(4);  // not owned: added at (1, 1)
    EXPECT_EQ(store->GetString("SkillsLevel"),
              R"({"0":{"sizeLv":3,"durationLv":2},"4":{"sizeLv":1,"durationLv":1}})");
    // Puts both levels of weapon 0 back to 1 and keeps it owned.
    user->ResetSkill(0);
    EXPECT_EQ(store->GetString("SkillsLevel"),
              R"({"0":{"sizeLv":1,"durationLv":1},"4":{"sizeLv":1,"durationLv":1}})");
}

TEST_F(UserDataTest, SkinsKeepTheirFirstTimeStampAndOnlyOwnedOnesApply) {
    auto user = NewPlayer();
    // Later unlocks are stamped 1700003700. Skin 2, owned since creation, must keep 1700003600
    // when it is unlocked again, while skin 0 gets the later time.
    engine::WallClock::Advance(100);
    EXPECT_TRUE(user->UnlockCarSkin(2));
    EXPECT_EQ(store->GetString("UnlockCarSkins"), R"({"2":")" + kNowSeconds + R"("})");
    EXPECT_TRUE(user->UnlockCarSkin(0));
    EXPECT_EQ(store->GetString("UnlockCarSkins"), R"({"2":"1700003600","0":"1700003700"})");
    // A skin that is not owned is refused, and the one in use stays.
    EXPECT_FALSE(user->ApplyCarSkin(1));
    EXPECT_EQ(user->GetCurCarSkinId(), 2);
    EXPECT_TRUE(user->ApplyCarSkin(0));
    EXPECT_EQ(store->GetInt("CurCarSkinId"), 0);
}

TEST_F(UserDataTest, GoldAndTruck) {
    auto user = NewPlayer();
    // 250 - 300 leaves -50 both in memory and in the store. The limits on gold seen in the repair
    // test belong to loading, not to this operation.
    user->AddGold(-300.0f);
    EXPECT_EQ(user->Gold(), -50.0f) << "no lower bound in the profile";
    EXPECT_EQ(store->GetFloat("Gold"), -50.0f);
    user->UpgradeCar();
    EXPECT_EQ(store->GetInt("CarId"), 2);
    user->SetCarId(0);
    EXPECT_EQ(user->CarLevelId(), 0);
}

TEST_F(UserDataTest, GetCurLevelAddsAMissingEntryInMemoryOnly) {
    auto user = NewPlayer();
    user->UnlockCity(1);
    user->SwitchCity(1);
    // Removes city 1's entry while the player is in that city, so GetCurLevel finds nothing on
    // record for the current city.
    store->SetString("UnlockedCityLevel", R"({"0":2})");
    auto loaded = NewPlayer();
    EXPECT_EQ(loaded->GetCurLevel(), 0);
    EXPECT_EQ(loaded->UnlockedCityLevelJson(), R"({"0":2,"1":0})");
    // The entry lives in memory until some later operation saves the levels; merely asking for the
    // level does not write.
    EXPECT_EQ(store->GetString("UnlockedCityLevel"), R"({"0":2})");
}

TEST_F(UserDataTest, DataManagerCachesAndRefreshReloads) {
    pellorin::PersistentDataMgr mgr(prefs, profile_test::Settings());
    auto a = mgr.GetUserData(false);
    EXPECT_EQ(mgr.GetUserData(false), a);
    // Changed beneath the manager: the cached profile goes on showing 250, and the refresh is what
    // brings in 999.
    store->SetFloat("Gold", 999.0f);
    EXPECT_EQ(mgr.GetUserData(false)->Gold(), 250.0f);
    auto b = mgr.GetUserData(true);
    // The first profile is still held by a, so a different address means a new object.
    EXPECT_NE(b, a);
    EXPECT_EQ(b->Gold(), 999.0f);
    EXPECT_EQ(mgr.user, b);
}

TEST_F(UserDataTest, NewPlayerFromTheAuthoredSettings) {
    for (bool isTest : {false, true}) {
        SCOPED_TRACE(isTest ? "test settings" : "production settings");
        store->DeleteAll();
        // Reads the game's real settings, and the expected values are taken from them, so a change
        // of the authored numbers does not break this test.
        auto bundle = pellorin::LoadSettingsBundle(engine::AssetRoot(PELLORIN_DEFAULT_ASSETS), isTest);
        const auto& defaults = bundle.gameSetting->userDefault;
        auto user = UserData::GetLocalData(prefs, {bundle.citySetting, defaults, bundle.goldStoreSetting});
        EXPECT_EQ(store->GetFloat("Gold"), float(defaults.gold));
        EXPECT_EQ(store->GetInt("CarId"), defaults.carLvId);
        EXPECT_EQ(store->GetInt("CurCarSkinId"), defaults.carSkinId);
        // A new player gets one seed of the kind that the first city grows.
        EXPECT_EQ(store->GetString("BoughtSeeds"),
                  "{\"" + std::to_string(bundle.citySetting->cities[0].seedId) + "\":1}");
        EXPECT_EQ(store->GetString("UnlockedCityLevel"), R"({"0":0})");
    }
}

// What the menus show of the player changes through these operations, and each says so exactly once;
// gold, seeds and refusals change nothing the profile reports (the gold store reports gold).
TEST_F(UserDataTest, ChangesTheMenusShowAreReportedOnceEachAndNothingElseIs) {
    // One operation and the number of times it must raise OnChanged.
    struct Case {
        const char* name;
        std::function<void(UserData&)> op;
        int raised;
    };
    // Unlocking weapon 2 also puts it in use, yet both changes share one report. Switching to the
    // city already in use reports as well, as does equipping the skin already worn. UnlockLevel
    // with one argument works on the current city, where level 40 is out of range.
    const Case cases[] = {
        {"truck upgrade", [](UserData& u) { u.UpgradeCar(); }, 1},
        {"truck level set", [](UserData& u) { u.SetCarId(3); }, 1},
        {"skin won", [](UserData& u) { u.UnlockCarSkin(1); }, 1},
        {"skin won again", [](UserData& u) { u.UnlockCarSkin(2); }, 0},
        {"owned skin equipped", [](UserData& u) { u.ApplyCarSkin(2); }, 1},
        {"skin not owned", [](UserData& u) { u.ApplyCarSkin(3); }, 0},
        {"weapon unlocked", [](UserData& u) { u.UnlockSkill(2); }, 1},
        {"weapon owned already", [](UserData& u) { u.UnlockSkill(0); }, 0},
        {"weapon not owned", [](UserData& u) { u.ApplySkill(3); }, 0},
        {"weapon size", [](UserData& u) { u.UpgradeSkillSize(0); }, 1},
        {"weapon duration", [](UserData& u) { u.UpgradeSkillDuration(0); }, 1},
        {"level unlocked", [](UserData& u) { u.UnlockLevel(2); }, 1},
        {"level outside the city", [](UserData& u) { u.UnlockLevel(40); }, 0},
        {"city switched", [](UserData& u) { u.SwitchCity(0); }, 1},
        {"locked city", [](UserData& u) { u.SwitchCity(2); }, 0},
        {"gold", [](UserData& u) { u.AddGold(5.0f); }, 0},
        {"seeds", [](UserData& u) { u.AddSeeds(3); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The store is not cleared between cases, so each starts from what the earlier ones saved;
        // the order of the table matters when a case is added.
        std::shared_ptr<UserData> user = NewPlayer();
        int raised = 0;
        // Named so that Remove can be given the same handler that Add got.
        const UserData::ChangeHandler counter([&raised] { ++raised; });
        user->OnChanged.Add(counter);
        c.op(*user);
        EXPECT_EQ(raised, c.raised);
        // The handler refers to raised, a local of this round, so it is taken off before that
        // variable is gone.
        user->OnChanged.Remove(counter);
    }
}

}  // namespace
