/*
 * Derives the game's time from one process-wide state behind a mutex: a base, either the system
 * clock or a frozen instant, plus a movable offset. Readers and setters each hold the lock just
 * for their own access, and LocalMillis builds on the two other readers. Two reads can show time
 * standing still, jumping or going back, since base and offset can be changed between them.
 */
#include "engine/platform/WallClock.h"

#include <time.h>

#include <chrono>
#include <cmath>
#include <mutex>

namespace engine {

namespace {

struct ClockState {
    std::mutex mutex;
    double offsetSeconds = 0.0;
    std::optional<double> frozenUnixMillis;
    std::optional<int64_t> utcOffsetOverride;
};

ClockState& State() {
    static ClockState s;
    return s;
}

double SystemUnixMillis() {
    using namespace std::chrono;
    auto now = system_clock::now().time_since_epoch();
    return double(duration_cast<microseconds>(now).count()) / 1000.0;
}

}  // namespace

double WallClock::UnixMillis() {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    // The offset moves a frozen base too: frozen at 1000 ms with an offset of 2 s gives 3000 ms.
    double base = s.frozenUnixMillis ? *s.frozenUnixMillis : SystemUnixMillis();
    return base + s.offsetSeconds * 1000.0;
}

int64_t WallClock::UtcOffsetSeconds(double unixSeconds) {
    {
        auto& s = State();
        std::lock_guard lock(s.mutex);
        if (s.utcOffsetOverride) return *s.utcOffsetOverride;
    }
    // Rounds towards the past, so -0.5 s becomes -1, where a plain cast would give 0.
    time_t t = time_t(std::floor(unixSeconds));
    struct tm local {};
    if (!localtime_r(&t, &local)) return 0;
    return int64_t(local.tm_gmtoff);
}

double WallClock::LocalMillis() {
    // Takes the lock twice in turn, so a caller must not hold the mutex, which is not recursive.
    double unixMs = UnixMillis();
    return unixMs + double(UtcOffsetSeconds(unixMs / 1000.0)) * 1000.0;
}

void WallClock::Advance(double seconds) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.offsetSeconds += seconds;
}

double WallClock::OffsetSeconds() {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    return s.offsetSeconds;
}

void WallClock::SetOffsetSeconds(double seconds) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.offsetSeconds = seconds;
}

void WallClock::Freeze(std::optional<double> unixMillis) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.frozenUnixMillis = unixMillis;
}

void WallClock::OverrideUtcOffset(std::optional<int64_t> seconds) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.utcOffsetOverride = seconds;
}

void WallClock::Reset() {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.offsetSeconds = 0.0;
    s.frozenUnixMillis.reset();
    s.utcOffsetOverride.reset();
}

}  // namespace engine
