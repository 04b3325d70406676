/*
 * Drives the settings screen the way a player would, by pressing named buttons, and then reads the
 * outcome in three places: the preference store, the objects on the screen, and the services that
 * should have followed at once (sound, vibration, text scale, language). The fixture boots to the
 * main screen and opens the settings from there. Whatever a test needs in the world before the
 * scene is built goes into onWorldCreated, so that hook has to be set before OpenSettings boots
 * the app. Resetting the app while keeping dataDir plays a restart; deleting dataDir as well plays
 * a fresh install.
 */
#include "game/screens/menus/SetUpPanel.h"

#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <variant>

#include <fstream>

#include "engine/assets/Json.h"
#include "engine/core/Log.h"
#include "engine/platform/WebPage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "game/ui/DialogBox.h"
#include "game/ui/TapFeedback.h"
#include "tests/unit/engine/prefs/PrefsTestSupport.h"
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
    // Counts requests with a length in milliseconds, whatever the length. The parameterless buzz
    // is counted apart in defaults, so a test can tell the toggle's own buzz from a vibration the
    // game asks for.
    int timed = 0;
    int defaults = 0;
};

// A copy of the game's settings (the rest of the assets linked) whose game settings name a web page.
class AssetsWithGamePage {
  public:
    // The settings folder has to be a real copy because two files in it are rewritten below;
    // writing through a link would change the source assets. The other entries are linked, which
    // spares copying them for each case.
    explicit AssetsWithGamePage(const std::string& url) {
        const std::filesystem::path game = PELLORIN_DEFAULT_ASSETS;
        for (const auto& entry : std::filesystem::directory_iterator(game))
            if (entry.path().filename() == "settings")
                std::filesystem::copy(entry.path(), dir_.path() / "settings", std::filesystem::copy_options::recursive);
            else
                std::filesystem::create_symlink(entry.path(), dir_.path() / entry.path().filename());
        // Both files get the same address, so the result does not depend on which of the two
        // settings files the game loads.
        for (const char* file : {"settings/game_setting.json", "settings/game_setting_test.json"}) {
            // The input stream is a temporary that closes at the end of this statement. The file
            // is therefore fully read before the output stream two lines down truncates the same
            // path.
            engine::Json j = engine::Json::parse(std::ifstream(dir_.path() / file));
            j["gamePageUrl"] = url;
            std::ofstream(dir_.path() / file) << j.dump(2);
        }
    }
    std::filesystem::path Root() const { return dir_.path(); }

  private:
    prefs_test::TempDir dir_;
};

// Returns the whole store as sorted key and text pairs, with keys exactly as stored, mode suffix
// included. Two dumps can be compared with == whatever order the store lists its entries in, which
// is how tests show that nothing else was written.
std::map<std::string, std::string> StoreDump(engine::World& world) {
    std::map<std::string, std::string> out;
    for (auto& e : pellorin::GameServices::Of(world).Prefs().Store().Entries()) out[e.key] = engine::PrefsValueText(e.value);
    return out;
}

