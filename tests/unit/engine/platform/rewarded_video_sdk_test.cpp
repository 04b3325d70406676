/*
 * Exercises the rewarded video SDK without a world or an ad player: loading, showing, refusals,
 * shutdown, the UI thread's task queue and the reading of its settings file. A load hands an ad to
 * a load listener, and showing that ad either completes at once in Instant mode or passes a
 * session to the registered presenter in Normal mode. The test then reports clicks, completion and
 * closing on the session, and the SDK turns these into listener events on its own thread.
 * WaitIdle() comes before a check of the recorded events, so that late or surplus ones are seen
 * too.
 */
#include "engine/platform/RewardedVideoSdk.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/assets/Json.h"
#include "tests/unit/engine/platform/AdsTestSupport.h"

namespace {

using ads_test::InteractionRecorder;
using ads_test::LoadRecorder;
using engine::RewardedVideoSdk;
using engine::UiThread;
namespace rv = engine::rv;

// Adds nothing to the fixture but a suite name; InitSdk(), LoadOne(), `main_` and `log` are
// inherited.
class RewardedVideoSdkTest : public ads_test::SdkFixture {};

// A presenter that lets the test play the part of the ad player.
struct TestPresenter : rv::AdPresenter {
    // Entry i here and entry i of `threads` belong to the same Present() call. Holding the
    // sessions keeps them usable after they close, which the tests need to send late reports.
    std::vector<std::shared_ptr<rv::AdSession>> sessions;
    std::vector<std::thread::id> threads;
    void Present(std::shared_ptr<rv::AdSession> s) override {
        sessions.push_back(std::move(s));
        threads.push_back(std::this_thread::get_id());
    }
};

TEST_F(RewardedVideoSdkTest, ModeNamesRoundTrip) {
    for (auto m : {rv::Mode::Normal, rv::Mode::Instant, rv::Mode::None, rv::Mode::Fail})
        EXPECT_EQ(rv::ParseMode(rv::ModeName(m)), m);
    // Names are matched by case, so a capitalised one is refused.
    EXPECT_FALSE(rv::ParseMode("Instant"));
    EXPECT_FALSE(rv::ParseMode(""));
}

TEST_F(RewardedVideoSdkTest, LoadIsAnsweredOnTheSdkThreadWithTheAdThenCached) {
    InitSdk();
    // The two modes answer a load in the same way; they part at the show.
    for (auto mode : {rv::Mode::Normal, rv::Mode::Instant}) {
        RewardedVideoSdk::SetMode(mode);
        auto listener = std::make_shared<LoadRecorder>();
        RewardedVideoSdk::GetAdManager().CreateAdLoader().LoadRewardVideoAd(ads_test::GoodSlot(), listener);
        ASSERT_TRUE(listener->WaitFor(2)) << rv::ModeName(mode);
        EXPECT_EQ(listener->Events(), (std::vector<std::string>{"loaded", "cached"})) << rv::ModeName(mode);
        EXPECT_TRUE(listener->NoneOn(main_));
        ASSERT_TRUE(listener->Ad());
        EXPECT_EQ(listener->Ad()->Slot().codeId, "945218317");
        EXPECT_EQ(listener->Ad()->DurationSeconds(), 5.0f);
        EXPECT_FALSE(listener->Ad()->WasShown());
    }
}

TEST_F(RewardedVideoSdkTest, EachLoadDeliversANewAd) {
    InitSdk();
    auto a = LoadOne();
    auto b = LoadOne();
    ASSERT_TRUE(a && b);
    // Both loads use the same kind of slot, so the id is what tells the two ads apart.
    EXPECT_NE(a->Id(), b->Id());
}

TEST_F(RewardedVideoSdkTest, LoadErrorsCarryACodeAndAMessage) {
    struct Case {
        const char* name;
        bool init;
        const char* appId;
        const char* codeId;
        rv::Mode mode;
        int code;
        const char* message;
    };
    // Each case breaks one thing and leaves the rest valid, so the code and message can have a
    // single cause. For example "50835" has five digits where seven are needed, and "94521831x"
    // has the right length but ends in a letter.
    const Case cases[] = {
        {"before Init", false, "", "945218317", rv::Mode::Normal, rv::error::kNotInitialised,
         "the SDK is not initialised"},
        {"short app id", true, "50835", "945218317", rv::Mode::Instant, rv::error::kBadAppId,
         "application id \"50835\" is not 7 digits"},
        {"letters in the slot id", true, ads_test::kGoodAppId, "94521831x", rv::Mode::Normal,
         rv::error::kBadCodeId, "slot code id \"94521831x\" is not 9 digits"},
        {"fail mode", true, ads_test::kGoodAppId, "945218317", rv::Mode::Fail, rv::error::kNoFill,
         "no ad to fill slot 945218317"},
    };
    for (const Case& c : cases) {
        // Starts each case from an uninitialised SDK, so the application id of the case before
        // cannot linger.
        RewardedVideoSdk::Shutdown();
        RewardedVideoSdk::SetMode(c.mode);
        // A malformed application id is not reported here but by the load that follows, through
        // its listener.
        if (c.init) InitSdk(c.appId);
        auto slot = ads_test::GoodSlot();
        slot.codeId = c.codeId;
        auto listener = std::make_shared<LoadRecorder>();
        RewardedVideoSdk::GetAdManager().CreateAdLoader().LoadRewardVideoAd(slot, listener);
        ASSERT_TRUE(listener->WaitFor(1)) << c.name;
        // WaitFor(1) returns at the first event; going idle as well lets an unwanted second one
        // show up in the comparison.
        RewardedVideoSdk::WaitIdle();
        EXPECT_EQ(listener->Events(),
                  std::vector<std::string>{"error " + std::to_string(c.code) + " " + c.message})
            << c.name;
        EXPECT_TRUE(listener->NoneOn(main_)) << c.name;
        EXPECT_FALSE(listener->Ad()) << c.name;
    }
}

TEST_F(RewardedVideoSdkTest, NoneModeNeverAnswersAndShutdownLetsTheListenerGo) {
    InitSdk();
    RewardedVideoSdk::SetMode(rv::Mode::None);
    auto listener = std::make_shared<LoadRecorder>();
    // Watches the recorder without owning it. After the reset below the waiting request is its
    // sole owner, so `weak` tells whether the SDK still holds the listener.
    std::weak_ptr<LoadRecorder> weak = listener;
    RewardedVideoSdk::GetAdManager().CreateAdLoader().LoadRewardVideoAd(ads_test::GoodSlot(), listener);
    listener.reset();
    RewardedVideoSdk::WaitIdle();
    EXPECT_EQ(RewardedVideoSdk::UnansweredLoads(), 1u);
    ASSERT_FALSE(weak.expired());  // the request still waits
    EXPECT_TRUE(weak.lock()->Events().empty());
    // Shutdown drops the waiting request without answering it, which frees the recorder.
    RewardedVideoSdk::Shutdown();
    EXPECT_EQ(RewardedVideoSdk::UnansweredLoads(), 0u);
    EXPECT_TRUE(weak.expired());
}

TEST_F(RewardedVideoSdkTest, InstantShowCompletesAtOnceWithAVerifiedReward) {
    InitSdk();
    RewardedVideoSdk::SetMode(rv::Mode::Instant);
    auto ad = LoadOne();
    ASSERT_TRUE(ad);
    auto events = std::make_shared<InteractionRecorder>();
    ad->SetRewardAdInteractionListener(events);
    // No presenter is registered: Instant mode does without one and runs straight from show to
    // close.
    ad->ShowRewardVideoAd();
    ASSERT_TRUE(events->WaitFor(4));
    RewardedVideoSdk::WaitIdle();
    EXPECT_EQ(events->Events(),
              (std::vector<std::string>{"show", "complete", "reward true 1 Coin", "close"}));
    EXPECT_TRUE(events->NoneOn(main_));
    EXPECT_TRUE(ad->WasShown());
}

TEST_F(RewardedVideoSdkTest, NormalShowPlaysInThePresenterUntilItCompletesAndCloses) {
    InitSdk();
    TestPresenter presenter;
    RewardedVideoSdk::SetPresenter(&presenter);
    auto ad = LoadOne();
    ASSERT_TRUE(ad);
    auto events = std::make_shared<InteractionRecorder>();
    ad->SetRewardAdInteractionListener(events);
    ad->ShowRewardVideoAd();
    // No wait is needed before this check, because Present() runs inside ShowRewardVideoAd() on
    // the calling thread. The listener's "show" travels through the SDK's thread and does need
    // one.
    ASSERT_EQ(presenter.sessions.size(), 1u);
    auto session = presenter.sessions[0];
    EXPECT_EQ(presenter.threads[0], main_);
    EXPECT_EQ(session->AdId(), ad->Id());
    EXPECT_EQ(session->DurationSeconds(), 5.0f);
    RewardedVideoSdk::WaitIdle();
    EXPECT_EQ(events->Events(), std::vector<std::string>{"show"});

    session->ReportBarClick();
    // One completion report yields two events, "complete" and then the reward, in that order.
    session->ReportComplete();
    session->ReportComplete();  // repeated: ignored
    RewardedVideoSdk::WaitIdle();
    EXPECT_EQ(events->Events(), (std::vector<std::string>{"show", "bar", "complete", "reward true 1 Coin"}));
    // The reward does not end the session: it stays open, and would still accept a bar click,
    // until the close is reported.
    session->ReportClosed();
    session->ReportClosed();
    session->ReportBarClick();  // after the close: ignored
    RewardedVideoSdk::WaitIdle();
    EXPECT_EQ(events->Events(),
              (std::vector<std::string>{"show", "bar", "complete", "reward true 1 Coin", "close"}));
    EXPECT_TRUE(events->NoneOn(main_));
}

TEST_F(RewardedVideoSdkTest, ClosingBeforeTheEndGivesNoReward) {
    InitSdk();
    TestPresenter presenter;
    RewardedVideoSdk::SetPresenter(&presenter);
    auto ad = LoadOne();
    auto events = std::make_shared<InteractionRecorder>();
    ad->SetRewardAdInteractionListener(events);
    ad->ShowRewardVideoAd();
    ASSERT_EQ(presenter.sessions.size(), 1u);
    // The first close settles the session, so the completion after it neither produces events nor
    // marks the session as completed.
    presenter.sessions[0]->ReportClosed();
    presenter.sessions[0]->ReportComplete();  // too late
    RewardedVideoSdk::WaitIdle();
    EXPECT_EQ(events->Events(), (std::vector<std::string>{"show", "close"}));
    EXPECT_FALSE(presenter.sessions[0]->Completed());
}

TEST_F(RewardedVideoSdkTest, RefusedShowsReportAVideoError) {
    InitSdk();
    auto first = LoadOne();
    auto second = LoadOne();
    auto events = std::make_shared<InteractionRecorder>();
    first->SetRewardAdInteractionListener(events);
    second->SetRewardAdInteractionListener(events);

    // No ad player registered.
    first->ShowRewardVideoAd();
    RewardedVideoSdk::WaitIdle();
    EXPECT_EQ(events->Events(), std::vector<std::string>{"video error"});

    TestPresenter presenter;
    RewardedVideoSdk::SetPresenter(&presenter);
    first->ShowRewardVideoAd();  // spent by the refused show
    second->ShowRewardVideoAd();
    auto third = LoadOne();
    third->SetRewardAdInteractionListener(events);
    third->ShowRewardVideoAd();  // while the second one plays
    RewardedVideoSdk::WaitIdle();
    EXPECT_EQ(presenter.sessions.size(), 1u);
    // In order: the first ad without a presenter, the first ad again although spent, the second ad
    // playing, and the third refused because the second is still open.
    EXPECT_EQ(events->Events(),
              (std::vector<std::string>{"video error", "video error", "show", "video error"}));

    // Once the player has closed, another ad may play.
    presenter.sessions[0]->ReportClosed();
    auto fourth = LoadOne();
    fourth->SetRewardAdInteractionListener(events);
    fourth->ShowRewardVideoAd();
    EXPECT_EQ(presenter.sessions.size(), 2u);
}

TEST_F(RewardedVideoSdkTest, AfterShutdownAdsFromBeforeStaySilent) {
    InitSdk();
    TestPresenter presenter;
    RewardedVideoSdk::SetPresenter(&presenter);
    auto playing = LoadOne();
    auto kept = LoadOne();
    auto events = std::make_shared<InteractionRecorder>();
    playing->SetRewardAdInteractionListener(events);
    kept->SetRewardAdInteractionListener(events);
    playing->ShowRewardVideoAd();
    ASSERT_EQ(presenter.sessions.size(), 1u);
    // Lets "show" be delivered before the shutdown, so that the list checked at the end has a
    // known start.
    RewardedVideoSdk::WaitIdle();
    RewardedVideoSdk::Shutdown();

    // Whatever the old player or the game still does with them reaches nobody.
    presenter.sessions[0]->ReportComplete();
    presenter.sessions[0]->ReportClosed();
    InitSdk();
    // With the SDK running again and a presenter in place, the kept ad would have somewhere to
    // play. Its silence therefore comes from belonging to the time before the shutdown, and not
    // even a "video error" is reported for it.
    RewardedVideoSdk::SetPresenter(&presenter);
    kept->ShowRewardVideoAd();
    RewardedVideoSdk::WaitIdle();
    EXPECT_EQ(events->Events(), std::vector<std::string>{"show"});
    EXPECT_EQ(presenter.sessions.size(), 1u);
}

TEST_F(RewardedVideoSdkTest, TheDownloadListenerOnlyHearsIdle) {
    // Records each callback under its own word, so an unexpected one shows up by name in the
    // comparison.
    struct Downloads : rv::DownloadListener, ads_test::Recorder {
        void OnIdle() override { Add("idle"); }
        void OnDownloadActive(int64_t, int64_t, const std::string&, const std::string&) override {
            Add("active");
        }
        void OnDownloadPaused(int64_t, int64_t, const std::string&, const std::string&) override {
            Add("paused");
        }
        void OnDownloadFailed(int64_t, int64_t, const std::string&, const std::string&) override {
            Add("failed");
        }
        void OnDownloadFinished(int64_t, const std::string&, const std::string&) override { Add("finished"); }
        void OnInstalled(const std::string&, const std::string&) override { Add("installed"); }
    };
    InitSdk();
    RewardedVideoSdk::SetMode(rv::Mode::Instant);
    auto ad = LoadOne();
    auto downloads = std::make_shared<Downloads>();
    ad->SetDownloadListener(downloads);
    ad->ShowRewardVideoAd();
    RewardedVideoSdk::WaitIdle();
    EXPECT_EQ(downloads->Events(), std::vector<std::string>{"idle"});
    EXPECT_TRUE(downloads->NoneOn(main_));
}

TEST_F(RewardedVideoSdkTest, UiThreadRunsPostedTasksInOrderOnThePumpingThread) {
    std::vector<int> order;
    std::vector<std::thread::id> threads;
    std::thread other([&] {
        UiThread::Post([&] {
            order.push_back(1);
            threads.push_back(std::this_thread::get_id());
        });
    });
    // Joining before the next post fixes the order of the two tasks. The vectors need no lock,
    // because the tasks touch them in Pump() on this thread and not where they were posted.
    other.join();
    UiThread::Post([&] {
        order.push_back(2);
        threads.push_back(std::this_thread::get_id());
        UiThread::Post([&] { order.push_back(3); });  // waits for the next pump
    });
    EXPECT_EQ(UiThread::Pending(), 2u);
    // Pump() returns how many tasks it ran. It takes those queued when it starts, so the one
    // posted by the second task is left for the next call; otherwise a task that posts itself
    // again would keep the pump from returning.
    EXPECT_EQ(UiThread::Pump(), 2);
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    EXPECT_EQ(threads, (std::vector<std::thread::id>{main_, main_}));
    // The third task does not record its thread, which is why `threads` was compared with two
    // entries.
    EXPECT_EQ(UiThread::Pump(), 1);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

TEST_F(RewardedVideoSdkTest, AListenerThatThrowsDoesNotStopTheSdkThread) {
    struct Throwing : LoadRecorder {
        // Throws in place of the inherited recording, so "loaded" is missing from the list below
        // while "cached", the next callback, still arrives.
        void OnRewardVideoAdLoad(std::shared_ptr<rv::RewardVideoAd>) override {
            throw std::runtime_error("boom");
        }
    };
    InitSdk();
    auto bad = std::make_shared<Throwing>();
    RewardedVideoSdk::GetAdManager().CreateAdLoader().LoadRewardVideoAd(ads_test::GoodSlot(), bad);
    RewardedVideoSdk::WaitIdle();
    EXPECT_TRUE(log.Has("rewarded video: a listener failed: boom"));
    EXPECT_EQ(bad->Events(), std::vector<std::string>{"cached"});
    // A fresh load being answered shows that the SDK's thread outlived the exception.
    EXPECT_TRUE(LoadOne());
}

class StandInSettingsTest : public ::testing::Test {
  protected:
    // The test's name is part of the folder's name, so tests of this suite do not share a folder.
    // It can be read here because gtest constructs the fixture while its test is the current one.
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() /
        ("pellorin-ads-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
         ::testing::UnitTest::GetInstance()->current_test_info()->name());
    void Write(const std::string& text) {
        std::filesystem::create_directories(dir / "settings");
        // The temporary stream is closed at the end of the statement, so the text is on disk
        // before Load() reads it. Opening it this way replaces the text of the case before.
        std::ofstream(dir / "settings" / "ads.json") << text;
    }
    // Also fine for a test that wrote nothing, as remove_all does not treat a missing folder as an
    // error.
    void TearDown() override { std::filesystem::remove_all(dir); }
};

TEST_F(StandInSettingsTest, TheAuthoredFileLoads) {
    auto s = rv::StandInSettings::Load(engine::AssetRoot(PELLORIN_DEFAULT_ASSETS));
    // A delay of 0 is allowed, while the advert's length has to lie between 5 and 15 seconds;
    // edits to the shipped settings must stay within these bounds.
    EXPECT_GE(s.loadDelaySeconds, 0.0f);
    EXPECT_GE(s.adSeconds, 5.0f);
    EXPECT_LE(s.adSeconds, 15.0f);
}

TEST_F(StandInSettingsTest, BadValuesNameTheirPath) {
    struct Case {
        const char* json;
        const char* path;
    };
    // The cases cover a negative delay, a length of 0, a text where a number belongs and a missing
    // section. In the last one there is no value to point at, so the path names the section
    // itself.
    const Case cases[] = {
        {R"({"RewardedVideoSdk": {"loadDelaySeconds": -1}})", "/RewardedVideoSdk/loadDelaySeconds"},
        {R"({"RewardedVideoSdk": {"adSeconds": 0}})", "/RewardedVideoSdk/adSeconds"},
        {R"({"RewardedVideoSdk": {"adSeconds": "long"}})", "/RewardedVideoSdk/adSeconds"},
        {R"({"RvDesktopProvider": {}})", "/RewardedVideoSdk"},
    };
    for (const Case& c : cases) {
        Write(c.json);
        try {
            rv::StandInSettings::Load(engine::AssetRoot(dir));
            // Reached when Load() accepts the bad text. It records a failure and lets the loop go
            // on, so one run reports every case that slipped through.
            ADD_FAILURE() << c.json << " loaded";
        } catch (const engine::AssetError& e) {
            EXPECT_EQ(e.JsonPath(), c.path) << c.json << ": " << e.what();
            // The folder differs between tests, so the check looks for the file's name and not its
            // full path.
            EXPECT_NE(std::string(e.File()).find("ads.json"), std::string::npos);
        }
    }
}

}  // namespace
