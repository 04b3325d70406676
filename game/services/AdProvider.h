#pragma once
// The game's one door to rewarded videos. Screens reach the provider through AdProviderInstance::Current()
// and follow one pattern (see AdProviderInstance.h):
//
//   // on the ad button
//   AdProviderInstance::Current()->ListenToAdRewarded(
//       [this](bool rewardVerify, int rewardAmount, const std::string& rewardName) {
//           RewardBackHandler(rewardVerify, rewardAmount, rewardName);   // may run on the SDK's thread
//       });
//   AdProviderInstance::Current()->PlayRewardAd();
//   AdProviderInstance::Current()->LoadRewardAd();
//   // RewardBackHandler: log the screen's line, ADOver.Set()
//   // every frame: if (ADOver.Take()) grant the reward
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <utility>

namespace pellorin {

// The reward notification: (rewardVerify, rewardAmount, rewardName).
using AdRewardCallBack =
    std::function<void(bool rewardVerify, int rewardAmount, const std::string& rewardName)>;
// A plain notification (ad closed, video complete).
using AdAction = std::function<void()>;

class AdProvider {
  public:
    virtual ~AdProvider() = default;
    // Requests one rewarded ad from the network.
    virtual void LoadRewardAd() = 0;
    // Shows the loaded ad.
    virtual void PlayRewardAd() = 0;
    virtual bool IsRewardAdLoaded() = 0;
    // Registers the ad-closed action (replacing the previous one).
    virtual void ListenToAdClosed(AdAction action) = 0;
    // Registers the video-complete action (replacing the previous one).
    virtual void ListenToAdRewarded(AdAction action) = 0;
    // Registers the reward callback (replacing the previous one).
    virtual void ListenToAdRewarded(AdRewardCallBack action) = 0;
};

// A provider held where several threads read it: the SDK's thread looks up the current provider when a
// reward arrives while the main thread may replace it. `slot->Method()` keeps the provider alive for
// the call.
template <class T>
class AdProviderSlot {
  public:
    std::shared_ptr<T> Get() const {
        std::lock_guard lock(mutex_);
        return value_;
    }
    void Set(std::shared_ptr<T> value) {
        std::shared_ptr<T> old;
        std::lock_guard lock(mutex_);
        old = std::exchange(value_, std::move(value));
    }
    std::shared_ptr<T> operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }

  private:
    mutable std::mutex mutex_;
    std::shared_ptr<T> value_;
};

// A screen's ADOver: set by its reward callback on whatever thread the callback runs, taken once on the
// main thread in the screen's every-frame check. Take clears the flag in the same step, so one reward
// notification grants once.
class AdRewardFlag {
  public:
    void Set() { set_.store(true, std::memory_order_release); }
    // True when the flag was set; it is clear afterwards.
    bool Take() { return set_.exchange(false, std::memory_order_acq_rel); }
    bool IsSet() const { return set_.load(std::memory_order_acquire); }
    void Clear() { set_.store(false, std::memory_order_release); }

  private:
    std::atomic<bool> set_{false};
};

}  // namespace pellorin
