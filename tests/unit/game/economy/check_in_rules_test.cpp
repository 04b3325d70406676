/*
 * Tests the daily check-in on a real preferences store and a frozen wall clock. The static verdict
 * is checked first with a table of dates and counts; the fixture then drives whole check-ins
 * against a list of seven prizes. Each check-in is followed from the verdict to the gold or skin
 * in the profile, and on to the count and time stamp, which must agree in memory and in the store.
 * Tests move the clock with At() and set up earlier check-ins with Seed() before they ask the
 * rules. Refused grants must leave the profile and the record untouched.
 */
#include "game/economy/CheckInRules.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/platform/WallClock.h"
#include "game/data/PlayerPrefsGame.h"
#include "tests/unit/game/data/ProfileTestSupport.h"

namespace {

using pellorin::CheckInRules;
using pellorin::DateTime;
using pellorin::Prize;
using Verdict = CheckInRules::Verdict;

// The fixture's time zone: local time is UTC + 1 h.
constexpr int64_t kUtcOffsetMs = 3600 * 1000;

// A second time stamp text of a local date and time, as CheckIn() would have stored it then.
std::string Stamp(int y, int mo, int d, int h = 12, int mi = 0) {
    // The parts are local time and no offset is taken off, unlike in At(). The stamp of 9:00
    // therefore stands for 9:00 on the player's clock, which is 8:00 UTC here.
    return std::to_string(DateTime::FromParts(y, mo, d, h, mi).millis / 1000);
}

// Seven prizes: gold 100, a truck skin (skin 3), gold 400, 800, ... so each grant tells which prize paid.
pellorin::CheckInSetting SevenDays() {
    pellorin::CheckInSetting s;
    s.Times = 7;
    for (int i = 0; i < 7; ++i) {
        Prize p;
        p.id = i;
        p.type = i == 1 ? Prize::PrizeType::CarSkin : Prize::PrizeType::Gold;
        p.productId = i == 1 ? 3 : 0;
        // Doubles with each place: 100 << 2 is 400 and 100 << 6 is 6400. Place 1 would be 200 but
        // holds the skin, so gold that rises by 200 can't come from a single prize.
        p.count = i == 1 ? 1 : 100 << i;
        s.prizes.push_back(p);
    }
    return s;
}

// Starts as a new player with 250 gold and no check-ins, at 9:00 local time on 5 March 2024.
class CheckInRulesTest : public ::testing::Test, public profile_test::StoreFixture {
  protected:
    CheckInRulesTest() {
        user = pellorin::UserData::GetLocalData(prefs, profile_test::Settings());
        record = pellorin::CheckInData::GetLocalData(prefs);
        At(2024, 3, 5, 9, 0);
    }
    // Built on first use and then kept for the whole test. The sources refer to the fixture's
    // members, so a test may replace `setting` or change the record afterwards and the same rules
    // will see it.
    CheckInRules& Rules() {
        if (!rules) {
            CheckInRules::Sources sources;
            sources.record = [this]() -> pellorin::CheckInData& { return *record; };
            sources.setting = [this]() -> const pellorin::CheckInSetting& { return setting; };
            sources.prefs = &prefs;
            sources.target.profile = [this]() -> pellorin::UserData& { return *user; };
            // None of the seven prizes is an animal, so a grant that asks for the farm is a
            // mistake and fails the test by throwing.
            sources.target.farm = []() -> pellorin::GameFarm& { throw std::logic_error("no farm for check-ins"); };
            rules = std::make_unique<CheckInRules>(std::move(sources));
        }
        return *rules;
    }
    // Moves the wall clock to a local date and time.
    static void At(int y, int mo, int d, int h = 12, int mi = 0) {
        // The wall clock runs on UTC, so the zone's hour is taken off: 9:00 local is frozen as
        // 8:00 UTC. A local midnight is 23:00 UTC of the day before, which lets the tests catch a
        // comparison of UTC dates.
        engine::WallClock::Freeze(double(DateTime::FromParts(y, mo, d, h, mi).millis - kUtcOffsetMs));
    }
    // A record as a player with `count` check-ins, the last one at `last`, would have it.
    void Seed(int32_t count, const std::string& last) {
        // Sets the loaded record and the store alike. The record was read in the constructor and
        // wouldn't pick up a change made only on disk.
        record->CheckInTimes = count;
        record->LastCheckIn = last;
        prefs.SaveData(pellorin::PersistenceKey::CheckInTimes, count);
        prefs.SaveData(pellorin::PersistenceKey::LastCheckIn, last);
    }
    // Reads the store directly, past the record, to show that a count was really saved.
    std::optional<int32_t> StoredCount() { return store->GetInt("CheckInTimes"); }

