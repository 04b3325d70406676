/*
 * Connects the rewarded-video SDK to the game: it requests ads, holds the last one that arrived,
 * shows it from the UI thread and passes the SDK's notifications to the registered callbacks. The
 * ad settings must be stored before Init and before a load, as both read them. Close and complete
 * actions are copied into an ad when it arrives, while the reward callback is looked up when the
 * reward comes. One mutex guards a provider's callbacks and held ad, another the settings shared
 * by all providers.
 */
#include "game/services/RvDesktopProvider.h"

#include "engine/core/Log.h"
#include "game/services/AdProviderInstance.h"

// Every line here goes to the platform log (engine::log) directly, as the SDK's own lines do, and not
// through Debugger: they must show up whatever the game's logging switch says.

namespace pellorin {

AdProviderSlot<RvDesktopProvider>& RvDesktopProvider::Current() {
    static AdProviderSlot<RvDesktopProvider> slot;
    return slot;
}

namespace {

// Guards adSettings, which lives outside the provider so that a second Init, which creates a new
// provider, still finds the settings.
std::mutex settingsMutex;
RvAdSettings adSettings;

// Accepts the id as a JSON number or as a string. With count 7, both 1234567 and "1234567" pass,
// while 12345 fails on length. An id with a leading zero has to be written as a string, because
// JSON numbers cannot begin with one.
std::string DigitsMember(const engine::JsonReader& r, const std::string& key, size_t count) {
    std::string value;
    const engine::Json& node = r.Node();
    if (node.contains(key) && node.at(key).is_number_unsigned())
        value = std::to_string(node.at(key).get<uint64_t>());
    else
        value = r.String(key);
    // The length is compared before the digits are looked at, so an empty string fails even though
    // the loop finds nothing wrong in it.
    bool ok = value.size() == count;
    for (char c : value) ok = ok && c >= '0' && c <= '9';
    if (!ok) r.Fail(key, "expected a number of " + std::to_string(count) + " digits, got \"" + value + "\"");
    return value;
}

template <class F>
std::string Describe(const F& callback) {
    return callback ? "set" : "Null";
}

}  // namespace

RvAdSettings RvAdSettings::Load(const engine::AssetRoot& assets) {
    auto file = assets.Resolve(kFile);
    engine::Json json = engine::LoadJsonFile(file);
    engine::JsonReader root(json, file.string());
    auto r = root.Object("RvDesktopProvider");
    RvAdSettings s;
    s.appId = DigitsMember(r, "appId", 7);
    s.codeId = DigitsMember(r, "codeId", 9);
    return s;
}

// Call before Init: the application id is read there once, whereas the code id is read again for
// each load.
void RvDesktopProvider::SetAdSettings(RvAdSettings settings) {
    std::lock_guard lock(settingsMutex);
    adSettings = std::move(settings);
}

// Returns a copy, so the lock is released before the caller hands the values to the SDK.
RvAdSettings RvDesktopProvider::AdSettings() {
    std::lock_guard lock(settingsMutex);
    return adSettings;
}

// The same object goes into both slots, one typed as the desktop provider and one as the interface
// the screens use. Both are filled before the SDK starts, so code that runs during its
// initialisation already finds the provider.
void RvDesktopProvider::Init() {
    auto provider = std::make_shared<RvDesktopProvider>();
    Current().Set(provider);
    AdProviderInstance::Current().Set(provider);
    engine::log::Info("Rv init start");
    // The desktop has no application context to hand over; the configuration is what matters.
    engine::rv::SdkConfig config;
    config.appName = kAppName;
    config.appId = AdSettings().appId;
    engine::RewardedVideoSdk::Init(config);
    engine::log::Info("Rv init end");
}

engine::rv::AdSlot RvDesktopProvider::BuildSlot() {
    engine::rv::AdSlot slot;
    slot.codeId = AdSettings().codeId;
    slot.supportDeepLink = kSupportDeepLink;
    slot.imageAcceptedWidth = kImageAcceptedSizeX;
    slot.imageAcceptedHeight = kImageAcceptedSizeY;
    slot.adCount = kAdCount;
    slot.rewardName = kRewardName;
    slot.rewardAmount = kRewardAmount;
    slot.userId = kUserId;
    return slot;
}

// shared_from_this requires that a shared_ptr owns the provider, as the one made in Init does; a
// provider on the stack would throw std::bad_weak_ptr here. PlayRewardAd has the same requirement.
void RvDesktopProvider::LoadRewardAd() {
    auto manager = engine::RewardedVideoSdk::GetAdManager();
    manager.RequestPermissionIfNecessary();
    auto loader = manager.CreateAdLoader();
    loader.LoadRewardVideoAd(BuildSlot(),
                             std::make_shared<RvDesktopRewardVideoAdListener>(shared_from_this()));
}

void RvDesktopProvider::PlayRewardAd() {
    // This early test only avoids posting a step with nothing to show; the posted step tests again
    // for itself.
    if (!RewardAdObject()) {
        engine::log::Info("Reward ad not loaded");
        return;
    }
    engine::log::Info("Try play reward ad");
    // The show step reads the held ad when it runs: a load answered in between is the one shown.
    engine::UiThread::Post([self = shared_from_this()] {
        engine::log::Info("play reward ad");
        // The local pointer keeps this ad alive during the call, even if OnLoadAd replaces the
        // held one meanwhile.
        if (auto ad = self->RewardAdObject()) ad->ShowRewardVideoAd();
    });
}

bool RvDesktopProvider::IsRewardAdLoaded() {
    auto ad = RewardAdObject();
    engine::log::Info("rewardAdObject: " + (ad ? ad->Describe() : std::string("Null")));
    return ad != nullptr;
}

// Takes effect for ads that arrive afterwards. An ad already held keeps the action that was copied
// into it in OnLoadAd, so register before the load is answered.
void RvDesktopProvider::ListenToAdClosed(AdAction action) {
    std::lock_guard lock(mutex_);
    onAdCloseCallBack = std::move(action);
}

// The callable's parameters choose the overload: a lambda without any lands here, one taking the
// bool, int and string lands in the reward overload below. Like the close action, this one is
// copied into an ad on arrival.
void RvDesktopProvider::ListenToAdRewarded(AdAction action) {
    std::lock_guard lock(mutex_);
    onAdCompleteCallBack = std::move(action);
}

// Read only when a reward arrives, so it also serves an ad that was loaded before this call.
void RvDesktopProvider::ListenToAdRewarded(AdRewardCallBack action) {
    std::lock_guard lock(mutex_);
    onAdRewardCallBack = std::move(action);
}

std::shared_ptr<engine::rv::RewardVideoAd> RvDesktopProvider::RewardAdObject() const {
    std::lock_guard lock(mutex_);
    return rewardAdObject;
}

AdAction RvDesktopProvider::OnAdCloseCallBack() const {
    std::lock_guard lock(mutex_);
    return onAdCloseCallBack;
}

AdAction RvDesktopProvider::OnAdCompleteCallBack() const {
    std::lock_guard lock(mutex_);
    return onAdCompleteCallBack;
}

// Hands out a copy so that the caller can run the callback after the lock is released; the
// callback may then register a new one without waiting on the same mutex.
AdRewardCallBack RvDesktopProvider::OnAdRewardCallBack() const {
    std::lock_guard lock(mutex_);
    return onAdRewardCallBack;
}

// A failed load changes nothing: the held ad (if any) stays.
void RvDesktopProvider::OnLoadError(int code, const std::string& message) {
    engine::log::Info("onError code:" + std::to_string(code) + " message:" + message);
}

void RvDesktopProvider::OnLoadCached() {
    engine::log::Info("onRewardVideoCached");
}

void RvDesktopProvider::OnLoadAd(std::shared_ptr<engine::rv::RewardVideoAd> ad) {
    engine::log::Info("onRewardVideoAdLoad");
    // An answer without an ad leaves the held one in place, as a failed load does.
    if (!ad) return;
    auto interaction = std::make_shared<RvDesktopRewardVideoInteractionCallback>();
    {
        std::lock_guard lock(mutex_);
        // Empty actions are left out, because calling an empty std::function throws. The lock
        // covers just the copying and is released before the ad's own methods are called.
        if (onAdCloseCallBack) interaction->onAdCloseCallBack.Add(onAdCloseCallBack);
        if (onAdCompleteCallBack) interaction->onAdCompleteCallBack.Add(onAdCompleteCallBack);
        interaction->onAdRewardCallBack = onAdRewardCallBack;
    }
    // Both listeners are attached before the ad is stored below. Once it is stored, PlayRewardAd
    // on another thread can show it, and a show without the listener would neither raise the
    // on-screen flag nor deliver the reward.
    ad->SetRewardAdInteractionListener(interaction);
    ad->SetDownloadListener(std::make_shared<RvDesktopDownloadListener>());
    std::lock_guard lock(mutex_);
    rewardAdObject = std::move(ad);
}

// ---- interaction listener ----

void RvDesktopRewardVideoInteractionCallback::OnAdShow() {
    engine::log::Info("onAdShow");
    AdProviderInstance::SetAdOnScreen(true);
}

void RvDesktopRewardVideoInteractionCallback::OnAdVideoBarClick() {
    engine::log::Info("onAdVideoBarClick");
}

void RvDesktopRewardVideoInteractionCallback::OnAdClose() {
    engine::log::Info("onAdClose");
    // Lowered before the close actions run, so an action that asks AdOnScreen already gets false.
    AdProviderInstance::SetAdOnScreen(false);
    onAdCloseCallBack.Raise();
}

// Leaves the on-screen flag alone: the end of the video is not the end of the advert, which stays
// up until its close.
void RvDesktopRewardVideoInteractionCallback::OnVideoComplete() {
    engine::log::Info("onVideoComplete");
    onAdCompleteCallBack.Raise();
}

// Lowers the flag so that the game is not held waiting for a close after a failed video. No
// registered callback is raised from here.
void RvDesktopRewardVideoInteractionCallback::OnVideoError() {
    engine::log::Info("onVideoError");
    AdProviderInstance::SetAdOnScreen(false);
}

void RvDesktopRewardVideoInteractionCallback::OnRewardVerify(bool rewardVerify, int rewardAmount,
                                                             const std::string& rewardName) {
    // The callback copied at load time is only logged; the one that gets called is fetched from
    // the current provider below.
    engine::log::Info("onAdRewardCallBack:" + Describe(onAdRewardCallBack));
    engine::log::Info("onRewardVerify");
    // The callback registered last wins, even when this ad was loaded while another screen's was set.
    AdRewardCallBack callback;
    // With an empty slot or a provider of another type the cast gives null, the callback stays
    // empty, and the notification ends with the log line.
    if (auto provider = std::dynamic_pointer_cast<RvDesktopProvider>(AdProviderInstance::Current().Get()))
        callback = provider->OnAdRewardCallBack();
    engine::log::Info("onRewardVerify cb:" + Describe(callback));
    // Runs on the thread that delivered the notification, with no lock held. It is called for a
    // failed verification too, so the receiver has to look at rewardVerify before granting
    // anything.
    if (callback) callback(rewardVerify, rewardAmount, rewardName);
}

// ---- download listener ----

void RvDesktopDownloadListener::OnIdle() {
    engine::log::Info("On Idle");
}

// The download notifications change no state and ignore their arguments, so the order in which
// they arrive does not matter.
void RvDesktopDownloadListener::OnDownloadActive(int64_t, int64_t, const std::string&, const std::string&) {
    engine::log::Info("onDownloadActive");
}

void RvDesktopDownloadListener::OnDownloadPaused(int64_t, int64_t, const std::string&, const std::string&) {
    engine::log::Info("onDownloadPaused");
}

void RvDesktopDownloadListener::OnDownloadFailed(int64_t, int64_t, const std::string&, const std::string&) {
    engine::log::Info("onDownloadFailed");
}

void RvDesktopDownloadListener::OnDownloadFinished(int64_t, const std::string&, const std::string&) {
    engine::log::Info("onDownloadFinished");
}

void RvDesktopDownloadListener::OnInstalled(const std::string&, const std::string&) {
    engine::log::Info("onInstalled");
}

}  // namespace pellorin
