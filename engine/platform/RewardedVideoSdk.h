#pragma once
// Stand-in for the phone-only rewarded-video ad SDK. It has the shape the game's provider expects:
// a static initialisation with the application's name and id, an ad manager that hands out ad loaders,
// an asynchronous load for an ad slot answered on the SDK's own thread (ad loaded, video cached, or an
// error with a code and a message), and a loaded ad that shows itself full screen and reports to its
// interaction listener (shown, video complete, reward verified, closed), again from the SDK's thread.
//
// The ad itself is our house advert, drawn by whatever presenter the app registers (AdPlayer). How the
// stand-in behaves is chosen with a Mode (the app's --ads option):
//   Normal   loads answer after `loadDelaySeconds`; a shown ad plays in the presenter for `adSeconds`,
//            verifies its reward when it has played to the end and closes when the player shuts it
//   Instant  loads answer at once; a shown ad completes at once, its reward verified, and closes
//   None     loads are never answered (no network)
//   Fail     every load is answered with an error
//
// Threads: every listener call comes from the SDK thread, one call at a time, in the order the events
// happened. The show step belongs on the UI thread (UiThread below), which on this desktop is the
// game's main thread, pumped once a frame.
//
//   RewardedVideoSdk::SetMode(rv::Mode::Instant);
//   RewardedVideoSdk::Init({.appName = "Pellorin", .appId = "5012345"});
//   auto loader = RewardedVideoSdk::GetAdManager().CreateAdLoader();
//   loader.LoadRewardVideoAd(slot, std::make_shared<MyLoadListener>());   // answers on the SDK thread
//   ... in the listener: ad->SetRewardAdInteractionListener(...); keep the ad
//   UiThread::Post([ad] { ad->ShowRewardVideoAd(); });                    // main thread, next pump
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class AssetRoot;

namespace rv {

enum class Mode { Normal, Instant, None, Fail };

// "normal", "instant", "none", "fail"; nothing for any other text.
std::optional<Mode> ParseMode(std::string_view name);
const char* ModeName(Mode mode);

// How the stand-in network and its advert behave: the "RewardedVideoSdk" object of settings/ads.json.
struct StandInSettings {
    static constexpr const char* kFile = "settings/ads.json";
    float loadDelaySeconds = 1.0f;  // how long a load takes to be answered (Normal and Fail)
    float adSeconds = 8.0f;         // how long the house advert plays before its reward is verified

    // Throws AssetError naming the file, the JSON path and what is wrong.
    static StandInSettings Load(const AssetRoot& assets);
};

// The SDK configuration given to Init.
struct SdkConfig {
    std::string appName;
    std::string appId;  // the ad network's numeric application id (7 digits)
};

// One ad request.
struct AdSlot {
    std::string codeId;  // the ad network's numeric id of the rewarded-video slot (9 digits)
    int imageAcceptedWidth = 0;
    int imageAcceptedHeight = 0;
    bool supportDeepLink = false;
    int adCount = 1;
    std::string rewardName;
    int rewardAmount = 0;
    std::string userId;
};

// Error codes of load answers and show failures.
namespace error {
constexpr int kNotInitialised = 40000;  // a load before Init
constexpr int kBadAppId = 40001;        // Init was given an application id that is not 7 digits
constexpr int kBadCodeId = 40006;       // the slot's code id is not 9 digits
constexpr int kNoFill = 20001;          // the network had no ad (Fail mode)
constexpr int kShowFailed = 50001;      // an ad shown twice, or while another ad plays, or with no player
}  // namespace error

class RewardVideoAd;

// Answers to one load request (SDK thread).
class RewardVideoAdListener {
  public:
    virtual ~RewardVideoAdListener() = default;
    virtual void OnError(int code, const std::string& message) = 0;
    // The ad's video has been fetched: showing it will not buffer.
    virtual void OnRewardVideoCached() = 0;
    // The ad is ready to be shown.
    virtual void OnRewardVideoAdLoad(std::shared_ptr<RewardVideoAd> ad) = 0;
};

// What one shown ad reports (SDK thread).
class RewardAdInteractionListener {
  public:
    virtual ~RewardAdInteractionListener() = default;
    virtual void OnAdShow() = 0;
    virtual void OnAdVideoBarClick() = 0;
    virtual void OnAdClose() = 0;
    virtual void OnVideoComplete() = 0;
    // The ad could not be shown; no other call follows for this show.
    virtual void OnVideoError() = 0;
    virtual void OnRewardVerify(bool rewardVerify, int rewardAmount, const std::string& rewardName) = 0;
};

// Progress of the app download an ad may offer (SDK thread). The house advert offers none, so only
// OnIdle is ever reported, once, when the listener is attached.
class DownloadListener {
  public:
    virtual ~DownloadListener() = default;
    virtual void OnIdle() = 0;
    virtual void OnDownloadActive(int64_t totalBytes, int64_t currentBytes, const std::string& fileName,
                                  const std::string& appName) = 0;
    virtual void OnDownloadPaused(int64_t totalBytes, int64_t currentBytes, const std::string& fileName,
                                  const std::string& appName) = 0;
    virtual void OnDownloadFailed(int64_t totalBytes, int64_t currentBytes, const std::string& fileName,
                                  const std::string& appName) = 0;
    virtual void OnDownloadFinished(int64_t totalBytes, const std::string& fileName,
                                    const std::string& appName) = 0;
    virtual void OnInstalled(const std::string& fileName, const std::string& appName) = 0;
};

// One showing of an ad, as its presenter drives it (main thread). Each report is passed on to the ad's
// interaction listener on the SDK thread; repeated or out-of-order reports are ignored.
class AdSession {
  public:
    uint64_t AdId() const { return adId_; }
    float DurationSeconds() const { return duration_; }
    const std::string& RewardName() const { return rewardName_; }
    int RewardAmount() const { return rewardAmount_; }

