/*
 * Plays a rewarded advert through the ad player on a world stepped frame by frame, and compares
 * what the player shows with what the ad's listener hears. The player has to be installed before
 * an advert is shown, since it is what presents the advert. World, UI and clicks run on the test's
 * thread while listener events arrive on the SDK's thread, so the tests let the SDK go idle before
 * they read results. The last test takes the longer road through the game's ad provider and its
 * reward flag.
 */
#include "engine/platform/AdPlayer.h"

#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiText.h"
#include "game/services/AdProviderInstance.h"
#include "game/services/RvDesktopProvider.h"
#include "tests/unit/engine/platform/AdsTestSupport.h"

namespace {

using ads_test::InteractionRecorder;
using engine::AdPlayer;
using engine::RewardedVideoSdk;
namespace rv = engine::rv;

constexpr float kAdSeconds = 5.0f;
// 300 frames for 5 seconds makes 60 frames a second. The tests step to just short of this count
// and then a few frames past it, so they do not depend on the exact frame in which the advert
// ends.
constexpr int kAdFrames = 300;  // 5 s on the manual clock

class AdPlayerTest : public ads_test::SdkFixture {
  protected:
    void SetUp() override {
        SdkFixture::SetUp();
        world = std::make_unique<engine::World>();
        world->AddSubsystem<engine::Input>();
        render = world->AddSubsystem<engine::RenderSystem>(engine::AssetRoot(PELLORIN_DEFAULT_ASSETS));
        engine::RenderConfig cfg;
        cfg.backend = engine::RenderBackend::Headless;
        render->Init(cfg);
        ui = world->AddSubsystem<engine::UiSystem>();
        ui->Attach();
        InitSdk();
    }
    void TearDown() override {
        // The world goes first, while the SDK is still up, because destroying it closes an advert
        // in progress and that close is reported through the SDK. The two provider instances are
        // global, so they are cleared to keep them out of the next test.
        world.reset();
        RewardedVideoSdk::Shutdown();
        pellorin::AdProviderInstance::Current().Set(nullptr);
        pellorin::RvDesktopProvider::Current().Set(nullptr);
        SdkFixture::TearDown();
    }
    // `headless` decides how the advert ends: with false it waits for a click on its close button,
    // with true it closes by itself. It is separate from the render backend, which is Headless
    // either way.
    void Install(bool headless) {
        player = engine::InstallRewardedVideo(*world, rv::Mode::Normal, {0.0f, kAdSeconds}, headless);
    }
    // Loads an ad, asks for its show on the UI thread and runs the frame that opens the player.
    void ShowAd() {
        ad = LoadOne();
        ASSERT_TRUE(ad);
        ad->SetRewardAdInteractionListener(events);
        // The task holds its own shared pointer to the ad. It runs inside the StepFrames(1) below,
        // so the opening frame is already spent when a test starts counting its own.
        engine::UiThread::Post([ad = ad] { ad->ShowRewardVideoAd(); });
        world->StepFrames(1);
        ASSERT_TRUE(player->IsPlaying());
    }
    std::vector<std::string> Events() {
        RewardedVideoSdk::WaitIdle();
        return events->Events();
    }
    std::string CountdownText() {
        auto* o = ui->FindActive(AdPlayer::kCountdownName);
        // A missing countdown gives an empty text, so a comparison with a number fails cleanly
        // instead of following a null pointer.
        return o ? o->GetComponent<engine::UiText>()->Text() : "";
    }

