// The offline, check-in and farm records: new records, their operations, and loading records that a
// cut-short first start or a damaged store left behind.
#include <gtest/gtest.h>

#include "game/data/CheckInData.h"
#include "game/data/FarmData.h"
#include "game/data/OfflineData.h"
#include "game/data/PersistentDataMgr.h"
#include "tests/unit/game/data/ProfileTestSupport.h"

namespace {

using pellorin::CheckInData;
using pellorin::FarmData;
using pellorin::OfflineData;
using pellorin::PersistenceKey;
using pellorin::PlayerPrefsGame;

// Clock frozen at 1700000000000 ms Unix time, UTC+1: local stamps are 3600 s later.
constexpr int64_t kNowMs = 1700000000000 + 3600 * 1000;
// Whole seconds, 1700003600. The offline stamp is compared with the millisecond value, while the
// check-in and animal stamps are compared with this one, so the two constants must not be swapped.
constexpr int64_t kNowS = kNowMs / 1000;

// Tests reach the same data by two ways: prefs takes a PersistenceKey and follows test mode, while
// store takes the literal key text and so can damage or inspect rows behind the records' backs.
class RecordsTest : public ::testing::Test, public profile_test::StoreFixture {
  protected:
    // The fallback text tells a key that was never written from one stored as an empty string,
    // which is what LastCheckIn holds before the first check-in.
    std::string Str(PersistenceKey key) { return prefs.GetDataStr(key, "<absent>"); }
    // Falls back to -1, so an expected 0 proves that the key was really written.
    int32_t Int(PersistenceKey key) { return prefs.GetDataInt(key, -1); }
    // Reads past prefs by literal key, which is needed for the _Damaged copies. The value comes
    // back as text whatever its stored type, and nullopt means there is no such row.
    std::optional<std::string> Raw(const std::string& key) {
        auto v = store->Get(key);
        if (!v) return std::nullopt;
        return engine::PrefsValueText(*v);
    }
};

TEST_F(RecordsTest, AFirstStartCreatesTheThreeRecords) {
    auto offline = OfflineData::GetLocalData(prefs);
    auto farm = FarmData::GetLocalData(prefs);
    auto checkIn = CheckInData::GetLocalData(prefs);

    // A new account already has an entry for seed 0 with a count of zero; the farm below starts
    // with no entries at all.
    EXPECT_EQ(Str(PersistenceKey::RevenueSeeds), "{\"0\":0}");
    EXPECT_EQ(Int(PersistenceKey::Income), 0);
    EXPECT_EQ(Str(PersistenceKey::OfflineTimeStamp), std::to_string(kNowMs));
    EXPECT_EQ(Str(PersistenceKey::AnimalRecord), "{}");
    EXPECT_EQ(Str(PersistenceKey::FirstCheckIn), std::to_string(kNowS));
    EXPECT_EQ(Str(PersistenceKey::LastCheckIn), "");
    EXPECT_EQ(Int(PersistenceKey::CheckInTimes), 0);
    // The markers are saved as false, which reads back as 0; -1 here would mean that the creation
    // never stored its marker.
    for (auto marker : {PersistenceKey::isNewOffline, PersistenceKey::isNewFarm, PersistenceKey::isNewCheckIn})
        EXPECT_EQ(Int(marker), 0) << prefs.KeyText(marker);

    // The next start loads what the first one stored.
    auto again = OfflineData::GetLocalData(prefs);
    EXPECT_EQ(again->offlineTimestamp(), std::to_string(kNowMs));
    EXPECT_EQ(again->RevenueSeedsJson(), "{\"0\":0}");
    EXPECT_TRUE(FarmData::GetLocalData(prefs)->animalRecord().empty());
    EXPECT_EQ(CheckInData::GetLocalData(prefs)->FirstCheckIn, std::to_string(kNowS));
}

TEST_F(RecordsTest, RecordAnimalAddsToTheCountAndKeepsTheFirstTimeStamp) {
    auto farm = FarmData::GetLocalData(prefs);
    farm->RecordAnimal(2, 1);
    // Without this step both calls would carry the same time, and a second call that overwrote the
    // stamp would go unnoticed: the stamp must stay at kNowS, not kNowS + 100.
    engine::WallClock::Advance(100);
    farm->RecordAnimal(2, 1);
    ASSERT_NE(farm->Find(2), nullptr);
    EXPECT_EQ(farm->Find(2)->count, 2);
    EXPECT_EQ(farm->Find(2)->lastTimeStamp, std::to_string(kNowS));
    EXPECT_EQ(Str(PersistenceKey::AnimalRecord),
              "{\"2\":{\"count\":2,\"lastTimeStamp\":\"" + std::to_string(kNowS) + "\"}}");
    // A fresh load must equal the record in memory, so a count that was raised but not saved fails
    // here.
    EXPECT_EQ(FarmData::GetLocalData(prefs)->animalRecord(), farm->animalRecord());
}

TEST_F(RecordsTest, IncomeTimeOfAnAnimalNotOwnedWritesNothing) {
    auto farm = FarmData::GetLocalData(prefs);
    farm->RecordAnimal(0, 1);
    const std::string before = Str(PersistenceKey::AnimalRecord);
    // With the row removed behind the record's back, a write of any kind would bring it back,
    // which makes its absence below the proof that nothing was saved.
    store->DeleteKey("AnimalRecord");
    farm->RecordAnimalIncomeTime(5);
    farm->RecordAnimalIncomeTime(5, "123");
    EXPECT_FALSE(Raw("AnimalRecord").has_value());
    // Animal 0 is owned, so its stamp is replaced, unlike in RecordAnimal, which keeps the first
    // one.
    farm->RecordAnimalIncomeTime(0, "123");
    EXPECT_NE(Str(PersistenceKey::AnimalRecord), before);
    EXPECT_EQ(farm->Find(0)->lastTimeStamp, "123");
}

TEST_F(RecordsTest, SeedsAddUpPerSeedId) {
    auto offline = OfflineData::GetLocalData(prefs);
    // Seed 0 starts at 0, so this gives 1, and the later addition of 2 gives 3. Seed 3 has no
    // entry yet and gets one with the 4 added to it.
    offline->AddRevenueSeeds(0, 1);
    EXPECT_EQ(Str(PersistenceKey::RevenueSeeds), "{\"0\":1}");
    offline->AddRevenueSeeds(3, 4);
    offline->AddRevenueSeeds(0, 2);
    EXPECT_EQ(Str(PersistenceKey::RevenueSeeds), "{\"0\":3,\"3\":4}");
    // A count that would wrap stays at the largest one.
    offline->AddRevenueSeeds(3, INT32_MAX);
    // The count was 4, so a plain 32-bit addition of INT32_MAX would overflow.
    EXPECT_EQ(*offline->revenueSeeds().Find(3), INT32_MAX);
}

TEST_F(RecordsTest, CheckInCountsAndKeepsTheLastTime) {
    auto checkIn = CheckInData::GetLocalData(prefs);
    checkIn->CheckIn();
    // One day in seconds. It separates the two check-ins, so the last time must move to kNowS +
    // 86400 while the first stays at kNowS.
    engine::WallClock::Advance(86400);
    checkIn->CheckIn();
    EXPECT_EQ(Int(PersistenceKey::CheckInTimes), 2);
    EXPECT_EQ(Str(PersistenceKey::LastCheckIn), std::to_string(kNowS + 86400));
    EXPECT_EQ(Str(PersistenceKey::FirstCheckIn), std::to_string(kNowS));
}

TEST_F(RecordsTest, TheDataManagerHoldsOneOfEachUntilARefresh) {
    pellorin::PersistentDataMgr mgr(prefs, profile_test::Settings());
    auto farm = mgr.GetFarmData(false);
    // Compares the pointers, not the contents: both calls must hand out the same object, or two
    // callers would change separate copies.
    EXPECT_EQ(mgr.GetFarmData(false), farm);
    EXPECT_EQ(mgr.GetOfflineData(false), mgr.GetOfflineData(false));
    EXPECT_EQ(mgr.GetCheckInData(false), mgr.GetCheckInData(false));
    // The old object is still held by farm, so the reloaded one cannot happen to get the same
    // address.
    EXPECT_NE(mgr.GetFarmData(true), farm);
    EXPECT_EQ(mgr.farm, mgr.GetFarmData(false));
}

// ---- a marker without its data: the start goes on ----

struct OfflineRemains {
    // Becomes the last part of the test's name, so it must be unique in the list and made of
    // letters, digits or underscores.
    const char* name;
    std::optional<std::string> stamp;  // nullopt: never written
    std::optional<int32_t> income;
    std::string expectedStamp;
    int32_t expectedIncome;
};

class OfflineMarkerWithoutData : public RecordsTest, public ::testing::WithParamInterface<OfflineRemains> {};

TEST_P(OfflineMarkerWithoutData, LoadsAsNowAndZero) {
    const OfflineRemains& c = GetParam();
    // The marker alone sends GetLocalData down the loading path instead of creating a record, as
    // if the start had stopped before the values were written.
    prefs.SaveData(PersistenceKey::isNewOffline, false);
    if (c.stamp) prefs.SaveData(PersistenceKey::OfflineTimeStamp, *c.stamp);
    if (c.income) prefs.SaveData(PersistenceKey::Income, *c.income);

    std::shared_ptr<OfflineData> data;
    // The pointer is declared outside because the macro runs its statement in a block of its own,
    // and the checks below need the result.
    ASSERT_NO_THROW(data = OfflineData::GetLocalData(prefs));
    EXPECT_EQ(data->offlineTimestamp(), c.expectedStamp);
    EXPECT_EQ(data->income(), c.expectedIncome);
    // Without RevenueSeeds the account is a new one.
    EXPECT_EQ(data->RevenueSeedsJson(), "{\"0\":0}");
}

// Each value is judged by itself. A sound stamp stays next to a missing or negative income
// (\"1234\" with none, \"99\" with -40), and a sound income of 70 stays without a stamp. A stamp
// that is not a number becomes the current time, and an income of -40 or -9996 becomes 0.
INSTANTIATE_TEST_SUITE_P(
    Records, OfflineMarkerWithoutData,
    ::testing::Values(OfflineRemains{"nothing", std::nullopt, std::nullopt, std::to_string(kNowMs), 0},
                      OfflineRemains{"stampOnly", "1234", std::nullopt, "1234", 0},
                      OfflineRemains{"incomeOnly", std::nullopt, 70, std::to_string(kNowMs), 70},
                      OfflineRemains{"sentinelText", "DefaultStrValue", 5, std::to_string(kNowMs), 5},
                      OfflineRemains{"notANumber", "12ab", -9996, std::to_string(kNowMs), 0},
                      OfflineRemains{"negativeIncome", "99", -40, "99", 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RecordsTest, AFarmMarkerWithoutItsRecordStartsAnEmptyFarm) {
    prefs.SaveData(PersistenceKey::isNewFarm, false);
    std::shared_ptr<FarmData> farm;
    ASSERT_NO_THROW(farm = FarmData::GetLocalData(prefs));
    EXPECT_TRUE(farm->animalRecord().empty());
    // An absent record is not a damaged one, so there is nothing to keep aside.
    EXPECT_FALSE(Raw("AnimalRecord_Damaged").has_value());
}

// ---- damaged records: kept aside, logged with the key, defaults used ----

struct Damage {
    // One stored text that cannot be read as a record. The text is a std::string because the
    // nested ones are built at run time.
    const char* name;
    std::string text;
};

// Some of these are not JSON at all, others are valid JSON of the wrong shape, since a record must
// be an object. In the first nested case the object adds one level to its 64 arrays, which makes
// 65.
const std::vector<Damage> kDamages = {
    {"notJson", "{\"0\":"},
    {"array", "[1,2]"},
    {"number", "17"},
    {"garbage", "\x01\x02zz"},
    // Valid JSON, one level past the limit, and nesting deep enough to overflow a recursive reader.
    {"nestedPastTheLimit", "{\"0\":" + std::string(64, '[') + std::string(64, ']') + "}"},
    {"nestedHundredThousand", std::string(100000, '[') + std::string(100000, ']')},
};

// Both tests below run over the whole list, so a text added to kDamages is tried on the seeds and
// on the farm.
class DamagedRecord : public RecordsTest, public ::testing::WithParamInterface<Damage> {};

TEST_P(DamagedRecord, RevenueSeedsAreKeptAsideAndTheAccountStartsEmpty) {
    prefs.SaveData(PersistenceKey::isNewOffline, false);
    // A sound stamp keeps the damage to the seeds.
    prefs.SaveData(PersistenceKey::OfflineTimeStamp, "1000");
    prefs.SaveData(PersistenceKey::RevenueSeeds, GetParam().text);
    auto data = OfflineData::GetLocalData(prefs);
    // Damage leaves no entries at all, whereas a missing RevenueSeeds loads as a new account with
    // seed 0 at zero.
    EXPECT_TRUE(data->revenueSeeds().empty());
    // The copy must equal the stored text in full, even the one of 200000 brackets.
    EXPECT_EQ(Raw("RevenueSeeds_Damaged"), GetParam().text);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "RevenueSeeds"), 1u);
    // A later save does not touch what was kept aside.
    data->AddRevenueSeeds(0, 2);
    EXPECT_EQ(Raw("RevenueSeeds_Damaged"), GetParam().text);
}

TEST_P(DamagedRecord, AnimalRecordIsKeptAsideAndTheFarmStartsEmpty) {
    prefs.SaveData(PersistenceKey::isNewFarm, false);
    prefs.SaveData(PersistenceKey::AnimalRecord, GetParam().text);
    auto farm = FarmData::GetLocalData(prefs);
    EXPECT_TRUE(farm->animalRecord().empty());
    EXPECT_EQ(Raw("AnimalRecord_Damaged"), GetParam().text);
    // One error line per load that names the key; a second line for the same damage would fail
    // here.
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "AnimalRecord"), 1u);
}

