// Two whole games in one process, each on its own data folder: what one stores, draws, chooses or
// switches stays in its own world.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/App.h"
#include "engine/ui/Translation.h"
#include "game/bootstrap/GameMain.h"
#include "game/data/PlayerPrefsGame.h"
#include "game/economy/GameServices.h"
#include "game/level/GameLogicController.h"
#include "game/screens/menus/SetUpPanel.h"
#include "game/ui/UIManager.h"
#include "tests/unit/game/data/ReturningPlayer.h"

namespace {

using namespace pellorin;

class CountingVibrator : public Vibration::Device {
  public:
    bool IsMobile() const override { return true; }
    void Vibrate(long) override { ++timed; }
    void VibrateDefault() override {}
    int timed = 0;
};

struct Game {
    std::filesystem::path dataDir;
    std::unique_ptr<App> app;

    engine::World& World() { return app->World(); }
    GameServices& Services() { return GameServices::Of(World()); }
    std::optional<engine::PrefsValue> Stored(const std::string& key) { return Services().Prefs().Store().Get(key); }
    std::vector<std::string> Keys() {
        std::vector<std::string> keys;
        for (const auto& e : Services().Prefs().Store().Entries()) keys.push_back(e.key);
        return keys;
    }
    // Straight into a level, as --play-level does, and some seconds of it.
    void Play(int level, int frames) {
        UIManager* ui = UIManager::Instance(World());
        ui->ClosePanel("MainPanel");
        ui->ClosePanel("CheckInPanel");
        GameMain::Of(World())->GetLogicController()->StartGame(level);
        ui->OpenPanel("GamePanel");
        for (int i = 0; i < frames; ++i) app->Frame();
    }
};

class TwoWorldsTest : public ::testing::Test {
  protected:
    void TearDown() override {
        for (Game* g : {&a, &b}) {
            g->app.reset();
            std::filesystem::remove_all(g->dataDir);
        }
        // The translation catalogue is the process's: the next test starts in Chinese.
        engine::SetLanguage(engine::Language::Chinese, {});
    }
    void Boot(Game& g, const char* name, bool testConfig, const std::string& lang, uint64_t seed) {
        g.dataDir = std::filesystem::temp_directory_path() /
                    ("pellorin_two_" + std::to_string(::getpid()) + "_" + name);
        std::filesystem::remove_all(g.dataDir);
        Options o;
        o.headless = true;
        o.testConfig = testConfig;
        o.seed = seed;
        o.seedGiven = true;
        o.dataDir = g.dataDir.string();
        o.lang = lang;
        g.app = std::make_unique<App>(o);
        g.app->onWorldCreated = [](engine::World& w) {
            pellorin::testing::MarkOnboardingSeen(GameServices::Of(w).Prefs());
        };
        ASSERT_FALSE(g.app->Boot().has_value()) << g.app->Error();
        g.app->Frame();
    }

    Game a, b;
};

TEST_F(TwoWorldsTest, TwoGamesOnTwoDataFoldersPlayALevelEachAndShareNothing) {
    // The same seed for both: a shared random source would show as one world carrying on the other's draws.
    Boot(a, "a", /*testConfig=*/true, "zh", 7);
    Boot(b, "b", /*testConfig=*/false, "en", 7);
    ASSERT_NE(&a.Services(), &b.Services());

    std::vector<float> drawsA, drawsB;
    for (int i = 0; i < 4; ++i) drawsA.push_back(a.Services().Random().Value());
    for (int i = 0; i < 4; ++i) drawsB.push_back(b.Services().Random().Value());
    EXPECT_EQ(drawsA, drawsB);

    // Each plays a level of its own with its own gold: A passes, B gives up.
    a.Services().Profile().SetGold(1000.0f);
    b.Services().Profile().SetGold(5.0f);
    a.Play(0, 120);
    b.Play(0, 120);
    GameMain::Of(a.World())->GetLogicController()->SettleGame(true);
    GameMain::Of(b.World())->GetLogicController()->SettleGame(false);
    for (int i = 0; i < 5; ++i) {
        a.app->Frame();
        b.app->Frame();
    }

    // A's store holds only the test configuration's keys, B's only the production ones.
    ASSERT_FALSE(a.Keys().empty());
    ASSERT_FALSE(b.Keys().empty());
    for (const std::string& key : a.Keys()) EXPECT_TRUE(key.ends_with("_Test") || key.ends_with("_Test_Damaged")) << key;
    for (const std::string& key : b.Keys()) EXPECT_EQ(key.find("_Test"), std::string::npos) << key;
    EXPECT_TRUE(a.Services().Prefs().IsTestMode());
    EXPECT_FALSE(b.Services().Prefs().IsTestMode());

    // Each store holds its own progress: A's pass unlocked its next level, B's failure nothing.
    EXPECT_GE(a.Services().Profile().GetCurLevel(), 1);
    EXPECT_EQ(b.Services().Profile().GetCurLevel(), 0);
    EXPECT_EQ(a.Stored("UnlockedCityLevel_Test"), engine::PrefsValue(a.Services().Profile().UnlockedCityLevelJson()));
    EXPECT_EQ(b.Stored("UnlockedCityLevel"), engine::PrefsValue(std::string(R"({"0":0})")));
    EXPECT_EQ(a.Stored("Gold_Test"), engine::PrefsValue(a.Services().Profile().Gold()));
    EXPECT_EQ(b.Stored("Gold"), engine::PrefsValue(b.Services().Profile().Gold()));
    EXPECT_GE(a.Services().Profile().Gold(), 1000.0f);
    EXPECT_LT(b.Services().Profile().Gold(), 1000.0f);

    // The language each world shows is its own choice.
    EXPECT_EQ(a.Services().Language(), engine::Language::Chinese);
    EXPECT_EQ(b.Services().Language(), engine::Language::English);
    EXPECT_EQ(SetUpPanel::LanguageInEffect(a.Services()), engine::Language::Chinese);
    EXPECT_EQ(SetUpPanel::LanguageInEffect(b.Services()), engine::Language::English);

    // Switching vibration off in one world leaves the other's on.
    auto phoneA = std::make_shared<CountingVibrator>();
    auto phoneB = std::make_shared<CountingVibrator>();
    a.Services().Vibration().SetDevice(phoneA);
    b.Services().Vibration().SetDevice(phoneB);
    b.Services().Vibration().SetEnable(false);
    a.Services().Vibration().Vibrate(20);
    b.Services().Vibration().Vibrate(20);
    EXPECT_EQ(phoneA->timed, 1);
    EXPECT_EQ(phoneB->timed, 0);

    // A save failure in one store is that store's alone.
    EXPECT_FALSE(a.Services().Prefs().SaveFailureReport().Any());
    b.Services().Prefs().Store().SetQueryOnly(true);
    b.Services().Profile().SetGold(6.0f);
    b.Services().Prefs().Store().SetQueryOnly(false);
    EXPECT_TRUE(b.Services().Prefs().SaveFailureReport().Any());
    EXPECT_FALSE(a.Services().Prefs().SaveFailureReport().Any());
}

}  // namespace