    std::unique_ptr<engine::World> world;
    // These three pointers are borrowed; once a test resets the world it must leave them alone.
    engine::RenderSystem* render = nullptr;
    engine::UiSystem* ui = nullptr;
    AdPlayer* player = nullptr;
    std::shared_ptr<rv::RewardVideoAd> ad;
    // The list is not cleared during a test, so each expectation spells out the whole history
    // since the first show.
    std::shared_ptr<InteractionRecorder> events = std::make_shared<InteractionRecorder>();
};

TEST_F(AdPlayerTest, TheAdvertCountsDownAndOffersItsCloseButtonOnlyAtTheEnd) {
    Install(false);
    ShowAd();
    ASSERT_TRUE(player->Root());
    EXPECT_EQ(CountdownText(), "5");
    EXPECT_FALSE(ui->FindActive(AdPlayer::kCloseButtonName));
    EXPECT_EQ(Events(), std::vector<std::string>{"show"});

    // 298 frames are about 4.97 s, which leaves 0.03 s; the countdown rounds up and still reads 1.
    world->StepFrames(kAdFrames - 2);
    EXPECT_EQ(CountdownText(), "1");
    EXPECT_FALSE(player->CloseButtonShown());
    EXPECT_EQ(Events(), std::vector<std::string>{"show"});

    // This brings the count to 301 frames, about 5.02 s, just past the end.
    world->StepFrames(3);
    EXPECT_TRUE(player->CloseButtonShown());
    EXPECT_EQ(Events(), (std::vector<std::string>{"show", "complete", "reward true 1 Coin"}));
    EXPECT_TRUE(player->IsPlaying());  // it waits for the player to close it

    ASSERT_TRUE(ui->ClickByName(AdPlayer::kCloseButtonName));
    world->StepFrames(1);
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_FALSE(player->Root());
    EXPECT_EQ(Events(), (std::vector<std::string>{"show", "complete", "reward true 1 Coin", "close"}));
}

TEST_F(AdPlayerTest, WhileItPlaysTheAdvertTakesEveryTouch) {
    // A game button under the player.
    auto* game = world->CreateObject("Game");
    game->AddComponent<engine::Canvas>();
    auto* btnObj = world->CreateObject("BtnAds", game);
    btnObj->AddComponent<engine::RectTransform>()->SetSizeDelta({1080, 1920});
    btnObj->AddComponent<engine::UiImage>();
    int clicks = 0;
    btnObj->AddComponent<engine::Button>()->onClick.Add([&] { ++clicks; });
    Install(false);
    ShowAd();
    // A true result here does not mean that the button heard the click: the count below stays at 0
    // because the advert lies over it.
    ASSERT_TRUE(ui->ClickByName("BtnAds"));
    world->StepFrames(1);
    EXPECT_EQ(clicks, 0);
    auto* top = ui->Raycast(ui->ViewportSize() * 0.5f);
    ASSERT_TRUE(top);
    EXPECT_EQ(top->Owner().Name(), "AdBackdrop");
}

TEST_F(AdPlayerTest, HeadlessTheAdvertClosesByItselfAfterItsLengthInFrames) {
    Install(true);
    ShowAd();
    world->StepFrames(kAdFrames - 2);
    EXPECT_TRUE(player->IsPlaying());
    EXPECT_EQ(Events(), std::vector<std::string>{"show"});
    // No click is made, so the close in the list below comes from the player itself.
    world->StepFrames(3);
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_EQ(Events(), (std::vector<std::string>{"show", "complete", "reward true 1 Coin", "close"}));
}

TEST_F(AdPlayerTest, InstallSetsTheModeAndHeadlessRunsAnswerLoadsAtOnce) {
    struct Case {
        rv::Mode mode;
        bool headless;
        float delay;
    };
    // Both cases ask for a delay of 1.5 s. The headless one must end up with 0 and the other keeps
    // 1.5, while the length of 7 s is kept in both. The settings belong to the SDK and not to the
    // world, so the second install also has to replace what the first one left.
    for (const Case& c : {Case{rv::Mode::Fail, true, 0.0f}, Case{rv::Mode::None, false, 1.5f}}) {
        engine::World w;
        auto* p = engine::InstallRewardedVideo(w, c.mode, {1.5f, 7.0f}, c.headless);
        ASSERT_TRUE(p);
        EXPECT_EQ(RewardedVideoSdk::GetMode(), c.mode);
        EXPECT_EQ(RewardedVideoSdk::GetStandInSettings().loadDelaySeconds, c.delay);
        EXPECT_EQ(RewardedVideoSdk::GetStandInSettings().adSeconds, 7.0f);
    }
}

TEST_F(AdPlayerTest, TheCallToActionIsTheAdsBarClick) {
    Install(false);
    ShowAd();
    ASSERT_TRUE(ui->ClickByName(AdPlayer::kActionButtonName));
    world->StepFrames(1);
    EXPECT_EQ(Events(), (std::vector<std::string>{"show", "bar"}));
    EXPECT_TRUE(player->IsPlaying());
    // The advert is for this game: before the reward the tap says so and the advert plays on...
    auto* hint = ui->FindActive(AdPlayer::kHintName);
    ASSERT_TRUE(hint);
    EXPECT_EQ(hint->GetComponent<engine::UiText>()->Text(), AdPlayer::kAlreadyPlaying);
    // ...once the reward is in, it takes the player back to the game as the close button does.
    world->StepFrames(kAdFrames);
    ASSERT_TRUE(player->CloseButtonShown());
    ASSERT_TRUE(ui->ClickByName(AdPlayer::kActionButtonName));
    world->StepFrames(1);
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_EQ(Events(), (std::vector<std::string>{"show", "bar", "complete", "reward true 1 Coin", "bar", "close"}));
}

TEST_F(AdPlayerTest, AWorldTornDownMidAdvertClosesItWithoutReward) {
    Install(false);
    ShowAd();
    world->StepFrames(10);
    // Only 10 of the 300 frames have played, so the close must come without "complete" or a
    // reward.
    world.reset();
    EXPECT_EQ(Events(), (std::vector<std::string>{"show", "close"}));
    // The player is no longer the SDK's presenter: the next show is refused.
    auto next = LoadOne();
    next->SetRewardAdInteractionListener(events);
    next->ShowRewardVideoAd();
    EXPECT_EQ(Events(), (std::vector<std::string>{"show", "close", "video error"}));
}

TEST_F(AdPlayerTest, TheAdvertIsDrawnOverTheGame) {
    // The game's screen: flat red.
    auto* game = world->CreateObject("Game");
    game->AddComponent<engine::Canvas>();
    auto* red = world->CreateObject("Red", game);
    auto* rt = red->AddComponent<engine::RectTransform>();
    rt->SetAnchors({0, 0}, {1, 1});
    rt->SetSizeDelta({0, 0});
    red->AddComponent<engine::UiImage>()->SetColor({1, 0, 0, 1});
    Install(false);
    ShowAd();
    world->StepFrames(30);  // past the fade-in
    engine::FrameImage img;
    // Capture returns an optional that holds a value on failure, so an empty one means the image
    // was filled.
    ASSERT_FALSE(render->Capture(img).has_value());
    int red_pixels = 0, total = 0;
    // Every 16th pixel in both directions is enough to find a patch of the game showing through; a
    // 1080 by 1920 image would give 68 x 120 = 8160 samples.
    for (int y = 0; y < img.height; y += 16)
        for (int x = 0; x < img.width; x += 16) {
            engine::Color c = img.At(x, y);
            ++total;
            if (c.r > 0.9f && c.g < 0.1f && c.b < 0.1f) ++red_pixels;
        }
    EXPECT_EQ(red_pixels, 0) << "of " << total;
    // The sky at the top centre is the backdrop's blue.
    engine::Color sky = img.At(img.width / 2, 8);
    EXPECT_GT(sky.b, sky.r);
}

// The whole road a screen takes, in the window's normal mode: the reward comes after the advert has
// played, the grant happens in a frame of the main thread, once, and the close comes after it.
TEST_F(AdPlayerTest, AScreensRewardIsGrantedOnceAfterTheAdvertHasPlayed) {
    Install(false);
    pellorin::RvDesktopProvider::SetAdSettings({"5083524", "945218317"});
    pellorin::AdProviderInstance::Init();
    pellorin::AdProviderInstance::Current()->LoadRewardAd();
    RewardedVideoSdk::WaitIdle();

    pellorin::AdRewardFlag ADOver;
    int granted = 0;
    // Atomic because the callback writes it on the SDK's thread and the test reads it on its own.
    std::atomic<bool> onMain{false};
    auto main = std::this_thread::get_id();
    pellorin::AdProviderInstance::Current()->ListenToAdRewarded([&](bool, int, const std::string&) {
        if (std::this_thread::get_id() == main) onMain = true;
        ADOver.Set();
    });
    pellorin::AdProviderInstance::Current()->PlayRewardAd();
    pellorin::AdProviderInstance::Current()->LoadRewardAd();
    RewardedVideoSdk::WaitIdle();  // the next ad is in before the show step runs
    auto frame = [&](int n) {
        for (int i = 0; i < n; ++i) {
            world->StepFrames(1);
            // Waiting after each frame lets a reward raised in that frame reach the flag before
            // Take() looks. Take() also clears the flag, so one reward counts once however many
            // frames follow.
            RewardedVideoSdk::WaitIdle();
            if (ADOver.Take()) ++granted;
        }
    };
    // ShowAd() is not used here, so the first of these 298 frames opens the advert. With the 3
    // below the total is 301: one to open it and 300 to play it.
    frame(kAdFrames - 2);
    EXPECT_EQ(granted, 0);
    EXPECT_TRUE(player->IsPlaying());
    frame(3);
    EXPECT_EQ(granted, 1);
    EXPECT_FALSE(onMain);
    ASSERT_TRUE(ui->ClickByName(AdPlayer::kCloseButtonName));
    frame(5);
    EXPECT_EQ(granted, 1);
    EXPECT_FALSE(player->IsPlaying());
    // The ad loaded while the first was being shown is still held, so the next reward can be
    // offered without another load.
    EXPECT_TRUE(pellorin::AdProviderInstance::Current()->IsRewardAdLoaded());
}

}  // namespace
