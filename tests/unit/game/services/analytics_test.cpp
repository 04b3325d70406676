/*
 * Exercises event recording and the two attribution wrappers from the game's calls down to the
 * rows on disk. Events wait in a queue, a started recorder writes them to an SQLite file inside a
 * temporary folder, and ReadEvents opens that file on its own connection to compare rows. Recorder
 * and attribution state are process-wide, so the fixture clears them between tests. A test has to
 * call Flush or Stop before it reads, or queued events may not have reached the file. The last
 * tests check settings errors, parameter types and event names without any recording.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>

#include "engine/platform/AnalyticsRecorder.h"
#include "game/services/Analytics.h"
#include "game/services/AttribTracking.h"
#include "tests/unit/engine/prefs/PrefsTestSupport.h"

namespace {

using pellorin::Analytics;
using pellorin::AttribGameTracking;
using pellorin::AttribTracking;
using pellorin::TrackEventType;

// An absent params value stands for SQL NULL, which keeps an event sent without parameters
// distinct from one whose parameters are an empty text.
struct Row {
    int64_t timeMs;
    std::string channel, name;
    std::optional<std::string> params;
};

// Ordering by id gives the rows in the order they were inserted. A failed open or prepare returns
// an empty vector instead of failing the test, so an empty result also covers a file or table that
// does not exist.
std::vector<Row> ReadEvents(const std::filesystem::path& file) {
    std::vector<Row> rows;
    sqlite3* db = nullptr;
    sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT time_ms, channel, name, params FROM events ORDER BY id", -1, &stmt,
                           nullptr) == SQLITE_OK) {
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            // The text pointers SQLite hands out last only until the next step, so they are copied
            // into strings here. Channel and name must hold text, since a string cannot be built
            // from a null pointer; only params may be NULL.
            Row r{sqlite3_column_int64(stmt, 0), reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1)),
                  reinterpret_cast<const char*>(sqlite3_column_text(stmt, 2)), std::nullopt};
            if (sqlite3_column_type(stmt, 3) != SQLITE_NULL)
                r.params = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 3));
            rows.push_back(std::move(r));
        }
    }
    // The statement goes first because sqlite3_close refuses a connection that still has one open.
    // Finalizing a null statement, as after a failed prepare, does nothing.
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return rows;
}

class AnalyticsTest : public ::testing::Test {
  protected:
    void SetUp() override { engine::AttributionSdk::Reset(); }
    // Stopping here, before the members are destroyed, ends recording while the temporary folder
    // still exists. It also drops events queued by a test that never started a recorder, so they
    // cannot turn up in the next test's file.
    void TearDown() override {
        Analytics::Stop();
        engine::AttributionSdk::Reset();
    }
    std::filesystem::path File() const { return dir.path() / engine::analytics::kFileName; }
    prefs_test::TempDir dir;
    prefs_test::QuietLog log;
};

TEST_F(AnalyticsTest, EveryChannelLandsInTheEventsTableWithTypedJsonParameters) {
    ASSERT_TRUE(Analytics::Start(dir.path()));
    // level_num is the text "3" here and the number 3 in the next call; the expected JSON differs
    // in just those quotes, so a conversion in either direction would show.
    Analytics::CustomEvent("Start Level", {{"level_num", "3"}, {"level_carLv", 2}});
    Analytics::CustomEvent("Level Over", {{"level_num", 3}, {"level_pass", true}, {"level_carLv", 2}});
    Analytics::CustomEvent("lockHp");
    AttribTracking::TrackEvent(TrackEventType::event_5);
    AttribGameTracking::GameEvent("Level Over 3_pass");
    AttribGameTracking::GameEvent("CheckIn", {{"CheckIn_PrizeId", "1"}});
    Analytics::Flush();

    auto rows = ReadEvents(File());
    // An ASSERT, because the loop below indexes expected by the row number and must not run with a
    // different count.
    ASSERT_EQ(rows.size(), 6u);
    const std::vector<std::tuple<std::string, std::string, std::optional<std::string>>> expected = {
        {"engine", "Start Level", R"({"level_num":"3","level_carLv":2})"},
        {"engine", "Level Over", R"({"level_num":3,"level_pass":true,"level_carLv":2})"},
        {"engine", "lockHp", std::nullopt},
        {"attribution", "event_5", std::nullopt},
        {"attribution_game", "Level Over 3_pass", std::nullopt},
        {"attribution_game", "CheckIn", R"({"CheckIn_PrizeId":"1"})"},
    };
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(rows[i].channel, std::get<0>(expected[i]));
        EXPECT_EQ(rows[i].name, std::get<1>(expected[i]));
        EXPECT_EQ(rows[i].params, std::get<2>(expected[i]));
        // The bound has thirteen digits: a time in seconds has ten, and a clock counting
        // milliseconds since boot would also stay far below it.
        EXPECT_GT(rows[i].timeMs, 1600000000000);  // wall-clock milliseconds
        // The first row has no predecessor, and i - 1 would wrap around at zero. Equal times are
        // allowed because quick calls can share a millisecond.
        if (i) {
            EXPECT_GE(rows[i].timeMs, rows[i - 1].timeMs);
        }
    }
}

TEST_F(AnalyticsTest, EventsBeforeStartAreKeptAndStopWritesTheRest) {
    Analytics::CustomEvent("early");
    ASSERT_TRUE(Analytics::Start(dir.path()));
    for (int i = 0; i < 1000; ++i) AttribTracking::TrackEvent(TrackEventType::event_1);
    // No Flush comes before this, so Stop itself has to write what is still queued: 1 early event
    // + 1000 tracked ones = 1001 rows.
    Analytics::Stop();
    auto rows = ReadEvents(File());
    ASSERT_EQ(rows.size(), 1001u);
    EXPECT_EQ(rows.front().name, "early");
    EXPECT_EQ(rows.back().name, "event_1");
}

// Events queued while nothing records belong to no folder once Stop says the run is over: the next Start,
// of another folder, records only its own.
TEST_F(AnalyticsTest, AStopWithNothingRecordingDropsTheQueueInsteadOfHandingItToTheNextStart) {
    Analytics::CustomEvent("orphan");
    Analytics::Stop();
    prefs_test::TempDir other;
    ASSERT_TRUE(Analytics::Start(other.path()));
    Analytics::CustomEvent("own");
    Analytics::Stop();
    Analytics::CustomEvent("after the run");
    Analytics::Stop();
    ASSERT_TRUE(Analytics::Start(dir.path()));
    Analytics::Flush();
    // Neither "orphan" nor "after the run" may appear: each was queued while no recorder ran and
    // was followed by a Stop. Only "own" was sent between a Start and its Stop, and it went to the
    // other folder.
    EXPECT_TRUE(ReadEvents(File()).empty());
    Analytics::Stop();
    auto rows = ReadEvents(other.path() / engine::analytics::kFileName);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].name, "own");
}

TEST_F(AnalyticsTest, AnUnusableFileIsLoggedOnceAndRecordingNeverThrows) {
    // This calls the engine's Start, which takes the file itself rather than a folder. SQLite
    // creates files but not directories, so the open fails. The event and the flush that follow
    // must add no second error line.
    EXPECT_FALSE(engine::analytics::Start(dir.path() / "missing" / "analytics.sqlite3"));
    EXPECT_NO_THROW(Analytics::CustomEvent("dropped"));
    EXPECT_NO_THROW(Analytics::Flush());
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "cannot be used"), 1u);
}

TEST_F(AnalyticsTest, ADamagedFileIsMovedAsideAndRecordingGoesOn) {
    // The temporary stream closes at the end of this statement, so the text is on disk before
    // Start opens the file. It lacks the header of an SQLite database.
    std::ofstream(File())
        << "garbage garbage garbage garbage garbage garbage garbage garbage garbage garbage";
    ASSERT_TRUE(Analytics::Start(dir.path()));
    Analytics::CustomEvent("after damage");
    Analytics::Flush();
    EXPECT_EQ(ReadEvents(File()).size(), 1u);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "are damaged"), 1u);
    int damaged = 0;
    // rfind with position 0 can match only at the start of the name, which makes it a prefix test.
    // One hit means the old file was kept beside the new database.
    for (auto& e : std::filesystem::directory_iterator(dir.path()))
        if (e.path().filename().string().rfind("analytics.sqlite3.damaged-", 0) == 0) ++damaged;
    EXPECT_EQ(damaged, 1);
}

TEST_F(AnalyticsTest, AttribTrackingInitialisesOnlyWithBothValuesAndLogsInWithTheDeviceId) {
    // Recording starts first because the device id belongs to the data folder, which this call
    // names.
    ASSERT_TRUE(Analytics::Start(dir.path()));
    {
        AttribTracking blank("", "rv_1.3");
        blank.Init();
        EXPECT_FALSE(engine::AttributionSdk::CurrentState().trackingReady);
    }

    AttribTracking tracking("0123456789abcdef0123456789abcdef", "rv_1.3");
    tracking.Init();
    auto state = engine::AttributionSdk::CurrentState();
    EXPECT_TRUE(state.trackingReady);
    EXPECT_EQ(state.trackingAppKey, "0123456789abcdef0123456789abcdef");
    EXPECT_EQ(state.trackingChannelId, "rv_1.3");
    std::string deviceId = engine::AttributionSdk::DeviceId();
    EXPECT_EQ(deviceId.size(), 32u);
    EXPECT_EQ(state.account, deviceId);
    // Exactly one Error line may contain the id, so logging it a second time during Init or login
    // breaks this test.
    EXPECT_EQ(log.Count(engine::LogLevel::Error, deviceId), 1u);

    // The id belongs to the data folder: the same after a restart.
    Analytics::Stop();
    ASSERT_TRUE(Analytics::Start(dir.path()));
    EXPECT_EQ(engine::AttributionSdk::DeviceId(), deviceId);
}

TEST_F(AnalyticsTest, AttribGameTrackingInitialisesWithItsSettings) {
    // These are the default assets, not a temporary folder: changing the channel in that settings
    // file means changing this test too. The app key is compared with the loaded value, so it can
    // change freely.
    engine::AssetRoot assets(PELLORIN_DEFAULT_ASSETS);
    auto settings = pellorin::AttribSettings::Load(assets);
    EXPECT_EQ(settings.gameChannelId, "rv_1.3");
    AttribGameTracking game(settings);
    game.Init();
    auto state = engine::AttributionSdk::CurrentState();
    EXPECT_TRUE(state.gameAnalyticsReady);
    EXPECT_EQ(state.gameAppKey, settings.gameAppKey);
    EXPECT_EQ(state.gameChannelId, "rv_1.3");
}

TEST_F(AnalyticsTest, BadAttributionSettingsNameFileAndPath) {
    struct Case {
        const char* json;
        const char* path;
    };
    // The first key has too few characters; the second has 32 but ends in g, which is no hex
    // digit. The last case has faults in both sections and expects the one in AttribTracking, so
    // that section must be checked first.
    const Case cases[] = {
        {R"({"AttribTracking":{},"AttribGameTracking":{"appKey":"short","channelId":"rv_1.3"}})",
         "/AttribGameTracking/appKey"},
        {R"({"AttribTracking":{},"AttribGameTracking":{"appKey":"0123456789abcdef0123456789abcdeg","channelId":"x"}})",
         "/AttribGameTracking/appKey"},
        {R"({"AttribTracking":{},"AttribGameTracking":{"appKey":"0123456789abcdef0123456789abcdef","channelId":""}})",
         "/AttribGameTracking/channelId"},
        {R"({"AttribGameTracking":{"appKey":"0123456789abcdef0123456789abcdef","channelId":"x"}})",
         "/AttribTracking"},
        {R"({"AttribTracking":{"appKey":5},"AttribGameTracking":{}})", "/AttribTracking/appKey"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        // An output stream does not create folders, so this has to come before the write. From the
        // second case on the folder exists and the call changes nothing; the stream then
        // overwrites the previous case's file.
        std::filesystem::create_directories(dir.path() / "settings");
        std::ofstream(dir.path() / pellorin::AttribSettings::kFile) << c.json;
        try {
            pellorin::AttribSettings::Load(engine::AssetRoot(dir.path()));
            // Reached only if Load accepts the bad settings. It records a failure without leaving
            // the loop, so the remaining cases still run.
            ADD_FAILURE() << "accepted";
        } catch (const engine::AssetError& e) {
            EXPECT_EQ(e.JsonPath(), c.path);
            EXPECT_NE(e.File().find("attribution.json"), std::string::npos);
        }
    }
}

// Parameters are integers, booleans or texts; nothing else converts silently.
static_assert(std::is_constructible_v<engine::AnalyticsValue, int>);
static_assert(std::is_constructible_v<engine::AnalyticsValue, bool>);
static_assert(std::is_constructible_v<engine::AnalyticsValue, const char*>);
// With plain integer and bool constructors a double would be cut (2.5 to 2) and a pointer would
// turn into true, so both have to be refused at compile time.
static_assert(!std::is_constructible_v<engine::AnalyticsValue, double>);
static_assert(!std::is_constructible_v<engine::AnalyticsValue, int*>);

TEST(AnalyticsValueTest, KeepsItsType) {
    EXPECT_EQ(engine::AnalyticsValue(true).ToJson().dump(), "true");
    // 2 to the 40th does not fit in 32 bits, so this fails if the value passes through an int on
    // its way to JSON.
    EXPECT_EQ(engine::AnalyticsValue(int64_t{1} << 40).ToJson().dump(), "1099511627776");
    EXPECT_EQ(engine::AnalyticsValue("3").ToJson().dump(), "\"3\"");
    EXPECT_EQ(engine::AnalyticsValue(3u).ToJson().dump(), "3");
}

TEST(TrackEventTypeTest, NamesAreTheMembersNames) {
    EXPECT_EQ(pellorin::TrackEventTypeName(TrackEventType::event_1), "event_1");
    // Values count from 0 while names count from 1: value 4 is event_5. That puts 12 just past the
    // end, and it must throw like -1 instead of reading outside the names.
    EXPECT_EQ(pellorin::TrackEventTypeName(static_cast<TrackEventType>(4)), "event_5");
    EXPECT_EQ(pellorin::TrackEventTypeName(TrackEventType::event_12), "event_12");
    EXPECT_THROW(pellorin::TrackEventTypeName(static_cast<TrackEventType>(12)), std::out_of_range);
    EXPECT_THROW(pellorin::TrackEventTypeName(static_cast<TrackEventType>(-1)), std::out_of_range);
}

}  // namespace
