/*
 * Plays levels of a headless world through the level controller and checks what each call leaves
 * in the scene, the player's profile, the time scale and the recorded analytics. Most tests share
 * a fixture that builds a new world per test; they start a level, attach handlers that copy what
 * the controller reports, then score, hit, pause or step frames. Settlement is reached by lost hit
 * points, by the clock or by a direct call, and giving a level up is checked as the way out that
 * settles nothing. Events are read back from the SQLite file the recorder writes, and a scene
 * exists only once a level has started.
 */
#include <gtest/gtest.h>

#include "game/weapons/SkillManager.h"


#include "engine/render/Camera.h"
#include <sqlite3.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/platform/AnalyticsRecorder.h"
#include "engine/platform/AttributionSdk.h"
#include "engine/core/ServiceRegistry.h"
#include "game/economy/LevelPayout.h"
#include "game/economy/OfflineRevenueManager.h"
#include "game/features/FeatureManager.h"
#include "game/features/ContinueFailFeature.h"
#include "game/features/ContinueScoreFeature.h"
#include "game/services/Analytics.h"
#include "tests/unit/game/level/LevelTestSupport.h"

namespace {

using level_test::LevelWorld;
using level_test::MakeLevel;
using pellorin::LevelData;

// One recorded event as read back from the database. An event stored without parameters has an
// empty params, which differs from an empty text.
struct EventRow {
    std::string channel, name;
    std::optional<std::string> params;
};

// Reads the events in the order of their ids through a second, read-only connection. If the query
// cannot be prepared, for instance because the table does not exist, the result is an empty list
// and a count over it gives 0.
std::vector<EventRow> ReadEvents(const std::filesystem::path& file) {
    std::vector<EventRow> rows;
    sqlite3* db = nullptr;
    sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT channel, name, params FROM events ORDER BY id", -1, &stmt, nullptr) ==
        SQLITE_OK) {
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            // SQLite's text pointers hold only until the next step or finalize, so the strings are
            // copied into the row here.
            EventRow r{reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)),
                       reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1)), std::nullopt};
            // A NULL column gives a null pointer, from which no std::string may be built, so the
            // type is asked first.
            if (sqlite3_column_type(stmt, 2) != SQLITE_NULL)
                r.params = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 2));
            rows.push_back(std::move(r));
        }
    }
    // The statement has to go before the connection: sqlite3_close refuses to close while a
    // statement is still open. Finalizing a null statement does nothing, so the path of a failed
    // prepare ends here too.
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return rows;
}

// The value stored under `key`, if any.
template <class M>
std::optional<int32_t> ValueAt(const M& map, int32_t key) {
    // A missing key becomes an empty optional, so an expectation of 0 fails when the entry is
    // absent instead of passing by accident.
    const int32_t* v = map.Find(key);
    return v ? std::optional<int32_t>(*v) : std::nullopt;
}

// Gives each test its own world and store. The attribution recorder is shared by the whole
// process, so it is reset on both sides of a test. TearDown runs before the member world is
// destroyed, so the recording is stopped while the folder it writes to still belongs to the test.
class ControllerTest : public ::testing::Test {
  protected:
    void SetUp() override { engine::AttributionSdk::Reset(); }
    void TearDown() override {
        pellorin::Analytics::Stop();
        engine::AttributionSdk::Reset();
    }
    // Starts recording analytics in the test's data folder; Events() reads them back.
    void RecordAnalytics() { ASSERT_TRUE(pellorin::Analytics::Start(w.dir.path())); }
    // Queued events are flushed first, since the separate connection sees only what has reached
    // the file.
    std::vector<EventRow> Events() {
        pellorin::Analytics::Flush();
        return ReadEvents(w.dir.path() / engine::analytics::kFileName);
    }
    // Reads the file anew on each call, so a count taken before an action can serve as the
    // baseline for one taken after it.
    size_t Count(const std::string& channel, const std::string& name) {
        size_t n = 0;
        for (auto& e : Events())
            if (e.channel == channel && e.name == name) ++n;
        return n;
    }

    LevelWorld w;
};

// ---------------------------------------------------------------- score and damage figures

struct ScoreCase {
    // One scoring hit: the two factors of the level, the points handed in, and the score expected
    // after truncation.
    float bonusMultiplier, sourceMultiplier;
    int32_t point;
    int64_t expected;
};

