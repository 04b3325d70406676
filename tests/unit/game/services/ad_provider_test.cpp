/*
 * Tests the path of a rewarded video from loading to the single grant a screen makes for it, and
 * the checks on the ad ids read from settings. Playing an ad only queues a show step for the UI
 * thread; the SDK then answers on its own thread, where the screen's callback sets a flag, and the
 * screen's next frame takes that flag and grants. The tests therefore pump the UI thread, wait for
 * the SDK to go idle and then step the screens, in that order. The provider, the settings and the
 * SDK are process-wide, so the fixture resets them around each test.
 */
#include "game/services/AdProvider.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "game/services/AdProviderInstance.h"
#include "game/services/RvDesktopProvider.h"
#include "tests/unit/engine/platform/AdsTestSupport.h"

namespace {

using engine::RewardedVideoSdk;
using engine::UiThread;
using pellorin::AdProviderInstance;
using pellorin::AdRewardFlag;
using pellorin::RvDesktopProvider;
namespace rv = engine::rv;

// A screen's side of the reward pattern: the callback only logs and sets the flag; the grant is made in
// the screen's frame step.
struct Screen {
    explicit Screen(std::string line) : message(std::move(line)) {}
    // Logged by the callback, so a test can tell from the log which screen's handler ran.
    std::string message;
    AdRewardFlag ADOver;
    // Atomic because the SDK's thread writes it while the test's thread reads it.
    std::atomic<int> callbacks{0};
    std::atomic<bool> callbackOnMain{false};
    // Taken at construction, so a Screen has to be built on the thread the test treats as main.
    std::thread::id main = std::this_thread::get_id();
    int granted = 0;  // main thread only