// Adds to the menu fixture a counting vibrator in place of a real one, and helpers that read a
// button's cross, a button's label and a stored value.
class SettingsScreen : public MenusFixture {
  protected:
    void SetUp() override {
        // The base set-up runs first because it may install its own onWorldCreated, which is then
        // wrapped below rather than lost.
        MenusFixture::SetUp();
        vibrator = std::make_shared<CountingVibrator>();
        // The world's vibrator, before its scene is built.
        auto links = onWorldCreated;
        // The earlier hook is captured by value and runs before the device is set; calling
        // onWorldCreated from inside itself would recurse. The vibrator is captured as a shared
        // pointer, so the same counters serve each world booted with this hook. Tests that assign
        // a new hook without chaining have to set the device themselves if they need it.
        onWorldCreated = [links, device = vibrator](engine::World& world) {
            if (links) links(world);
            pellorin::GameServices::Of(world).Vibration().SetDevice(device);
        };
    }
    pellorin::Vibration& Vibrator() { return pellorin::GameServices::Of(World()).Vibration(); }
    // The settings as a player opens them: the main screen's gear button.
    void OpenSettings() {
        // An ASSERT leaves only this helper, not the test that called it, so after a failed
        // opening the test body still goes on. That is why the readers below cope with a panel
        // that is not shown.
        ASSERT_NE(BootToMain(), nullptr);
        ASSERT_TRUE(Press("MainPanel", "BtnSetting"));
        Frames(1);
        ASSERT_TRUE(Ui().IsShown("SetUpPanel"));
    }
    // True while the button's cross is visible, meaning its parents are active too. A missing
    // panel, button or mark is reported as a test failure and read as not off. The node name is
    // matched as spelled, with its odd capital I.
    bool Off(const std::string& button) {
        BasePanel* panel = Shown("SetUpPanel");
        engine::SceneObject* b = panel ? ScriptUtils::FindTheChildNode(&panel->Owner(), button) : nullptr;
        engine::SceneObject* mark = b ? ScriptUtils::FindTheChildNode(b, "ImgDIsable") : nullptr;
        EXPECT_NE(mark, nullptr) << button << " has no ImgDIsable";
        return mark && mark->ActiveInHierarchy();
    }
    // The text on a button of the settings screen.
    std::string LabelOf(const std::string& button) {
        // Each lookup can come back null. A placeholder naming the button is returned then, so the
        // comparison in the test fails with a readable message instead of a crash.
        BasePanel* panel = Shown("SetUpPanel");
        engine::SceneObject* b = panel ? ScriptUtils::FindTheChildNode(&panel->Owner(), button) : nullptr;
        engine::SceneObject* label = b ? ScriptUtils::FindTheChildNode(b, "Label") : nullptr;
        auto* text = label ? label->GetComponent<engine::UiText>() : nullptr;
        return text ? text->Text() : "<no label on " + button + ">";
    }
    // Reads the store under the key text in use for the running mode. An empty result means the
    // key was never written, which differs from a stored 0. The value carries its type, so a float
    // 0 and an integer 0 do not compare equal.
    std::optional<engine::PrefsValue> Pref(PersistenceKey key) {
        return pellorin::GameServices::Of(World()).Prefs().Store().Get(pellorin::GameServices::Of(World()).Prefs().KeyText(key));
    }

    std::shared_ptr<CountingVibrator> vibrator;
};