TEST_F(ControllerTest, ScoreGainIsComputedInFloatsInOrderAndTruncatedTowardZero) {
    const std::vector<ScoreCase> cases = {
        {1.0f, 2.0f, 5, 20},   // (0 + 1) × ((1 + 1) × 5) × 2
        {1.0f, 1.0f, 1, 2},    // a default level: 2 per point
        {0.5f, 1.5f, 3, 6},    // 6.75
        {0.5f, 1.5f, -3, -6},  // −6.75 truncates toward zero, not down
        {0.2f, 2.1f, 25, 63},  // 63.0 in this float order (62.99… in any other, or in doubles)
        {0.2f, 0.7f, 25, 21},  // 21.000002 in floats, 20.99… in doubles
        {0.0f, 0.0f, 7, 0},
    };
    for (const ScoreCase& c : cases) {
        LevelData level = MakeLevel(1);
        level.bonusMultiplier = c.bonusMultiplier;
        level.sourceMultiplier = c.sourceMultiplier;
        // Each case starts a new level, so the score begins at 0 and no combo carries over from
        // the case before.
        w.controller->StartGame(level);
        std::vector<std::pair<int64_t, int64_t>> seen;
        // The handler is kept in a variable because the same one must be handed back for removal.
        // It refers to the list of this loop pass, so it has to be removed before the pass ends.
        pellorin::GameLogicController::ScoreHandler h = [&](int64_t score, int64_t added) {
            seen.emplace_back(score, added);
        };
        w.controller->AddOnChange_GameScore(h);
        w.controller->BonusPoints(c.point);
        w.controller->RemoveOnChange_GameScore(h);
        SCOPED_TRACE(testing::Message() << "bonus " << c.bonusMultiplier << " source " << c.sourceMultiplier
                                        << " point " << c.point);
        EXPECT_EQ(w.Scene().gameScore, c.expected);
        ASSERT_EQ(seen.size(), 1u);
        // The pair holds the new score and the amount added. They are equal here because the level
        // started at 0.
        EXPECT_EQ(seen[0], std::make_pair(c.expected, c.expected));
    }
}

// Damage is the points times (1 + level multiplier), then times the streak's factor, truncated. A
// bomb skips the streak's factor but keeps the level's.
TEST_F(ControllerTest, DamageUsesTheLevelMultiplierAndTheFailureStreakButNotForBombs) {
    LevelData level = MakeLevel(1);
    level.multiplier = 1.0f;
    w.controller->StartGame(level);
    const int32_t full = w.Scene().hpMax;
    // The three hits below take 4 + 9 + 6 = 19, so a truck with 30 or more hit points cannot reach
    // zero and settle the level halfway.
    ASSERT_GE(full, 30);
    // A streak multiple of 0.5 from the second miss on: 0.5^(failCount − 0).
    pellorin::FeatureManager::Of(*w.controller)->StartUpContinueFail(0.5f, 0.0f);

    std::vector<std::tuple<int32_t, int32_t, bool>> seen;
    pellorin::GameLogicController::HpHandler h = [&](int32_t hp, int32_t change, bool bomb) {
        seen.emplace_back(hp, change, bomb);
    };
    w.controller->AddOnChange_HP(h);

    w.controller->TakeDamage(1, false);  // first miss: 1 + 0.5^0 = 2 → 2 × (2 × 1) = 4
    EXPECT_EQ(w.Scene().hpCurrent(), full - 4);
    w.controller->TakeDamage(3, false);  // truncate(1.5 × ((1 + 1) × 3)) = 9
    EXPECT_EQ(w.Scene().hpCurrent(), full - 13);
    w.controller->TakeDamage(3, true);  // a bomb: × 1 only, and not counted in the streak
    EXPECT_EQ(w.Scene().hpCurrent(), full - 19);
    auto* fail = pellorin::FeatureManager::Of(*w.controller)->GetFeature<pellorin::ContinueFailFeature>(
        pellorin::FeatureManager::FeatureType::ContinueFail);
    EXPECT_EQ(fail->failCount, 2);

    ASSERT_EQ(seen.size(), 3u);
    // The handler receives the hit points left and the change as a negative number. The bomb's 6
    // is (1 + 1) × 3 without a streak factor.
    EXPECT_EQ(seen[1], std::make_tuple(full - 13, -9, false));
    EXPECT_EQ(seen[2], std::make_tuple(full - 19, -6, true));
}

// ---------------------------------------------------------------- hit points and settlement

TEST_F(ControllerTest, FirstLevelHoldsHitPointsAtTenAndGoesOn) {
    RecordAnalytics();
    LevelData level = MakeLevel(0);
    // A multiplier of 0 makes the level's factor 0 + 1 = 1, so the damage taken equals the points
    // passed in.
    level.multiplier = 0.0f;
    w.controller->StartGame(level);
    ASSERT_EQ(w.Scene().hpMax, 30);  // truck level 0 of the test store
    std::vector<std::tuple<int32_t, int32_t, bool>> seen;
    w.controller->AddOnChange_HP(pellorin::GameLogicController::HpHandler(
        [&](int32_t hp, int32_t c, bool b) { seen.emplace_back(hp, c, b); }));

    // 30 − 25 would leave 5, but level 0 holds the hit points at 10. The handler still gets the
    // whole −25, not the 20 really lost, so a listener must not add the changes up.
    w.controller->TakeDamage(25, false);
    EXPECT_EQ(w.Scene().hpCurrent(), 10);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0], std::make_tuple(10, -25, false));
    w.controller->TakeDamage(100, false);
    EXPECT_EQ(w.Scene().hpCurrent(), 10);
    EXPECT_TRUE(w.controller->InPlayGame);
    EXPECT_FALSE(w.Scene().hadSettle());
    // Both hits ran into the limit, and each one is reported once on both channels, even the
    // second, which changed nothing.
    EXPECT_EQ(Count("engine", "lockHp"), 2u);
    EXPECT_EQ(Count("attribution_game", "lockHp"), 2u);
}