INSTANTIATE_TEST_SUITE_P(Records, DamagedRecord, ::testing::ValuesIn(kDamages),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RecordsTest, InTestModeTheDamagedTextIsKeptUnderTheTestKey) {
    // Has to come before the saves, because the mode decides which variant of a key prefs writes
    // and reads.
    prefs.SetTestMode(true);
    prefs.SaveData(PersistenceKey::isNewFarm, false);
    prefs.SaveData(PersistenceKey::AnimalRecord, "oops");
    // The returned record is not needed; the test looks at what loading does to the store.
    FarmData::GetLocalData(prefs);
    // The _Damaged ending goes after the _Test one, so the two variants of a record cannot
    // overwrite each other's copies.
    EXPECT_EQ(Raw("AnimalRecord_Test_Damaged"), "oops");
    EXPECT_FALSE(Raw("AnimalRecord_Damaged").has_value());
}

// Dropped are 0 (count zero), 1 (stamp not a number), x (key not a number), 3 (negative count), 4
// (no count) and 5 (not an object), six in all. Entry 6 stays: its stamp is a JSON number, which
// is accepted and stored as the text 1800.
TEST_F(RecordsTest, FarmEntriesThatCannotBeValidAreDroppedOneByOne) {
    prefs.SaveData(PersistenceKey::isNewFarm, false);
    prefs.SaveData(PersistenceKey::AnimalRecord,
                              R"({"0":{"count":0,"lastTimeStamp":"10"},)"
                              R"("1":{"count":2,"lastTimeStamp":"soon"},)"
                              R"("2":{"count":3,"lastTimeStamp":"1700"},)"
                              R"("x":{"count":1,"lastTimeStamp":"10"},)"
                              R"("3":{"count":-4,"lastTimeStamp":"10"},)"
                              R"("4":{"lastTimeStamp":"10"},)"
                              R"("5":"cow",)"
                              R"("6":{"count":1,"lastTimeStamp":1800}})");
    auto farm = FarmData::GetLocalData(prefs);
    ASSERT_EQ(farm->animalRecord().size(), 2u);
    EXPECT_EQ(*farm->Find(2), (FarmData::RecordData{3, "1700"}));
    EXPECT_EQ(*farm->Find(6), (FarmData::RecordData{1, "1800"}));
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "dropped"), 6u);
    // The good entries stay in the record, which is stored without the bad ones; what was dropped is not
    // lost: the whole stored text is kept aside.
    const std::string stored = *Raw("AnimalRecord_Damaged");
    // The copy still holds the stamp of the dropped entry 1.
    EXPECT_NE(stored.find("\"soon\""), std::string::npos) << stored;
    EXPECT_EQ(Raw("AnimalRecord"), R"({"2":{"count":3,"lastTimeStamp":"1700"},"6":{"count":1,"lastTimeStamp":"1800"}})");
}

