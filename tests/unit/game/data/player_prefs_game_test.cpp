/*
 * Checks the typed layer between the game's keys and the SQLite store, mostly by writing through
 * one and reading through the other. The fixture opens a store in a temporary directory for each
 * test and hands it to prefs, so both see the same rows. A row's key is the member's name, with
 * _Test added in test mode and _Damaged added for a copy kept aside. The tests go from kinds and
 * empty markers through group clearing to unreadable records, failed saves and rows of the wrong
 * kind.
 */
#include "game/data/PlayerPrefsGame.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cmath>
#include <map>
#include <set>

#include "tests/unit/engine/prefs/PrefsTestSupport.h"

namespace {

using pellorin::IntBoolean;
using pellorin::PersistenceKey;
using pellorin::PlayerPrefsGame;

class PlayerPrefsGameTest : public ::testing::Test {
  protected:
    void SetUp() override {
        store = engine::PrefsStore::Open(dir.path() / engine::PrefsStore::kFileName);
        prefs.Open(store);
        // Most tests expect the plain key texts, so the mode is set here and not left to a
        // default.
        prefs.SetTestMode(false);
    }
    void TearDown() override {
        prefs.Close();
    }
    // Every key in the store as a set, so comparisons do not depend on the order in which Entries
    // gives them.
    std::set<std::string> Keys() {
        std::set<std::string> keys;
        for (auto& e : store->Entries()) keys.insert(e.key);
        return keys;
    }
    // Stores 1 under both key texts of every member.
    void FillEveryKey() {
        for (auto& [member, name] : pellorin::kPersistenceKeys) {
            // Written straight to the store and as an integer whatever the member's kind, since
            // the clearing tests only ask which keys exist.
            store->SetInt(prefs.KeyText(member, false), 1);
            store->SetInt(prefs.KeyText(member, true), 1);
        }
    }
    // Members are destroyed in reverse order, so the directory goes last, after prefs and store,
    // which use the database file in it.
    prefs_test::TempDir dir;
    prefs_test::QuietLog log;
    std::shared_ptr<engine::PrefsStore> store;
    PlayerPrefsGame prefs;
};

TEST_F(PlayerPrefsGameTest, EachKindIsStoredUnderTheMembersNameWithItsKind) {
    prefs.SaveData(PersistenceKey::isNewUser, false);
    prefs.SaveData(PersistenceKey::CarId, 3);
    prefs.SaveData(PersistenceKey::Gold, 120.5f);
    prefs.SaveData(PersistenceKey::SkillsLevel,
                              std::string(R"({"0":{"sizeLv":1,"durationLv":1}})"));
    // A string literal converts to bool more readily than to std::string, so this also checks that
    // it is saved as text and not as 1.
    prefs.SaveData(PersistenceKey::OfflineTimeStamp, "1700000000000");

    // There is no boolean kind in the store: false is saved as the integer 0 and true as 1.
    EXPECT_EQ(store->Get("isNewUser"), engine::PrefsValue(int32_t{0}));
    EXPECT_EQ(store->Get("CarId"), engine::PrefsValue(int32_t{3}));
    EXPECT_EQ(store->Get("Gold"), engine::PrefsValue(120.5f));
    EXPECT_EQ(store->GetString("SkillsLevel"), R"({"0":{"sizeLv":1,"durationLv":1}})");
    EXPECT_EQ(store->GetString("OfflineTimeStamp"), "1700000000000");

    EXPECT_EQ(prefs.GetDataInt(PersistenceKey::CarId, -1), 3);
    EXPECT_EQ(prefs.GetDataFloat(PersistenceKey::Gold, -1.0f), 120.5f);
    EXPECT_EQ(prefs.GetDataStr(PersistenceKey::OfflineTimeStamp, "none"), "1700000000000");
    EXPECT_FALSE(prefs.GetDataBoolean(PersistenceKey::isNewUser).ToBoolean());
}

TEST_F(PlayerPrefsGameTest, ReadsOfAbsentKeysOrOtherKindsGiveTheDefault) {
    // The default passed here is the empty marker itself, which is how a caller can tell an absent
    // key with IsEmpty.
    EXPECT_EQ(prefs.GetDataInt(PersistenceKey::CarId, PlayerPrefsGame::DefaultInt), -9996);
    EXPECT_EQ(prefs.GetDataFloat(PersistenceKey::Gold, PlayerPrefsGame::DefaultFloat), -9996.0f);
    EXPECT_EQ(prefs.GetDataStr(PersistenceKey::BoughtSeeds, PlayerPrefsGame::DefaultStr),
              "DefaultStrValue");
    // Gold stored as a float is not an integer.
    prefs.SaveData(PersistenceKey::Gold, 7.0f);
    // Not converted, although 7.0 is a whole number: the caller's own default comes back.
    EXPECT_EQ(prefs.GetDataInt(PersistenceKey::Gold, 42), 42);
    EXPECT_EQ(prefs.GetDataStr(PersistenceKey::Gold, "d"), "d");
}

TEST_F(PlayerPrefsGameTest, TestModeKeepsItsOwnKeysAndTheFlagIsReadOnEveryCall) {
    prefs.SaveData(PersistenceKey::Gold, 10.0f);
    // Changes the key text for the calls that follow on the same object; the store is not opened
    // again.
    prefs.SetTestMode(true);
    EXPECT_EQ(prefs.KeyText(PersistenceKey::isNewUser), "isNewUser_Test");
    // Gold_Test does not exist yet, and the 10 under Gold must not show through.
    EXPECT_EQ(prefs.GetDataFloat(PersistenceKey::Gold, -1.0f), -1.0f);
    prefs.SaveData(PersistenceKey::Gold, 99.0f);
    EXPECT_EQ(store->GetFloat("Gold_Test"), 99.0f);
    EXPECT_EQ(store->GetFloat("Gold"), 10.0f);

    // Deletes Gold_Test only, so after switching back the old 10 is still there.
    prefs.ClearTestUserData();
    EXPECT_EQ(Keys(), std::set<std::string>{"Gold"});
    prefs.SetTestMode(false);
    EXPECT_EQ(prefs.GetDataFloat(PersistenceKey::Gold, -1.0f), 10.0f);
}

TEST_F(PlayerPrefsGameTest, BooleanReads) {
    struct Case {
        std::optional<int32_t> stored;
        bool empty;
        bool value;
    };
    // Any stored number other than 0 reads as true, and so do the two empty markers, -1 and -9996.
    // A caller that must tell "never stored" from "switched on" therefore has to ask IsEmpty
    // first.
    const Case cases[] = {
        {std::nullopt, true, true},  // never stored: empty, and empty reads as true
        {0, false, false},          {1, false, true},
        {2, false, true},           {-1, true, true},  // -1 is the empty marker itself
        {-9996, true, true},
    };
    for (const auto& c : cases) {
        // The rows share one key, so the trace names the stored number that failed.
        SCOPED_TRACE(c.stored ? std::to_string(*c.stored) : "absent");
        if (c.stored)
            store->SetInt("Vibrate", *c.stored);
        else
            store->DeleteKey("Vibrate");
        IntBoolean b = prefs.GetDataBoolean(PersistenceKey::Vibrate);
        EXPECT_EQ(b.IsEmpty(), c.empty);
        EXPECT_EQ(b.ToBoolean(), c.value);
        EXPECT_EQ(PlayerPrefsGame::IsEmpty(b), c.empty);
    }
    // Two markers are in play: IntBoolean has its own EmptyValue, -1, beside the -9996 used for
    // plain integers.
    EXPECT_EQ(IntBoolean::Empty().intValue, IntBoolean::EmptyValue);
    prefs.SaveData(PersistenceKey::Vibrate, true);
    EXPECT_EQ(store->GetInt("Vibrate"), 1);
}

TEST_F(PlayerPrefsGameTest, IsEmptyRecognisesEverySentinel) {
    EXPECT_TRUE(PlayerPrefsGame::IsEmpty(nullptr));
    EXPECT_TRUE(PlayerPrefsGame::IsEmpty(int32_t{-9996}));
    EXPECT_FALSE(PlayerPrefsGame::IsEmpty(int32_t{0}));
    EXPECT_TRUE(PlayerPrefsGame::IsEmpty(-9996.0f));
    EXPECT_FALSE(PlayerPrefsGame::IsEmpty(0.0f));
    EXPECT_TRUE(PlayerPrefsGame::IsEmpty("DefaultStrValue"));
    EXPECT_TRUE(PlayerPrefsGame::IsEmpty(std::string("DefaultStrValue")));
    EXPECT_FALSE(PlayerPrefsGame::IsEmpty(std::string("")));
    EXPECT_FALSE(PlayerPrefsGame::IsEmpty("x"));
    EXPECT_TRUE(PlayerPrefsGame::IsEmpty(IntBoolean::Empty()));
    EXPECT_FALSE(PlayerPrefsGame::IsEmpty(IntBoolean(0)));
    EXPECT_TRUE(PlayerPrefsGame::IsEmpty(std::optional<int32_t>{}));
    EXPECT_FALSE(PlayerPrefsGame::IsEmpty(std::optional<int32_t>{4}));
    // Any other type counts as empty.
    EXPECT_TRUE(PlayerPrefsGame::IsEmpty(3.5));
    // A bare bool falls under this too, so a flag has to be wrapped in IntBoolean to get a useful
    // answer.
    EXPECT_TRUE(PlayerPrefsGame::IsEmpty(true));
    // A stored -9996 (the game never writes one: see below) cannot be told from an absent integer.
    store->SetInt("CarId", -9996);
    // The default passed is 0, so the -9996 can only have come from the row.
    EXPECT_TRUE(PlayerPrefsGame::IsEmpty(prefs.GetDataInt(PersistenceKey::CarId, 0)));
    prefs.SaveData(PersistenceKey::CarId, 4);
    // This save is dropped and the 4 from the line before stays.
    prefs.SaveData(PersistenceKey::CarId, -9996);
    EXPECT_EQ(store->GetInt("CarId"), 4) << "the marker is never written";
}

// One clearing method and what it must delete. The name picks the expected log message in
// MessageOf and also ends the test's name.
struct ClearCase {
    const char* name;
    // A pointer to a member function, so that one test body can run every clearing method in the
    // list.
    void (PlayerPrefsGame::*clear)();
    int low;           // first member number of the group
    bool plain, test;  // which key texts go
};

class PlayerPrefsGameClearTest : public PlayerPrefsGameTest,
                                 public ::testing::WithParamInterface<ClearCase> {};

// Fills the store with both key texts of every member, clears one group and compares the whole set
// of keys, so a key too many and a key too few both fail.
TEST_P(PlayerPrefsGameClearTest, DeletesExactlyItsGroupAndLogsItsMessage) {
    const auto& c = GetParam();
    FillEveryKey();
    store->SetInt("Gold_Damaged", 1);  // keys of other origins stay
    (prefs.*c.clear)();
    std::set<std::string> expected{"Gold_Damaged"};
    for (auto& [member, name] : pellorin::kPersistenceKeys) {
        int n = static_cast<int>(member);
        // A group is one hundred numbers. With low at 100 it covers 100 to 199: Gold, 104, is in,
        // while PlayStory, 2, and isNewOffline, 200, are out.
        bool inGroup = n >= c.low && n <= c.low + 99;
        // A key survives unless its member is in the group and its kind of key text is being
        // cleared. For TestUser, Gold stays and Gold_Test goes.
        if (!(inGroup && c.plain)) expected.insert(prefs.KeyText(member, false));
        if (!(inGroup && c.test)) expected.insert(prefs.KeyText(member, true));
    }
    EXPECT_EQ(Keys(), expected);
}

const char* MessageOf(const std::string& name) {
    static const std::map<std::string, const char*> messages = {
        {"User", "已清除 正式 用户 数据"},    {"TestUser", "已清除 测试 用户 数据"},
        {"System", "已清除 正式 系统 数据"},  {"TestSystem", "已清除 测试 系统 数据"},
        {"Farm", "已清除 正式 农场 数据"},    {"TestFarm", "已清除 测试 农场 数据"},
        {"CheckIn", "已清除 正式 签到 数据"}, {"TestCheckIn", "已清除 测试 签到 数据"},
        {"Tutorial", "已重置教程"},
    };
    // at throws for a name without a message, so a new ClearCase needs an entry in this map as
    // well.
    return messages.at(name);
}

// Runs on an empty store, so the message must come even when there was nothing to delete.
TEST_P(PlayerPrefsGameClearTest, LogsTheGroupsMessage) {
    (prefs.*GetParam().clear)();
    EXPECT_EQ(log.Count(engine::LogLevel::Info, MessageOf(GetParam().name)), 1u);
}

// Tutorial is the one row with both flags set, as a single method clears its plain and its test
// keys. The other groups have one method for each.
INSTANTIATE_TEST_SUITE_P(
    Groups, PlayerPrefsGameClearTest,
    ::testing::Values(ClearCase{"User", &PlayerPrefsGame::ClearUserData, 100, true, false},
                      ClearCase{"TestUser", &PlayerPrefsGame::ClearTestUserData, 100, false, true},
                      ClearCase{"System", &PlayerPrefsGame::ClearSystemData, 300, true, false},
                      ClearCase{"TestSystem", &PlayerPrefsGame::ClearTestSystemData, 300, false, true},
                      ClearCase{"Farm", &PlayerPrefsGame::ClearFarmData, 400, true, false},
                      ClearCase{"TestFarm", &PlayerPrefsGame::ClearTestFarmData, 400, false, true},
                      ClearCase{"CheckIn", &PlayerPrefsGame::ClearCheckInData, 600, true, false},
                      ClearCase{"TestCheckIn", &PlayerPrefsGame::ClearTestCheckInData, 600, false, true},
                      ClearCase{"Tutorial", &PlayerPrefsGame::ClearTutorialData, 500, true, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlayerPrefsGameTest, ClearUserDataSparesPlayStoryAndTheOfflineGroup) {
    FillEveryKey();
    prefs.ClearUserData();
    auto keys = Keys();
    // The game-wide keys below 100 and the offline group from 200 are not part of the user's
    // hundred.
    EXPECT_TRUE(keys.count("PlayStory"));
    EXPECT_TRUE(keys.count("isNewOffline"));
    EXPECT_TRUE(keys.count("Gold_Test"));
    EXPECT_FALSE(keys.count("Gold"));
    EXPECT_FALSE(keys.count("CurSkillId"));
}

TEST_F(PlayerPrefsGameTest, ClearAllDataRemovesEveryKeyOfAnyOrigin) {
    FillEveryKey();
    // Belongs to no member, so a clear that only went through the key table would leave it behind.
    store->SetString("written by someone else", "x");
    prefs.ClearAllData();
    EXPECT_TRUE(Keys().empty());
}

TEST_F(PlayerPrefsGameTest, EveryMemberHasItsNameAsKeyText) {
    EXPECT_EQ(prefs.KeyText(PersistenceKey::UnlockCarSkins, false), "UnlockCarSkins");
    EXPECT_EQ(prefs.KeyText(PersistenceKey::TutorialFarm_1, true), "TutorialFarm_1_Test");
    EXPECT_EQ(static_cast<int>(PersistenceKey::CheckInTimes), 603);
    EXPECT_EQ(static_cast<int>(PersistenceKey::TutorialMain_4), 518);
    // Throws where PersistenceKeyName gives an empty text, so a wrong number cannot end up as a
    // row without a name.
    EXPECT_THROW(prefs.KeyText(static_cast<PersistenceKey>(150)), std::out_of_range);
}

TEST_F(PlayerPrefsGameTest, AnUnreadableRecordIsKeptAsideAndLogged) {
    prefs.SetTestMode(true);
    const std::string bad = R"({"0":{"sizeLv":1,)";
    // The text breaks off inside the object. The caller gets nullopt, and the unreadable text is
    // copied under the key in use, here with _Test.
    EXPECT_EQ(prefs.ParseRecord(PersistenceKey::SkillsLevel, bad), std::nullopt);
    EXPECT_EQ(store->GetString("SkillsLevel_Test_Damaged"), bad);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "SkillsLevel_Test"), 1u);

    // Valid JSON of the wrong shape too.
    EXPECT_EQ(prefs.ParseRecord(PersistenceKey::BoughtSeeds, "[1,2]"), std::nullopt);
    EXPECT_EQ(store->GetString("BoughtSeeds_Test_Damaged"), "[1,2]");

    auto good =
        prefs.ParseRecord(PersistenceKey::SkillsLevel, R"({"0":{"sizeLv":2,"durationLv":1}})");
    // Reading the value of an empty optional is undefined, so the test has to stop here if the
    // parse failed.
    ASSERT_TRUE(good.has_value());
    EXPECT_EQ((*good)["0"]["sizeLv"], 2);
    // sizeLv stays ahead of durationLv, which sorting by name would reverse: a record keeps the
    // order it was written in, so saving it again does not shuffle the text.
    EXPECT_EQ(good->dump(), R"({"0":{"sizeLv":2,"durationLv":1}})");
}

// A missing store throws, unlike a save that fails on an open one, which is only logged.
TEST(PlayerPrefsGameNoStoreTest, UsingItBeforeOpeningIsAWiringError) {
    PlayerPrefsGame prefs;
    EXPECT_FALSE(prefs.IsOpen());
    EXPECT_THROW(prefs.SaveData(PersistenceKey::Gold, 1.0f), std::logic_error);
    EXPECT_THROW(prefs.GetDataInt(PersistenceKey::CarId, 0), std::logic_error);
}

}  // namespace