TEST_F(ControllerTest, HitPointsReachingZeroFailTheLevelInTheSameCall) {
    RecordAnalytics();
    // A reference to the live account, not a copy, so the check after the level sees what the
    // settlement did to it.
    const auto& account = engine::ServiceRegistry::Of(w.main->GetWorld()).FindObject<pellorin::OfflineRevenueManager>()->data->revenueSeeds();
    w.User().AddSeeds(0);
    w.User().AddSeeds(0);  // three seeds of city 0's kind
    ASSERT_EQ(ValueAt(w.User().BoughtSeeds(), 0), 3);
    // Filled by the settlement's own notification. No frame is stepped after the hit, so the
    // record and the state below must be in place when TakeDamage returns.
    std::optional<pellorin::SettlementRecord> settled;
    w.controller->OnSettled.Add(engine::Delegate<void(const pellorin::SettlementRecord&)>(
        [&](const pellorin::SettlementRecord& r) { settled = r; }));

    LevelData level = MakeLevel(2);
    level.multiplier = 0.0f;
    w.controller->StartGame(level);
    w.controller->TakeDamage(30, false);

    EXPECT_TRUE(w.Scene().hadSettle());
    EXPECT_FALSE(w.Scene().isPass);
    EXPECT_FALSE(w.controller->InPlayGame);
    EXPECT_EQ(w.Scene().hpCurrent(), 0);
    // Of the three seeds one is left, and the unlocked level stays at 0.
    EXPECT_EQ(ValueAt(w.User().BoughtSeeds(), 0), 1);  // taken from the profile …
    EXPECT_EQ(ValueAt(account, 0), 0);                 // … but not invested
    EXPECT_EQ(ValueAt(w.User().UnlockedCityLevel(), 0), 0);
    EXPECT_FALSE(w.field->ActiveSelf());
    // Either state will do: the clock may be gone, or exist without running.
    EXPECT_FALSE(w.controller->gameTimer.Get() &&
                 w.controller->gameTimer->status == pellorin::TimerStatus::playing);
    ASSERT_TRUE(settled);
    EXPECT_FALSE(settled->pass);
    EXPECT_EQ(settled->levelId, 2);
    // The record gives 3, the number held before the settlement, while the profile is already down
    // to 1.
    EXPECT_EQ(settled->seeds, 3);
    // Events number levels from 1, so the level with id 2 appears as 3.
    EXPECT_EQ(Count("attribution_game", "Level Over 3_noPass"), 1u);
}

// The first settlement decides. A later one with the opposite result and a deadly hit must neither
// change the pass nor notify or report again.
TEST_F(ControllerTest, ASecondSettlementIsIgnored) {
    RecordAnalytics();
    int settlements = 0;
    w.controller->OnSettled.Add(engine::Delegate<void(const pellorin::SettlementRecord&)>(
        [&](const pellorin::SettlementRecord&) { ++settlements; }));
    w.controller->StartGame(MakeLevel(1));
    w.controller->SettleGame(true);
    w.controller->SettleGame(false);
    w.controller->TakeDamage(1000, false);
    EXPECT_EQ(settlements, 1);
    EXPECT_TRUE(w.Scene().isPass);
    EXPECT_EQ(Count("engine", "Level Over"), 1u);
    // Spawning stays off after the settlement.
    w.controller->RestoreSpawn();
    // Spawning needs both an enabled component and a started spawn point, so one of the two being
    // off is enough.
    EXPECT_FALSE(w.spawn->Enabled() && w.spawn->isStart);
}