TEST_F(RecordsTest, SeedEntriesThatCannotBeValidAreDroppedOneByOne) {
    prefs.SaveData(PersistenceKey::isNewOffline, false);
    prefs.SaveData(PersistenceKey::OfflineTimeStamp, "1000");
    prefs.SaveData(PersistenceKey::RevenueSeeds, R"({"0":2,"1":"x","a":3,"2":-1,"3":0,"4":1.5})");
    auto data = OfflineData::GetLocalData(prefs);
    // Entry 3 stays, since a seed count of zero is valid here, unlike an animal count of zero. The
    // other four go: a text, a key that is not a number, a negative count and a fraction.
    EXPECT_EQ(data->RevenueSeedsJson(), "{\"0\":2,\"3\":0}");
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "dropped"), 4u);
}

}  // namespace

namespace {

// Plain values of the offline and check-in records that cannot be sound: kept aside, replaced, stored.
TEST_F(RecordsTest, DamagedPlainValuesOfTheRecordsAreKeptAsideAndReplaced) {
    struct Case {
        PersistenceKey key;
        engine::PrefsValue bad;
        engine::PrefsValue sound;
    };
    const std::string now = std::to_string(kNowMs), nowS = std::to_string(kNowS);
    for (const Case& c : {Case{PersistenceKey::Income, int32_t{-40}, int32_t{0}},
                          Case{PersistenceKey::OfflineTimeStamp, std::string("12ab"), now},
                          Case{PersistenceKey::FirstCheckIn, std::string("monday"), nowS},
                          Case{PersistenceKey::LastCheckIn, std::string("yesterday"), std::string("")},
                          Case{PersistenceKey::CheckInTimes, int32_t{-3}, int32_t{0}}}) {
        const std::string key = prefs.KeyText(c.key);
        SCOPED_TRACE(key);
        // Starts every case from two freshly created records, so that the value set below is the
        // one bad value in the store.
        store->DeleteAll();
        OfflineData::GetLocalData(prefs);
        pellorin::CheckInData::GetLocalData(prefs);
        store->Set(key, c.bad);
        // The log keeps the lines of earlier cases and of the creation, so the check below counts
        // the difference.
        const size_t before = log.Count(engine::LogLevel::Error, "stored value " + key);
        // Loads both records because the damaged key may belong to either.
        OfflineData::GetLocalData(prefs);
        pellorin::CheckInData::GetLocalData(prefs);
        EXPECT_EQ(store->Get(key), std::optional(c.sound));
        // The copy keeps the type as well as the value: an int stays an int.
        EXPECT_EQ(store->Get(key + "_Damaged"), std::optional(c.bad));
        EXPECT_EQ(log.Count(engine::LogLevel::Error, "stored value " + key) - before, 1u);
    }
}

}  // namespace