    // The player saw the ad's bar and pressed it.
    void ReportBarClick();
    // The video has played to its end: video complete, then the reward verified.
    void ReportComplete();
    // The player shut the ad (before the end: no reward).
    void ReportClosed();
    bool Completed() const;
    bool Closed() const;

  private:
    friend class RewardVideoAd;
    AdSession(std::shared_ptr<RewardVideoAd> ad, float duration);
    std::shared_ptr<RewardVideoAd> ad_;
    uint64_t adId_;
    float duration_;
    std::string rewardName_;
    int rewardAmount_;
    mutable std::mutex mutex_;
    bool completed_ = false;
    bool closed_ = false;
};

// Draws a shown ad and takes the player's input (the app's AdPlayer). Called on the main thread.
class AdPresenter {
  public:
    virtual ~AdPresenter() = default;
    // Opens the player for the session. The presenter calls ReportComplete when the ad has played for
    // DurationSeconds and ReportClosed when it goes away.
    virtual void Present(std::shared_ptr<AdSession> session) = 0;
};

// A loaded ad. Listeners may be set from any thread; show it on the UI thread.
class RewardVideoAd : public std::enable_shared_from_this<RewardVideoAd> {
  public:
    // `generation`: the SDK run the ad belongs to; after a Shutdown its notifications are dropped.
    RewardVideoAd(uint64_t id, AdSlot slot, float durationSeconds, uint64_t generation = 0);

    uint64_t Id() const { return id_; }
    uint64_t Generation() const { return generation_; }
    const AdSlot& Slot() const { return slot_; }
    float DurationSeconds() const { return duration_; }
    // "RewardVideoAd#3" (for logs).
    std::string Describe() const;

    void SetRewardAdInteractionListener(std::shared_ptr<RewardAdInteractionListener> listener);
    void SetDownloadListener(std::shared_ptr<DownloadListener> listener);

    // Opens the full-screen player. An ad shows once: a second show, a show while another ad plays
    // and a show with no player to present it are refused with OnVideoError.
    void ShowRewardVideoAd();
    bool WasShown() const;
    // The interaction listener set now (notifications go to the one set when they are delivered).
    std::shared_ptr<RewardAdInteractionListener> Interaction() const;

  private:
    const uint64_t id_;
    const uint64_t generation_;
    const AdSlot slot_;
    const float duration_;
    mutable std::mutex mutex_;
    std::shared_ptr<RewardAdInteractionListener> interaction_;
    std::shared_ptr<DownloadListener> download_;
    bool shown_ = false;
};

// Loads ads for one context.
class AdLoader {
  public:
    // Answers once on the SDK thread (or never, in None mode). The listener is kept until then.
    void LoadRewardVideoAd(const AdSlot& slot, std::shared_ptr<RewardVideoAdListener> listener);
};

class AdManager {
  public:
    // Asks for the phone permissions the network wants; nothing to ask on the desktop.
    void RequestPermissionIfNecessary() {}
    AdLoader CreateAdLoader() { return {}; }
};

}  // namespace rv

// The SDK's static entry points.
class RewardedVideoSdk {
  public:
    // Initialises the SDK. A second call replaces the configuration. An application id that is not
    // 7 digits is logged; every load is then answered with error::kBadAppId.
    static void Init(const rv::SdkConfig& config);
    static bool IsInitialised();
    static rv::SdkConfig Config();
    static rv::AdManager GetAdManager() { return {}; }

    static void SetMode(rv::Mode mode);
    static rv::Mode GetMode();
    static void SetStandInSettings(const rv::StandInSettings& settings);
    static rv::StandInSettings GetStandInSettings();

    // The presenter shown ads open in Normal mode (nullptr: none; shows are then refused).
    static void SetPresenter(rv::AdPresenter* presenter);
    // Removes the presenter if it is this one (a player going away leaves a newer one in place).
    static void ClearPresenter(rv::AdPresenter* presenter);

    // Loads waiting forever for an answer (None mode).
    static size_t UnansweredLoads();
    // Whether the calling thread is the SDK's thread.
    static bool OnSdkThread();
    // Blocks until every answer and notification that is due (or delayed) has been delivered; loads
    // that None mode never answers do not count. For tests and shutdown.
    static void WaitIdle();
    // Stops the SDK thread (after the call running now) and drops what was still to be delivered,
    // unanswered loads included; forgets Init, the presenter and any playing ad. Ads loaded before
    // never notify again, so once it returns no listener call can reach the game. Mode and stand-in
    // settings stay. The next request starts a new thread.
    static void Shutdown();

  private:
    friend class rv::AdLoader;
    friend class rv::RewardVideoAd;
    friend class rv::AdSession;
};

// The stand-in for the phone's UI thread: tasks posted from any thread run, in order, on the thread
// that pumps them (the game's main thread, once a frame, see AdPlayer).
class UiThread {
  public:
    static void Post(std::function<void()> task);
    // Runs the tasks posted so far (tasks they post wait for the next pump); returns how many ran.
    static int Pump();
    static size_t Pending();
    // Drops posted tasks (tests, shutdown).
    static void Clear();
};

}  // namespace engine