// Passing id 4 unlocks id 5, and weapons whose unlock level has now been reached join the profile.
// The weapon tied to level 2 stays locked, since the store jumped from 0 to 5 without that level
// being passed.
TEST_F(ControllerTest, PassingUnlocksTheNextLevelAndItsWeaponsAndReportsIt) {
    RecordAnalytics();
    const auto& account = engine::ServiceRegistry::Of(w.main->GetWorld()).FindObject<pellorin::OfflineRevenueManager>()->data->revenueSeeds();
    ASSERT_EQ(ValueAt(account, 0), 0);
    ASSERT_FALSE(w.User().SkillsLevel().Contains(2));
    w.controller->StartGame(MakeLevel(4));
    w.controller->SettleGame(true);

    EXPECT_EQ(ValueAt(w.User().UnlockedCityLevel(), 0), 5);
    EXPECT_TRUE(w.User().SkillsLevel().Contains(2));   // the basket: UnlockLevel 5
    EXPECT_FALSE(w.User().SkillsLevel().Contains(1));  // the pat unlocks with level 2
    // The one seed held goes to the city's seed account.
    EXPECT_EQ(ValueAt(account, 0), 1);
    EXPECT_EQ(w.world.TimeScale(), 1.0f);

    bool levelOver = false;
    for (auto& e : Events())
        if (e.channel == "engine" && e.name == "Level Over") {
            levelOver = true;
            // The parameters are compared as text, so key order and spacing count. Level id 4 is
            // written as 5 and truck level 0 as 1.
            EXPECT_EQ(e.params,
                      std::optional<std::string>(R"({"level_num":5,"level_pass":true,"level_carLv":1})"));
        }
    EXPECT_TRUE(levelOver);
    EXPECT_EQ(Count("attribution_game", "Level Over 5_pass"), 1u);
}

TEST_F(ControllerTest, PassingLevelOneUnlocksThePat) {
    // The other half of the unlock rule: reaching exactly level 2 brings weapon 1.
    w.controller->StartGame(MakeLevel(1));
    w.controller->SettleGame(true);
    EXPECT_EQ(ValueAt(w.User().UnlockedCityLevel(), 0), 2);
    EXPECT_TRUE(w.User().SkillsLevel().Contains(1));
}

TEST_F(ControllerTest, GoldIsTheTotalScoreWithoutTheSourceMultiplier) {
    LevelData level = MakeLevel(1);
    level.sourceMultiplier = 2.0f;
    w.controller->StartGame(level);
    // The score is set directly, without BonusPoints, so there is no combo and the gold is simply
    // 1000 ÷ 2 = 500.
    w.Scene().gameScore = 1000;
    EXPECT_EQ(w.controller->CalcComboScore(), 0);
    EXPECT_EQ(w.controller->CalcTotalGold(), 500);
    // The settlement offers it; nothing is paid until it is collected.
    const float before = w.User().Gold();
    w.controller->SettleGame(true);
    pellorin::LevelPayout& payout = pellorin::LevelPayout::Of(w.world);
    EXPECT_EQ(payout.Offered(), 500);
    EXPECT_FLOAT_EQ(w.User().Gold(), before);
    // The argument multiplies the offer, 500 × 3 = 1500, and only this call adds the gold to the
    // profile.
    EXPECT_EQ(payout.Collect(w.world, 3), 1500);
    EXPECT_FLOAT_EQ(w.User().Gold(), before + 1500.0f);
}

// The combo score is comboMultiple × longest combo × sourceMultiplier, truncated: 1.5 × 3 × 3 =
// 13.5 gives 13. It is added to the hits' own score of 3 × 6 = 18, which makes 31.
TEST_F(ControllerTest, ComboScoreUsesTheLongestCombo) {
    LevelData level = MakeLevel(1);
    level.comboMultiple = 1.5f;
    level.sourceMultiplier = 3.0f;
    w.controller->StartGame(level);
    for (int i = 0; i < 3; ++i) w.controller->BonusPoints(1);  // a combo of 3
    EXPECT_EQ(w.controller->CalcComboScore(), 13);              // truncate(1.5 × 3 × 3)
    EXPECT_EQ(w.controller->CalcTotalScore(), w.Scene().gameScore + 13);

    w.controller->SettleGame(true);
    ASSERT_TRUE(w.controller->LastSettlement);
    const pellorin::SettlementRecord& r = *w.controller->LastSettlement;
    EXPECT_EQ(r.levelId, 1);
    EXPECT_TRUE(r.pass);
    EXPECT_EQ(r.gameScore, 18);  // three times (1 + 1) × 1 × 3
    EXPECT_EQ(r.score, 31);
    EXPECT_EQ(r.combo, 3);
    // The source multiplier is divided out of the total including the combo part: 31 ÷ 3 = 10.33.
    EXPECT_EQ(r.gold, 10);  // truncate(31 ÷ 3)
    EXPECT_EQ(r.hp, w.Scene().hpMax);
}

TEST_F(ControllerTest, StartingWithoutATruckLevelEntryFailsBeforeAnythingChanges) {
    // No truck has this id, so the lookup throws. It must happen before a scene is made or the
    // level is marked as running, or a half-started level would remain.
    w.User().SetCarId(99);
    EXPECT_THROW(w.controller->StartGame(MakeLevel(1)), std::out_of_range);
    EXPECT_FALSE(w.controller->InPlayGame);
    // The controller is asked directly, because the Scene() helper dereferences this pointer.
    EXPECT_EQ(w.controller->GetGameScene(), nullptr);
}

