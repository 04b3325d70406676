#include "game/screens/menus/SetUpPanel.h"

#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <variant>

#include "engine/core/Log.h"
#include "engine/platform/AppInfo.h"
#include "game/data/PlayerPrefsGame.h"
#include "game/economy/GameServices.h"
#include "game/screens/menus/AboutPanel.h"
#include "game/services/AudioMgr.h"
#include "game/services/Vibration.h"
#include "tests/unit/game/screens/MenusTestSupport.h"

namespace pellorin::testing {
namespace {

// Stands in for the phone's vibrator and counts what it was asked.
class CountingVibrator : public Vibration::Device {
  public:
    bool IsMobile() const override { return true; }
    void Vibrate(long /*milliseconds*/) override { ++timed; }
    void VibrateDefault() override { ++defaults; }
    int timed = 0;
    int defaults = 0;
};

std::map<std::string, std::string> StoreDump(engine::World& world) {
    std::map<std::string, std::string> out;
    for (auto& e : pellorin::GameServices::Of(world).Prefs().Store().Entries()) out[e.key] = engine::PrefsValueText(e.value);
    return out;
}

class SettingsScreen : public MenusFixture {
  protected:
    void SetUp() override {
        MenusFixture::SetUp();
        vibrator = std::make_shared<CountingVibrator>();
        // The world's vibrator, before its scene is built.
        auto links = onWorldCreated;
        onWorldCreated = [links, device = vibrator](engine::World& world) {
            if (links) links(world);
            pellorin::GameServices::Of(world).Vibration().SetDevice(device);
        };
    }
    pellorin::Vibration& Vibrator() { return pellorin::GameServices::Of(World()).Vibration(); }
    // The settings as a player opens them: the main screen's gear button.
    void OpenSettings() {
        ASSERT_NE(BootToMain(), nullptr);
        ASSERT_TRUE(Press("MainPanel", "BtnSetting"));
        Frames(1);
        ASSERT_TRUE(Ui().IsShown("SetUpPanel"));
    }
    bool Off(const std::string& button) {
        BasePanel* panel = Shown("SetUpPanel");
        engine::SceneObject* b = panel ? ScriptUtils::FindTheChildNode(&panel->Owner(), button) : nullptr;
        engine::SceneObject* mark = b ? ScriptUtils::FindTheChildNode(b, "ImgDIsable") : nullptr;
        EXPECT_NE(mark, nullptr) << button << " has no ImgDIsable";
        return mark && mark->ActiveInHierarchy();
    }
    std::optional<engine::PrefsValue> Pref(PersistenceKey key) {
        return pellorin::GameServices::Of(World()).Prefs().Store().Get(pellorin::GameServices::Of(World()).Prefs().KeyText(key));
    }

