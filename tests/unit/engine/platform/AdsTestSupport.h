#pragma once
// Shared pieces of the rewarded-video tests: a log capture that the SDK's thread may write to, a
// recording listener that waits on a condition variable (never on the clock), and a fixture that puts
// the SDK stand-in into a known state with zero delays.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/RewardedVideoSdk.h"

namespace ads_test {

// Lines of the engine log, from any thread.
class LogCapture {
  public:
    LogCapture() {
        engine::log::SetStderrEnabled(false);
        id_ = engine::log::AddSink([this](engine::LogLevel, const std::string& m) {
            std::lock_guard lock(mutex_);
            lines_.push_back(m);
        });
    }
    ~LogCapture() {
        engine::log::RemoveSink(id_);
        engine::log::SetStderrEnabled(true);
    }
    std::vector<std::string> Lines() const {
        std::lock_guard lock(mutex_);
        return lines_;
    }
    bool Has(const std::string& line) const {
        std::lock_guard lock(mutex_);
        for (auto& l : lines_)
            if (l == line) return true;
        return false;
    }
    void Clear() {
        std::lock_guard lock(mutex_);
        lines_.clear();
    }

  private:
    mutable std::mutex mutex_;
    std::vector<std::string> lines_;
    int id_ = 0;
};

// What a listener heard, in order, and on which threads.
class Recorder {
  public:
    void Add(std::string event) {
        std::lock_guard lock(mutex_);
        events_.push_back(std::move(event));
        threads_.push_back(std::this_thread::get_id());
        changed_.notify_all();
    }
    std::vector<std::string> Events() const {
        std::lock_guard lock(mutex_);
        return events_;
    }
    // Whether no event arrived on the given thread.
    bool NoneOn(std::thread::id id) const {
        std::lock_guard lock(mutex_);
        for (auto t : threads_)
            if (t == id) return false;
        return true;
    }
    // Waits for the count to reach n (the SDK answers on its own thread). The bound only keeps a broken
    // build from hanging the run; nothing here depends on how long the answer takes.
    bool WaitFor(size_t n) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, std::chrono::seconds(30), [&] { return events_.size() >= n; });
    }

  private:
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::string> events_;
    std::vector<std::thread::id> threads_;
};

class LoadRecorder : public engine::rv::RewardVideoAdListener, public Recorder {
  public:
    void OnError(int code, const std::string& message) override {
        Add("error " + std::to_string(code) + " " + message);
    }
    void OnRewardVideoCached() override { Add("cached"); }
    void OnRewardVideoAdLoad(std::shared_ptr<engine::rv::RewardVideoAd> ad) override {
        {
            std::lock_guard lock(adMutex_);
            ad_ = ad;
        }
        Add("loaded");
    }
    std::shared_ptr<engine::rv::RewardVideoAd> Ad() const {
        std::lock_guard lock(adMutex_);
        return ad_;
    }

  private:
    mutable std::mutex adMutex_;
    std::shared_ptr<engine::rv::RewardVideoAd> ad_;
};

class InteractionRecorder : public engine::rv::RewardAdInteractionListener, public Recorder {
  public:
    void OnAdShow() override { Add("show"); }
    void OnAdVideoBarClick() override { Add("bar"); }
    void OnAdClose() override { Add("close"); }
    void OnVideoComplete() override { Add("complete"); }
    void OnVideoError() override { Add("video error"); }
    void OnRewardVerify(bool verify, int amount, const std::string& name) override {
        Add(std::string("reward ") + (verify ? "true " : "false ") + std::to_string(amount) + " " + name);
    }
};

inline engine::rv::AdSlot GoodSlot() {
    engine::rv::AdSlot slot;
    slot.codeId = "945218317";
    slot.rewardName = "Coin";
    slot.rewardAmount = 1;
    slot.adCount = 1;
    return slot;
}

inline constexpr const char* kGoodAppId = "5083524";

// The SDK stopped and reset before and after each test; zero load delay.
class SdkFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::RewardedVideoSdk::Shutdown();
        engine::UiThread::Clear();
        engine::rv::StandInSettings s;
        s.loadDelaySeconds = 0.0f;
        s.adSeconds = 5.0f;
        engine::RewardedVideoSdk::SetStandInSettings(s);
        engine::RewardedVideoSdk::SetMode(engine::rv::Mode::Normal);
    }
    void TearDown() override {
        engine::RewardedVideoSdk::Shutdown();
        engine::UiThread::Clear();
        engine::RewardedVideoSdk::SetMode(engine::rv::Mode::Normal);
        engine::RewardedVideoSdk::SetStandInSettings({});
    }
    void InitSdk(const std::string& appId = kGoodAppId) {
        engine::RewardedVideoSdk::Init({"Pellorin", appId});
    }
    // Loads one ad in the current mode and returns it (nullptr when none came).
    std::shared_ptr<engine::rv::RewardVideoAd> LoadOne() {
        auto listener = std::make_shared<LoadRecorder>();
        engine::RewardedVideoSdk::GetAdManager().CreateAdLoader().LoadRewardVideoAd(GoodSlot(), listener);
        engine::RewardedVideoSdk::WaitIdle();
        return listener->Ad();
    }
    const std::thread::id main_ = std::this_thread::get_id();
    LogCapture log;
};

}  // namespace ads_test
