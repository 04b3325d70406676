/*
 * Turns tracking event values into their names and forwards start, stop, flush and custom events
 * to the engine's analytics.
 */
#include "game/services/Analytics.h"

#include <stdexcept>
#include <string>

#include "engine/platform/AnalyticsRecorder.h"

namespace pellorin {

std::string_view TrackEventTypeName(TrackEventType type) {
    // Indexed by the enum's value, so the order here must match the member values: event_6 has
    // value 5 and sits at index 5.
    static constexpr std::string_view names[] = {"event_1", "event_2",  "event_3",  "event_4",
                                                 "event_5", "event_6",  "event_7",  "event_8",
                                                 "event_9", "event_10", "event_11", "event_12"};
    // Going through unsigned lets one comparison catch both ends: -1 becomes 4294967295 and fails
    // like 12 does.
    auto index = static_cast<uint32_t>(type);
    if (index >= std::size(names))
        throw std::out_of_range("TrackEventType " + std::to_string(static_cast<int32_t>(type)) +
                                " is no member");
    return names[index];
}

bool Analytics::Start(const std::filesystem::path& dataFolder) {
    return engine::analytics::Start(dataFolder / engine::analytics::kFileName);
}

void Analytics::Stop() {
    engine::analytics::Stop();
}

void Analytics::Flush() {
    engine::analytics::Flush();
}

void Analytics::CustomEvent(std::string_view name, const engine::AnalyticsParams& params) {
    engine::AnalyticsService::CustomEvent(name, params);
}

}  // namespace pellorin
