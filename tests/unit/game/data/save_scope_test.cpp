// The save scope: one commit for all the saves of an action, nested scopes joining the outer one, reads
// that see the saves still held, a refused commit kept whole for the retry, and an exception that
// drops what its scope held.
#include <gtest/gtest.h>

#include <stdexcept>

#include "game/data/PlayerPrefsGame.h"
#include "tests/unit/game/data/ProfileTestSupport.h"

namespace {

using pellorin::PersistenceKey;
using pellorin::PlayerPrefsGame;

int gCommits = 0;
void Count(engine::PrefsCommitPhase phase, const std::vector<std::string>&) {
    if (phase == engine::PrefsCommitPhase::Committed) ++gCommits;
}

class SaveScopeTest : public ::testing::Test, public profile_test::StoreFixture {
  protected:
    SaveScopeTest() {
        gCommits = 0;
        engine::SetPrefsCommitObserver(&Count);
    }
    ~SaveScopeTest() override { engine::SetPrefsCommitObserver(nullptr); }
};

TEST_F(SaveScopeTest, CommitsOnceAtTheOutermostEndAndReadsSeeHeldSaves) {
    {
        PlayerPrefsGame::SaveScope outer(prefs);
        prefs.SaveData(PersistenceKey::Gold, 5.0f);
        {
            PlayerPrefsGame::SaveScope inner(prefs);
            prefs.SaveData(PersistenceKey::CarId, 3);
        }
        // The inner end stores nothing; reads see what is held, the store has none of it yet.
        EXPECT_EQ(gCommits, 0);
        EXPECT_TRUE(prefs.InSaveScope());
        EXPECT_EQ(prefs.GetDataInt(PersistenceKey::CarId, -1), 3);
        EXPECT_FLOAT_EQ(prefs.GetDataFloat(PersistenceKey::Gold, -1.0f), 5.0f);
        EXPECT_TRUE(prefs.HasKey(PersistenceKey::CarId));
        EXPECT_FALSE(store->HasKey("CarId"));
        // A later save of the same key wins; a deletion held reads as absent.
        prefs.SaveData(PersistenceKey::CarId, 4);
        prefs.ClearUserData();
        EXPECT_FALSE(prefs.HasKey(PersistenceKey::Gold));
        EXPECT_EQ(prefs.GetDataInt(PersistenceKey::CarId, -1), -1);
        prefs.SaveData(PersistenceKey::CarId, 7);
    }
    EXPECT_EQ(gCommits, 1);
    EXPECT_FALSE(prefs.InSaveScope());
    EXPECT_EQ(store->GetInt("CarId"), 7);
    EXPECT_FALSE(store->HasKey("Gold"));
}

TEST_F(SaveScopeTest, ClearingAGroupOutsideAScopeIsOneCommit) {
    prefs.SaveData(PersistenceKey::Gold, 5.0f);
    prefs.SaveData(PersistenceKey::CarId, 3);
    gCommits = 0;
    prefs.ClearUserData();
    EXPECT_EQ(gCommits, 1);
    EXPECT_TRUE(Keys().empty());
}

TEST_F(SaveScopeTest, ARefusedCommitIsKeptWholeForTheRetry) {
    prefs.SaveData(PersistenceKey::Gold, 1.0f);
    store->SetQueryOnly(true);
    {
        PlayerPrefsGame::SaveScope scope(prefs);
        prefs.SaveData(PersistenceKey::Gold, 2.0f);
        prefs.SaveData(PersistenceKey::CarId, 3);
    }
    // Nothing of it reached the store; the game reads what it kept.
    EXPECT_FLOAT_EQ(*store->GetFloat("Gold"), 1.0f);
    EXPECT_FALSE(store->HasKey("CarId"));
    EXPECT_FLOAT_EQ(prefs.GetDataFloat(PersistenceKey::Gold, 0.0f), 2.0f);
    auto report = prefs.SaveFailureReport();
    EXPECT_EQ(report.unsavedKeys, (std::vector<std::string>{"CarId", "Gold"}));
    EXPECT_EQ(report.fault, engine::PrefsFault::ReadOnly);
    EXPECT_FALSE(prefs.RetryUnsavedSaves());

    store->SetQueryOnly(false);
    gCommits = 0;
    EXPECT_TRUE(prefs.RetryUnsavedSaves());
    EXPECT_EQ(gCommits, 1) << "the kept saves go in together";
    EXPECT_FLOAT_EQ(*store->GetFloat("Gold"), 2.0f);
    EXPECT_EQ(store->GetInt("CarId"), 3);
    EXPECT_TRUE(prefs.SaveFailureReport().unsavedKeys.empty());
}

TEST_F(SaveScopeTest, AnExceptionDropsWhatItsScopeHeld) {
    prefs.SaveData(PersistenceKey::CarId, 1);
    // Leaving the outermost scope: nothing is stored.
    EXPECT_THROW(
        {
            PlayerPrefsGame::SaveScope scope(prefs);
            prefs.SaveData(PersistenceKey::CarId, 2);
            prefs.SaveData(PersistenceKey::Gold, 9.0f);
            throw std::runtime_error("midway");
        },
        std::runtime_error);
    EXPECT_EQ(store->GetInt("CarId"), 1);
    EXPECT_FALSE(store->HasKey("Gold"));
    EXPECT_EQ(prefs.GetDataInt(PersistenceKey::CarId, -1), 1);

    // Leaving an inner scope caught inside the outer: only the inner's saves go.
    gCommits = 0;
    {
        PlayerPrefsGame::SaveScope outer(prefs);
        prefs.SaveData(PersistenceKey::CarId, 5);
        try {
            PlayerPrefsGame::SaveScope inner(prefs);
            prefs.SaveData(PersistenceKey::CarId, 6);
            prefs.SaveData(PersistenceKey::Gold, 9.0f);
            throw std::runtime_error("inner");
        } catch (const std::runtime_error&) {
        }
        EXPECT_EQ(prefs.GetDataInt(PersistenceKey::CarId, -1), 5);
    }
    EXPECT_EQ(gCommits, 1);
    EXPECT_EQ(store->GetInt("CarId"), 5);
    EXPECT_FALSE(store->HasKey("Gold"));
}

}  // namespace
