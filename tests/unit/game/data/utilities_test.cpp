/*
 * Checks number formatting, weighted and ranged random picks, time stamp conversion, child lookup
 * and vector helpers by comparing their results with literal values or exact odds. Random tests
 * pass in a generator with a fixed seed, and one helper lists all possible draws so that sampled
 * frequencies have exact odds to be held against. Tests that read the current time go through a
 * fixture, because the clock's frozen time, offset and zone override are shared by the whole
 * process. They freeze the clock first and read stamps afterwards, so the machine's real time does
 * not enter the results.
 */
#include <gtest/gtest.h>
#include <stdlib.h>
#include <time.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/platform/WallClock.h"
#include "game/data/ProjectHelper.h"
#include "game/data/ScriptUtils.h"
#include "game/data/TimeStampHelper.h"

namespace {

using pellorin::DateTime;
using pellorin::ProjectHelper;
using pellorin::ScriptUtils;
using pellorin::TimeStampFormatError;
using pellorin::TimeStampHelper;

// A unit suffix starts at 10000, not 1000, so 9999 stays plain. Scaled values are rounded to two
// decimals, or to none when decimals is false (12.56 gives 13K), and trailing zeros are dropped.
// The unit is picked before rounding: 9999999 is still in the K range, its 9999.999 rounds up, and
// the text is 10000K rather than 10M.
TEST(ShowNumber, IntegerForm) {
    struct Case {
        int32_t num;
        bool decimals;
        const char* text;
    };
    for (Case c : {Case{9999, true, "9999"}, Case{10000, true, "10K"}, Case{12340, true, "12.34K"},
                   Case{12340, false, "12K"}, Case{25000000, true, "25M"}, Case{1500000000, true, "1.5B"},
                   Case{-5, true, "-5"}, Case{0, true, "0"}, Case{9999999, true, "10000K"},
                   Case{12560, false, "13K"}, Case{10000000, true, "10M"}, Case{1000000000, false, "1B"}}) {
        EXPECT_EQ(ProjectHelper::ShowNumber(c.num, c.decimals), c.text)
            << c.num << " decimals " << c.decimals;
    }
    // This amount does not fit in 32 bits, so it needs the 64-bit form; 123.456789012 rounds to
    // 123.46.
    EXPECT_EQ(ProjectHelper::ShowNumber(int64_t{123456789012}, true), "123.46B");
}

// Below 10000 the float form cuts the fraction toward zero, so 9999.9 gives 9999 and -7.9 gives
// -7, while scaled values are rounded. The step to B also differs from the integer form: exactly
// 1e10 is still 10000M, and 10000001024, the next float above it, is the first to show as B.
TEST(ShowNumber, FloatForm) {
    struct Case {
        float num;
        bool decimals;
        const char* text;
    };
    for (Case c :
         {Case{9999.9f, true, "9999"}, Case{10000000.0f, true, "10M"}, Case{10000000000.0f, true, "10000M"},
          Case{20000000000.0f, true, "20B"}, Case{9999.5f, true, "9999"}, Case{10000.0f, true, "10K"},
          Case{0.0f, true, "0"}, Case{-7.9f, true, "-7"}, Case{12345.0f, false, "12K"},
          Case{1234.5f, false, "1234"}, Case{12345.6f, true, "12.35K"}, Case{10000.7f, true, "10K"},
          Case{10000001024.0f, true, "10B"}}) {
        EXPECT_EQ(ProjectHelper::ShowNumber(c.num, c.decimals), c.text)
            << c.num << " decimals " << c.decimals;
    }
}

TEST(ShowNumber, BrokenAmountsShowZeroInsteadOfGarbage) {
    EXPECT_EQ(ProjectHelper::ShowNumber(std::numeric_limits<float>::quiet_NaN(), true), "0");
    EXPECT_EQ(ProjectHelper::ShowNumber(std::numeric_limits<float>::infinity(), true), "0");
}

// With {0, 5} a draw of 0 makes both products 0, and the answer must still be index 1, the first
// positive weight. Empty and all-zero lists give index 0.
TEST(WeightRandom, FixedCases) {
    engine::Random rng(7);
    // 2000 draws: a draw of 0 for the weight 5 comes up about 20 times.
    for (int i = 0; i < 2000; ++i) {
        EXPECT_EQ(ScriptUtils::GetWeightRandom(std::vector<int>{0, 0, 0}, rng), 0);
        EXPECT_EQ(ScriptUtils::GetWeightRandom(std::vector<int>{0, 5}, rng), 1);
        EXPECT_EQ(ScriptUtils::GetWeightRandom(std::vector<int>{}, rng), 0);
        EXPECT_NE(ScriptUtils::GetWeightRandom(std::vector<int>{4, 0, 4}, rng), 1);
    }
}

// Exact chance of each index under the rule: every index draws u in 0..99, its product u × w must beat
// the best so far strictly (the best starts at 0); all-zero products go to the first positive weight.
std::vector<double> ExactChances(const std::vector<int>& w) {
    std::vector<double> hits(w.size(), 0.0);
    std::vector<int> u(w.size(), 0);
    double total = 0;
    size_t firstPositive = 0;
    while (firstPositive < w.size() && w[firstPositive] <= 0) ++firstPositive;
    // With no positive weight the fallback is index 0, which also keeps the index inside hits.
    if (firstPositive == w.size()) firstPositive = 0;
    while (true) {
        long long best = 0;
        size_t result = firstPositive;
        for (size_t i = 0; i < w.size(); ++i) {
            // Widening before the multiplication keeps large weights from overflowing int.
            long long r = (long long)u[i] * w[i];
            if (r > best) {
                best = r;
                result = i;
            }
        }
        hits[result] += 1;
        total += 1;
        // Counts u up like an odometer in base 100: a digit that reaches 100 returns to 0 and
        // carries into the next. A carry out of the last digit means every combination has been
        // seen.
        size_t k = 0;
        while (k < u.size() && ++u[k] == 100) u[k++] = 0;
        if (k == u.size()) break;
    }
    for (double& h : hits) h /= total;
    return hits;
}

TEST(WeightRandom, FrequenciesFollowTheDrawRule) {
    for (const std::vector<int>& weights : {std::vector<int>{1, 3}, std::vector<int>{5, 1, 2},
                                            std::vector<int>{2, 2}, std::vector<int>{0, 4, 4}}) {
        engine::Random rng(12345);
        // For a chance near 0.5 the standard deviation is sqrt(0.25 / 200000), about 0.0011, so
        // five of them come to about 0.0056. Fewer draws would need a wider tolerance below.
        const int n = 200000;
        std::vector<int> counts(weights.size(), 0);
        for (int i = 0; i < n; ++i) ++counts[size_t(ScriptUtils::GetWeightRandom(weights, rng))];
        std::vector<double> exact = ExactChances(weights);
        for (size_t i = 0; i < weights.size(); ++i) {
            // About 5 standard deviations of a binomial frequency at this n.
            EXPECT_NEAR(double(counts[i]) / n, exact[i], 0.006) << "index " << i;
        }
    }
    // Ties keep the earlier index: equal weights favour index 0 (every tie and every 0/0 goes to it).
    auto equal = ExactChances({2, 2});
    // Of 10000 pairs, 100 are ties and go to index 0, giving 5050 against 4950, or 0.505 against
    // 0.495.
    EXPECT_GT(equal[0], equal[1]);
}

TEST(RandomRanges, IntExcludesMaxFloatIncludesBounds) {
    engine::Random rng(3);
    bool sawMin = false;
    for (int i = 0; i < 2000; ++i) {
        int n = ScriptUtils::GetRandomInt(2, 5, rng);
        EXPECT_GE(n, 2);
        EXPECT_LT(n, 5);
        // Remembers across draws whether the lower bound came up, since the range checks alone
        // would also pass if 2 were left out.
        sawMin |= n == 2;
        float f = ScriptUtils::GetRandomFloat(-1.0f, 1.0f, rng);
        EXPECT_GE(f, -1.0f);
        EXPECT_LE(f, 1.0f);
    }
    EXPECT_TRUE(sawMin);
}

// The factor is 1.1^(n - 1), so one unit leaves the price unchanged and 11 units give 100 × 1.1^10
// = 259.374.
TEST(TempDiscount, GrowsByTenPercentPerUnit) {
    EXPECT_FLOAT_EQ(ScriptUtils::TempDiscount(100.0f, 1), 100.0f);
    EXPECT_FLOAT_EQ(ScriptUtils::TempDiscount(100.0f, 2), 110.0f);
    EXPECT_FLOAT_EQ(ScriptUtils::TempDiscount(100.0f, 3), 121.0f);
    EXPECT_NEAR(ScriptUtils::TempDiscount(100.0f, 11), 259.374f, 1e-2f);
}

TEST(TimeText, SecondToTimeStr) {
    struct Case {
        int64_t seconds;
        const char* text;
    };
    // Whole days are dropped and not carried into the hours: 90061 is 86400 + 3661, which reads as
    // 1 hour, 1 minute, 1 second.
    for (Case c : {Case{59, "0时0分59秒"}, Case{3725, "1时2分5秒"}, Case{90061, "1时1分1秒"},
                   Case{0, "0时0分0秒"}, Case{86399, "23时59分59秒"}}) {
        EXPECT_EQ(TimeStampHelper::SecondToTimeStr(c.seconds), c.text);
        EXPECT_EQ(ScriptUtils::SecondToTimeStr(c.seconds), c.text);
    }
}

TEST(TimeText, OffsetsAndMinutes) {
    // The result is the first stamp minus the second, so it turns negative when the second is
    // later.
    EXPECT_EQ(TimeStampHelper::CalcTimeStampOffeset("1500", "1000"), 500);
    EXPECT_EQ(ScriptUtils::CalcTimeStampOffeset(int64_t{2000}, "1000"), 1000);
    EXPECT_EQ(TimeStampHelper::CalcTimeStampOffeset("1000", "1500"), -500);
    EXPECT_DOUBLE_EQ(TimeStampHelper::MillisecondsToMinute(90000), 1.5);
    // The whole text must be a number that fits: trailing letters, a leading space, a fractional
    // millisecond and a value beyond the 64-bit range are all refused.
    for (const char* bad : {"", "DefaultStrValue", "12a", " 12", "1.5", "99999999999999999999"}) {
        EXPECT_THROW(TimeStampHelper::CalcTimeStampOffeset(bad, "1"), TimeStampFormatError) << bad;
        EXPECT_THROW(ScriptUtils::TimeStampToDateTime(bad), TimeStampFormatError) << bad;
    }
    // INT64_MIN - 1 cannot be represented, so the subtraction must report an error instead of
    // wrapping.
    EXPECT_THROW(TimeStampHelper::CalcTimeStampOffeset(INT64_MIN, "1"), TimeStampFormatError);
}

class WallClockTest : public ::testing::Test {
  protected:
    // Resetting on both sides gives each test a fresh clock and keeps a frozen time from leaking
    // into tests outside this fixture.
    void SetUp() override { engine::WallClock::Reset(); }
    void TearDown() override { engine::WallClock::Reset(); }
};

TEST_F(WallClockTest, TimeStampsAreUnixTimePlusTheLocalOffset) {
    engine::WallClock::Freeze(1700000000123.4);  // 2023-11-14 22:13:20.123 UTC
    engine::WallClock::OverrideUtcOffset(8 * 3600);
    EXPECT_EQ(TimeStampHelper::GetTimeStamp_Long(), 1700000000123 + 8 * 3600 * 1000LL);
    EXPECT_EQ(TimeStampHelper::GetTimeStamp(), "1700028800123");
    EXPECT_EQ(ScriptUtils::GetTimeStamp(), "1700028800123");
    EXPECT_EQ(TimeStampHelper::GetTimeStamp_Second(), 1700028800);
    EXPECT_EQ(TimeStampHelper::GetTimeStamp_SecondStr(), "1700028800");
    EXPECT_EQ(ScriptUtils::GetTimeStamp_SecondStr(), "1700028800");
    // Local date and time in UTC+8: 2023-11-15 06:13:20.
    DateTime now = DateTime::Now();
    EXPECT_EQ(now.ToString(), "2023-11-15 06:13:20.123");
    // now already holds local time, so the conversion must not add the eight hours a second time.
    EXPECT_EQ(TimeStampHelper::DateTimeToTimeStamp_Second(now), 1700028800);
}

TEST_F(WallClockTest, RoundingIsHalfAwayFromZero) {
    engine::WallClock::OverrideUtcOffset(0);
    // A half on an even number tells the rules apart: rounding half to even would give 1000 here.
    engine::WallClock::Freeze(1000.5);
    EXPECT_EQ(TimeStampHelper::GetTimeStamp_Long(), 1001);
    engine::WallClock::Freeze(1500.0);
    EXPECT_EQ(TimeStampHelper::GetTimeStamp_Second(), 2);
    engine::WallClock::Freeze(1499.0);
    EXPECT_EQ(TimeStampHelper::GetTimeStamp_Second(), 1);
    // Days step up at local noon.
    engine::WallClock::Freeze(12 * 3600 * 1000.0 - 1);
    EXPECT_EQ(TimeStampHelper::GetTimeStamp_Day(), 0);
    engine::WallClock::Freeze(12 * 3600 * 1000.0);
    EXPECT_EQ(TimeStampHelper::GetTimeStamp_Day(), 1);
}

TEST_F(WallClockTest, AdvanceMovesEveryStamp) {
    engine::WallClock::OverrideUtcOffset(0);
    engine::WallClock::Freeze(5000.0);
    // Advance takes seconds and works on a frozen clock: 5000 ms + 3600 s = 3605000 ms. Calls add
    // up, so the later -600 leaves 3000 s on top of the 5 s start.
    engine::WallClock::Advance(3600);
    EXPECT_EQ(TimeStampHelper::GetTimeStamp_Long(), 3605000);
    EXPECT_EQ(engine::WallClock::OffsetSeconds(), 3600.0);
    engine::WallClock::Advance(-600);
    EXPECT_EQ(TimeStampHelper::GetTimeStamp_Second(), 3005);
}

TEST_F(WallClockTest, StampsAcrossADaylightSavingChangeDifferByElapsedPlusTheChange) {
    // Central European rules written out, so no time zone database is needed.
    std::optional<std::string> oldTz;
    // The value is copied because the pointer from getenv may become invalid once setenv changes
    // the variable.
    if (const char* tz = getenv("TZ")) oldTz = tz;
    // POSIX writes the offset with reversed sign, so CET-1 means UTC+1. Summer time runs from the
    // last Sunday of March to the last Sunday of October. No offset override is set here, so the
    // clock takes the offset from this zone.
    setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);
    tzset();
    // 2024-03-31 01:00:00 UTC is the moment clocks go from 02:00 CET to 03:00 CEST.
    const double change = 1711846800000.0;
    engine::WallClock::Freeze(change - 30 * 60 * 1000.0);
    int64_t before = TimeStampHelper::GetTimeStamp_Long();
    std::string beforeText = DateTime::Now().ToString();
    engine::WallClock::Freeze(change + 30 * 60 * 1000.0);
    int64_t after = TimeStampHelper::GetTimeStamp_Long();
    std::string afterText = DateTime::Now().ToString();
    // An unset TZ differs from an empty one, so it is removed again rather than set to nothing.
    // The second tzset makes the C library pick up the restored zone for later tests.
    if (oldTz)
        setenv("TZ", oldTz->c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
    // One hour passes and the offset grows by one hour, so the stamps lie 7200000 ms apart.
    EXPECT_EQ(after - before, 60 * 60 * 1000 + 60 * 60 * 1000);
    EXPECT_EQ(beforeText, "2024-03-31 01:30:00.000");
    EXPECT_EQ(afterText, "2024-03-31 03:30:00.000");
}

TEST(DateTimeText, StampsTurnIntoLocalDates) {
    // Stamps already include the local offset, so they are turned into dates without a further
    // zone shift.
    EXPECT_EQ(TimeStampHelper::TimeStampToDateTime("0").ToString(), "1970-01-01 00:00:00.000");
    EXPECT_EQ(TimeStampHelper::SecondTimeStampToDateTime("1709600889").ToString(), "2024-03-05 01:08:09.000");
    EXPECT_EQ(ScriptUtils::TimeStampToDateTime("1709600889010").ToString(), "2024-03-05 01:08:09.010");
    // Exponent form is accepted when the value comes out as whole milliseconds, unlike the plain
    // 1.5 refused above.
    EXPECT_EQ(TimeStampHelper::TimeStampToDateTime("1.5e3").millis, 1500);
    EXPECT_THROW(TimeStampHelper::SecondTimeStampToDateTime("soon"), TimeStampFormatError);
    DateTime d = DateTime::FromParts(2024, 2, 29, 23, 59, 59);
    EXPECT_EQ(d.Year(), 2024);
    EXPECT_EQ(d.Month(), 2);
    EXPECT_EQ(d.Day(), 29);
    EXPECT_EQ(d.DayNumber() + 1, DateTime::FromParts(2024, 3, 1).DayNumber());
    // Times before 1970 are negative, so the day must be rounded down; cutting toward zero would
    // land on 1970-01-01.
    EXPECT_EQ(DateTime::FromParts(1969, 12, 31, 23).ToString(), "1969-12-31 23:00:00.000");
}

TEST(ChildLookup, DirectPathThenDepthFirstInChildOrder) {
    engine::World w;
    auto* root = w.CreateObject("Root");
    auto* a = w.CreateObject("A", root);
    auto* b = w.CreateObject("B", root);
    auto* deepInA = w.CreateObject("Target", w.CreateObject("A1", a));
    auto* inB = w.CreateObject("Target", b);
    auto* path = w.CreateObject("Leaf", b);
    // The match under A lies one level deeper than the one under B, yet wins because A's whole
    // subtree is searched first. A breadth-first search would return inB.
    EXPECT_EQ(ScriptUtils::FindTheChildNode(root, "Target"), deepInA);
    EXPECT_EQ(ScriptUtils::FindTheChildNode(b, "Target"), inB);
    EXPECT_EQ(ScriptUtils::FindTheChildNode(root, "B/Leaf"), path);
    EXPECT_EQ(ScriptUtils::FindTheChildNode(root, "Missing"), nullptr);
    EXPECT_EQ(ScriptUtils::FindTheChildNode(nullptr, "A"), nullptr);
}

struct Marker : engine::Component {};

TEST(ChildLookup, ComponentsOfChildren) {
    engine::World w;
    auto* root = w.CreateObject("Root");
    auto* m1 = w.CreateObject("One", root)->AddComponent<Marker>();
    w.CreateObject("Two", root);
    auto* m3 = w.CreateObject("Three", root)->AddComponent<Marker>();
    w.CreateObject("Grand", root->Find("Two"))->AddComponent<Marker>();
    // The list holds direct children in child order, skips Two, which has no Marker, and leaves
    // out the grandchild.
    EXPECT_EQ(ScriptUtils::GetChildNodeComponets<Marker>(root), (std::vector<Marker*>{m1, m3}));
    EXPECT_EQ(ScriptUtils::GetChildComponetScript<Marker>(root, "Three"), m3);
    // Two is found by name but carries no Marker itself; the one on its child Grand does not
    // count. The name search does reach deeper levels, as the next check shows.
    EXPECT_EQ(ScriptUtils::GetChildComponetScript<Marker>(root, "Two"), nullptr);
    EXPECT_NE(ScriptUtils::GetChildComponetScript<Marker>(root, "Grand"), nullptr);
}

TEST(VectorText, ToFStringAndProducts) {
    // Components print in short form, without trailing zeros or float noise: 2.0 gives 2 and 0.1f
    // gives 0.1.
    EXPECT_EQ(ScriptUtils::ToFString(engine::Vec2{1.5f, 2.0f}), "(x:1.5,y:2)");
    EXPECT_EQ(ScriptUtils::ToFString(engine::Vec3{0.1f, -3.0f, 0.0f}), "(x:0.1,y:-3,z:0)");
    EXPECT_EQ(ScriptUtils::VecXVec(engine::Vec2{2, 3}, engine::Vec2{4, 5}), (engine::Vec2{8, 15}));
    EXPECT_EQ(ScriptUtils::Vec2ToVec3(engine::Vec2{1, 2}, 3), (engine::Vec3{1, 2, 3}));
    EXPECT_EQ(ScriptUtils::Vec3ToVec2(engine::Vec3{1, 2, 3}), (engine::Vec2{1, 2}));
}

}  // namespace
