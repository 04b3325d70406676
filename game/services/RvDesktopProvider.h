#pragma once
// The rewarded-video provider over the ad SDK (engine/platform/RewardedVideoSdk.h). It preloads one ad,
// shows it on request on the UI thread, and passes the SDK's reward notification to the reward callback
// registered last, on the SDK's thread, without switching threads.
//
// States: no ad (before the first successful load) and ad held. A successful load replaces the held ad;
// nothing clears it, so after a show the same ad stays held until the next load delivers a new one.
#include <memory>
#include <mutex>
#include <string>

#include "engine/assets/Json.h"
#include "engine/core/Event.h"
#include "engine/platform/RewardedVideoSdk.h"
#include "game/services/AdProvider.h"

namespace pellorin {

// The ad network account's ids (the "RvDesktopProvider" object of settings/ads.json).
struct RvAdSettings {
    static constexpr const char* kFile = "settings/ads.json";
    std::string appId;   // application id, 7 digits
    std::string codeId;  // rewarded-video slot code id, 9 digits

    // Throws engine::AssetError naming the file, the JSON path and what is wrong.
    static RvAdSettings Load(const engine::AssetRoot& assets);
};

class RvDesktopProvider : public AdProvider, public std::enable_shared_from_this<RvDesktopProvider> {
  public:
    // What every request passes to the SDK.
    static constexpr const char* kAppName = "Pellorin";
    static constexpr int kImageAcceptedSizeX = 640;
    static constexpr int kImageAcceptedSizeY = 320;
    static constexpr bool kSupportDeepLink = true;
    static constexpr int kAdCount = 1;
    static constexpr const char* kRewardName = "Coin";
    static constexpr int kRewardAmount = 1;
    static constexpr const char* kUserId = "";

    // The instance created by Init.
    static AdProviderSlot<RvDesktopProvider>& Current();

    // The account ids Init and every load use; the app sets them from settings/ads.json at start-up.
    static void SetAdSettings(RvAdSettings settings);
    static RvAdSettings AdSettings();

    // Creates a new provider into current and AdProviderInstance::Current() and initialises the SDK.
    static void Init();

    void LoadRewardAd() override;
    void PlayRewardAd() override;
    bool IsRewardAdLoaded() override;
    void ListenToAdClosed(AdAction action) override;
    void ListenToAdRewarded(AdAction action) override;
    void ListenToAdRewarded(AdRewardCallBack action) override;

    // The last ad a load delivered (nullptr until the first load succeeds).
    std::shared_ptr<engine::rv::RewardVideoAd> RewardAdObject() const;
    AdAction OnAdCloseCallBack() const;
    AdAction OnAdCompleteCallBack() const;
    AdRewardCallBack OnAdRewardCallBack() const;

    // Load listener: the answer to one LoadRewardAd (SDK thread).
    void OnLoadError(int code, const std::string& message);
    void OnLoadCached();
    void OnLoadAd(std::shared_ptr<engine::rv::RewardVideoAd> ad);

    // The slot every load requests, with the code id of the settings.
    static engine::rv::AdSlot BuildSlot();

  private:
    // Guards everything below: loads answer on the SDK thread, screens register on the main thread.
    mutable std::mutex mutex_;
    std::shared_ptr<engine::rv::RewardVideoAd> rewardAdObject;
    AdAction onAdCloseCallBack;
    AdAction onAdCompleteCallBack;
    AdRewardCallBack onAdRewardCallBack;
};

// The load listener handed to the SDK by every LoadRewardAd.
class RvDesktopRewardVideoAdListener : public engine::rv::RewardVideoAdListener {
  public:
    explicit RvDesktopRewardVideoAdListener(std::shared_ptr<RvDesktopProvider> provider)
        : provider_(std::move(provider)) {}
    void OnError(int code, const std::string& message) override { provider_->OnLoadError(code, message); }
    void OnRewardVideoCached() override { provider_->OnLoadCached(); }
    void OnRewardVideoAdLoad(std::shared_ptr<engine::rv::RewardVideoAd> ad) override {
        provider_->OnLoadAd(std::move(ad));
    }

  private:
    std::shared_ptr<RvDesktopProvider> provider_;
};

// The interaction listener of one loaded ad. Its lists and its copy of the reward callback are filled
// when the ad is loaded; the reward itself goes to the callback of the provider current at that moment.
// Every call arrives on the SDK thread, one at a time.
class RvDesktopRewardVideoInteractionCallback : public engine::rv::RewardAdInteractionListener {
  public:
    engine::Event<> onAdCloseCallBack;
    engine::Event<> onAdCompleteCallBack;
    AdRewardCallBack onAdRewardCallBack;

    void OnAdShow() override;
    void OnAdVideoBarClick() override;
    // The ad-closed and video-complete actions run here, on the SDK thread (like the reward callback).
    void OnAdClose() override;
    void OnVideoComplete() override;
    void OnVideoError() override;
    void OnRewardVerify(bool rewardVerify, int rewardAmount, const std::string& rewardName) override;
};

// The download listener of one loaded ad: it only logs.
class RvDesktopDownloadListener : public engine::rv::DownloadListener {
  public:
    void OnIdle() override;
    void OnDownloadActive(int64_t totalBytes, int64_t currentBytes, const std::string& fileName,
                          const std::string& appName) override;
    void OnDownloadPaused(int64_t totalBytes, int64_t currentBytes, const std::string& fileName,
                          const std::string& appName) override;
    void OnDownloadFailed(int64_t totalBytes, int64_t currentBytes, const std::string& fileName,
                          const std::string& appName) override;
    void OnDownloadFinished(int64_t totalBytes, const std::string& fileName,
                            const std::string& appName) override;
    void OnInstalled(const std::string& fileName, const std::string& appName) override;
};

// Holds an ad handle; nothing uses it.
struct RvDesktopRewardAdObject {
    std::shared_ptr<engine::rv::RewardVideoAd> ttRewardVideoAdObject;
};

}  // namespace pellorin
