// The ad provider a game makes at its start goes with that game: its reward listeners are the game's
// screens, and a provider left behind would hand them to whatever comes next.
#include <gtest/gtest.h>

#include <memory>

#include "engine/platform/RewardedVideoSdk.h"
#include "game/services/AdProviderInstance.h"
#include "game/services/RvDesktopProvider.h"
#include "tests/unit/game/level/LevelTestSupport.h"

namespace {

using pellorin::AdProvider;
using pellorin::AdProviderInstance;
using pellorin::RvDesktopProvider;

class AdProviderLifetime : public ::testing::Test {
  protected:
    void TearDown() override {
        engine::RewardedVideoSdk::Shutdown();
        AdProviderInstance::Current().Set(nullptr);
        RvDesktopProvider::Current().Set(nullptr);
    }
};

TEST_F(AdProviderLifetime, TheGamesProviderGoesWithItAndALaterOneStays) {
    auto game = std::make_unique<level_test::LevelWorld>();
    std::shared_ptr<AdProvider> made = AdProviderInstance::Current().Get();
    ASSERT_TRUE(made);
    EXPECT_EQ(made, std::static_pointer_cast<AdProvider>(RvDesktopProvider::Current().Get()));
    ASSERT_TRUE(engine::RewardedVideoSdk::IsInitialised());
    made.reset();
    game.reset();
    EXPECT_FALSE(AdProviderInstance::Current());
    EXPECT_FALSE(RvDesktopProvider::Current());
    EXPECT_FALSE(engine::RewardedVideoSdk::IsInitialised());

    // A provider made after the game's (by whoever came next) is not the game's to take away.
    game = std::make_unique<level_test::LevelWorld>();
    AdProviderInstance::Init();
    std::shared_ptr<AdProvider> later = AdProviderInstance::Current().Get();
    game.reset();
    EXPECT_EQ(AdProviderInstance::Current().Get(), later);
    EXPECT_TRUE(engine::RewardedVideoSdk::IsInitialised());
}

}  // namespace
