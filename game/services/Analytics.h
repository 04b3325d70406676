#pragma once
// The game's side of analytics: the attribution tracking event names and the engine analytics channel.
// Events end up in analytics.sqlite3 of the data folder (engine/platform/AnalyticsRecorder.h); recording
// never blocks a frame and never throws.
#include <cstdint>
#include <filesystem>
#include <string_view>

#include "engine/platform/AnalyticsService.h"

namespace pellorin {

// Attribution tracking events; the member's name is the event name sent ("event_5" for value 4).
enum class TrackEventType : int32_t {
    event_1 = 0,
    event_2 = 1,
    event_3 = 2,
    event_4 = 3,
    event_5 = 4,
    event_6 = 5,
    event_7 = 6,
    event_8 = 7,
    event_9 = 8,
    event_10 = 9,
    event_11 = 10,
    event_12 = 11,
};

// "event_1".."event_12"; throws std::out_of_range for a value that is no member.
std::string_view TrackEventTypeName(TrackEventType type);

class Analytics {
  public:
    // Starts recording into analytics.sqlite3 inside `dataFolder`. False when it cannot (logged);
    // events are then dropped and the game goes on.
    static bool Start(const std::filesystem::path& dataFolder);
    // Writes what is still queued and stops; call at exit.
    static void Stop();
    // Waits until everything recorded so far is on disk (tests, tools).
    static void Flush();

    // An engine analytics custom event, e.g. CustomEvent("Level Over", {{"level_num", 3}, {"level_pass",
    // true}}).
    static void CustomEvent(std::string_view name, const engine::AnalyticsParams& params = {});
};

}  // namespace pellorin