    pellorin::CheckInSetting setting = SevenDays();
    std::shared_ptr<pellorin::UserData> user;
    std::shared_ptr<pellorin::CheckInData> record;
    std::unique_ptr<CheckInRules> rules;
};

struct DateCase {
    const char* what;
    std::string last;
    int32_t count;
    int32_t times;
    DateTime now;
    Verdict verdict;
};

// The count decides before the date does: 7 of 7 with the last one yesterday is UsedUp, not Due,
// and -1 is BadCount even without a stamp. With prizes left, only a later calendar date than the
// last one is Due, whatever the hours between; a missing or unreadable stamp counts as no
// check-in.
TEST(CheckInCalendar, ComparesLocalCalendarDatesAndLooksAtTheCountFirst) {
    const DateTime lateOn5th = DateTime::FromParts(2024, 3, 5, 23, 59);
    const DateCase cases[] = {
        {"a new player", "", 0, 7, lateOn5th, Verdict::Due},
        {"earlier the same day", Stamp(2024, 3, 5, 0, 1), 1, 7, lateOn5th, Verdict::DoneToday},
        {"23:59, then midnight", Stamp(2024, 3, 5, 23, 59), 1, 7, DateTime::FromParts(2024, 3, 6), Verdict::Due},
        {"the 31st, then the 1st", Stamp(2024, 1, 31, 20), 2, 7, DateTime::FromParts(2024, 2, 1, 0, 30), Verdict::Due},
        {"new year's eve, then new year", Stamp(2023, 12, 31, 23), 2, 7, DateTime::FromParts(2024, 1, 1, 8),
         Verdict::Due},
        // A later month with an earlier day, and the same month and day a year later: the whole date counts.
        {"5 February, then 4 March", Stamp(2024, 2, 5), 1, 7, DateTime::FromParts(2024, 3, 4), Verdict::Due},
        {"5 March a year ago", Stamp(2023, 3, 5), 1, 7, lateOn5th, Verdict::Due},
        {"a week away still gives one", Stamp(2024, 2, 27), 3, 7, lateOn5th, Verdict::Due},
        {"clock set back before the last", Stamp(2024, 3, 10), 3, 7, lateOn5th, Verdict::DoneToday},
        {"clock back, the last one's own date", Stamp(2024, 3, 10, 6), 3, 7, DateTime::FromParts(2024, 3, 10, 23),
         Verdict::DoneToday},
        {"used up, last one yesterday", Stamp(2024, 3, 4), 7, 7, lateOn5th, Verdict::UsedUp},
        {"beyond the list", Stamp(2024, 3, 1), 9, 7, lateOn5th, Verdict::UsedUp},
        {"an empty list, nothing made", "", 0, 0, lateOn5th, Verdict::UsedUp},
        {"an empty list, unreadable stamp", "soon", 0, 0, lateOn5th, Verdict::UsedUp},
        {"unreadable stamp", "yesterday", 2, 7, lateOn5th, Verdict::Due},
        {"a stamp out of any calendar", "1e300", 2, 7, lateOn5th, Verdict::Due},
        {"a damaged count", "", -1, 7, lateOn5th, Verdict::BadCount},
    };
    for (const DateCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(CheckInRules::Judge(c.last, c.count, c.times, c.now), c.verdict);
    }
}

TEST_F(CheckInRulesTest, ANewPlayerChecksInAtOnceThenOncePerDay) {
    ASSERT_TRUE(Rules().HasCheckInReward());
    ASSERT_TRUE(Rules().CheckInReward());
    EXPECT_FLOAT_EQ(user->Gold(), 250.0f + 100.0f);
    EXPECT_EQ(record->CheckInTimes, 1);
    // The record keeps local time, so this is the stamp of 9:00 although the wall clock stands at
    // 8:00 UTC.
    EXPECT_EQ(record->LastCheckIn, Stamp(2024, 3, 5, 9, 0));
    EXPECT_EQ(StoredCount(), 1);
    EXPECT_FALSE(Rules().HasCheckInReward());
    At(2024, 3, 5, 23, 59);
    EXPECT_FALSE(Rules().HasCheckInReward());
    // One minute after the last refusal, and only 15 hours after the check-in: the new date
    // counts, not a full day.
    At(2024, 3, 6, 0, 0);
    ASSERT_TRUE(Rules().HasCheckInReward());
    // The second day's prize is the truck skin.
    ASSERT_TRUE(Rules().CheckInReward());
    EXPECT_TRUE(user->CarSkin() && user->CarSkin()->Contains(3));
    EXPECT_FLOAT_EQ(user->Gold(), 350.0f);
    EXPECT_EQ(record->CheckInTimes, 2);
}

TEST_F(CheckInRulesTest, AClockSetBackGivesNothingUntilTheCalendarPassesTheLastCheckIn) {
    At(2024, 3, 10, 18);
    ASSERT_TRUE(Rules().CheckInReward());
    // Two days before the last check-in. The date differs from the stored one, so a plain test for
    // another day would pay again here.
    At(2024, 3, 8, 12);
    EXPECT_FALSE(Rules().HasCheckInReward());
    EXPECT_FALSE(Rules().CheckInReward());
    At(2024, 3, 10, 23, 59);
    EXPECT_FALSE(Rules().HasCheckInReward());
    At(2024, 3, 11, 0, 0);
    EXPECT_TRUE(Rules().HasCheckInReward());
    EXPECT_EQ(record->CheckInTimes, 1);
}

TEST_F(CheckInRulesTest, CheckInRewardGrantsTheNextPrize) {
    Seed(2, Stamp(2024, 3, 4));
    ASSERT_TRUE(Rules().CheckInReward());
    // The count of 2 selects the prize at index 2, counted from 0, which is 400 gold.
    EXPECT_FLOAT_EQ(user->Gold(), 250.0f + 400.0f);
    EXPECT_EQ(record->CheckInTimes, 3);
    EXPECT_EQ(StoredCount(), 3);
    EXPECT_EQ(store->GetString("LastCheckIn"), Stamp(2024, 3, 5, 9, 0));
}

TEST_F(CheckInRulesTest, GetCheckInTimesWritesZeroIntoAStoreWithoutTheCount) {
    store->DeleteKey("CheckInTimes");
    // Asking for the count also repairs the store: the missing key is there with 0 afterwards. A
    // count that is present comes back unchanged, as the 4 below shows.
    EXPECT_EQ(Rules().GetCheckInTimes(), 0);
    EXPECT_EQ(StoredCount(), 0);
    Seed(4, Stamp(2024, 3, 4));
    EXPECT_EQ(Rules().GetCheckInTimes(), 4);
    EXPECT_EQ(StoredCount(), 4);
}

// In the first three cases a check-in is due but the id isn't the next one, which is 2. In the
// last two the id equals the count, so only the date or the end of the list can refuse it.
TEST_F(CheckInRulesTest, AGrantThatIsNotDueOrNotTheNextPrizeIsRefused) {
    struct Case {
        const char* what;
        int32_t count;
        std::string last;
        int32_t prizeId;
    };
    const Case cases[] = {
        {"the prize after the next", 2, Stamp(2024, 3, 4), 3},
        {"a prize already collected", 2, Stamp(2024, 3, 4), 1},
        {"no such prize", 2, Stamp(2024, 3, 4), -1},
        {"today's check-in made", 2, Stamp(2024, 3, 5, 8), 2},
        {"the list used up", 7, Stamp(2024, 3, 1), 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Seed(c.count, c.last);
        // Each case starts from the same gold, so one that pays by mistake doesn't spoil the next.
        user->SetGold(250.0f);
        const size_t warnings = log.Count(engine::LogLevel::Warning, "not granted");
        EXPECT_FALSE(Rules().CheckInReward(c.prizeId));
        EXPECT_FALSE(Rules().RefusalOf(c.prizeId).empty());
        EXPECT_FLOAT_EQ(user->Gold(), 250.0f);
        EXPECT_EQ(record->CheckInTimes, c.count);
        EXPECT_EQ(record->LastCheckIn, c.last);
        EXPECT_EQ(StoredCount(), c.count);
        // Exactly one more, although RefusalOf() was asked as well: finding out the reason must
        // not log a second refusal.
        EXPECT_EQ(log.Count(engine::LogLevel::Warning, "not granted"), warnings + 1);
    }
}

TEST_F(CheckInRulesTest, ASecondTapPaysNothing) {
    EXPECT_TRUE(Rules().RefusalOf(0).empty());
    ASSERT_TRUE(Rules().CheckInReward(0));
    EXPECT_FALSE(Rules().CheckInReward(0));
    // After the first grant, 1 is the right next prize. It is refused only because today's
    // check-in is made.
    EXPECT_FALSE(Rules().CheckInReward(1));
    EXPECT_FLOAT_EQ(user->Gold(), 350.0f);
    EXPECT_EQ(record->CheckInTimes, 1);
}

TEST_F(CheckInRulesTest, AnUnreadableLastCheckInCountsAsNoneAndIsReportedOnce) {
    Seed(2, "tuesday");
    EXPECT_TRUE(Rules().HasCheckInReward());
    EXPECT_TRUE(Rules().HasCheckInReward());
    // The calendar may ask many times while the bad stamp stays in place, so the second question
    // must not repeat the warning.
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "\"tuesday\" is not a time stamp"), 1u);
    ASSERT_TRUE(Rules().CheckInReward());
    EXPECT_FLOAT_EQ(user->Gold(), 250.0f + 400.0f);
    // The check-in wrote a real stamp: the rest of the day is taken.
    EXPECT_EQ(record->LastCheckIn, Stamp(2024, 3, 5, 9, 0));
    EXPECT_FALSE(Rules().HasCheckInReward());
}

