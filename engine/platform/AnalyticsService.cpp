/*
 * Turns typed parameters into one JSON object and hands it to the recorder under the engine
 * channel.
 */
#include "engine/platform/AnalyticsService.h"

#include "engine/platform/AnalyticsRecorder.h"

namespace engine {

nlohmann::ordered_json AnalyticsValue::ToJson() const {
    return std::visit([](const auto& v) { return nlohmann::ordered_json(v); }, value_);
}

void AnalyticsService::CustomEvent(std::string_view name, const AnalyticsParams& params) {
    std::optional<nlohmann::ordered_json> json;
    if (!params.empty()) {
        json = nlohmann::ordered_json::object();
        // A repeated key keeps its first position but takes the last value: a=1, b=2, a=3 gives
        // {"a":3,"b":2}.
        for (const auto& [key, value] : params) (*json)[key] = value.ToJson();
    }
    analytics::Record(analytics::kChannelEngine, name, std::move(json));
}

}  // namespace engine
