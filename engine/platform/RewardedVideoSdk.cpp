/*
 * Imitates a rewarded video SDK inside the process, with one worker thread that runs timed jobs in
 * order of due time. A load request is checked and answered by a posted job. Showing the loaded ad
 * either posts the notifications of a full watch at once or hands an AdSession to the presenter,
 * whose reports become further jobs. SdkState holds the shared state under one mutex, while each
 * ad and session has its own small mutex, released before the shared one is taken. Shutdown moves
 * a generation number on, which silences older ads. A separate queue collects tasks until Pump
 * runs them on its caller's thread.
 */
#include "engine/platform/RewardedVideoSdk.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <map>
#include <thread>
#include <vector>

#include "engine/assets/Json.h"
#include "engine/core/Log.h"

namespace engine {

namespace rv {

// The match is exact and case-sensitive: "instant" gives Mode::Instant, while "Instant" or an
// empty name gives nullopt, leaving the caller to decide what to do.
std::optional<Mode> ParseMode(std::string_view name) {
    if (name == "normal") return Mode::Normal;
    if (name == "instant") return Mode::Instant;
    if (name == "none") return Mode::None;
    if (name == "fail") return Mode::Fail;
    return std::nullopt;
}

const char* ModeName(Mode mode) {
    switch (mode) {
        case Mode::Normal:
            return "normal";
        case Mode::Instant:
            return "instant";
        case Mode::None:
            return "none";
        case Mode::Fail:
            return "fail";
    }
    // Reached only by a value outside the four enumerators, such as one cast from an integer.
    return "?";
}

StandInSettings StandInSettings::Load(const AssetRoot& assets) {
    auto file = assets.Resolve(kFile);
    Json json = LoadJsonFile(file);
    JsonReader root(json, file.string());
    auto r = root.Object("RewardedVideoSdk");
    StandInSettings s;
    s.loadDelaySeconds = r.Float("loadDelaySeconds", s.loadDelaySeconds);
    // Written as a negated range so that NaN is rejected too: both comparisons are false for it. A
    // delay of 0 is allowed, whereas an advert below must last at least 1 second.
    if (!(s.loadDelaySeconds >= 0.0f && s.loadDelaySeconds <= 60.0f))
        r.Fail("loadDelaySeconds", "expected a delay from 0 to 60 seconds");
    s.adSeconds = r.Float("adSeconds", s.adSeconds);
    if (!(s.adSeconds >= 1.0f && s.adSeconds <= 60.0f))
        r.Fail("adSeconds", "expected a length from 1 to 60 seconds");
    return s;
}

}  // namespace rv

namespace {

using Clock = std::chrono::steady_clock;

// The length must match exactly, so with a count of 7 "1234567" passes, while "123456" and
// "123456a" do not.
bool AllDigits(const std::string& s, size_t count) {
    if (s.size() != count) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

// The SDK's thread and everything the main thread and it share. One mutex guards all of it; listener
// calls run outside the lock.
struct SdkState {
    std::mutex mutex;
    std::condition_variable wake;  // the worker: a job arrived or stop
    std::condition_variable idle;  // WaitIdle: the queue ran dry
    // Jobs by due time; equal times keep their posting order.
    std::multimap<Clock::time_point, std::function<void()>> jobs;
    // Listeners of requests made in None mode. They are held here without a reply until Stop frees
    // them.
    std::vector<std::shared_ptr<rv::RewardVideoAdListener>> unanswered;
    std::thread worker;
    std::thread::id workerId;
    bool stop = false;
    // True while a job runs. That job has already left `jobs`, so an empty map alone does not mean
    // the worker is idle.
    bool busy = false;
    // Each ad is stamped with the value current at its creation; a mismatch later means the SDK
    // was stopped in between.
    uint64_t generation = 1;  // moves on at every Shutdown

    bool initialised = false;
    rv::SdkConfig config;
    rv::Mode mode = rv::Mode::Normal;
    rv::StandInSettings settings;
    rv::AdPresenter* presenter = nullptr;
    // Weak, so a session that its presenter drops without reporting it closed does not block the
    // next show.
    std::weak_ptr<rv::AdSession> playing;

    SdkState() {
        // The log's own state must outlive this one: the worker may log while it is being stopped.
        (void)log::MinLevel();
    }
    ~SdkState() { Stop(); }

    void Run() {
        std::unique_lock lock(mutex);
        while (!stop) {
            if (jobs.empty()) {
                idle.notify_all();
                wake.wait(lock);
                continue;
            }
            auto first = jobs.begin();
            // The earliest job is not due yet. The wait also ends when another job is posted, and
            // the loop then looks at the front again, so a job due in 0 s overtakes one due in 2
            // s.
            if (first->first > Clock::now()) {
                wake.wait_until(lock, first->first);
                continue;
            }
            // The job is moved out and erased before unlocking, because it may post others or run
            // while other threads change the map.
            std::function<void()> job = std::move(first->second);
            jobs.erase(first);
            busy = true;
            lock.unlock();
            try {
                job();
            } catch (const std::exception& e) {
                log::Error(std::string("rewarded video: a listener failed: ") + e.what());
            } catch (...) {
                log::Error("rewarded video: a listener failed");
            }
            job = nullptr;  // captured listeners go here, outside the lock
            lock.lock();
            busy = false;
        }
        idle.notify_all();
    }

    // Caller holds the lock.
    void PostLocked(float delaySeconds, std::function<void()> job) {
        // Negative delays count as 0, which makes the job due at once.
        auto due = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                      std::chrono::duration<double>(std::max(0.0f, delaySeconds)));
        jobs.emplace(due, std::move(job));
        // While Stop waits for the worker, a job the worker runs may post another: it is dropped with
        // the rest. Starting a second worker then (and clearing `stop`) would leave the first waiting
        // for ever and Stop's join with it.
        if (!worker.joinable() && !stop) {
            stop = false;
            worker = std::thread([this] { Run(); });
            // The new thread's first act is to wait for the mutex held here, so the id is stored
            // before any job can ask for it.
            workerId = worker.get_id();
        }
        wake.notify_one();
    }

    void Post(float delaySeconds, std::function<void()> job) {
        std::lock_guard lock(mutex);
        PostLocked(delaySeconds, std::move(job));
    }

    // Stops the thread; what was still queued is freed outside the lock.
    void Stop() {
        std::thread t;
        {
            std::lock_guard lock(mutex);
            stop = true;
            wake.notify_all();
            // Taking the thread out lets the join happen without the lock, which the worker needs
            // to finish its current job and see `stop`. That job runs to its end; later ones do
            // not start.
            t = std::move(worker);
        }
        if (t.joinable()) t.join();
        // Freeing a job can destroy the listeners it captured, and their destructors may call back
        // into the SDK, which would deadlock on the held mutex.
        decltype(jobs) dropped;
        decltype(unanswered) dropUnanswered;
        {
            std::lock_guard lock(mutex);
            dropped.swap(jobs);
            dropUnanswered.swap(unanswered);
            // With the flag down again, the next posted job starts a fresh worker.
            stop = false;
            busy = false;
            workerId = {};
            ++generation;
        }
        idle.notify_all();
    }
};

SdkState& S() {
    static SdkState s;
    return s;
}

// Not reset by Shutdown, so ids stay unique for the whole process.
std::atomic<uint64_t> nextAdId{1};

// Delivers one interaction notification of `ad` on the SDK thread, to the listener set by then.
// An ad from before the last Shutdown stays silent.
void PostForAd(const rv::RewardVideoAd& ad, std::function<void()> job) {
    auto& s = S();
    std::lock_guard lock(s.mutex);
    if (ad.Generation() != s.generation) return;
    s.PostLocked(0.0f, std::move(job));
}

// The job holds the ad, keeping it alive until delivery, and looks the listener up only then.
// Interaction() returns a copy, so the ad's mutex is free during the call and the listener may
// replace itself.
void Notify(const std::shared_ptr<rv::RewardVideoAd>& ad,
            std::function<void(rv::RewardAdInteractionListener&)> call) {
    PostForAd(*ad, [ad, call = std::move(call)] {
        if (auto listener = ad->Interaction()) call(*listener);
    });
}

// Takes the shared mutex through Notify, so the caller must have released it.
void RefuseShow(const std::shared_ptr<rv::RewardVideoAd>& ad, const std::string& why) {
    log::Warning("rewarded video: " + ad->Describe() + " cannot be shown: " + why);
    Notify(ad, [](rv::RewardAdInteractionListener& l) { l.OnVideoError(); });
}

}  // namespace

namespace rv {

// ---- the ad ----

RewardVideoAd::RewardVideoAd(uint64_t id, AdSlot slot, float durationSeconds, uint64_t generation)
    : id_(id), generation_(generation), slot_(std::move(slot)), duration_(durationSeconds) {}

std::string RewardVideoAd::Describe() const {
    return "RewardVideoAd#" + std::to_string(id_);
}

void RewardVideoAd::SetRewardAdInteractionListener(std::shared_ptr<RewardAdInteractionListener> listener) {
    std::lock_guard lock(mutex_);
    interaction_ = std::move(listener);
}

std::shared_ptr<RewardAdInteractionListener> RewardVideoAd::Interaction() const {
    std::lock_guard lock(mutex_);
    return interaction_;
}

void RewardVideoAd::SetDownloadListener(std::shared_ptr<DownloadListener> listener) {
    {
        std::lock_guard lock(mutex_);
        download_ = listener;
    }
    // The house advert offers no download: the listener hears that it is idle, and nothing more.
    if (listener) PostForAd(*this, [listener] { listener->OnIdle(); });
}

bool RewardVideoAd::WasShown() const {
    std::lock_guard lock(mutex_);
    return shown_;
}

void RewardVideoAd::ShowRewardVideoAd() {
    // Needs the ad to be owned by a shared_ptr, as those made by the loader are.
    auto self = shared_from_this();
    bool again = false;
    {
        std::lock_guard lock(mutex_);
        again = shown_;
        // Set before the other checks, so an ad counts as shown even if it is then refused for
        // want of a player; another call is refused as a repeat.
        shown_ = true;
    }
    if (again) {
        RefuseShow(self, "it has been shown already");
        return;
    }
    auto& s = S();
    std::unique_lock lock(s.mutex);
    if (generation_ != s.generation) {
        lock.unlock();
        log::Warning("rewarded video: " + Describe() + " belongs to a stopped SDK and is not shown");
        return;
    }
    if (s.mode == Mode::Instant) {
        // Played to the end in no time: every notification of a full watch, in order.
        std::string name = slot_.rewardName;
        int amount = slot_.rewardAmount;
        // Posts directly because the lock is already held and the generation has been checked;
        // Notify would lock the mutex a second time.
        auto post = [&](std::function<void(RewardAdInteractionListener&)> call) {
            s.PostLocked(0.0f, [self, call = std::move(call)] {
                if (auto l = self->Interaction()) call(*l);
            });
        };
        post([](RewardAdInteractionListener& l) { l.OnAdShow(); });
        post([](RewardAdInteractionListener& l) { l.OnVideoComplete(); });
        post([name, amount](RewardAdInteractionListener& l) { l.OnRewardVerify(true, amount, name); });
        post([](RewardAdInteractionListener& l) { l.OnAdClose(); });
        return;
    }
    if (!s.presenter) {
        lock.unlock();
        RefuseShow(self, "there is no ad player");
        return;
    }
    if (!s.playing.expired()) {
        lock.unlock();
        RefuseShow(self, "another ad is playing");
        return;
    }
    std::shared_ptr<AdSession> session(new AdSession(self, duration_));
    // Claimed under the same lock as the check above, so two ads shown at once from different
    // threads cannot both start.
    s.playing = session;
    AdPresenter* presenter = s.presenter;
    lock.unlock();
    // Queued before the presenter gets the session, so OnAdShow comes ahead of anything the
    // session reports. Present runs on the calling thread and without the lock, since a presenter
    // that closes the session at once needs that mutex.
    Notify(self, [](RewardAdInteractionListener& l) { l.OnAdShow(); });
    presenter->Present(session);
}

// ---- one showing ----

AdSession::AdSession(std::shared_ptr<RewardVideoAd> ad, float duration)
    : ad_(std::move(ad)),
      adId_(ad_->Id()),
      duration_(duration),
      rewardName_(ad_->Slot().rewardName),
      rewardAmount_(ad_->Slot().rewardAmount) {}

// Clicks may be reported repeatedly until the session is closed, and each one notifies the
// listener.
void AdSession::ReportBarClick() {
    {
        std::lock_guard lock(mutex_);
        if (closed_) return;
    }
    Notify(ad_, [](RewardAdInteractionListener& l) { l.OnAdVideoBarClick(); });
}

void AdSession::ReportComplete() {
    {
        std::lock_guard lock(mutex_);
        // The reward is granted once at most, and not after closing: complete then close gives
        // OnVideoComplete, OnRewardVerify and OnAdClose, while closing first gives OnAdClose
        // alone.
        if (completed_ || closed_) return;
        completed_ = true;
    }
    std::string name = rewardName_;
    int amount = rewardAmount_;
    Notify(ad_, [](RewardAdInteractionListener& l) { l.OnVideoComplete(); });
    Notify(ad_, [name, amount](RewardAdInteractionListener& l) { l.OnRewardVerify(true, amount, name); });
}

void AdSession::ReportClosed() {
    {
        std::lock_guard lock(mutex_);
        if (closed_) return;
        closed_ = true;
    }
    {
        auto& s = S();
        std::lock_guard lock(s.mutex);
        // After a Shutdown another session may hold this place, so only its own entry is cleared.
        // That happens before OnAdClose is posted, so the listener can show its next ad from
        // there.
        if (s.playing.lock().get() == this) s.playing.reset();
    }
    Notify(ad_, [](RewardAdInteractionListener& l) { l.OnAdClose(); });
}

bool AdSession::Completed() const {
    std::lock_guard lock(mutex_);
    return completed_;
}

bool AdSession::Closed() const {
    std::lock_guard lock(mutex_);
    return closed_;
}

// ---- loading ----

void AdLoader::LoadRewardVideoAd(const AdSlot& slot, std::shared_ptr<RewardVideoAdListener> listener) {
    if (!listener) return;
    auto& s = S();
    std::lock_guard lock(s.mutex);
    // Tested before everything else, so in this mode even an uninitialised SDK or a bad slot id
    // gets no error.
    if (s.mode == Mode::None) {
        // No network: the request waits for an answer that never comes.
        s.unanswered.push_back(std::move(listener));
        return;
    }
    auto fail = [&](float delay, int code, std::string message) {
        s.PostLocked(delay,
                     [listener, code, message = std::move(message)] { listener->OnError(code, message); });
    };
    // Errors travel through the worker as well, so the listener is not called from inside this
    // function. The first failed check decides the code.
    if (!s.initialised) return fail(0.0f, error::kNotInitialised, "the SDK is not initialised");
    if (!AllDigits(s.config.appId, 7))
        return fail(0.0f, error::kBadAppId, "application id \"" + s.config.appId + "\" is not 7 digits");
    if (!AllDigits(slot.codeId, 9))
        return fail(0.0f, error::kBadCodeId, "slot code id \"" + slot.codeId + "\" is not 9 digits");
    float delay = s.mode == Mode::Instant ? 0.0f : s.settings.loadDelaySeconds;
    // A missing fill is reported after the usual load delay, unlike the errors above, which are
    // posted with none.
    if (s.mode == Mode::Fail) return fail(delay, error::kNoFill, "no ad to fill slot " + slot.codeId);
    auto ad = std::make_shared<RewardVideoAd>(nextAdId++, slot, s.settings.adSeconds, s.generation);
    // Both jobs get the same delay, so the listener receives the ad before it hears that it is
    // cached.
    s.PostLocked(delay, [listener, ad] { listener->OnRewardVideoAdLoad(ad); });
    s.PostLocked(delay, [listener] { listener->OnRewardVideoCached(); });
}

}  // namespace rv

// ---- the static entry points ----

void RewardedVideoSdk::Init(const rv::SdkConfig& config) {
    auto& s = S();
    {
        std::lock_guard lock(s.mutex);
        s.initialised = true;
        // A malformed id is stored all the same; each load then checks it and answers with
        // kBadAppId.
        s.config = config;
    }
    if (!AllDigits(config.appId, 7))
        log::Error("rewarded video: application id \"" + config.appId +
                   "\" is not 7 digits; no ad will load");
    else
        log::Info("rewarded video SDK initialised for " + config.appName + " (" + config.appId + ")");
}

bool RewardedVideoSdk::IsInitialised() {
    auto& s = S();
    std::lock_guard lock(s.mutex);
    return s.initialised;
}

rv::SdkConfig RewardedVideoSdk::Config() {
    auto& s = S();
    std::lock_guard lock(s.mutex);
    return s.config;
}

void RewardedVideoSdk::SetMode(rv::Mode mode) {
    auto& s = S();
    std::lock_guard lock(s.mutex);
    s.mode = mode;
}

rv::Mode RewardedVideoSdk::GetMode() {
    auto& s = S();
    std::lock_guard lock(s.mutex);
    return s.mode;
}

void RewardedVideoSdk::SetStandInSettings(const rv::StandInSettings& settings) {
    auto& s = S();
    std::lock_guard lock(s.mutex);
    s.settings = settings;
}

rv::StandInSettings RewardedVideoSdk::GetStandInSettings() {
    auto& s = S();
    std::lock_guard lock(s.mutex);
    return s.settings;
}

void RewardedVideoSdk::SetPresenter(rv::AdPresenter* presenter) {
    auto& s = S();
    std::lock_guard lock(s.mutex);
    s.presenter = presenter;
}

void RewardedVideoSdk::ClearPresenter(rv::AdPresenter* presenter) {
    auto& s = S();
    std::lock_guard lock(s.mutex);
    // The comparison keeps a player that detaches late from removing the one that replaced it.
    if (s.presenter == presenter) s.presenter = nullptr;
}

size_t RewardedVideoSdk::UnansweredLoads() {
    auto& s = S();
    std::lock_guard lock(s.mutex);
    return s.unanswered.size();
}

bool RewardedVideoSdk::OnSdkThread() {
    auto& s = S();
    std::lock_guard lock(s.mutex);
    return s.worker.joinable() && std::this_thread::get_id() == s.workerId;
}

void RewardedVideoSdk::WaitIdle() {
    if (OnSdkThread()) return;  // it would wait for itself
    auto& s = S();
    std::unique_lock lock(s.mutex);
    // Delayed jobs count as pending, so this can last as long as a load delay. Without a worker
    // nothing would empty the queue, so the wait ends then too.
    s.idle.wait(lock, [&] { return (s.jobs.empty() && !s.busy) || !s.worker.joinable(); });
}

void RewardedVideoSdk::Shutdown() {
    if (OnSdkThread()) {
        log::Error("rewarded video: Shutdown called from the SDK's own thread; ignored");
        return;
    }
    auto& s = S();
    s.Stop();
    std::lock_guard lock(s.mutex);
    s.initialised = false;
    s.config = {};
    s.presenter = nullptr;
    s.playing.reset();
}

// ---- the UI thread ----

namespace {
struct UiQueue {
    std::mutex mutex;
    std::deque<std::function<void()>> tasks;
};
UiQueue& Q() {
    static UiQueue q;
    return q;
}
}  // namespace

void UiThread::Post(std::function<void()> task) {
    if (!task) return;
    auto& q = Q();
    std::lock_guard lock(q.mutex);
    q.tasks.push_back(std::move(task));
}

int UiThread::Pump() {
    std::deque<std::function<void()>> batch;
    {
        auto& q = Q();
        std::lock_guard lock(q.mutex);
        // Swapping the queue out lets tasks post more without deadlock and leaves those for the
        // next call: if the first of two tasks posts a third, this returns 2 and one stays
        // pending.
        batch.swap(q.tasks);
    }
    int ran = 0;
    for (auto& task : batch) {
        // Counted before the call, so a task that throws is included.
        ++ran;
        try {
            task();
        } catch (const std::exception& e) {
            log::Error(std::string("UI thread task failed: ") + e.what());
        }
    }
    return ran;
}

size_t UiThread::Pending() {
    auto& q = Q();
    std::lock_guard lock(q.mutex);
    return q.tasks.size();
}

void UiThread::Clear() {
    // Declared before the lock and therefore destroyed after it, so whatever the tasks captured is
    // freed with the mutex released.
    std::deque<std::function<void()>> dropped;
    auto& q = Q();
    std::lock_guard lock(q.mutex);
    dropped.swap(q.tasks);
}

}  // namespace engine
