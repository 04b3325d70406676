// The tutorial record: a new one has every lesson to come, damaged or deleted keys read the way that
// never skips a lesson, and the settings' reset brings every lesson back while the rest stays.
#include <gtest/gtest.h>

#include "game/data/PlayerPrefsGame.h"
#include "game/data/TutorialData.h"
#include "tests/unit/game/data/ProfileTestSupport.h"

namespace pellorin {
namespace {

class TutorialRecord : public ::testing::Test, public profile_test::StoreFixture {};

TEST_F(TutorialRecord, ANewRecordHasEveryLessonToComeAndIsStored) {
    auto t = TutorialData::GetLocalData(prefs);
    // For lessons true means still to come. ClickCheckIn runs the other way: it is false until the
    // click has happened.
    for (bool pending : {t->Farm_1, t->Farm_2, t->Farm_3, t->Farm_4, t->Main_1, t->Main_2, t->Main_3, t->Main_4,
                         t->Game_1, t->Game_2, t->Game_3, t->Game_4, t->Game_5, t->Weapon_1})
        EXPECT_TRUE(pending);
    EXPECT_FALSE(t->ClickCheckIn);
    EXPECT_EQ(t->PlayTimes, 0);
    EXPECT_EQ(prefs.GetDataInt(PersistenceKey::isNewTutorial, -1), 0);
    // Completions and the count survive a reload.
    t->CompleteMain_1();
    t->CompleteClickCheckIn();
    t->AddPlayTimers();
    t->AddPlayTimers();
    auto again = TutorialData::GetLocalData(prefs);
    EXPECT_FALSE(again->Main_1);
    EXPECT_TRUE(again->Main_2);
    EXPECT_TRUE(again->ClickCheckIn);
    EXPECT_EQ(again->PlayTimes, 2);
}

TEST_F(TutorialRecord, MissingKeysReadAsLessonsToComeAndNoLevelsPlayed) {
    auto t = TutorialData::GetLocalData(prefs);
    // Game_3 loses its key below, while Game_4 stays complete to show that one missing flag does
    // not reset its neighbours.
    t->CompleteGame_3();
    t->CompleteGame_4();
    t->AddPlayTimers();
    store->DeleteKey(prefs.KeyText(PersistenceKey::TutorialGame_3));
    store->DeleteKey(prefs.KeyText(PersistenceKey::PlayTimes));
    auto again = TutorialData::GetLocalData(prefs);
    EXPECT_TRUE(again->Game_3) << "a deleted flag shows its lesson again";
    EXPECT_FALSE(again->Game_4);
    // The count had reached 1, so 0 shows that it is neither remembered nor replaced by a marker
    // value.
    EXPECT_EQ(again->PlayTimes, 0) << "a missing count is no levels, not the store's empty marker";
}

TEST_F(TutorialRecord, TheResetBringsEveryLessonBackInBothVariantsAndKeepsTheRest) {
    // Fills the plain and the test profile. The loop ends with test mode on, so the single reset
    // below has to clear the plain keys from there too.
    for (bool test : {false, true}) {
        prefs.SetTestMode(test);
        auto t = TutorialData::GetLocalData(prefs);
        t->CompleteMain_1();
        t->CompleteFarm_1();
        prefs.SaveData(PersistenceKey::Gold, 123.0f);
    }
    prefs.ClearTutorialData();
    for (bool test : {false, true}) {
        prefs.SetTestMode(test);
        // Must be checked before GetLocalData, which creates the record and writes this marker
        // again. An empty marker is what makes the next load start a new record.
        EXPECT_TRUE(prefs.GetDataBoolean(PersistenceKey::isNewTutorial).IsEmpty());
        auto t = TutorialData::GetLocalData(prefs);
        EXPECT_TRUE(t->Main_1);
        EXPECT_TRUE(t->Farm_1);
        // Each variant still has its own Gold, so the reset removed tutorial keys and left the
        // rest of the profile.
        EXPECT_FLOAT_EQ(prefs.GetDataFloat(PersistenceKey::Gold, 0.0f), 123.0f);
    }
    prefs.SetTestMode(false);
}

}  // namespace
}  // namespace pellorin
