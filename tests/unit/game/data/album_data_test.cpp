// The album record: a level's tally reaches the store only with its commit, counts add up across
// levels, "new" goes once seen, a row is paid once, and a damaged or partly invalid stored record is
// kept aside while the sound rest goes on.
#include <gtest/gtest.h>

#include <limits>

#include "game/data/AlbumData.h"
#include "game/data/PersistentDataMgr.h"
#include "tests/unit/game/data/ProfileTestSupport.h"

namespace {

using pellorin::AlbumData;
using pellorin::AlbumProp;
using pellorin::PersistenceKey;

class AlbumDataTest : public ::testing::Test, public profile_test::StoreFixture {
  protected:
    std::optional<std::string> Raw(const std::string& key) {
        auto v = store->Get(key);
        if (!v) return std::nullopt;
        return engine::PrefsValueText(*v);
    }
    const std::string chick = AlbumData::AnimalKey(0, 1);
    const std::string hen = AlbumData::AnimalKey(0, 2);
    const std::string bomb = AlbumData::PropKey(AlbumProp::Bomb);
};

TEST_F(AlbumDataTest, ALevelsTallyIsStoredOnlyWithItsCommitAndAddsUpAcrossLevels) {
    auto album = AlbumData::GetLocalData(prefs);
    EXPECT_FALSE(album->IsMet(chick));
    EXPECT_FALSE(album->HasNew());
    // Meeting and delivering during a level stores nothing.
    album->Meet(chick);
    for (int i = 0; i < 5; ++i) album->CountDelivered(chick);
    album->Meet(bomb);
    EXPECT_FALSE(Raw("Album").has_value()) << "one save per animal";
    EXPECT_FALSE(album->IsMet(chick)) << "the album shows what a settled level met";
    album->Commit();
    EXPECT_EQ(Raw("Album"), "{\"met\":{\"animal-0-1\":{\"delivered\":5,\"new\":true},"
                            "\"prop-bomb\":{\"delivered\":0,\"new\":true}},\"paid\":[]}");
    // The next level adds to the counts; a level given up adds nothing.
    album->CountDelivered(chick, 3);
    album->Meet(hen);
    album->Commit();
    album->CountDelivered(chick, 100);
    album->DiscardTally();
    album->Commit();
    auto again = AlbumData::GetLocalData(prefs);
    EXPECT_EQ(again->Delivered(chick), 8);
    EXPECT_EQ(again->Delivered(hen), 0);
    EXPECT_TRUE(again->IsMet(hen));
    EXPECT_EQ(again->Delivered(AlbumData::AnimalKey(0, 3)), 0);
    EXPECT_EQ(again->MetEntries(), (std::vector<std::string>{chick, bomb, hen})) << "in the order first met";
}

TEST_F(AlbumDataTest, NewEntriesStayNewUntilSeenAndAreNotNewAgain) {
    auto album = AlbumData::GetLocalData(prefs);
    album->Meet(chick);
    album->Commit();
    EXPECT_TRUE(album->IsNew(chick));
    album->MarkAllSeen();
    EXPECT_FALSE(album->HasNew());
    EXPECT_FALSE(AlbumData::GetLocalData(prefs)->HasNew()) << "seen is stored";
    // Met again: an old friend, not news. A new stage is.
    album->Meet(chick);
    album->Commit();
    EXPECT_FALSE(album->HasNew());
    album->Meet(hen);
    album->Commit();
    EXPECT_TRUE(album->IsNew(hen));
    EXPECT_FALSE(album->IsNew(chick));
}

TEST_F(AlbumDataTest, ARowIsPaidOnceAndOnlyARowCanBe) {
    auto album = AlbumData::GetLocalData(prefs);
    EXPECT_TRUE(album->MarkPaid(AlbumData::AnimalRowKey(0)));
    EXPECT_FALSE(album->MarkPaid(AlbumData::AnimalRowKey(0)));
    EXPECT_TRUE(album->MarkPaid(AlbumData::kPropsRowKey));
    for (const char* bad : {"animal-0-1", "prop-bomb", "animals", "", "animal--1", "animal-x"})
        EXPECT_FALSE(album->MarkPaid(bad)) << bad;
    auto again = AlbumData::GetLocalData(prefs);
    EXPECT_TRUE(again->IsPaid(AlbumData::AnimalRowKey(0)));
    EXPECT_TRUE(again->IsPaid("props"));
    EXPECT_FALSE(again->IsPaid(AlbumData::AnimalRowKey(1)));
}

TEST_F(AlbumDataTest, EntryAndRowNames) {
    struct Case {
        const char* key;
        bool entry, row;
    };
    const Case cases[] = {{"animal-0-1", true, false}, {"animal-5-3", true, false}, {"animal-9999-2", true, false},
                          {"animal-0-0", false, false}, {"animal-0-4", false, false}, {"animal-10000-1", false, false},
                          {"animal--1-1", false, false}, {"animal-0", false, true}, {"animal-12", false, true},
                          {"prop-slow", true, false}, {"prop-rescue", true, false}, {"prop-double", true, false},
                          {"prop-bomb", true, false}, {"prop-fire", false, false}, {"props", false, true},
                          {"animal-1-1-1", false, false}, {"Animal-0-1", false, false}, {"", false, false}};
    for (const Case& c : cases) {
        EXPECT_EQ(AlbumData::IsEntryKey(c.key), c.entry) << c.key;
        EXPECT_EQ(AlbumData::IsRowKey(c.key), c.row) << c.key;
    }
    EXPECT_EQ(AlbumData::PropKey(AlbumProp::DoubleBonus), "prop-double");
}

struct Damage {
    const char* name;
    std::string text;
};

class DamagedAlbum : public AlbumDataTest, public ::testing::WithParamInterface<Damage> {};

TEST_P(DamagedAlbum, IsKeptAsideAndTheAlbumStartsEmpty) {
    prefs.SaveData(PersistenceKey::Album, GetParam().text);
    std::shared_ptr<AlbumData> album;
    ASSERT_NO_THROW(album = AlbumData::GetLocalData(prefs));
    EXPECT_TRUE(album->MetEntries().empty());
    EXPECT_EQ(Raw("Album_Damaged"), GetParam().text);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "Album"), 1u);
    // The game goes on and what was kept aside stays.
    album->Meet(chick);
    album->Commit();
    EXPECT_TRUE(AlbumData::GetLocalData(prefs)->IsMet(chick));
    EXPECT_EQ(Raw("Album_Damaged"), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Records, DamagedAlbum,
                         ::testing::Values(Damage{"notJson", "{\"met\":{"}, Damage{"array", "[1,2]"},
                                           Damage{"number", "7"}, Damage{"garbage", "\x01\x02zz"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AlbumDataTest, EntriesThatCannotBeValidAreDroppedOrRepairedOneByOne) {
    prefs.SaveData(PersistenceKey::Album,
                   "{\"met\":{\"animal-0-1\":{\"delivered\":12,\"new\":true},"
                   "\"animal-0-2\":{\"delivered\":\"7\"},"        // a text number: read as 7
                   "\"animal-0-3\":{\"delivered\":-4},"           // negative: 0, still met
                   "\"animal-1-1\":{\"delivered\":2.5},"          // a fraction: 0, still met
                   "\"animal-1-2\":{\"new\":\"yes\"},"            // no boolean: shown as new
                   "\"animal-1-9\":{\"delivered\":1},"            // no such stage: dropped
                   "\"prop-fire\":{\"delivered\":1},"             // no such prop: dropped
                   "\"prop-slow\":3,"                             // not an object: dropped
                   "\"prop-bomb\":{\"delivered\":2,\"color\":1}}," // an unknown member: left out
                   "\"paid\":[\"animal-0\",\"animal-0-1\",7,\"props\",\"props\"],"
                   "\"extra\":true}");
    auto album = AlbumData::GetLocalData(prefs);
    EXPECT_EQ(album->Delivered(chick), 12);
    EXPECT_TRUE(album->IsNew(chick));
    EXPECT_EQ(album->Delivered(hen), 7);
    EXPECT_TRUE(album->IsMet(AlbumData::AnimalKey(0, 3)));
    EXPECT_EQ(album->Delivered(AlbumData::AnimalKey(0, 3)), 0);
    EXPECT_EQ(album->Delivered(AlbumData::AnimalKey(1, 1)), 0);
    EXPECT_TRUE(album->IsNew(AlbumData::AnimalKey(1, 2)));
    EXPECT_FALSE(album->IsMet("prop-fire"));
    EXPECT_FALSE(album->IsMet(AlbumData::PropKey(AlbumProp::Slow)));
    EXPECT_EQ(album->Delivered(bomb), 2);
    EXPECT_TRUE(album->IsPaid("animal-0"));
    EXPECT_TRUE(album->IsPaid("props"));
    // text number, negative, fraction, not boolean, stage 9, no prop, not an object, unknown member;
    // an entry for a row, a number, a repeated row; an unknown member of the record.
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "Album"), 12u);
    // Nothing is lost: the whole text is kept aside, and the sound rest is stored again.
    EXPECT_NE(Raw("Album_Damaged")->find("prop-fire"), std::string::npos);
    auto again = AlbumData::GetLocalData(prefs);
    EXPECT_EQ(again->AlbumJson(), album->AlbumJson());
    EXPECT_EQ(Raw("Album"), album->AlbumJson());
    EXPECT_EQ(Raw("Album")->find("prop-fire"), std::string::npos);
}

TEST_F(AlbumDataTest, ASoundRecordIsNotKeptAsideAndTheDataManagerKeepsOneLoaded) {
    auto album = AlbumData::GetLocalData(prefs);
    album->Meet(chick);
    album->CountDelivered(chick, std::numeric_limits<int32_t>::max());
    album->CountDelivered(chick, 5);
    album->Commit();
    EXPECT_EQ(album->Delivered(chick), std::numeric_limits<int32_t>::max()) << "a count saturates, never wraps";
    AlbumData::GetLocalData(prefs);
    EXPECT_FALSE(Raw("Album_Damaged").has_value());
    pellorin::PersistentDataMgr mgr(prefs, profile_test::Settings());
    auto first = mgr.GetAlbumData();
    EXPECT_EQ(mgr.GetAlbumData().get(), first.get());
    EXPECT_EQ(mgr.GetAlbumData(true)->Delivered(chick), std::numeric_limits<int32_t>::max());
    // The album belongs to the player's profile: clearing it forgets the album.
    prefs.ClearUserData();
    EXPECT_FALSE(Raw("Album").has_value());
}

}  // namespace
