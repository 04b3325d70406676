/*
 * Keeps the keys, channel ids and account it was last given in one mutex-guarded state, and
 * forwards events to the analytics recorder. The event calls neither read nor change that state,
 * so it serves only those who ask through CurrentState. Reset puts the defaults back and leaves
 * recorded events alone.
 */
#include "engine/platform/AttributionSdk.h"

#include <mutex>

#include "engine/core/Log.h"
#include "engine/platform/AnalyticsRecorder.h"

namespace engine {

namespace {
struct SdkState {
    std::mutex mutex;
    AttributionSdk::State state;
};
SdkState& S() {
    static SdkState s;
    return s;
}
}  // namespace

void AttributionSdk::InitTracking(std::string_view appKey, std::string_view channelId) {
    auto& s = S();
    {
        // The scope ends before the log call, so the mutex is held only for the assignments.
        std::lock_guard lock(s.mutex);
        s.state.trackingReady = true;
        s.state.trackingAppKey = appKey;
        s.state.trackingChannelId = channelId;
    }
    log::Info("attribution tracking initialised (channel " + std::string(channelId) + ")");
}

std::string AttributionSdk::DeviceId() {
    return analytics::DeviceId();
}

void AttributionSdk::Login(std::string_view account) {
    auto& s = S();
    std::lock_guard lock(s.mutex);
    s.state.account = account;
}

// Events are kept whether or not Init has run yet: the real SDK queues them too, and a lost event
// would be invisible to whoever reads the records.
void AttributionSdk::TrackEvent(std::string_view name) {
    analytics::Record(analytics::kChannelAttribution, name, std::nullopt);
}

void AttributionSdk::InitGameAnalytics(std::string_view appKey, std::string_view channelId) {
    auto& s = S();
    {
        std::lock_guard lock(s.mutex);
        s.state.gameAnalyticsReady = true;
        s.state.gameAppKey = appKey;
        s.state.gameChannelId = channelId;
    }
    log::Info("attribution game analytics initialised (channel " + std::string(channelId) + ")");
}

void AttributionSdk::GameEvent(std::string_view name, const AttributionParams& params) {
    std::optional<nlohmann::ordered_json> json;
    if (!params.empty()) {
        json = nlohmann::ordered_json::object();
        // Values stay text: "3" is recorded as a JSON string, not a number. A repeated key takes
        // the last value.
        for (const auto& [key, value] : params) (*json)[key] = value;
    }
    analytics::Record(analytics::kChannelAttributionGame, name, std::move(json));
}

AttributionSdk::State AttributionSdk::CurrentState() {
    auto& s = S();
    std::lock_guard lock(s.mutex);
    // The copy is made while the lock is still held, so the three groups of fields match each
    // other.
    return s.state;
}

void AttributionSdk::Reset() {
    auto& s = S();
    std::lock_guard lock(s.mutex);
    s.state = {};
}

}  // namespace engine
