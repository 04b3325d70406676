// Settings edited while a --test-config game runs: the next level start uses them; a file that fails
// its check is named in the window and the log, and the settings in use stay.
#include <fstream>
#include <sstream>

#include "app/SettingsReload.h"
#include "engine/assets/FileWatcher.h"
#include "engine/ui/UiText.h"
#include "game/data/ScriptUtils.h"
#include "game/ui/ShowDialogPanel.h"
#include "tests/unit/game/bootstrap/GameFixture.h"

namespace pellorin::testing {
namespace {

namespace fs = std::filesystem;

std::string ReadText(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void WriteText(const fs::path& file, const std::string& text) {
    std::ofstream(file, std::ios::trunc) << text;
}

class SettingsReloadTest : public GameFixture {
  protected:
    void SetUp() override {
        GameFixture::SetUp();
        assets = dataDir.string() + "_assets";
        fs::remove_all(assets);
        fs::copy(PELLORIN_DEFAULT_ASSETS, assets, fs::copy_options::recursive);
        assetsDir = assets.string();
        levels = assets / "settings/levels/city0_levels_test.json";
    }
    void TearDown() override {
        GameFixture::TearDown();
        fs::remove_all(assets);
    }
    // Starts level `id` as the main screen does, after giving up the one running.
    const LevelData& StartLevel(int id) {
        GameLogicController* c = GameMain::Of(World())->GetLogicController();
        c->AbandonGame();
        PlayLevel(id);
        Frames(2);
        return c->GetGameScene()->level;
    }
    // The level file with level 1's interval set to `interval`.
    std::string WithInterval(float interval) {
        engine::Json j = engine::LoadJsonFile(levels);
        j["levels"][1]["Interval"] = interval;
        return j.dump(2);
    }
    std::string DialogText() {
        auto* panel = UIManager::Instance(World())->GetShownPanel<ShowDialogPanel_0Btn>();
        return panel && panel->TxtContent ? panel->TxtContent->Text() : "";
    }

    fs::path assets;
    fs::path levels;
};

TEST_F(SettingsReloadTest, AnEditedLevelAppliesAtTheNextLevelStart) {
    Boot();
    ASSERT_NE(app->Reload(), nullptr);
    ASSERT_TRUE(app->Reload()->Watching());
    const float authored = StartLevel(1).Interval;
    WriteText(levels, WithInterval(authored + 0.37f));
    // The running level keeps its values; the next start has the new one.
    EXPECT_FLOAT_EQ(GameMain::Of(World())->GetLogicController()->GetGameScene()->level.Interval, authored);
    EXPECT_FLOAT_EQ(StartLevel(1).Interval, authored + 0.37f);
    EXPECT_FLOAT_EQ(pellorin::GameServices::Of(World()).GetGameLevels().levels[1].Interval, authored + 0.37f);
    EXPECT_TRUE(app->Reload()->Problem().empty());
    // Without a change, nothing is loaded again.
    EXPECT_FALSE(app->Reload()->BeforeLevelStart());
}

TEST_F(SettingsReloadTest, ABrokenFileIsNamedAndTheOldSettingsStay) {
    struct Case {
        const char* name;
        std::function<std::string(const std::string& good)> text;
        const char* named;  // what the message names
    };
    const Case cases[] = {
        {"not JSON", [](const std::string&) { return std::string("{\"levels\": [ {"); }, "city0_levels_test.json"},
        {"a wrong value",
         [](const std::string& good) {
             engine::Json j = engine::Json::parse(good);
             j["levels"][1]["Interval"] = "fast";
             return j.dump(2);
         },
         "Interval"},
    };
    Boot();
    const float authored = StartLevel(1).Interval;
    const std::string good = ReadText(levels);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteText(levels, c.text(good));
        EXPECT_FLOAT_EQ(StartLevel(1).Interval, authored);
        EXPECT_NE(app->Reload()->Problem().find(c.named), std::string::npos) << app->Reload()->Problem();
        EXPECT_TRUE(app->PanelShown(ShowDialogPanel_0Btn::PanelName));
        EXPECT_NE(DialogText().find(c.named), std::string::npos) << DialogText();
        UIManager::Instance(World())->ClosePanel(ShowDialogPanel_0Btn::PanelName);
    }
    EXPECT_NE(ReadText(dataDir / "pellorin.log").find("the old ones stay"), std::string::npos);
    // Mended, the file applies again.
    WriteText(levels, WithInterval(authored + 0.5f));
    EXPECT_FLOAT_EQ(StartLevel(1).Interval, authored + 0.5f);
    EXPECT_TRUE(app->Reload()->Problem().empty());
}

// A screen's template edited while the game runs: it passes the start's check, and the screen shows the
// edit the next time it opens (one on screen keeps its look until it is closed); a broken edit is named
// and the screen keeps the template it had.
TEST_F(SettingsReloadTest, AnEditedScreenIsMadeAnewAtItsNextOpening) {
    const fs::path pause = assets / "templates/ui/PausePanel.json";
    const std::string good = ReadText(pause);
    auto withCaption = [&good](const std::string& caption) {
        std::string text = good;
        const std::string was = "\"继续游戏\"";
        text.replace(text.find(was), was.size(), "\"" + caption + "\"");
        return text;
    };
    auto caption = [this]() -> std::string {
        UIManager* ui = UIManager::Instance(World());
        BasePanel* panel = ui->OpenPanel("PausePanel");
        engine::SceneObject* resume = panel ? ScriptUtils::FindTheChildNode(&panel->Owner(), "BtnResume") : nullptr;
        engine::SceneObject* text = resume ? ScriptUtils::FindTheChildNode(resume, "Caption") : nullptr;
        const std::string said = text && text->GetComponent<engine::UiText>() ? text->GetComponent<engine::UiText>()->Text() : "";
        ui->ClosePanel("PausePanel");
        return said;
    };
    Boot();
    ASSERT_NE(app->Reload(), nullptr);
    EXPECT_EQ(caption(), "继续游戏");
    // Open while edited: it keeps its look until closed, then is made anew.
    UIManager::Instance(World())->OpenPanel("PausePanel");
    WriteText(pause, withCaption("接着玩"));
    EXPECT_TRUE(app->Reload()->PollTemplates());
    EXPECT_EQ(app->Reload()->ScreensWaiting(), std::vector<std::string>{"PausePanel"});
    UIManager::Instance(World())->ClosePanel("PausePanel");
    EXPECT_FALSE(app->Reload()->PollTemplates()) << "nothing new to take";
    EXPECT_TRUE(app->Reload()->ScreensWaiting().empty());
    EXPECT_EQ(caption(), "接着玩");
    // A component no one registered: refused, named, and the screen stays as it was.
    std::string broken = withCaption("坏了");
    const std::string type = "\"type\": \"PausePanel\"";
    broken.replace(broken.find(type), type.size(), "\"type\": \"NoSuchPanel\"");
    WriteText(pause, broken);
    EXPECT_FALSE(app->Reload()->PollTemplates());
    EXPECT_NE(app->Reload()->Problem().find("PausePanel.json"), std::string::npos) << app->Reload()->Problem();
    UIManager::Instance(World())->ClosePanel(ShowDialogPanel_0Btn::PanelName);
    EXPECT_EQ(caption(), "接着玩");
}

TEST_F(SettingsReloadTest, OnlyTheTestConfigurationWatches) {
    Boot(/*testConfig=*/false);
    EXPECT_EQ(app->Reload(), nullptr);
}

TEST(FileWatcher, ReportsWrittenReplacedAndNewFilesBelowItsFolder) {
    const fs::path root = fs::temp_directory_path() / ("pellorin_watch_" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "levels");
    WriteText(root / "levels/a.json", "1");
    engine::FileWatcher watcher(root);
    ASSERT_TRUE(watcher.Ok()) << watcher.Error();
    EXPECT_TRUE(watcher.Poll().empty());
    WriteText(root / "levels/a.json", "2");  // written in place
    WriteText(root / "b.tmp", "3");
    fs::rename(root / "b.tmp", root / "b.json");  // saved as a new copy renamed over
    fs::create_directories(root / "farm");
    const std::vector<fs::path> first = watcher.Poll();
    EXPECT_EQ(first, (std::vector<fs::path>{"b.json", "b.tmp", "levels/a.json"}));
    WriteText(root / "farm/c.json", "4");  // in a folder made after the start
    EXPECT_EQ(watcher.Poll(), std::vector<fs::path>{"farm/c.json"});
    EXPECT_TRUE(watcher.Poll().empty());
    fs::remove_all(root);
    EXPECT_FALSE(engine::FileWatcher(root).Ok());
}

}  // namespace
}  // namespace pellorin::testing