// ---------------------------------------------------------------- clock, pause, time scale

TEST_F(ControllerTest, TheClockRunsInRealTimeReportsProgressStopsSpawningAndPassesTheLevel) {
    LevelData level = MakeLevel(1);
    // At 60 frames a second, spawning ends after about 60 frames and the level after about 180.
    // Were the clock slowed by the 0.5 scale, the level would need about 360 frames and the checks
    // after 185 would fail.
    level.TotalTime = 3;  // the test settings stop spawning 2 s before the end
    level.Probability = 0.0f;
    w.controller->StartGame(level);
    w.controller->SetTimeScale(0.5f);  // slow motion does not lengthen the level
    std::vector<std::pair<float, float>> progress;
    w.controller->AddOnGameProgress(pellorin::GameLogicController::ProgressHandler(
        [&](float p, float t) { progress.emplace_back(p, t); }));

    // Half a second in, 2.5 s remain and things may still be thrown.
    w.world.StepFrames(30);
    EXPECT_TRUE(w.spawn->isStart);
    w.world.StepFrames(40);  // 70 frames: less than 2 s remain
    EXPECT_FALSE(w.spawn->isStart);
    EXPECT_TRUE(w.controller->InPlayGame);
    // 185 frames in total, a few past the end, leave room for rounding in the summed frame times.
    w.world.StepFrames(115);
    EXPECT_TRUE(w.Scene().hadSettle());
    EXPECT_TRUE(w.Scene().isPass);
    EXPECT_EQ(w.world.TimeScale(), 1.0f);

    ASSERT_GT(progress.size(), 170u);
    for (size_t i = 1; i < progress.size(); ++i) EXPECT_GE(progress[i].first, progress[i - 1].first);
    // The sixtieth report comes after one second: 1 s elapsed and a third of the 3 s level.
    EXPECT_NEAR(progress[59].second, 1.0f, 0.02f);
    EXPECT_NEAR(progress[59].first, 1.0f / 3.0f, 0.01f);
    EXPECT_LE(progress.back().first, 1.0f);
}

// The pause keeps the scale that was set before it. Losing focus while already at 0 must not make
// 0 the scale to return to, or the level would stay frozen after the last release.
TEST_F(ControllerTest, PauseRestoresTheSlowMotionScaleAndANestedPauseDoesNotFreezeTheGame) {
    w.controller->StartGame(MakeLevel(1));
    EXPECT_EQ(w.world.TimeScale(), level_test::TestBundle().gameSetting->GameSpeed);
    w.controller->SetTimeScale(0.5f);
    w.controller->PauseGame();
    EXPECT_EQ(w.world.TimeScale(), 0.0f);
    EXPECT_EQ(w.controller->gameTimer->status, pellorin::TimerStatus::pausing);
    EXPECT_FALSE(w.spawn->isStart);
    w.world.SetFocus(false);  // a loss of focus on top of the pause button
    // Without an argument this releases the player's pause, the same source PauseGame uses by
    // default.
    w.controller->RestoreGame();
    EXPECT_EQ(w.world.TimeScale(), 0.0f) << "the lost focus still holds the level";
    w.world.SetFocus(true);
    EXPECT_EQ(w.world.TimeScale(), 0.5f);
    EXPECT_EQ(w.controller->gameTimer->status, pellorin::TimerStatus::playing);
    EXPECT_TRUE(w.spawn->isStart);
}

// Pauses are held per source, and the level runs again only when no source holds it. Focus coming
// back therefore releases its own hold and leaves the player's.
TEST_F(ControllerTest, ThePlayersPauseOutlastsALossOfFocus) {
    using Source = pellorin::GameLogicController::PauseSource;
    w.controller->StartGame(MakeLevel(1));
    const float speed = w.world.TimeScale();
    w.controller->PauseGame();  // the HUD's pause button
    w.world.SetFocus(false);
    w.world.SetFocus(true);
    EXPECT_EQ(w.world.TimeScale(), 0.0f) << "regaining focus does not undo the player's pause";
    EXPECT_TRUE(w.controller->IsPausedBy(Source::Player));
    EXPECT_FALSE(w.controller->IsPausedBy(Source::Focus));
    // Sources nest in any order; releasing one that never paused changes nothing.
    w.controller->PauseGame(Source::Advert);
    w.controller->RestoreGame(Source::Guide);
    w.controller->RestoreGame();
    // The guide had no hold to release and the player's is gone, so the advert alone keeps the
    // scale at 0.
    EXPECT_EQ(w.world.TimeScale(), 0.0f);
    EXPECT_EQ(w.controller->gameTimer->status, pellorin::TimerStatus::pausing);
    w.controller->RestoreGame(Source::Advert);
    EXPECT_EQ(w.world.TimeScale(), speed);
    EXPECT_EQ(w.controller->gameTimer->status, pellorin::TimerStatus::playing);
    EXPECT_FALSE(w.controller->IsPaused());
}

