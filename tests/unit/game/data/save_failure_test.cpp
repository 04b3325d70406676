// Saves the store refuses: the game keeps what it has in memory, retries, and says which keys failed.
#include <gtest/gtest.h>

#include "game/data/PersistentDataMgr.h"
#include "game/data/PlayerPrefsGame.h"
#include "tests/unit/game/data/ProfileTestSupport.h"

namespace {

using pellorin::PersistenceKey;
using pellorin::PlayerPrefsGame;
using pellorin::UserData;

class SaveFailureTest : public ::testing::Test, public profile_test::StoreFixture {};

TEST_F(SaveFailureTest, AReadOnlyStoreKeepsTheProgressInMemoryAndSaysWhichKeysFailed) {
    auto user = UserData::GetLocalData(prefs, profile_test::Settings());
    EXPECT_FALSE(prefs.SaveFailureReport().Any());
    // Reopened on a file the game may only read.
    auto readOnly = std::shared_ptr<engine::PrefsStore>(engine::PrefsStore::OpenReadOnly(store->File()));
    prefs.Open(readOnly);
    for (int i = 0; i < 5; ++i) user->AddGold(100.0f);
    user->UnlockLevel(0, 3);

    auto report = prefs.SaveFailureReport();
    EXPECT_EQ(report.failedKeys, (std::vector<std::string>{"Gold", "UnlockedCityLevel"}));
    EXPECT_EQ(report.unsavedKeys, report.failedKeys);
    EXPECT_EQ(report.fault, engine::PrefsFault::ReadOnly);
    EXPECT_NE(report.lastError.find("reading only"), std::string::npos) << report.lastError;
    // One line per key, however often it fails.
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "cannot save Gold"), 1u);
    EXPECT_FALSE(prefs.RetryUnsavedSaves());
    // What the game reads back is what it holds, not the older value in the file.
    EXPECT_EQ(prefs.GetDataFloat(PersistenceKey::Gold, 0.0f), 750.0f);
    EXPECT_EQ(store->GetFloat("Gold"), 250.0f);
    pellorin::PersistentDataMgr mgr(prefs, profile_test::Settings());
    EXPECT_EQ(mgr.GetUserData(true)->Gold(), 750.0f);
    EXPECT_EQ(mgr.GetUserData(false)->UnlockedCityLevelJson(), R"({"0":3})");
}

TEST_F(SaveFailureTest, RefusedSavesGoInOnceTheStoreTakesWritesAgain) {
    auto user = UserData::GetLocalData(prefs, profile_test::Settings());
    store->SetQueryOnly(true);
    user->AddGold(50.0f);
    user->SetCarId(3);
    prefs.ClearTutorialData();  // deletions are kept as well
    EXPECT_EQ(store->GetFloat("Gold"), 250.0f);
    EXPECT_EQ(prefs.SaveFailureReport().fault, engine::PrefsFault::ReadOnly);

    store->SetQueryOnly(false);
    EXPECT_TRUE(prefs.RetryUnsavedSaves());
    EXPECT_EQ(store->GetFloat("Gold"), 300.0f);
    EXPECT_EQ(store->GetInt("CarId"), 3);
    auto report = prefs.SaveFailureReport();
    EXPECT_TRUE(report.Any()) << "the run still had failed saves";
    EXPECT_TRUE(report.unsavedKeys.empty());

    // A save that goes through takes the ones still waiting with it.
    store->SetQueryOnly(true);
    user->AddGold(1.0f);
    store->SetQueryOnly(false);
    user->SetCarId(4);
    EXPECT_EQ(store->GetFloat("Gold"), 301.0f);
    EXPECT_TRUE(prefs.SaveFailureReport().unsavedKeys.empty());
}

TEST_F(SaveFailureTest, FaultsAreToldApartForThePlayersMessage) {
    struct Case {
        int code;
        engine::PrefsFault fault;
    };
    for (Case c : {Case{8 /* SQLITE_READONLY */, engine::PrefsFault::ReadOnly},
                   Case{13 /* SQLITE_FULL */, engine::PrefsFault::DiskFull},
                   Case{10 | (4 << 8) /* SQLITE_IOERR_WRITE */, engine::PrefsFault::DiskError},
                   Case{1 /* SQLITE_ERROR */, engine::PrefsFault::Other}})
        EXPECT_EQ(engine::PrefsError("x", c.code).Fault(), c.fault) << c.code;
}

}  // namespace