    std::shared_ptr<CountingVibrator> vibrator;
};

TEST_F(SettingsScreen, OnAFreshInstallTheSoundToggleStoresZeroThenOneAndShowsTheCrossWhileOff) {
    OpenSettings();
    EXPECT_FALSE(Pref(PersistenceKey::Volume));
    EXPECT_FALSE(Off("BtnVolume"));
    EXPECT_FALSE(Off("BtnVibrate"));
    AudioMgr* audio = pellorin::GameServices::Of(World()).GetAudioMgr();
    ASSERT_NE(audio, nullptr);

    ASSERT_TRUE(Press("SetUpPanel", "BtnVolume"));
    EXPECT_EQ(Pref(PersistenceKey::Volume), engine::PrefsValue(0.0f));
    EXPECT_TRUE(Off("BtnVolume"));
    EXPECT_FALSE(Off("BtnVibrate"));
    EXPECT_FLOAT_EQ(audio->volume, 0.0f);

    ASSERT_TRUE(Press("SetUpPanel", "BtnVolume"));
    EXPECT_EQ(Pref(PersistenceKey::Volume), engine::PrefsValue(1.0f));
    EXPECT_FALSE(Off("BtnVolume"));
    EXPECT_FLOAT_EQ(audio->volume, 1.0f);
    EXPECT_FALSE(Pref(PersistenceKey::Vibrate)) << "the sound toggle leaves vibration alone";
}

TEST_F(SettingsScreen, OnAFreshInstallTheVibrationToggleStoresFalseSilentlyThenTrueWithOneBuzz) {
    OpenSettings();
    EXPECT_FALSE(Pref(PersistenceKey::Vibrate));

    ASSERT_TRUE(Press("SetUpPanel", "BtnVibrate"));
    EXPECT_EQ(Pref(PersistenceKey::Vibrate), engine::PrefsValue(int32_t(0)));
    EXPECT_TRUE(Off("BtnVibrate"));
    EXPECT_EQ(vibrator->defaults, 0);
    EXPECT_FALSE(Vibrator().IsEnable());
    Vibrator().Vibrate(15);
    EXPECT_EQ(vibrator->timed, 0) << "switched off, the game's vibrations stop";

    ASSERT_TRUE(Press("SetUpPanel", "BtnVibrate"));
    EXPECT_EQ(Pref(PersistenceKey::Vibrate), engine::PrefsValue(int32_t(1)));
    EXPECT_FALSE(Off("BtnVibrate"));
    EXPECT_EQ(vibrator->defaults, 1);
    EXPECT_TRUE(Vibrator().IsEnable());
    EXPECT_FALSE(Pref(PersistenceKey::Volume)) << "the vibration toggle leaves the sound alone";
}

TEST_F(SettingsScreen, TheTogglesShowWhatIsStored) {
    struct Case {
        std::optional<float> volume;
        std::optional<int32_t> vibrate;
        bool soundOff, vibrationOff;
    };
    const Case cases[] = {
        {std::nullopt, std::nullopt, false, false},
        {0.5f, 1, false, false},
        {0.0f, 0, true, true},
        {-1.0f, 7, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "volume " << (c.volume ? std::to_string(*c.volume) : "none")
                                        << ", vibrate " << (c.vibrate ? std::to_string(*c.vibrate) : "none"));
        app.reset();
        std::filesystem::remove_all(dataDir);
        onWorldCreated = [c](engine::World& world) {
            if (c.volume) pellorin::GameServices::Of(world).Prefs().SaveData(PersistenceKey::Volume, *c.volume);
            if (c.vibrate) pellorin::GameServices::Of(world).Prefs().SaveData(PersistenceKey::Vibrate, *c.vibrate);
        };
        OpenSettings();
        EXPECT_EQ(Off("BtnVolume"), c.soundOff);
        EXPECT_EQ(Off("BtnVibrate"), c.vibrationOff);
        // Closed and opened again, it reads the store anew.
        ASSERT_TRUE(Press("SetUpPanel", "BtnVolume"));
        ASSERT_TRUE(Press("SetUpPanel", "BtnBG"));
        Frames(1);
        EXPECT_FALSE(Ui().IsShown("SetUpPanel"));
        ASSERT_TRUE(Press("MainPanel", "BtnSetting"));
        Frames(1);
        EXPECT_EQ(Off("BtnVolume"), !c.soundOff);
    }
}

TEST_F(SettingsScreen, TheTutorialResetDeletesEveryLessonKeyOfBothModesAndNothingElse) {
    OpenSettings();
    // A player who has been through lessons in both configurations.
    for (const auto& [key, name] : kPersistenceKeys) {
        const int number = int(key);
        if (number < 500 || number > 599) continue;
        pellorin::GameServices::Of(World()).Prefs().Store().SetInt(std::string(name), 0);
        pellorin::GameServices::Of(World()).Prefs().Store().SetInt(std::string(name) + PlayerPrefsGame::TestStr, 0);
    }
    pellorin::GameServices::Of(World()).Prefs().Store().SetInt("PlayTimes_Test", 4);
    pellorin::GameServices::Of(World()).Prefs().Store().SetFloat("Gold", 12.0f);
    auto before = StoreDump(World());
    ASSERT_TRUE(before.count("Gold_Test") && before.count("isNewUser_Test") && before.count("PlayStory_Test"));

    // The button asks first; cancelling keeps every lesson as it was.
    ASSERT_TRUE(Press("SetUpPanel", "BtnTutorial"));
    ASSERT_TRUE(Ui().IsShown("ShowDialogPanel_2Btn"));
    EXPECT_EQ(StoreDump(World()), before) << "nothing is reset before the answer";
    ASSERT_TRUE(Press("ShowDialogPanel_2Btn", "BtnCancel"));
    EXPECT_EQ(StoreDump(World()), before);
    ASSERT_TRUE(Press("SetUpPanel", "BtnTutorial"));
    ASSERT_TRUE(Press("ShowDialogPanel_2Btn", "BtnOK"));
    EXPECT_TRUE(Ui().IsShown("ShowDialogPanel_0Btn")) << "the reset is confirmed";
    auto after = StoreDump(World());
    for (const auto& [key, name] : kPersistenceKeys) {
        const int number = int(key);
        if (number < 500 || number > 599) continue;
        EXPECT_FALSE(after.count(std::string(name))) << name;
        EXPECT_FALSE(after.count(std::string(name) + PlayerPrefsGame::TestStr)) << name;
    }
    for (const auto& [k, v] : before) {
        if (after.count(k)) {
            EXPECT_EQ(after[k], v) << k;
            continue;
        }
        const std::string plain = k.size() > 5 && k.ends_with(PlayerPrefsGame::TestStr) ? k.substr(0, k.size() - 5) : k;
        bool lesson = false;
        for (const auto& [key, name] : kPersistenceKeys)
            if (name == plain) lesson = int(key) >= 500 && int(key) <= 599;
        EXPECT_TRUE(lesson) << "deleted a key that is no lesson key: " << k;
    }
    EXPECT_TRUE(Ui().IsShown("SetUpPanel"));
}

TEST_F(SettingsScreen, TheRatingButtonOnlyLogsItsName) {
    OpenSettings();
    std::vector<std::string> lines;
    const int sink = engine::log::AddSink([&lines](engine::LogLevel, const std::string& m) { lines.push_back(m); });
    auto before = StoreDump(World());
    const bool pressed = Press("SetUpPanel", "BtnAppraise");
    Frames(2);
    engine::log::RemoveSink(sink);
    ASSERT_TRUE(pressed);
    EXPECT_NE(std::find(lines.begin(), lines.end(), "BtnAppraiseOnClick"), lines.end());
    EXPECT_EQ(StoreDump(World()), before);
    EXPECT_TRUE(Ui().IsShown("SetUpPanel"));
    EXPECT_FALSE(Ui().IsShown("AboutPanel"));
}

TEST_F(SettingsScreen, TheAboutScreenShowsTheBuildsVersionAndClosesBackToTheSettings) {
    EXPECT_TRUE(std::regex_match(engine::AppInfo::Version(), std::regex(R"(\d+\.\d+\.\d+)")))
        << engine::AppInfo::Version();
    OpenSettings();
    ASSERT_TRUE(Press("SetUpPanel", "BtnAbout"));
    Frames(1);
    ASSERT_TRUE(Ui().IsShown("AboutPanel"));
    EXPECT_EQ(Text("AboutPanel", "TxtVersion"), "Version " + engine::AppInfo::Version());

    ASSERT_TRUE(Press("AboutPanel", "BtnBG"));
    Frames(1);
    EXPECT_FALSE(Ui().IsShown("AboutPanel"));
    EXPECT_TRUE(Ui().IsShown("SetUpPanel"));
    ASSERT_TRUE(Press("SetUpPanel", "BtnBG"));
    Frames(1);
    EXPECT_FALSE(Ui().IsShown("SetUpPanel"));
    EXPECT_TRUE(Ui().IsShown("MainPanel"));
}

TEST_F(SettingsScreen, TheLanguageButtonStoresTheOtherLanguageAndSaysItIsUsedFromTheNextStart) {
    OpenSettings();
    auto label = [this] {
        BasePanel* panel = Shown("SetUpPanel");
        engine::SceneObject* b = panel ? ScriptUtils::FindTheChildNode(&panel->Owner(), "BtnLanguage") : nullptr;
        auto* t = b ? ScriptUtils::GetChildComponetScript<engine::UiText>(b, "Label") : nullptr;
        return t ? t->Text() : std::string("<no label>");
    };
    EXPECT_EQ(label(), "语言：中文");
    EXPECT_FALSE(Active("SetUpPanel", "TxtRestart"));
    EXPECT_FALSE(Pref(PersistenceKey::Language));

    ASSERT_TRUE(Press("SetUpPanel", "BtnLanguage"));
    EXPECT_EQ(Pref(PersistenceKey::Language), engine::PrefsValue(std::string("en")));
    EXPECT_EQ(label(), "语言：English");
    EXPECT_TRUE(Active("SetUpPanel", "TxtRestart"));
    EXPECT_EQ(engine::CurrentLanguage(), engine::Language::Chinese) << "the texts change at the next start";

    ASSERT_TRUE(Press("SetUpPanel", "BtnLanguage"));
    EXPECT_EQ(Pref(PersistenceKey::Language), engine::PrefsValue(std::string("zh")));
    EXPECT_EQ(label(), "语言：中文");
    EXPECT_FALSE(Active("SetUpPanel", "TxtRestart"));
}

TEST_F(SettingsScreen, InEnglishTheSettingsSpeakEnglishAndTheStoredChoiceIsReadWithCare) {
    lang = "en";
    OpenSettings();
    EXPECT_EQ(Text("SetUpPanel", "TxtTitle"), "Settings");
    EXPECT_EQ(Text("SetUpPanel", "TxtHint"), "Tap outside to close");
    EXPECT_EQ(Text("MainPanel", "TxtStart"), "Play");
    EXPECT_EQ(SetUpPanel::LanguageInEffect(pellorin::GameServices::Of(World())), engine::Language::English);

    pellorin::GameServices::Of(World()).Prefs().SaveData(PersistenceKey::Language, "zh");
    EXPECT_EQ(SetUpPanel::ChosenLanguage(pellorin::GameServices::Of(World()).Prefs()), engine::Language::Chinese);
    std::vector<std::string> warnings;
    const int sink = engine::log::AddSink([&warnings](engine::LogLevel level, const std::string& m) {
        if (level >= engine::LogLevel::Warning) warnings.push_back(m);
    });
    pellorin::GameServices::Of(World()).Prefs().SaveData(PersistenceKey::Language, "klingon");
    const auto chosen = SetUpPanel::ChosenLanguage(pellorin::GameServices::Of(World()).Prefs());
    engine::log::RemoveSink(sink);
    EXPECT_EQ(chosen, std::nullopt);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("klingon"), std::string::npos) << warnings[0];
}

}  // namespace
}  // namespace pellorin::testing
