/*
 * Reads two pairs of key and channel from the settings file and passes them to the attribution SDK
 * shortly after the two components start. Loading is strict about the game-analytics pair and
 * lenient about the tracking pair, and Init of each component relies on that difference. Events go
 * straight to the SDK through static methods, so callers need no component instance.
 */
#include "game/services/AttribTracking.h"

#include "engine/core/Log.h"
#include "game/data/Debugger.h"

namespace pellorin {

namespace {
// The length test comes first, so an empty key is refused as well; upper and lower case digits
// both pass.
bool IsHexKey(const std::string& s) {
    if (s.size() != 32) return false;
    for (char c : s)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'))) return false;
    return true;
}
}  // namespace

AttribSettings AttribSettings::Load(const engine::AssetRoot& assets) {
    auto file = assets.Resolve(kFile);
    engine::Json json = engine::LoadJsonFile(file);
    engine::JsonReader root(json, file.string());
    AttribSettings s;
    auto tracking = root.Object("AttribTracking");
    // Empty values are accepted for this pair, because AttribTracking::Init tests for them and
    // does nothing.
    s.trackingAppKey = tracking.String("appKey", "");
    s.trackingChannelId = tracking.String("channelId", "");
    auto game = root.Object("AttribGameTracking");
    s.gameAppKey = game.String("appKey");
    if (!IsHexKey(s.gameAppKey)) game.Fail("appKey", "expected an application key of 32 hexadecimal digits");
    s.gameChannelId = game.String("channelId");
    if (s.gameChannelId.empty()) game.Fail("channelId", "expected a non-empty channel id");
    return s;
}

AttribTracking::AttribTracking(std::string appKey, std::string channelId)
    : appKey(std::move(appKey)), channelId(std::move(channelId)) {}

AttribTracking::~AttribTracking() = default;

void AttribTracking::Start() {
    GetWorld().Invoke(
        this, InitDelay, [this] { Init(); }, engine::TimeKind::Real);
}

void AttribTracking::Init() {
    // One empty value is enough to skip everything below, the device id line and the login
    // included.
    if (appKey.empty() || channelId.empty()) return;
    engine::AttributionSdk::InitTracking(appKey, channelId);
    std::string deviceId = engine::AttributionSdk::DeviceId();
    {
        engine::log::QuietConsole quiet;  // for the log file, not for the user's console
        Debugger::LogError("AttribTracking device id: " + deviceId);
    }
    engine::AttributionSdk::Login(deviceId);
}

void AttribTracking::TrackEvent(TrackEventType type) {
    engine::AttributionSdk::TrackEvent(TrackEventTypeName(type));
}

AttribGameTracking::AttribGameTracking(const AttribSettings& settings)
    : appKey(settings.gameAppKey), channelId(settings.gameChannelId) {}

AttribGameTracking::~AttribGameTracking() = default;

void AttribGameTracking::Start() {
    GetWorld().Invoke(
        this, InitDelay, [this] { Init(); }, engine::TimeKind::Real);
}

void AttribGameTracking::Init() {
    // Has no check of its own: it relies on Load having refused a malformed key or an empty
    // channel.
    engine::AttributionSdk::InitGameAnalytics(appKey, channelId);
}

void AttribGameTracking::GameEvent(std::string_view name, const engine::AttributionParams& params) {
    engine::AttributionSdk::GameEvent(name, params);
}

}  // namespace pellorin
