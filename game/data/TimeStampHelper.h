#pragma once
// Time stamps as the records store them: the time from 1970-01-01 00:00:00.000 local wall-clock time to
// the device's local wall-clock time now, i.e. Unix time plus the current offset from UTC. Milliseconds
// for the offline bookkeeping, seconds for skins, check-ins and farm records, both stored as plain
// decimal text. "Now" comes from engine::WallClock, so tests and `clock +S` can move it.
#include <compare>
#include <cstdint>
#include <stdexcept>
#include <string>

namespace pellorin {

// A stored time stamp text that is not a number.
class TimeStampFormatError : public std::invalid_argument {
  public:
    using std::invalid_argument::invalid_argument;
};

// A local date and time, counted in milliseconds from the local epoch (no time zone of its own).
struct DateTime {
    int64_t millis = 0;

    static DateTime FromMillis(int64_t ms) { return DateTime{ms}; }
    // The calendar date and time of day; month 1..12, day 1..31.
    static DateTime FromParts(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
                              int millisecond = 0);
    // The device's local date and time now.
    static DateTime Now();

    int Year() const;
    int Month() const;
    int Day() const;
    int Hour() const;
    int Minute() const;
    int Second() const;
    int Millisecond() const;
    // Days since 1970-01-01 of the calendar date (floor, so dates before 1970 stay ordered).
    int64_t DayNumber() const;
    // "2024-03-05 07:08:09.010"
    std::string ToString() const;

    auto operator<=>(const DateTime&) const = default;
};

class TimeStampHelper {
  public:
    // Now, milliseconds.
    static int64_t GetTimeStamp_Long();
    static std::string GetTimeStamp();
    // Now, seconds.
    static int64_t GetTimeStamp_Second();
    static std::string GetTimeStamp_SecondStr();
    // Now in days, rounded half away from zero (so the count steps up at local noon).
    static int64_t GetTimeStamp_Day();
    // Seconds from the epoch to the given local date and time, rounded half away from zero.
    static int64_t DateTimeToTimeStamp_Second(const DateTime& dateTime);
    // The epoch plus the text read as a (floating-point) number of milliseconds; throws
    // TimeStampFormatError for a text that is not a number.
    static DateTime TimeStampToDateTime(const std::string& text);
    // The epoch plus the text read as a (floating-point) number of seconds.
    static DateTime SecondTimeStampToDateTime(const std::string& text);
    // text1 − text2, both read as 64-bit integers; throws TimeStampFormatError otherwise.
    static int64_t CalcTimeStampOffeset(const std::string& text1, const std::string& text2);
    static int64_t CalcTimeStampOffeset(int64_t value1, const std::string& text2);
    // milliseconds × 0.001 / 60
    static double MillisecondsToMinute(int64_t milliseconds);
    // "1时2分5秒" for 3725; the hours are those within a day (whole days are dropped).
    static std::string SecondToTimeStr(int64_t seconds);

    // A time stamp text read as a 64-bit integer (no sign, spaces or other characters accepted
    // beyond an optional leading '-'); throws TimeStampFormatError naming the text.
    static int64_t ParseInt64(const std::string& text);
    // A text read as a floating-point number (the whole text); throws TimeStampFormatError.
    static double ParseDouble(const std::string& text);
};

}  // namespace pellorin
