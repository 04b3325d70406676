#include "tests/unit/game/bootstrap/GameFixture.h"

#include <functional>

#include "engine/audio/AudioSystem.h"
#include "engine/platform/AdPlayer.h"
#include "engine/platform/RewardedVideoSdk.h"
#include "engine/platform/WallClock.h"
#include "game/economy/GameFarm.h"
#include "game/economy/GoldStore.h"
#include "game/services/AdProviderInstance.h"

using namespace pellorin;
using pellorin::testing::GameFixture;

namespace {
class AdvertHold : public GameFixture {
  protected:
    // Frames until `done` holds, at most `limit`; the number of frames it took, or -1.
    int FramesUntil(const std::function<bool()>& done, int limit) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return i;
            Frames(1);
        }
        return done() ? limit : -1;
    }
};
}  // namespace

// A rewarded video shown in the middle of a level holds the level and every sound for as long as it is
// on screen, and a pause of the player's own outlasts it.
TEST_F(AdvertHold, ARewardedVideoHoldsTheLevelAndTheSoundUntilItCloses) {
    Boot();
    PlayLevel(1);
    Frames(30);
    GameLogicController* level = GameMain::Of(World())->GetLogicController();
    auto* player = World().GetSubsystem<engine::AdPlayer>();
    auto* audio = engine::AudioSystem::Of(World());
    ASSERT_TRUE(player && audio);
    auto provider = AdProviderInstance::Current().Get();
    ASSERT_TRUE(provider);
    ASSERT_GE(FramesUntil([&] { return provider->IsRewardAdLoaded(); }, 600), 0);

    provider->PlayRewardAd();
    ASSERT_GE(FramesUntil([&] { return player->IsPlaying(); }, 10), 0);
    Frames(2);
    EXPECT_TRUE(level->IsPausedBy(GameLogicController::PauseSource::Advert));
    EXPECT_TRUE(audio->Holding());
    EXPECT_EQ(World().TimeScale(), 0.0f);
    // The player pauses under the advert: play must not come back with the advert's end.
    level->PauseGame(GameLogicController::PauseSource::Player);

    ASSERT_GE(FramesUntil([&] { return !player->IsPlaying(); }, 60 * 20), 0);
    engine::RewardedVideoSdk::WaitIdle();
    Frames(2);
    EXPECT_FALSE(audio->Holding());
    EXPECT_FALSE(level->IsPausedBy(GameLogicController::PauseSource::Advert));
    EXPECT_TRUE(level->IsPaused());
    level->RestoreGame(GameLogicController::PauseSource::Player);
    EXPECT_GT(World().TimeScale(), 0.0f);
}

// In the menus there is no level to hold; the sound still waits for the advert.
TEST_F(AdvertHold, ARewardedVideoInTheMenusHoldsOnlyTheSound) {
    Boot();
    Frames(5);
    auto* player = World().GetSubsystem<engine::AdPlayer>();
    auto* audio = engine::AudioSystem::Of(World());
    auto provider = AdProviderInstance::Current().Get();
    ASSERT_TRUE(provider && player && audio);
    ASSERT_GE(FramesUntil([&] { return provider->IsRewardAdLoaded(); }, 600), 0);
    provider->PlayRewardAd();
    ASSERT_GE(FramesUntil([&] { return player->IsPlaying(); }, 10), 0);
    Frames(1);
    EXPECT_TRUE(audio->Holding());
    EXPECT_FALSE(GameMain::Of(World())->GetLogicController()->IsPaused());
    player->Close();
    engine::RewardedVideoSdk::WaitIdle();
    Frames(2);
    EXPECT_FALSE(audio->Holding());
}

// On a phone a rewarded video takes the focus; coming back from it is not coming back to the game, so
// the offline income screen waits for a real return.
TEST_F(AdvertHold, FocusComingBackFromAnAdvertOpensNoOfflineScreen) {
    Boot();
    Frames(5);
    GameMain* gm = GameMain::Of(World());
    UserData& user = pellorin::GameServices::Of(gm->GetWorld()).Profile();
    user.AddGold(1e6f);
    ASSERT_EQ(pellorin::GameServices::Of(gm->GetWorld()).GetGameFarm().BuyAnimal(user, 0, 1), StoreReceipt::successed);
    UIManager::Instance(World())->ClosePanel("RewardPanel");
    auto away = [&] {
        gm->OnApplicationFocus(false);
        engine::WallClock::Advance(3600.0);
    };
    away();
    AdProviderInstance::SetAdOnScreen(true);
    Frames(1);
    gm->OnApplicationFocus(true);
    EXPECT_FALSE(UIManager::Instance(World())->IsShown("OfflinePanel"));
    AdProviderInstance::SetAdOnScreen(false);
    Frames(1);
    away();
    gm->OnApplicationFocus(true);
    EXPECT_TRUE(UIManager::Instance(World())->IsShown("OfflinePanel"));
    engine::WallClock::Reset();
}
