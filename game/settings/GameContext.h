#pragma once
// What the application hands to the game before the scene is built: where the assets are, both
// settings configurations, the data folder and the test flag chosen on the command line.
#include <filesystem>
#include <memory>

#include "engine/assets/Json.h"
#include "engine/core/World.h"
#include "game/settings/SettingsLoader.h"

namespace pellorin {

class GameContext : public engine::Subsystem {
  public:
    GameContext(engine::AssetRoot assets, SettingsBundle production, SettingsBundle test, bool isTest,
                std::filesystem::path dataDir)
        : assets_(std::move(assets)),
          production_(std::move(production)),
          test_(std::move(test)),
          isTest_(isTest),
          dataDir_(std::move(dataDir)) {}

    const engine::AssetRoot& Assets() const { return assets_; }
    const SettingsBundle& Production() const { return production_; }
    const SettingsBundle& Test() const { return test_; }
    bool IsTest() const { return isTest_; }
    const std::filesystem::path& DataDir() const { return dataDir_; }

    // The context of the world's game; throws std::logic_error when the app did not provide one.
    static GameContext& Of(engine::World& world);

  private:
    engine::AssetRoot assets_;
    SettingsBundle production_;
    SettingsBundle test_;
    bool isTest_;
    std::filesystem::path dataDir_;
};

}  // namespace pellorin
