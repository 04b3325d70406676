// The best-stars record: what it stores, that a result only ever raises it, and how a damaged or
// partly invalid stored record is handled.
#include <gtest/gtest.h>

#include "game/data/LevelStarsData.h"
#include "game/data/PersistentDataMgr.h"
#include "tests/unit/game/data/ProfileTestSupport.h"

namespace {

using pellorin::LevelStarsData;
using pellorin::PersistenceKey;
using pellorin::PlayerPrefsGame;

class LevelStarsDataTest : public ::testing::Test, public profile_test::StoreFixture {
  protected:
    // Asks the store itself and not a LevelStarsData, so a test sees what was saved and not what
    // is in memory. Gives nullopt when the key is absent.
    std::optional<std::string> Raw(const std::string& key) {
        auto v = store->Get(key);
        if (!v) return std::nullopt;
        return engine::PrefsValueText(*v);
    }
};

TEST_F(LevelStarsDataTest, ANewPlayerHasNoStarsAndNothingIsStoredUntilAPass) {
    auto data = LevelStarsData::GetLocalData(prefs);
    EXPECT_EQ(data->GetStars(0, 0), 0);
    EXPECT_EQ(data->GetStars(2, 5), 0);
    // Loading and asking for stars must not create the key; only a recorded pass does.
    EXPECT_FALSE(Raw("LevelStars").has_value());
    EXPECT_EQ(data->StarsJson(), "{}");
}

TEST_F(LevelStarsDataTest, StoredPerCityAndLevelAndReadBackOnTheNextStart) {
    auto data = LevelStarsData::GetLocalData(prefs);
    EXPECT_TRUE(data->RecordStars(0, 0, 3));
    EXPECT_TRUE(data->RecordStars(0, 2, 1));
    EXPECT_TRUE(data->RecordStars(1, 0, 2));
    // The exact text fixes the stored layout, city id to level id to stars. No save call comes
    // before it, because RecordStars saves by itself.
    EXPECT_EQ(Raw("LevelStars"), "{\"0\":{\"0\":3,\"2\":1},\"1\":{\"0\":2}}");
    // Loaded anew from the store, so the stars below come from the saved text and not from the
    // first object.
    auto again = LevelStarsData::GetLocalData(prefs);
    EXPECT_EQ(again->GetStars(0, 0), 3);
    EXPECT_EQ(again->GetStars(0, 2), 1);
    EXPECT_EQ(again->GetStars(1, 0), 2);
    EXPECT_EQ(again->GetStars(1, 2), 0) << "the same level id of another city is another level";
}

// stars is the result offered, improves the answer expected from RecordStars, and best the record
// that must stand afterwards.
struct Step {
    int32_t stars;
    bool improves;
    int32_t best;
};

TEST_F(LevelStarsDataTest, TheBestResultOnlyEverGoesUp) {
    auto data = LevelStarsData::GetLocalData(prefs);
    // The order matters, as each step starts from the record the last one left. An equal result is
    // no improvement, and 0, 4 and -1 are refused as outside 1..3, so 4 does not count as better
    // than 3.
    const Step steps[] = {{1, true, 1}, {1, false, 1}, {3, true, 3}, {2, false, 3}, {1, false, 3},
                          {0, false, 3}, {4, false, 3}, {-1, false, 3}, {3, false, 3}};
    for (const Step& s : steps) {
        EXPECT_EQ(data->RecordStars(0, 4, s.stars), s.improves) << s.stars;
        EXPECT_EQ(data->GetStars(0, 4), s.best) << s.stars;
        EXPECT_EQ(LevelStarsData::GetLocalData(prefs)->GetStars(0, 4), s.best) << "stored after " << s.stars;
    }
}

TEST_F(LevelStarsDataTest, AWeakerResultDoesNotWriteTheStore) {
    auto data = LevelStarsData::GetLocalData(prefs);
    // Leaves 2 stars in this object's memory; the store is then changed to 3 without it knowing.
    // Had the weaker result been saved, the 3 would have been overwritten.
    data->RecordStars(0, 1, 2);
    // Someone else's later, better record stays: a weaker result writes nothing back.
    prefs.SaveData(PersistenceKey::LevelStars, "{\"0\":{\"1\":3}}");
    EXPECT_FALSE(data->RecordStars(0, 1, 1));
    EXPECT_EQ(Raw("LevelStars"), "{\"0\":{\"1\":3}}");
}

// The name becomes part of the test's name, where GoogleTest takes only letters, digits and
// underscores.
struct Damage {
    const char* name;
    std::string text;
};

class DamagedLevelStars : public LevelStarsDataTest, public ::testing::WithParamInterface<Damage> {};

TEST_P(DamagedLevelStars, AreKeptAsideWithALogLineAndTheRecordStartsEmpty) {
    prefs.SaveData(PersistenceKey::LevelStars, GetParam().text);
    std::shared_ptr<LevelStarsData> data;
    // Loading has to survive the damage, and the test cannot go on without the object it returns.
    ASSERT_NO_THROW(data = LevelStarsData::GetLocalData(prefs));
    EXPECT_EQ(data->GetStars(0, 0), 0);
    EXPECT_EQ(Raw("LevelStars_Damaged"), GetParam().text);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "LevelStars"), 1u);
    // The game goes on: the next pass is stored, what was kept aside stays.
    EXPECT_TRUE(data->RecordStars(0, 0, 2));
    // Only the new pass is in the store, as nothing of the damaged text was taken over.
    EXPECT_EQ(Raw("LevelStars"), "{\"0\":{\"0\":2}}");
    EXPECT_EQ(Raw("LevelStars_Damaged"), GetParam().text);
}

