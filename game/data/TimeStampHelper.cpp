/*
 * Holds a local time as one signed count of milliseconds from 1970 and derives calendar fields
 * from it on request, nothing being cached. A floor division splits the count into a day number
 * and the milliseconds within that day; the day number then goes through the civil calendar
 * conversion. Stored texts enter through ParseInt64 or ParseDouble, which throw on a misfit, and
 * the current time enters as a wall-clock reading that is rounded to the unit asked for.
 */
#include "game/data/TimeStampHelper.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "engine/platform/WallClock.h"
#include "engine/ui/Translation.h"
#include "game/data/Debugger.h"

namespace pellorin {

namespace {

constexpr int64_t kMsPerSecond = 1000;
constexpr int64_t kMsPerDay = 86400 * kMsPerSecond;

// Plain division truncates toward zero, which would put the last millisecond before 1970 into day
// 0. Here -1 / 86400000 gives quotient 0 and remainder -1 with differing signs, so the result is
// -1.
int64_t FloorDiv(int64_t a, int64_t b) {
    int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return q;
}

// Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant's civil calendar algorithm).
int64_t DaysFromCivil(int64_t y, int m, int d) {
    // January and February count as the end of the previous year, so a leap day is the last day of
    // its year and shifts no month after it.
    y -= m <= 2;
    const int64_t era = FloorDiv(y, 400);
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

struct Civil {
    int64_t year;
    int month;
    int day;
};

Civil CivilFromDays(int64_t z) {
    z += 719468;
    const int64_t era = FloorDiv(z, 146097);
    const int64_t doe = z - era * 146097;
    // The corrections remove leap days before the division by 365. On the last day of an era, doe
    // 146096, this is (146096 - 100 + 4 - 1) / 365 = 399; without the final term it would be 400,
    // one year too many.
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    const int d = int(doy - (153 * mp + 2) / 5 + 1);
    const int m = int(mp < 10 ? mp + 3 : mp - 9);
    return {yoe + era * 400 + (m <= 2), m, d};
}

// Rounds half away from zero into a 64-bit integer.
int64_t RoundToInt64(double v) {
    return int64_t(std::llround(v));
}

// -1 gives 86399999, which is 23:59:59.999 of the previous day, so hour to millisecond are not
// negative before 1970.
int64_t MillisOfDay(int64_t ms) {
    return ms - FloorDiv(ms, kMsPerDay) * kMsPerDay;
}

}  // namespace

DateTime DateTime::FromParts(int year, int month, int day, int hour, int minute, int second,
                             int millisecond) {
    // No part is range-checked: hour 24 simply adds a day's worth and lands on the next midnight.
    int64_t days = DaysFromCivil(year, month, day);
    int64_t ms =
        days * kMsPerDay + ((int64_t(hour) * 60 + minute) * 60 + second) * kMsPerSecond + millisecond;
    return DateTime{ms};
}

DateTime DateTime::Now() {
    return DateTime{RoundToInt64(engine::WallClock::LocalMillis())};
}

int64_t DateTime::DayNumber() const {
    return FloorDiv(millis, kMsPerDay);
}
int DateTime::Year() const {
    return int(CivilFromDays(DayNumber()).year);
}
int DateTime::Month() const {
    return CivilFromDays(DayNumber()).month;
}
int DateTime::Day() const {
    return CivilFromDays(DayNumber()).day;
}
int DateTime::Hour() const {
    return int(MillisOfDay(millis) / (3600 * kMsPerSecond));
}
int DateTime::Minute() const {
    return int(MillisOfDay(millis) / (60 * kMsPerSecond) % 60);
}
int DateTime::Second() const {
    return int(MillisOfDay(millis) / kMsPerSecond % 60);
}
int DateTime::Millisecond() const {
    return int(MillisOfDay(millis) % kMsPerSecond);
}

std::string DateTime::ToString() const {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d.%03d", Year(), Month(), Day(), Hour(),
                  Minute(), Second(), Millisecond());
    return buf;
}

int64_t TimeStampHelper::GetTimeStamp_Long() {
    return RoundToInt64(engine::WallClock::LocalMillis());
}

std::string TimeStampHelper::GetTimeStamp() {
    return std::to_string(GetTimeStamp_Long());
}

int64_t TimeStampHelper::GetTimeStamp_Second() {
    return RoundToInt64(engine::WallClock::LocalMillis() / 1000.0);
}

std::string TimeStampHelper::GetTimeStamp_SecondStr() {
    return std::to_string(GetTimeStamp_Second());
}

int64_t TimeStampHelper::GetTimeStamp_Day() {
    // Differs from DayNumber, which floors: at 13:00 on day 10 this gives 11, so the two counts
    // must not be mixed.
    return RoundToInt64(engine::WallClock::LocalMillis() / double(kMsPerDay));
}

int64_t TimeStampHelper::DateTimeToTimeStamp_Second(const DateTime& dateTime) {
    return RoundToInt64(double(dateTime.millis) / 1000.0);
}

DateTime TimeStampHelper::TimeStampToDateTime(const std::string& text) {
    // Fractions and exponents are accepted: "1500.5" becomes 1501 ms, where ParseInt64 would
    // throw.
    return DateTime{RoundToInt64(ParseDouble(text))};
}

DateTime TimeStampHelper::SecondTimeStampToDateTime(const std::string& text) {
    return DateTime{RoundToInt64(ParseDouble(text) * 1000.0)};
}

int64_t TimeStampHelper::CalcTimeStampOffeset(const std::string& text1, const std::string& text2) {
    return CalcTimeStampOffeset(ParseInt64(text1), text2);
}

int64_t TimeStampHelper::CalcTimeStampOffeset(int64_t value1, const std::string& text2) {
    int64_t result = 0;
    // Only a damaged record gets near the ends of the range; say so rather than wrap around.
    if (__builtin_sub_overflow(value1, ParseInt64(text2), &result))
        throw TimeStampFormatError("time stamp difference " + std::to_string(value1) + " - " + text2 +
                                   " does not fit in 64 bits");
    return result;
}

double TimeStampHelper::MillisecondsToMinute(int64_t milliseconds) {
    return double(milliseconds) * 0.001 / 60.0;
}

std::string TimeStampHelper::SecondToTimeStr(int64_t seconds) {
    int64_t hours = seconds / 3600 % 24;
    int64_t minutes = seconds / 60 % 60;
    int64_t secs = seconds % 60;
    return debugger_detail::Format(engine::Tr(N_("{0}时{1}分{2}秒")),
                                  {std::to_string(hours), std::to_string(minutes), std::to_string(secs)});
}

int64_t TimeStampHelper::ParseInt64(const std::string& text) {
    int64_t value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc() || ptr != end)
        throw TimeStampFormatError("time stamp \"" + text + "\" is not a 64-bit integer");
    return value;
}

double TimeStampHelper::ParseDouble(const std::string& text) {
    double value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // from_chars also reads "inf" and "nan" as numbers; they are refused here because callers pass
    // the value to llround, which has no meaningful result for them.
    if (text.empty() || ec != std::errc() || ptr != end || !std::isfinite(value))
        throw TimeStampFormatError("time stamp \"" + text + "\" is not a number");
    return value;
}

}  // namespace pellorin