TEST_F(CheckInRulesTest, AnEmptyOrUsedUpListIsNeverDue) {
    // The rules are first asked with an empty list. The refusal must not move the count or write a
    // stamp.
    setting = pellorin::CheckInSetting{};
    EXPECT_FALSE(Rules().HasCheckInReward());
    EXPECT_FALSE(Rules().CheckInReward());
    EXPECT_EQ(record->CheckInTimes, 0);
    EXPECT_TRUE(record->LastCheckIn.empty());

    setting = SevenDays();
    Seed(7, Stamp(2024, 3, 4));
    // Four weeks after the last check-in the date alone would make one due, so it is the used-up
    // list that refuses.
    At(2024, 4, 1);
    EXPECT_FALSE(Rules().HasCheckInReward());
    EXPECT_FALSE(Rules().CheckInReward());
    EXPECT_FLOAT_EQ(user->Gold(), 250.0f);
    EXPECT_EQ(record->CheckInTimes, 7);
}

TEST_F(CheckInRulesTest, ADamagedCountGrantsNothing) {
    Seed(-3, "");
    EXPECT_FALSE(Rules().HasCheckInReward());
    // The id matches the stored count on purpose, so comparing the two isn't enough to refuse it:
    // the negative count itself has to.
    EXPECT_FALSE(Rules().CheckInReward(-3));
    EXPECT_FLOAT_EQ(user->Gold(), 250.0f);
    EXPECT_GE(log.Count(engine::LogLevel::Error, "is negative"), 1u);
}

}  // namespace