    // The verified flag, amount and name are ignored: each call counts as a reward. The flag is
    // set last, after the log line and the counters.
    void RewardBackHandler(bool, int, const std::string&) {
        engine::log::Info(message);
        if (std::this_thread::get_id() == main) callbackOnMain = true;
        ++callbacks;
        ADOver.Set();
    }
    // Registers first, so the callback is in place before an ad can play. The load comes straight
    // after the play request, which has only queued its show step, so the new ad may replace the
    // held one before the show happens. The callback captures this screen, which must stay alive
    // and unmoved while it can still be called.
    void BtnAdOnClick() {
        AdProviderInstance::Current()->ListenToAdRewarded(
            [this](bool verify, int amount, const std::string& name) {
                RewardBackHandler(verify, amount, name);
            });
        AdProviderInstance::Current()->PlayRewardAd();
        AdProviderInstance::Current()->LoadRewardAd();
    }
    // Take also clears the flag, so several callbacks between two frames still add one grant.
    void Frame() {
        if (ADOver.Take()) ++granted;
    }
};

class AdProviderTest : public ads_test::SdkFixture {
  protected:
    void SetUp() override {
        SdkFixture::SetUp();
        // A game booted earlier in this process leaves its provider behind: each test starts with none.
        AdProviderInstance::Current().Set(nullptr);
        RvDesktopProvider::Current().Set(nullptr);
        // The settings have to be in place before Init, which hands the app id to the SDK.
        RvDesktopProvider::SetAdSettings({"5083524", "945218317"});
        // The default for these tests: loads and shows are answered without further help. Tests
        // that need silence, failures or a hand-driven ad switch the mode themselves.
        RewardedVideoSdk::SetMode(rv::Mode::Instant);
    }
    void TearDown() override {
        // Callbacks bound to this test's screens must not outlive it.
        RewardedVideoSdk::Shutdown();
        // Cleared only after the SDK has shut down, so no answer is still on its way to a provider
        // being dropped.
        AdProviderInstance::Current().Set(nullptr);
        RvDesktopProvider::Current().Set(nullptr);
        RvDesktopProvider::SetAdSettings({});
        SdkFixture::TearDown();
    }
    // GameMain's start: init, then preload.
    void StartUp() {
        // Returns once the preload has been answered, so in Instant mode an ad is already held. In
        // Mode::None the wait ends with the load still unanswered and nothing held.
        AdProviderInstance::Init();
        AdProviderInstance::Current()->LoadRewardAd();
        RewardedVideoSdk::WaitIdle();
    }
    // The concrete provider, through which the tests reach the held ad and the registered
    // callback.
    std::shared_ptr<RvDesktopProvider> Provider() { return RvDesktopProvider::Current().Get(); }
    // One frame of the main thread: the UI thread's tasks, then the SDK's answers, then the screens.
    void Frame(std::initializer_list<Screen*> screens) {
        // The pump runs a queued show step and the wait lets its reward callback finish, so a
        // reward shown in this frame is also granted in it.
        UiThread::Pump();
        RewardedVideoSdk::WaitIdle();
        for (Screen* s : screens) s->Frame();
    }
};

TEST_F(AdProviderTest, InitCreatesTheProviderAndInitialisesTheSdkWithTheSettings) {
    EXPECT_FALSE(AdProviderInstance::Current());
    AdProviderInstance::Init();
    ASSERT_TRUE(AdProviderInstance::Current());
    // Both Current() slots must hold the same object; the cast only gives the two pointers a
    // common type.
    EXPECT_EQ(AdProviderInstance::Current().Get(), std::static_pointer_cast<pellorin::AdProvider>(Provider()));
    EXPECT_TRUE(RewardedVideoSdk::IsInitialised());
    EXPECT_EQ(RewardedVideoSdk::Config().appName, "Pellorin");
    EXPECT_EQ(RewardedVideoSdk::Config().appId, "5083524");
    auto lines = log.Lines();
    EXPECT_EQ(lines.front(), "Rv init start");
    EXPECT_EQ(lines.back(), "Rv init end");

    auto slot = RvDesktopProvider::BuildSlot();
    EXPECT_EQ(slot.codeId, "945218317");
    EXPECT_EQ(slot.imageAcceptedWidth, 640);
    EXPECT_EQ(slot.imageAcceptedHeight, 320);
    EXPECT_TRUE(slot.supportDeepLink);
    EXPECT_EQ(slot.adCount, 1);
    EXPECT_EQ(slot.rewardName, "Coin");
    EXPECT_EQ(slot.rewardAmount, 1);
    EXPECT_EQ(slot.userId, "");
}

TEST_F(AdProviderTest, ASecondInitReplacesTheProviderAndForgetsItsCallbacks) {
    AdProviderInstance::Init();
    // Holding the first provider keeps it alive, so the second cannot be created at its address
    // and the comparison below stays meaningful.
    auto first = Provider();
    first->ListenToAdRewarded([](bool, int, const std::string&) {});
    AdProviderInstance::Init();
    EXPECT_NE(Provider(), first);
    EXPECT_FALSE(Provider()->OnAdRewardCallBack());
    EXPECT_FALSE(Provider()->RewardAdObject());
}

TEST_F(AdProviderTest, ThePreloadAtStartHoldsAnAd) {
    AdProviderInstance::Init();
    // Init alone requests no ad; the explicit load does.
    EXPECT_FALSE(AdProviderInstance::Current()->IsRewardAdLoaded());
    AdProviderInstance::Current()->LoadRewardAd();
    RewardedVideoSdk::WaitIdle();
    EXPECT_TRUE(AdProviderInstance::Current()->IsRewardAdLoaded());
    EXPECT_TRUE(log.Has("onRewardVideoAdLoad"));
    EXPECT_TRUE(log.Has("onRewardVideoCached"));
    EXPECT_TRUE(log.Has("On Idle"));  // the download listener was attached
    EXPECT_TRUE(log.Has("rewardAdObject: " + Provider()->RewardAdObject()->Describe()));
}

TEST_F(AdProviderTest, TheRewardArrivesOffTheMainThreadAndIsGrantedOnceInTheNextFrame) {
    StartUp();
    Screen screen{"settle RewardBackHandler"};
    auto shownAd = Provider()->RewardAdObject();
    screen.BtnAdOnClick();
    EXPECT_TRUE(log.Has("Try play reward ad"));
    // Nothing happens before the UI thread runs the show step.
    RewardedVideoSdk::WaitIdle();
    // The wait also lets the click's reload be answered, yet no reward comes, because the show
    // step is still in the UI thread's queue.
    EXPECT_EQ(screen.callbacks, 0);

    UiThread::Pump();
    RewardedVideoSdk::WaitIdle();
    EXPECT_EQ(screen.callbacks, 1);
    EXPECT_FALSE(screen.callbackOnMain);
    EXPECT_EQ(screen.granted, 0);  // the callback only set the flag
    EXPECT_TRUE(screen.ADOver.IsSet());
    EXPECT_TRUE(log.Has("settle RewardBackHandler"));
    EXPECT_TRUE(log.Has("play reward ad"));
    EXPECT_TRUE(log.Has("onRewardVerify cb:set"));

    screen.Frame();
    EXPECT_EQ(screen.granted, 1);
    EXPECT_FALSE(screen.ADOver.IsSet());
    // Further frames find the flag already taken: one callback, one grant.
    Frame({&screen});
    Frame({&screen});
    EXPECT_EQ(screen.granted, 1);
    EXPECT_EQ(screen.callbacks, 1);
}

TEST_F(AdProviderTest, AShowIsFollowedByALoadThatReplacesTheShownAd) {
    StartUp();
    Screen screen{"offline RewardBackHandler"};
    auto before = Provider()->RewardAdObject();
    screen.BtnAdOnClick();
    RewardedVideoSdk::WaitIdle();  // the load after the show answered before the show step runs
    auto after = Provider()->RewardAdObject();
    ASSERT_TRUE(after);
    EXPECT_NE(after->Id(), before->Id());
    Frame({&screen});
    // The show step reads the held ad when it runs: the fresh one was shown, the old one never was.
    EXPECT_TRUE(after->WasShown());
    EXPECT_FALSE(before->WasShown());
    EXPECT_EQ(screen.granted, 1);
}

TEST_F(AdProviderTest, ARequestBeforeAnyAdHasLoadedDoesNothingAndStartsALoad) {
    // Loads stay unanswered in this mode, so the provider holds no ad when the button is pressed.
    RewardedVideoSdk::SetMode(rv::Mode::None);
    StartUp();
    Screen screen{"radio RewardBackHandler"};
    screen.BtnAdOnClick();
    EXPECT_TRUE(log.Has("Reward ad not loaded"));
    EXPECT_FALSE(log.Has("Try play reward ad"));
    // A refused play request queues no show step at all.
    EXPECT_EQ(UiThread::Pending(), 0u);
    EXPECT_EQ(RewardedVideoSdk::UnansweredLoads(), 2u);  // the preload and the one after the click
    Frame({&screen});
    EXPECT_EQ(screen.granted, 0);
    EXPECT_EQ(screen.callbacks, 0);
    EXPECT_TRUE(screen.ADOver.Take() == false);
}

TEST_F(AdProviderTest, AFailedLoadOnlyLogsAndKeepsTheHeldAd) {
    StartUp();
    auto held = Provider()->RewardAdObject();
    ASSERT_TRUE(held);
    // Switched only after StartUp, so that there is a held ad for the failure to leave alone.
    RewardedVideoSdk::SetMode(rv::Mode::Fail);
    RewardedVideoSdk::SetStandInSettings({0.0f, 5.0f});
    AdProviderInstance::Current()->LoadRewardAd();
    RewardedVideoSdk::WaitIdle();
    EXPECT_TRUE(log.Has("onError code:20001 message:no ad to fill slot 945218317"));
    EXPECT_EQ(Provider()->RewardAdObject(), held);

    // With no ad ever loaded, failures leave the provider without one.
    AdProviderInstance::Init();
    // The new Init dropped the provider that held the earlier ad, and the mode is still Fail.
    AdProviderInstance::Current()->LoadRewardAd();
    RewardedVideoSdk::WaitIdle();
    EXPECT_FALSE(AdProviderInstance::Current()->IsRewardAdLoaded());
}

TEST_F(AdProviderTest, TheRewardGoesToTheCallbackRegisteredLast) {
    StartUp();  // loaded while nobody listened
    Screen first{"offline RewardBackHandler"}, second{"settle RewardBackHandler"};
    AdProviderInstance::Current()->ListenToAdRewarded(
        [&](bool v, int a, const std::string& n) { first.RewardBackHandler(v, a, n); });
    AdProviderInstance::Current()->LoadRewardAd();  // this ad copies the first screen's callback
    RewardedVideoSdk::WaitIdle();
    // The click registers the second screen's callback over the first's. The reward must follow
    // the provider's current callback, not the copy an ad took when it was loaded.
    second.BtnAdOnClick();
    Frame({&first, &second});
    EXPECT_EQ(first.granted, 0);
    EXPECT_EQ(second.granted, 1);
    EXPECT_TRUE(log.Has("onAdRewardCallBack:set"));  // the listener's own (stale) copy
}

TEST_F(AdProviderTest, ARewardWithAFalseVerifiedFlagStillCounts) {
    StartUp();
    Screen screen{"radio RewardBackHandler"};
    AdProviderInstance::Current()->ListenToAdRewarded(
        [&](bool v, int a, const std::string& n) { screen.RewardBackHandler(v, a, n); });
    // Built by hand and tied to no ad, the listener still reaches the screen, because it looks up
    // the callback on the current provider.
    pellorin::RvDesktopRewardVideoInteractionCallback listener;
    listener.OnRewardVerify(false, 0, "");
    screen.Frame();
    EXPECT_EQ(screen.granted, 1);
}

TEST_F(AdProviderTest, ClosedAndCompleteActionsAttachedAtLoadRunOnTheSdkThread) {
    AdProviderInstance::Init();
    std::atomic<int> closed{0}, completed{0};
    std::atomic<bool> onMain{false};
    auto main = std::this_thread::get_id();
    AdProviderInstance::Current()->ListenToAdClosed([&] {
        if (std::this_thread::get_id() == main) onMain = true;
        ++closed;
    });
    // The AdAction wrapper picks the overload for the completion action, not the one for the
    // three-argument reward callback.
    AdProviderInstance::Current()->ListenToAdRewarded(pellorin::AdAction([&] { ++completed; }));
    AdProviderInstance::Current()->LoadRewardAd();
    RewardedVideoSdk::WaitIdle();
    // Actions registered after the load are not attached to that ad.
    AdProviderInstance::Current()->ListenToAdClosed([&] { closed += 100; });
    AdProviderInstance::Current()->PlayRewardAd();
    UiThread::Pump();
    RewardedVideoSdk::WaitIdle();
    // The late action adds 100 so that it shows: 1 means only the attached action ran, 101 would
    // mean both did, and 100 only the late one.
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(onMain);
    EXPECT_TRUE(log.Has("onAdShow"));
    EXPECT_TRUE(log.Has("onVideoComplete"));
    EXPECT_TRUE(log.Has("onAdClose"));
}

TEST_F(AdProviderTest, ClosingTheAdEarlyGrantsNothing) {
    // Keeps the session instead of showing anything, so the test decides when the ad completes or
    // closes.
    struct Presenter : rv::AdPresenter {
        std::shared_ptr<rv::AdSession> session;
        void Present(std::shared_ptr<rv::AdSession> s) override { session = std::move(s); }
    } presenter;
    RewardedVideoSdk::SetMode(rv::Mode::Normal);
    RewardedVideoSdk::SetPresenter(&presenter);
    StartUp();
    Screen screen{"settle RewardBackHandler"};
    screen.BtnAdOnClick();
    Frame({&screen});
    ASSERT_TRUE(presenter.session);
    // Closed with no completion reported before it, so no reward callback may follow.
    presenter.session->ReportClosed();
    Frame({&screen});
    EXPECT_EQ(screen.granted, 0);
    EXPECT_FALSE(log.Has("settle RewardBackHandler"));

    // Watched to the end the next time: granted once. The click's own reload may have been answered
    // before its show step ran (then the fresh ad was the one shown): a load answered now makes sure an
    // unshown ad is held, whichever way that went.
    AdProviderInstance::Current()->LoadRewardAd();
    RewardedVideoSdk::WaitIdle();
    screen.BtnAdOnClick();
    Frame({&screen});
    // By now the presenter holds the second ad's session. Completion earns the reward; the close
    // that follows must not add another.
    presenter.session->ReportComplete();
    Frame({&screen});
    presenter.session->ReportClosed();
    Frame({&screen});
    // The total over both ads: 0 from the one closed early and 1 from the one watched to its end.
    EXPECT_EQ(screen.granted, 1);
}

TEST(AdRewardFlagTest, ManySettersOnOtherThreadsGiveOneGrantPerTake) {
    AdRewardFlag flag;
    EXPECT_FALSE(flag.Take());
    std::vector<std::thread> threads;
    for (int i = 0; i < 4; ++i)
        threads.emplace_back([&] {
            for (int j = 0; j < 1000; ++j) flag.Set();
        });
    // All 4000 sets are finished before the first Take, so none can set the flag again between the
    // two Takes.
    for (auto& t : threads) t.join();
    EXPECT_TRUE(flag.Take());
    EXPECT_FALSE(flag.Take());
}

class RvAdSettingsTest : public ::testing::Test {
  protected:
    // Named after the running test, so tests do not share a settings folder.
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() /
        ("pellorin-rvads-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    // Removing a folder that was never created is not an error, which covers the test that loads
    // the authored assets.
    void TearDown() override { std::filesystem::remove_all(dir); }
};

// Checks only the lengths, 7 and 9, so the authored ids can change without touching this test.
TEST_F(RvAdSettingsTest, TheAuthoredIdsLoad) {
    auto s = pellorin::RvAdSettings::Load(engine::AssetRoot(PELLORIN_DEFAULT_ASSETS));
    EXPECT_EQ(s.appId.size(), 7u);
    EXPECT_EQ(s.codeId.size(), 9u);
}

// Ids may be JSON strings or numbers and both load as strings. A six-digit app id, a letter among
// nine characters and a missing id are each reported at the id's own path; a missing section is
// reported at the section's.
TEST_F(RvAdSettingsTest, IdsMustBeNumbersOfTheirLength) {
    struct Case {
        const char* json;
        const char* path;  // empty: loads
    };
    const Case cases[] = {
        {R"({"RvDesktopProvider": {"appId": "5083524", "codeId": "945218317"}})", ""},
        {R"({"RvDesktopProvider": {"appId": 5083524, "codeId": 945218317}})", ""},
        {R"({"RvDesktopProvider": {"appId": "508352", "codeId": "945218317"}})", "/RvDesktopProvider/appId"},
        {R"({"RvDesktopProvider": {"appId": "5083524", "codeId": "94521831a"}})",
         "/RvDesktopProvider/codeId"},
        {R"({"RvDesktopProvider": {"appId": "5083524"}})", "/RvDesktopProvider/codeId"},
        {R"({})", "/RvDesktopProvider"},
    };
    for (const Case& c : cases) {
        std::filesystem::create_directories(dir / "settings");
        // The temporary stream closes at the end of this statement, so the file is complete before
        // Load reads it. Opening it also truncates the previous case's text.
        std::ofstream(dir / "settings" / "ads.json") << c.json;
        try {
            auto s = pellorin::RvAdSettings::Load(engine::AssetRoot(dir));
            // Reached only when Load did not throw, so a case that names an error path fails here
            // instead of passing unnoticed.
            EXPECT_STREQ(c.path, "") << c.json;
            EXPECT_EQ(s.appId, "5083524");
            EXPECT_EQ(s.codeId, "945218317");
        } catch (const engine::AssetError& e) {
            EXPECT_EQ(e.JsonPath(), c.path) << c.json << ": " << e.what();
        }
    }
}

}  // namespace
