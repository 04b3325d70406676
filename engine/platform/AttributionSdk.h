#pragma once
// Stand-in for the attribution SDK and its game-analytics module. Tracking events go to the
// "attribution" channel of the analytics records, game events to "attribution_game".
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

using AttributionParams = std::vector<std::pair<std::string, std::string>>;

class AttributionSdk {
  public:
    // Initialises tracking with the application key and channel id.
    static void InitTracking(std::string_view appKey, std::string_view channelId);
    // The device id the SDK reports (stable for a data folder).
    static std::string DeviceId();
    static void Login(std::string_view account);
    // Records a tracking event by name.
    static void TrackEvent(std::string_view name);

    // Initialises the game-analytics module.
    static void InitGameAnalytics(std::string_view appKey, std::string_view channelId);
    // Records a game event; with no parameters the params column stays NULL.
    static void GameEvent(std::string_view name, const AttributionParams& params = {});

    // What the SDK was initialised with (empty before), for diagnostics and tests.
    struct State {
        bool trackingReady = false;
        std::string trackingAppKey, trackingChannelId, account;
        bool gameAnalyticsReady = false;
        std::string gameAppKey, gameChannelId;
    };
    static State CurrentState();
    // Forgets initialisation (tests).
    static void Reset();
};

}  // namespace engine