// A lesson lets the level crawl while it holds it; any other pause on top stops it dead, whatever
// comes and goes in between, and the crawl comes back only when the lesson alone holds it again.
TEST_F(ControllerTest, AnyPauseOverALessonsCrawlStandsStillAndGivesTheCrawlBack) {
    using Source = pellorin::GameLogicController::PauseSource;
    // Two different crawl values show which one comes back: the one set before the pause or the
    // one set during it.
    constexpr float kCrawl = 0.001f, kLaterCrawl = 0.002f;
    struct Case {
        const char* name;
        std::vector<Source> still;    // paused in this order over the crawl
        std::vector<Source> release;  // let go in this order
        bool lateCrawl;               // the lesson sets a new crawl while the level stands still
    };
    const Case cases[] = {
        {"the pause button", {Source::Player}, {Source::Player}, false},
        {"pause, then a lost focus, let go in turn", {Source::Player, Source::Focus}, {Source::Player, Source::Focus}, false},
        {"focus first, the pause button last", {Source::Focus, Source::Player}, {Source::Focus, Source::Player}, true},
        {"an advert over the pause", {Source::Player, Source::Advert}, {Source::Advert, Source::Player}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        w.controller->StartGame(MakeLevel(1));
        const float speed = w.world.TimeScale();
        // The guide's pause is the one that accepts a time scale above 0 while it holds the level,
        // so the crawl set next takes effect at once.
        w.controller->PauseGame(Source::Guide);
        w.controller->SetTimeScale(kCrawl);
        ASSERT_FLOAT_EQ(w.world.TimeScale(), kCrawl);
        for (Source s : c.still) {
            w.controller->PauseGame(s);
            EXPECT_EQ(w.world.TimeScale(), 0.0f);
        }
        // A scale set under a still pause is remembered and not applied, then used when the guide
        // is the last one holding.
        if (c.lateCrawl) w.controller->SetTimeScale(kLaterCrawl);
        EXPECT_EQ(w.world.TimeScale(), 0.0f) << "a crawl asked for under the pause waits";
        // Releases all but the last source, so a case with one source skips the loop and goes
        // straight to the final release.
        for (size_t i = 0; i + 1 < c.release.size(); ++i) {
            w.controller->RestoreGame(c.release[i]);
            EXPECT_EQ(w.world.TimeScale(), 0.0f) << "one still pause is left";
        }
        w.controller->RestoreGame(c.release.back());
        EXPECT_FLOAT_EQ(w.world.TimeScale(), c.lateCrawl ? kLaterCrawl : kCrawl);
        w.controller->RestoreGame(Source::Guide);
        EXPECT_FLOAT_EQ(w.world.TimeScale(), speed) << "the lesson's end resumes the level's own speed";
        // Gives the level up, so that the next case starts without one in play and reads the
        // level's own speed again.
        w.controller->AbandonGame();
    }
}

// The lesson lets go while the player's pause still holds the level: it stays still until the resume.
TEST_F(ControllerTest, ALessonEndingUnderThePauseLeavesTheLevelStillUntilTheResume) {
    using Source = pellorin::GameLogicController::PauseSource;
    w.controller->StartGame(MakeLevel(1));
    const float speed = w.world.TimeScale();
    w.controller->PauseGame(Source::Guide);
    w.controller->SetTimeScale(0.001f);
    w.controller->PauseGame(Source::Player);
    // Releasing the guide also drops its crawl. The resume must then give the level's own speed,
    // not 0.001, although the crawl was the last scale set.
    w.controller->RestoreGame(Source::Guide);
    EXPECT_EQ(w.world.TimeScale(), 0.0f);
    w.controller->RestoreGame(Source::Player);
    EXPECT_FLOAT_EQ(w.world.TimeScale(), speed);
    EXPECT_FALSE(w.controller->IsPaused());
}

TEST_F(ControllerTest, FocusPausesALevelAndDoesNothingOutsideOne) {
    // With no level running, focus changes must leave a scale set by others alone.
    w.controller->SetTimeScale(0.75f);
    w.world.SetFocus(false);
    EXPECT_EQ(w.world.TimeScale(), 0.75f);
    w.world.SetFocus(true);

    w.controller->StartGame(MakeLevel(1));
    const float speed = w.world.TimeScale();
    w.world.SetFocus(false);
    EXPECT_EQ(w.world.TimeScale(), 0.0f);
    // Compared exactly afterwards: 60 frames at a standstill must not take even a fraction off the
    // countdown.
    const float remaining = w.controller->gameTimer->countdown;
    w.world.StepFrames(60);
    EXPECT_EQ(w.controller->gameTimer->countdown, remaining);  // the level clock stood still
    w.world.SetFocus(true);
    EXPECT_EQ(w.world.TimeScale(), speed);
}

// The physics step follows the scale at 0.02 s × scale, so 0.5 gives 0.01 and 2 gives 0.04. The
// returned value lets a caller put the former scale back.
TEST_F(ControllerTest, SetTimeScaleReturnsThePreviousScaleAndMovesThePhysicsStep) {
    EXPECT_EQ(w.controller->SetTimeScale(0.5f), 1.0f);
    EXPECT_FLOAT_EQ(w.world.Time().fixedDeltaTime, 0.01f);
    EXPECT_EQ(w.controller->SetTimeScale(2.0f), 0.5f);
    EXPECT_FLOAT_EQ(w.world.Time().fixedDeltaTime, 0.04f);
}

TEST_F(ControllerTest, ALockedClockNeitherReportsNorEndsAndUnlockingStartsItAgain) {
    LevelData level = MakeLevel(1);
    level.TotalTime = 1;
    w.controller->StartGame(level);
    int reports = 0;
    w.controller->AddOnGameProgress(
        pellorin::GameLogicController::ProgressHandler([&](float, float) { ++reports; }));
    w.controller->LockProgress(true);
    // 90 frames are 1.5 s, longer than the 1 s level, so a clock still running under the lock
    // would have settled it.
    w.world.StepFrames(90);
    EXPECT_EQ(reports, 0);
    EXPECT_FALSE(w.Scene().hadSettle());
    w.controller->LockProgress(false);
    // Unlocking starts the countdown again from the full second instead of going on from where it
    // was locked.
    EXPECT_FLOAT_EQ(w.controller->gameTimer->countdown, 1.0f);
    // 30 frames are half of the renewed second, enough for reports but not for the end. The 40
    // after them bring it to about 1.17 s and past the end.
    w.world.StepFrames(30);
    EXPECT_GT(reports, 20);
    EXPECT_FALSE(w.Scene().hadSettle());
    w.world.StepFrames(40);
    EXPECT_TRUE(w.Scene().hadSettle());
}

TEST_F(ControllerTest, StartingAgainAfterASettlementBeginsAFreshLevel) {
    LevelData level = MakeLevel(1);
    w.controller->StartGame(level);
    w.controller->BonusPoints(5);
    w.controller->TakeDamage(3, false);
    w.controller->SettleGame(false);
    // Added between the two levels to catch the notification a start sends: full hit points with a
    // change of 0.
    int hpStarts = 0;
    w.controller->AddOnChange_HP(
        pellorin::GameLogicController::HpHandler([&](int32_t hp, int32_t change, bool) {
            if (change == 0 && hp == 30) ++hpStarts;
        }));
    w.controller->StartGame(level);
    EXPECT_EQ(hpStarts, 1);
    EXPECT_EQ(w.Scene().gameScore, 0);
    EXPECT_EQ(w.Scene().hpCurrent(), w.Scene().hpMax);
    EXPECT_FALSE(w.Scene().hadSettle());
    EXPECT_TRUE(w.field->ActiveSelf());
    // The settlement had switched the field off and stopped spawning, so a new start has to turn
    // both on again.
    EXPECT_TRUE(w.spawn->isStart);
    EXPECT_TRUE(w.controller->InPlayGame);
}

// ---------------------------------------------------------------- giving a level up

TEST_F(ControllerTest, AnAbandonedLevelPaysUnlocksAndRecordsNothingAndLeavesNothingBehind) {
    RecordAnalytics();
    // Events other tests of this process left queued reach this recording too: count from here.
    const size_t overBefore = Count("engine", "Level Over");
    const size_t abandonBefore = Count("engine", "Level Abandon");
    int settlements = 0;
    w.controller->OnSettled.Add(engine::Delegate<void(const pellorin::SettlementRecord&)>(
        [&](const pellorin::SettlementRecord&) { ++settlements; }));
    LevelData level = MakeLevel(4);
    // Spawning is made certain and frequent here, since the test needs a living item at the moment
    // the level is given up.
    level.Probability = 1.0f;
    level.Interval = 0.5f;
    level.TotalTime = 2;
    level.intervalCurve.mode = engine::MinMaxCurveMode::TwoConstants;
    level.intervalCurve.constantMax = 1.0f;
    const float gold = w.User().Gold();
    const int32_t plays = pellorin::GameServices::Of(w.main->GetWorld()).GetDataMgr().GetTutorialData()->PlayTimes;
    w.controller->StartGame(level);
    // Just over one second, about halfway through the level, so items are out and the clock has
    // not settled it yet.
    w.world.StepFrames(61);
    ASSERT_FALSE(w.Scene().enemies.empty());
    // The reference turns empty once its item is destroyed, so it can be tested after the item is
    // gone, which a plain pointer could not.
    engine::Ref<pellorin::AbstractItem> item = w.Scene().enemies.front();
    w.controller->BonusPoints(50);
    w.controller->SetTimeScale(0.5f);
    w.controller->PauseGame();  // given up from the pause menu

    w.controller->AbandonGame();
    // One frame lets the destruction of the items take effect before they are checked.
    w.world.StepFrames(1);
    EXPECT_FALSE(item);
    EXPECT_TRUE(w.Scene().enemies.empty());
    EXPECT_FALSE(w.controller->InPlayGame);
    EXPECT_FALSE(w.controller->IsPaused());
    EXPECT_FALSE(w.field->ActiveSelf());
    EXPECT_FALSE(w.spawn->isStart);
    EXPECT_EQ(w.world.TimeScale(), 1.0f);
    EXPECT_FALSE(w.controller->gameTimer) << "the level's clock is gone";

    // Long past the level's two seconds: its clock, its hits and a second call settle nothing.
    w.world.StepFrames(300);
    w.controller->TakeDamage(1000, false);
    w.controller->AbandonGame();
    EXPECT_EQ(settlements, 0);
    EXPECT_FALSE(w.controller->LastSettlement.has_value());
    EXPECT_EQ(w.User().Gold(), gold);
    EXPECT_EQ(ValueAt(w.User().UnlockedCityLevel(), 0), 0);
    EXPECT_FALSE(w.User().SkillsLevel().Contains(2));
    EXPECT_EQ(pellorin::GameServices::Of(w.main->GetWorld()).GetDataMgr().GetTutorialData()->PlayTimes, plays);
    EXPECT_EQ(Count("engine", "Level Over"), overBefore);
    // Two calls of AbandonGame add one event: the second finds no level to give up.
    EXPECT_EQ(Count("engine", "Level Abandon"), abandonBefore + 1);

    // The same level starts afresh.
    w.controller->StartGame(MakeLevel(4));
    EXPECT_EQ(w.Scene().gameScore, 0);
    EXPECT_FALSE(w.Scene().hadSettle());
    EXPECT_TRUE(w.controller->InPlayGame);
    EXPECT_TRUE(w.field->ActiveSelf());
    EXPECT_EQ(w.controller->gameTimer->status, pellorin::TimerStatus::playing);
}

TEST_F(ControllerTest, AbandoningOutsideALevelOrAfterItsSettlementChangesNothing) {
    RecordAnalytics();
    // At this point no scene exists, so the call has to cope with its absence.
    w.controller->AbandonGame();  // before any level
    w.controller->StartGame(MakeLevel(1));
    w.controller->SettleGame(true);
    ASSERT_TRUE(w.controller->LastSettlement.has_value());
    // After a settlement there is nothing left to give up: the pass and its record must stay as
    // they are.
    w.controller->AbandonGame();
    EXPECT_TRUE(w.Scene().isPass);
    EXPECT_TRUE(w.controller->LastSettlement->pass);
    EXPECT_EQ(Count("engine", "Level Abandon"), 0u);
}

// ---------------------------------------------------------------- gestures

TEST(ControllerGestureTest, TheGesturesOfGameMainsObjectReachTheWeaponsWithoutTheLevel) {
    // Built here instead of through the fixture, whose world carries no gestures.
    LevelWorld w(/*withGestures=*/true);
    ASSERT_NE(w.gestures, nullptr);
    // Nothing is hooked in: the gestures find the world's skill manager when they fire, even with the
    // level controller gone.
    EXPECT_FALSE(bool(w.gestures->forward));
    // From here on the controller pointer must not be used. The step after it carries out the
    // destruction, and the missing level context confirms it.
    w.world.Destroy(w.controller);
    w.world.StepFrames(1);
    ASSERT_EQ(pellorin::LevelContext::Of(w.world), nullptr);
    // The world is built without a camera, so the test makes one and tags it as the main one
    // before the gesture fires.
    auto* camObj = w.world.CreateObject("Main Camera");
    camObj->SetTag(engine::Camera::kMainCameraTag);
    camObj->AddComponent<engine::Camera>()->SetOrthographicSize(8.0f);
    // A movement of the recogniser, as its event hands it on.
    w.gestures->OnMoveGesture(*w.gestures->screenGesture);
    pellorin::SkillManager* skills = pellorin::SkillManager::Of(w.world);
    ASSERT_NE(skills, nullptr);
    EXPECT_TRUE(skills->curSkill) << "the movement made a weapon";
    // Resetting drops the weapon the movement made, which shows that the manager works without a
    // level.
    skills->ResetSkill();
    EXPECT_FALSE(skills->curSkill);
}

}  // namespace