// An object cut off before its end, two sound JSON values that are no object, and text that is no
// JSON at all.
INSTANTIATE_TEST_SUITE_P(Records, DamagedLevelStars,
                         ::testing::Values(Damage{"notJson", "{\"0\":{\"0\":3"}, Damage{"array", "[3,2,1]"},
                                           Damage{"number", "3"}, Damage{"garbage", "\x01\x02zz"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LevelStarsDataTest, InTestModeTheDamagedTextIsKeptUnderTheTestKey) {
    // The copy is named after the key text in use, so _Test comes before _Damaged and the player's
    // real keys are not touched.
    prefs.SetTestMode(true);
    prefs.SaveData(PersistenceKey::LevelStars, "oops");
    LevelStarsData::GetLocalData(prefs);
    EXPECT_EQ(Raw("LevelStars_Test_Damaged"), "oops");
    EXPECT_FALSE(Raw("LevelStars_Damaged").has_value());
}

TEST_F(LevelStarsDataTest, EntriesThatCannotBeValidAreDroppedOneByOne) {
    // City 0 keeps levels 0, 3 and 5, and city 2 keeps level 0. One bad entry costs only itself,
    // but a city with a bad id or without an object is dropped whole.
    prefs.SaveData(PersistenceKey::LevelStars,
                              "{\"0\":{\"0\":3,\"1\":0,\"2\":4,\"3\":\"2\",\"x\":1,\"4\":2.5,\"5\":2},"
                              "\"-1\":{\"0\":3},\"city\":{\"0\":3},\"1\":[3],\"2\":{\"0\":1}}");
    auto data = LevelStarsData::GetLocalData(prefs);
    EXPECT_EQ(data->GetStars(0, 0), 3);
    EXPECT_EQ(data->GetStars(0, 5), 2);
    EXPECT_EQ(data->GetStars(2, 0), 1);
    EXPECT_EQ(data->GetStars(0, 3), 2) << "a number written as text is read as the number";
    // The levels with 0, 4 and 2.5 stars read as if they had never been passed.
    for (int level : {1, 2, 4}) EXPECT_EQ(data->GetStars(0, level), 0) << level;
    EXPECT_EQ(data->GetStars(1, 0), 0);
    // 0 and 4 stars, a text read back, a key that is no id, a fraction; a negative city, a named one, a
    // list.
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "LevelStars"), 8u);
    // What was dropped is not lost: the whole stored text is kept aside.
    EXPECT_NE(Raw("LevelStars_Damaged")->find("\"city\""), std::string::npos);
    // What was dropped is gone from the store at the next save.
    data->RecordStars(0, 1, 1);
    // Level 1 comes last because loaded entries keep their order and a new one is added behind
    // them. Level 3 was the text "2" and is now saved as a number.
    EXPECT_EQ(Raw("LevelStars"), "{\"0\":{\"0\":3,\"3\":2,\"5\":2,\"1\":1},\"2\":{\"0\":1}}");
}

TEST_F(LevelStarsDataTest, ClearingTheUserGroupForgetsTheStars) {
    LevelStarsData::GetLocalData(prefs)->RecordStars(0, 0, 3);
    // LevelStars is number 112, inside the 100 to 199 that this call clears.
    prefs.ClearUserData();
    EXPECT_FALSE(Raw("LevelStars").has_value());
    EXPECT_EQ(LevelStarsData::GetLocalData(prefs)->GetStars(0, 0), 0);
}

TEST_F(LevelStarsDataTest, TheDataManagerKeepsOneLoadedRecord) {
    pellorin::PersistentDataMgr mgr(prefs, profile_test::Settings());
    auto first = mgr.GetLevelStarsData();
    first->RecordStars(0, 0, 2);
    // The same object both times, so stars recorded through one holder are seen by the other.
    EXPECT_EQ(mgr.GetLevelStarsData().get(), first.get());
    EXPECT_EQ(mgr.GetLevelStarsData(true)->GetStars(0, 0), 2);
}

}  // namespace
