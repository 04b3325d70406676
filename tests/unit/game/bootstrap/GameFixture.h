#pragma once
// Boots the whole game headless in-process on a fresh data folder, for scenario tests.
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

#include "app/App.h"
#include "engine/core/Log.h"
#include "engine/ui/Translation.h"
#include "game/bootstrap/GameMain.h"
#include "game/economy/GameServices.h"
#include "tests/unit/game/data/ReturningPlayer.h"
#include "game/level/GameLogicController.h"
#include "game/ui/UIManager.h"

namespace pellorin::testing {

class GameFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        dataDir = std::filesystem::temp_directory_path() /
                  ("pellorin_scn_" + std::to_string(::getpid()) + "_" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dataDir);
    }
    void TearDown() override {
        app.reset();
        std::filesystem::remove_all(dataDir);
        // The language is the process's: the next test starts in Chinese.
        engine::SetLanguage(engine::Language::Chinese, {});
    }
    // Starts the game; fails the test with the boot error when it cannot start.
    App& Boot(bool testConfig = true, uint64_t seed = 1) {
        app.reset();
        Options o;
        o.headless = true;
        o.testConfig = testConfig;
        o.seed = seed;
        o.seedGiven = true;
        o.dataDir = dataDir.string();
        o.assetsDir = assetsDir;
        o.lang = lang;
        o.playLevel = playLevel;
        o.unlockTo = unlockTo;
        app = std::make_unique<App>(o);
        app->onWorldCreated = [this, testConfig](engine::World& w) {
            if (!firstRun) pellorin::testing::MarkOnboardingSeen(GameServices::Of(w).Prefs());
            if (onWorldCreated) onWorldCreated(w);
        };
        auto status = app->Boot();
        EXPECT_FALSE(status.has_value()) << app->Error();
        return *app;
    }
    // Straight into a level as --play-level does: the main screen (and the calendar it may have
    // opened) steps aside and the HUD opens.
    void PlayLevel(int id) {
        UIManager::Instance(World())->ClosePanel("MainPanel");
        UIManager::Instance(World())->ClosePanel("CheckInPanel");
        GameMain::Of(World())->GetLogicController()->StartGame(id);
        UIManager::Instance(World())->OpenPanel("GamePanel");
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) app->Frame();
    }
    engine::World& World() { return app->World(); }


    std::filesystem::path dataDir;
    std::string assetsDir;  // empty: the game's own
    std::unique_ptr<App> app;
    // A new player: the story and the lessons are shown.
    bool firstRun = false;
    // --lang for the boot ("zh", "en"); empty: the stored choice, else the desktop's.
    std::string lang;
    // --play-level and --unlock-to for the boot.
    std::optional<int> playLevel, unlockTo;
    // Handed to the app: runs on the new world before its scene is built.
    std::function<void(engine::World&)> onWorldCreated;
};

}  // namespace pellorin::testing
