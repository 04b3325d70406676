#pragma once
// The attribution SDK's two entry points in the game: AttribTracking (tracking events) and
// AttribGameTracking (its game-analytics module). Their keys and channels are settings
// (settings/attribution.json), never written into the code. Each registers itself as Instance when
// created; whoever owns them calls Init InitDelay seconds after their first frame.
#include <string>
#include <string_view>

#include "engine/assets/Json.h"
#include "engine/platform/AttributionSdk.h"
#include "game/services/Analytics.h"

#include "engine/core/World.h"

namespace pellorin {

// The keys and channels of both, as read from settings/attribution.json.
struct AttribSettings {
    static constexpr const char* kFile = "settings/attribution.json";
    // AttribTracking's template values: either may be empty, which leaves tracking uninitialised.
    std::string trackingAppKey;
    std::string trackingChannelId;
    // AttribGameTracking's constants: a 32-hex-digit application key and a non-empty channel.
    std::string gameAppKey;
    std::string gameChannelId;

    // Throws engine::AssetError naming the file, the JSON path and what is wrong.
    static AttribSettings Load(const engine::AssetRoot& assets);
};

class AttribTracking : public engine::Component {
  public:
    static constexpr float InitDelay = 0.2f;

    AttribTracking(std::string appKey, std::string channelId);
    explicit AttribTracking(const AttribSettings& settings)
        : AttribTracking(settings.trackingAppKey, settings.trackingChannelId) {}
    ~AttribTracking() override;
    // Before the first frame: Init after InitDelay seconds.
    void Start() override;
    AttribTracking(const AttribTracking&) = delete;
    AttribTracking& operator=(const AttribTracking&) = delete;

    // With both values set: initialises tracking, logs the device id and logs in with it as the account.
    void Init();

    // Records an attribution tracking event named after the member ("event_5").
    static void TrackEvent(TrackEventType type);

    std::string appKey;
    std::string channelId;
};

class AttribGameTracking : public engine::Component {
  public:
    static constexpr float InitDelay = 0.2f;

    explicit AttribGameTracking(const AttribSettings& settings);
    ~AttribGameTracking() override;
    void Start() override;
    AttribGameTracking(const AttribGameTracking&) = delete;
    AttribGameTracking& operator=(const AttribGameTracking&) = delete;

    // Initialises game analytics with the key and channel.
    void Init();

    // Records an attribution game event, with optional text parameters.
    static void GameEvent(std::string_view name, const engine::AttributionParams& params = {});

    const std::string appKey;
    const std::string channelId;
};

}  // namespace pellorin
