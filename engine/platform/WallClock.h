#pragma once
// The device's wall clock as the game sees it: the system clock (or a frozen instant, in tests) plus an
// offset that tests and the script command `clock +S` move, so offline income and check-ins can be
// tried without waiting. The offset from UTC comes from the local time zone, or from an override.
#include <cstdint>
#include <optional>

namespace engine {

class WallClock {
  public:
    // Unix time now in milliseconds, with its fraction: the base clock plus the offset.
    static double UnixMillis();
    // The local time zone's offset from UTC, in seconds, at the given Unix time (daylight saving
    // included), or the override when one is set.
    static int64_t UtcOffsetSeconds(double unixSeconds);
    // Local wall-clock time in milliseconds since 1970-01-01 00:00 local time: Unix time plus the UTC
    // offset in force now.
    static double LocalMillis();

    // Moves the clock by `seconds` (negative moves it back).
    static void Advance(double seconds);
    static double OffsetSeconds();
    static void SetOffsetSeconds(double seconds);

    // Stops the base clock at `unixMillis` (nullopt: the system clock again).
    static void Freeze(std::optional<double> unixMillis);
    // A fixed UTC offset in seconds instead of the time zone's (nullopt: the time zone again).
    static void OverrideUtcOffset(std::optional<int64_t> seconds);
    // No offset, not frozen, no override.
    static void Reset();
};

}  // namespace engine