namespace {

TEST_F(PlayerPrefsGameTest, AFailedSaveIsLoggedAndTheGameGoesOn) {
    prefs.SaveData(PersistenceKey::Gold, 8.0f);
    // NaN is the value that makes this save fail. The error stays inside prefs, and the row keeps
    // the 8 from before.
    EXPECT_NO_THROW(prefs.SaveData(PersistenceKey::Gold, std::nanf("")));
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "cannot save Gold"), 1u);
    EXPECT_EQ(prefs.GetDataFloat(PersistenceKey::Gold, 0.0f), 8.0f);
}

}  // namespace

namespace {

// A row whose kind is not its key's own: kept aside once, read back where its text allows, and stored
// in the key's own kind (or deleted when nothing can be read).
TEST_F(PlayerPrefsGameTest, ARowOfTheWrongKindIsKeptAsideAndReadBack) {
    struct Case {
        const char* kind;
        const char* sql;  // the value as an SQL literal
        int32_t read;     // GetDataInt(PlayTimes, -1)
        std::optional<engine::PrefsValue> stored;
    };
    // ' 12 ' is read without its spaces, 'false' as 0, and 2.5 is rounded to 3. 'many' is no
    // number and 1e12 is far above the int32 limit of 2147483647, so both give the default and the
    // row is deleted. In the int row the kind is right but the value is text, which still counts
    // as damage.
    for (const Case& c : {Case{"string", "' 12 '", 12, int32_t{12}}, Case{"string", "'false'", 0, int32_t{0}},
                          Case{"float", "2.5", 3, int32_t{3}}, Case{"string", "'many'", -1, std::nullopt},
                          Case{"int", "'7'", 7, int32_t{7}}, Case{"string", "'1e12'", -1, std::nullopt}}) {
        SCOPED_TRACE(std::string(c.kind) + " " + c.sql);
        // Also removes the last case's PlayTimes_Damaged, which would otherwise satisfy the HasKey
        // check below.
        store->DeleteAll();
        sqlite3* db = nullptr;
        // A second connection to the same file, because plain SQL can write a kind and a value
        // that do not fit together.
        ASSERT_EQ(sqlite3_open((dir.path() / engine::PrefsStore::kFileName).c_str(), &db), SQLITE_OK);
        const std::string sql =
            std::string("INSERT INTO prefs VALUES('PlayTimes', '") + c.kind + "', " + c.sql + ")";
        ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
        // The log keeps its lines through the whole loop, so each case counts only what it adds.
        const size_t before = log.Count(engine::LogLevel::Error, "stored value PlayTimes");
        // This read does the repair: it keeps the old value aside, then replaces or deletes the
        // row, which the next two lines look at.
        EXPECT_EQ(prefs.GetDataInt(PersistenceKey::PlayTimes, -1), c.read);
        EXPECT_EQ(store->Get("PlayTimes"), c.stored);
        EXPECT_TRUE(store->HasKey("PlayTimes_Damaged"));
        // Now finds the repaired row, or no row and so the default again. Either way nothing more
        // is logged, as the count below shows.
        EXPECT_EQ(prefs.GetDataInt(PersistenceKey::PlayTimes, -1), c.read);
        EXPECT_EQ(log.Count(engine::LogLevel::Error, "stored value PlayTimes") - before, 1u);
    }
    // A read of another kind than the key's own is the code's mistake: the row is left alone.
    store->SetFloat("Gold", 7.0f);
    // The row has Gold's own kind and only the question is wrong. Treating this as damage would
    // delete or rewrite sound data.
    EXPECT_EQ(prefs.GetDataStr(PersistenceKey::Gold, "d"), "d");
    EXPECT_EQ(store->GetFloat("Gold"), 7.0f);
    EXPECT_FALSE(store->HasKey("Gold_Damaged"));
}

}  // namespace