TEST_F(SettingsScreen, OnAFreshInstallTheSoundToggleStoresZeroThenOneAndShowsTheCrossWhileOff) {
    OpenSettings();
    // Opening the screen must not write a default. With no key stored, both switches still read as
    // on.
    EXPECT_FALSE(Pref(PersistenceKey::Volume));
    EXPECT_FALSE(Off("BtnVolume"));
    EXPECT_FALSE(Off("BtnVibrate"));
    AudioMgr* audio = pellorin::GameServices::Of(World()).GetAudioMgr();
    ASSERT_NE(audio, nullptr);

    ASSERT_TRUE(Press("SetUpPanel", "BtnVolume"));
    // Sound on or off is kept as a float, 0.0 or 1.0, while vibration is kept as an integer.
    EXPECT_EQ(Pref(PersistenceKey::Volume), engine::PrefsValue(0.0f));
    EXPECT_TRUE(Off("BtnVolume"));
    EXPECT_FALSE(Off("BtnVibrate"));
    // The running sound follows in the same press, without a restart or a reopened screen.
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
    // Switching off makes no buzz; the single buzz expected further down comes from switching on
    // again.
    EXPECT_EQ(vibrator->defaults, 0);
    EXPECT_FALSE(Vibrator().IsEnable());
    // Asks the service directly, as game code would, to show that the switch stops the request
    // before it reaches the device.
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
    // An empty optional leaves that key unwritten, so the case covers a store that has never held
    // it.
    struct Case {
        std::optional<float> volume;
        std::optional<int32_t> vibrate;
        bool soundOff, vibrationOff;
    };
    // Absent values read as on. For sound, 0 and the out-of-range -1 both read as off and 0.5 as
    // on. For vibration 0 reads as off, while an unexpected 7 still counts as on.
    const Case cases[] = {
        {std::nullopt, std::nullopt, false, false},
        {0.5f, 1, false, false},
        {0.0f, 0, true, true},
        {-1.0f, 7, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "volume " << (c.volume ? std::to_string(*c.volume) : "none")
                                        << ", vibrate " << (c.vibrate ? std::to_string(*c.vibrate) : "none"));
        // The app ends before its data folder is removed, so anything it still writes while
        // closing goes too. Without the removal, the Volume key stored by the press in one case
        // would still be there for the next.
        app.reset();
        std::filesystem::remove_all(dataDir);
        // This hook replaces the fixture's, so it sets the vibrator again. The values are saved
        // before the scene is built, and the settings screen finds them as if left by an earlier
        // run.
        onWorldCreated = [c, device = vibrator](engine::World& world) {
            pellorin::GameServices::Of(world).Vibration().SetDevice(device);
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
        // One press came in between, so the reopened screen has to show the opposite. With -1
        // stored the sound starts as off, the press turns it on, and the cross must be gone.
        EXPECT_EQ(Off("BtnVolume"), !c.soundOff);
    }
}

TEST_F(SettingsScreen, TheTutorialResetDeletesEveryLessonKeyOfBothModesAndNothingElse) {
    OpenSettings();
    // A player who has been through lessons in both configurations.
    for (const auto& [key, name] : kPersistenceKeys) {
        const int number = int(key);
        // Lesson keys are those numbered 500 to 599, both ends included. The same range is used
        // again below to judge what was deleted, so the places have to change together.
        if (number < 500 || number > 599) continue;
        // Written straight to the store under both the plain and the suffixed name. Going through
        // the key lookup would reach only the name used by the running mode. The value 0 does not
        // matter, as the check is whether the key exists.
        pellorin::GameServices::Of(World()).Prefs().Store().SetInt(std::string(name), 0);
        pellorin::GameServices::Of(World()).Prefs().Store().SetInt(std::string(name) + PlayerPrefsGame::TestStr, 0);
    }
    // Two keys that are not lessons, one with the suffix and one without, which the reset has to
    // leave alone in either mode.
    pellorin::GameServices::Of(World()).Prefs().Store().SetInt("PlayTimes_Test", 4);
    pellorin::GameServices::Of(World()).Prefs().Store().SetFloat("Gold", 12.0f);
    auto before = StoreDump(World());
    // These keys were not written by this test. They have to be present, or the check that other
    // data survives would have little to look at.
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
    // Goes through each key that existed before: one still there must hold its old value, and one
    // that is gone must prove to be a lesson key.
    for (const auto& [k, v] : before) {
        if (after.count(k)) {
            EXPECT_EQ(after[k], v) << k;
            continue;
        }
        // Strips the mode suffix to get back to the name in the key table: "PlayTimes_Test" has 14
        // characters and becomes the first 9, "PlayTimes". The 5 has to stay equal to the length
        // of TestStr.
        const std::string plain = k.size() > 5 && k.ends_with(PlayerPrefsGame::TestStr) ? k.substr(0, k.size() - 5) : k;
        // Stays false for a name that is not in the table at all, so deleting an unknown key fails
        // the test as well.
        bool lesson = false;
        for (const auto& [key, name] : kPersistenceKeys)
            if (name == plain) lesson = int(key) >= 500 && int(key) <= 599;
        EXPECT_TRUE(lesson) << "deleted a key that is no lesson key: " << k;
    }
    EXPECT_TRUE(Ui().IsShown("SetUpPanel"));
}

// The rating button opens the game's page where the settings give one, and is not shown where they
// give none (the list closes up under it); a browser that cannot start is said, and nothing is stored.
TEST_F(SettingsScreen, TheRatingButtonOpensTheGamesPageOrIsNotShown) {
    struct Case {
        const char* name;
        const char* url;   // in the settings; "" for none
        bool browserStarts;
        bool shown;
    };
    const Case cases[] = {
        {"no page", "", true, false},
        {"a page", "https://pellorin.example.org/game", true, true},
        {"a page and no browser", "https://pellorin.example.org/game", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        app.reset();
        std::filesystem::remove_all(dataDir);
        AssetsWithGamePage assets(c.url);
        // The assets folder, like the hook below, has to be in place before OpenSettings boots the
        // app.
        assetsDir = assets.Root().string();
        std::vector<std::string> opened;
        // Kept so that it can be put back once the app has booted. The new hook refers to locals
        // of this iteration such as opened; if the next case wrapped it, those references would be
        // dangling.
        auto links = onWorldCreated;
        onWorldCreated = [&, links](engine::World& world) {
            if (links) links(world);
            // Replaces the real browser start: it records the address and reports success or
            // failure as the case demands, with a reason in problem when it fails.
            engine::WebPage::Of(world).SetOpener([&opened, &c](const std::string& url, std::string& problem) {
                opened.push_back(url);
                if (!c.browserStarts) problem = "no browser here";
                return c.browserStarts;
            });
        };
        OpenSettings();
        onWorldCreated = links;
        BasePanel* panel = Shown("SetUpPanel");
        ASSERT_NE(panel, nullptr);
        // The button has to exist in the layout in each case; with no page it is merely inactive.
        engine::SceneObject* rate = ScriptUtils::FindTheChildNode(&panel->Owner(), "BtnAppraise");
        ASSERT_NE(rate, nullptr);
        EXPECT_EQ(rate->ActiveInHierarchy(), c.shown);
        auto* language = Find<engine::RectTransform>("SetUpPanel", "BtnLanguage");
        auto* about = Find<engine::RectTransform>("SetUpPanel", "BtnAbout");
        ASSERT_TRUE(language && about);
        // The language button follows the last shown button at one row's distance.
        const float rows = (about->AnchoredPosition().y - language->AnchoredPosition().y) / 130.0f;
        EXPECT_FLOAT_EQ(rows, c.shown ? 2.0f : 1.0f);
        if (!c.shown) {
            EXPECT_TRUE(opened.empty());
            continue;
        }
        // Taken after the screen is open, so what the boot itself stored does not count as a
        // change.
        const auto before = StoreDump(World());
        ASSERT_TRUE(Press("SetUpPanel", "BtnAppraise"));
        Frames(2);
        // Comparing with a list of one also shows that a single press opens the page exactly once.
        EXPECT_EQ(opened, std::vector<std::string>{c.url});
        EXPECT_EQ(StoreDump(World()), before);
        EXPECT_TRUE(Ui().IsShown("SetUpPanel"));
        // A world without a TapFeedback counts as one where nothing is being said.
        DialogBox* said = TapFeedback::Find(World()) ? TapFeedback::Find(World())->Speaking() : nullptr;
        EXPECT_EQ(said != nullptr, !c.browserStarts) << "a page that did not open is said, an opened one is not";
        app.reset();
    }
}

// Only a device that can vibrate gets a vibration switch; without one the sound button stands alone
// in the middle of its row.
TEST_F(SettingsScreen, TheVibrationSwitchIsShownOnlyWhereSomethingCanVibrate) {
    for (bool device : {true, false}) {
        SCOPED_TRACE(device ? "a vibrator" : "a desktop without one");
        app.reset();
        std::filesystem::remove_all(dataDir);
        onWorldCreated = [device, v = vibrator](engine::World& world) {
            // A null device stands for a machine that has nothing to vibrate.
            pellorin::GameServices::Of(world).Vibration().SetDevice(device ? v : nullptr);
        };
        OpenSettings();
        engine::SceneObject* vibrate = ScriptUtils::FindTheChildNode(&Shown("SetUpPanel")->Owner(), "BtnVibrate");
        ASSERT_NE(vibrate, nullptr);
        EXPECT_EQ(vibrate->ActiveInHierarchy(), device);
        auto* sound = Find<engine::RectTransform>("SetUpPanel", "BtnVolume");
        ASSERT_NE(sound, nullptr);
        // Compares two truths: without a vibrator the sound button must sit exactly at x 0, and
        // with one it must sit anywhere else, leaving room for its neighbour.
        EXPECT_EQ(sound->AnchoredPosition().x == 0.0f, !device);
    }
}

// The levels: the sliders store what they are set to and the sound follows at once; a store that holds
// only the on/off volume shows full levels; the mute key switches the sound, says so and the open
// settings screen shows it.
TEST_F(SettingsScreen, TheLevelSlidersAndTheMuteKeyStoreAndApplyAtOnce) {
    // Only the on/off volume is stored, and it is off. The levels are absent, which the sliders
    // below must show as 100 rather than take from this 0.
    onWorldCreated = [](engine::World& world) {
        pellorin::GameServices::Of(world).Prefs().SaveData(PersistenceKey::Volume, 0.0f);
    };
    OpenSettings();
    auto* music = Find<engine::Slider>("SetUpPanel", "SliderMusic");
    auto* effects = Find<engine::Slider>("SetUpPanel", "SliderEffects");
    ASSERT_TRUE(music && effects);
    EXPECT_EQ(music->Value(), 100.0f);
    EXPECT_EQ(effects->Value(), 100.0f);
    EXPECT_TRUE(Off("BtnVolume")) << "a stored 0 is sound off, as it always was";
    AudioMgr* audio = pellorin::GameServices::Of(World()).audioMgr.Get();
    ASSERT_NE(audio, nullptr);
    EXPECT_EQ(audio->volume, 0.0f);

    music->SetValue(40.0f);
    effects->SetValue(0.0f);
    // Levels are stored as whole percentages but applied as fractions: 40 is stored and the sound
    // runs at 0.4.
    EXPECT_EQ(Pref(PersistenceKey::MusicVolume), engine::PrefsValue(int32_t(40)));
    EXPECT_EQ(Pref(PersistenceKey::EffectsVolume), engine::PrefsValue(int32_t(0)));
    EXPECT_FLOAT_EQ(audio->music, 0.4f);
    EXPECT_FLOAT_EQ(audio->effects, 0.0f);
    EXPECT_EQ(Text("SetUpPanel", "TxtMusicValue"), "40%");
    EXPECT_EQ(Pref(PersistenceKey::Volume), engine::PrefsValue(0.0f)) << "the levels leave sound on or off alone";

    // Takes the world rather than a panel and flips the stored state from 0 to 1. The settings
    // screen is open meanwhile, so its cross has to follow.
    SetUpPanel::ToggleSoundByKey(World());
    Frames(1);
    EXPECT_EQ(Pref(PersistenceKey::Volume), engine::PrefsValue(1.0f));
    EXPECT_EQ(audio->volume, 1.0f);
    EXPECT_FALSE(Off("BtnVolume"));
    DialogBox* said = TapFeedback::Find(World()) ? TapFeedback::Find(World())->Speaking() : nullptr;
    EXPECT_NE(said, nullptr) << "the key says what it did";
    // No frame runs before the checks, so the store and the cross must both change within the
    // call.
    SetUpPanel::ToggleSoundByKey(World());
    EXPECT_EQ(Pref(PersistenceKey::Volume), engine::PrefsValue(0.0f));
    EXPECT_TRUE(Off("BtnVolume"));

    // The next start plays at the stored levels.
    app.reset();
    // The empty hook no longer writes Volume, and dataDir is kept, so the levels read next can
    // only come from what the sliders stored.
    onWorldCreated = {};
    OpenSettings();
    // Fetched again because the earlier pointer belonged to the world that ended with the app.
    audio = pellorin::GameServices::Of(World()).audioMgr.Get();
    EXPECT_FLOAT_EQ(audio->music, 0.4f);
    EXPECT_FLOAT_EQ(audio->effects, 0.0f);
    EXPECT_EQ(Find<engine::Slider>("SetUpPanel", "SliderMusic")->Value(), 40.0f);
}

// Reduced motion and the text size: each button press is stored and applied to the world at once.
TEST_F(SettingsScreen, TheMotionAndTextSizeButtonsStoreAndApplyAtOnce) {
    OpenSettings();
    EXPECT_FALSE(pellorin::GameServices::Of(World()).ReduceMotion());
    ASSERT_TRUE(Press("SetUpPanel", "BtnMotion"));
    EXPECT_EQ(Pref(PersistenceKey::ReduceMotion), engine::PrefsValue(int32_t(1)));
    EXPECT_TRUE(pellorin::GameServices::Of(World()).ReduceMotion());
    EXPECT_EQ(LabelOf("BtnMotion"), "减少动效：开");
    // The size starts at 100 and goes round in three presses: 125, 150 and back to 100. The
    // interface scale is the percentage divided by 100.
    const std::pair<int32_t, float> steps[] = {{125, 1.25f}, {150, 1.5f}, {100, 1.0f}};
    for (const auto& [percent, scale] : steps) {
        ASSERT_TRUE(Press("SetUpPanel", "BtnTextSize"));
        EXPECT_EQ(Pref(PersistenceKey::TextSize), engine::PrefsValue(percent));
        EXPECT_FLOAT_EQ(engine::UiSystem::Of(World())->TextScale(), scale);
        EXPECT_EQ(LabelOf("BtnTextSize"), "文字大小：" + std::to_string(percent) + "%");
    }
    // A fourth press leaves 125 stored. At 100 the check after the restart would pass even if
    // nothing had been kept.
    ASSERT_TRUE(Press("SetUpPanel", "BtnTextSize"));
    // The next start keeps both.
    app.reset();
    OpenSettings();
    EXPECT_TRUE(pellorin::GameServices::Of(World()).ReduceMotion());
    EXPECT_FLOAT_EQ(engine::UiSystem::Of(World())->TextScale(), 1.25f);
}

TEST_F(SettingsScreen, TheAboutScreenShowsTheBuildsVersionAndClosesBackToTheSettings) {
    // The version must be three numbers joined by dots and nothing else, since regex_match tests
    // the whole text.
    EXPECT_TRUE(std::regex_match(engine::AppInfo::Version(), std::regex(R"(\d+\.\d+\.\d+)")))
        << engine::AppInfo::Version();
    OpenSettings();
    ASSERT_TRUE(Press("SetUpPanel", "BtnAbout"));
    Frames(1);
    ASSERT_TRUE(Ui().IsShown("AboutPanel"));
    EXPECT_EQ(Text("AboutPanel", "TxtVersion"), "Version " + engine::AppInfo::Version());

    // Pressing a panel's background closes that panel alone: first back to the settings, then back
    // to the main screen.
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
    // Looks the label up anew on each call, so it reads the text after each press.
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

    // Back at the running language there is nothing to restart for, so the note disappears. The
    // choice stays stored as "zh"; the key is not deleted.
    ASSERT_TRUE(Press("SetUpPanel", "BtnLanguage"));
    EXPECT_EQ(Pref(PersistenceKey::Language), engine::PrefsValue(std::string("zh")));
    EXPECT_EQ(label(), "语言：中文");
    EXPECT_FALSE(Active("SetUpPanel", "TxtRestart"));
}

TEST_F(SettingsScreen, InEnglishTheSettingsSpeakEnglishAndTheStoredChoiceIsReadWithCare) {
    // Has to be set before the boot, because texts keep the language the app started with.
    lang = "en";
    OpenSettings();
    EXPECT_EQ(Text("SetUpPanel", "TxtTitle"), "Settings");
    EXPECT_EQ(Text("SetUpPanel", "TxtHint"), "Tap outside to close");
    EXPECT_EQ(Text("MainPanel", "TxtStart"), "Play");
    EXPECT_EQ(SetUpPanel::LanguageInEffect(pellorin::GameServices::Of(World())), engine::Language::English);

    pellorin::GameServices::Of(World()).Prefs().SaveData(PersistenceKey::Language, "zh");
    // The stored choice is read apart from the language in effect: the app is still running in
    // English while this already gives Chinese.
    EXPECT_EQ(SetUpPanel::ChosenLanguage(pellorin::GameServices::Of(World()).Prefs()), engine::Language::Chinese);
    std::vector<std::string> warnings;
    // Added after the valid "zh" has been read, so its reading cannot add to the count.
    const int sink = engine::log::AddSink([&warnings](engine::LogLevel level, const std::string& m) {
        if (level >= engine::LogLevel::Warning) warnings.push_back(m);
    });
    pellorin::GameServices::Of(World()).Prefs().SaveData(PersistenceKey::Language, "klingon");
    const auto chosen = SetUpPanel::ChosenLanguage(pellorin::GameServices::Of(World()).Prefs());
    // Removed before the assertions, which may leave the test early; the sink refers to the local
    // warnings list and must not outlive it.
    engine::log::RemoveSink(sink);
    EXPECT_EQ(chosen, std::nullopt);
    // An unknown code yields no language, plus a single warning that quotes the stored text.
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("klingon"), std::string::npos) << warnings[0];
}

}  // namespace
}  // namespace pellorin::testing
