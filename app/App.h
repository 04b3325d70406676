#pragma once
// The application: opens the data folder, the store, the log and the analytics, loads the settings,
// builds the world with the engine's services and the game scene, and runs the frame loop in a
// window or headless. Scenario tests boot it in-process with Boot() and drive it with Frame().
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "app/Options.h"
#include "app/Script.h"
#include "app/SettingsReload.h"
#include "app/WindowState.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"

namespace engine {
class AssetRoot;
class DataFolder;
class Input;
class UiSystem;
class PrefsStore;
class RenderSystem;
}  // namespace engine

namespace pellorin {

// Exit statuses of the command line contract.
enum ExitStatus { kExitOk = 0, kExitScriptFailed = 1, kExitBadInput = 2, kExitDataFolder = 3 };

class App {
  public:
    explicit App(Options options);
    ~App();

    // Prepares everything up to a running scene. On failure returns the exit status and leaves the
    // message (one line, naming what is wrong) in Error().
    std::optional<int> Boot();
    const std::string& Error() const { return error_; }
    // Runs on the new world before the scene is built (tests install world-scoped links here).
    std::function<void(engine::World&)> onWorldCreated;

    // Runs until quit or the frame limit; returns the exit status.
    int Run();
    // The process ends once this App is gone: its teardown leaves the sound device to the exit
    // instead of waiting on the audio thread (every save is still made as the world goes).
    void EndsProcess();
    // One frame on the manual clock (headless and tests).
    void Frame();
    // Whether panel NAME is shown by the panel manager and active.
    bool PanelShown(const std::string& name) const;
    // Writes a PNG of the current frame; false (and a log line) on failure.
    bool Screenshot(const std::string& path);

    engine::World& World() { return *world_; }
    const Options& GetOptions() const { return options_; }
    const std::filesystem::path& DataDir() const { return dataDir_; }
    void RequestQuit(int status = kExitOk) {
        quit_ = true;
        quitStatus_ = status;
    }

    // A settled level as the report lists it.
    struct LevelResult {
        int id = 0;
        bool pass = false;
        int64_t score = 0;
        int combo = 0;
        int64_t gold = 0;
        int hp = 0;
        int hpMax = 0;
        int stars = 0;
    };
    const std::vector<LevelResult>& Results() const { return results_; }

    // Edited settings picked up at level starts (--test-config); nullptr otherwise.
    SettingsReload* Reload() { return settingsReload_.get(); }

    // The scene template every run starts from.
    static constexpr const char* kSceneTemplate = "templates/scene/GameScene.json";

    // The authored data as checked, and every rule they must meet: one list for the start and for
    // --check-assets (full: sprites rasterised, files nothing names checked too, no record of a past
    // check consulted). Throws engine::AssetError naming the file and the JSON path.
    struct AuthoredData;
    static AuthoredData CheckAuthoredData(const engine::AssetRoot& assets, const std::filesystem::path& cacheFolder,
                                          bool full);

  private:
    // The steps of Boot, in the order of the start; a step that fails sets error_ and gives the exit
    // status.
    void StartRandomAndConsole();
    std::optional<int> FindAssets();
    std::optional<int> ReadScript();
    std::optional<int> CheckAuthoredDataAtStart();
    std::optional<int> CheckPlayLevelInSettings();
    std::optional<int> OpenDataFolder();
    std::optional<int> OpenSavedGame();
    void ChooseLanguage();
    void BuildWorld();
    std::optional<int> StartSound();
    std::optional<int> StartRenderer();
    std::optional<int> BuildScene();
    std::optional<int> ApplyLevelOptions();
    void StartDesignerTools();

    int RunWindow();
    int RunHeadless();
    bool PumpEvents();  // false when the window was closed
    // Runs the script's commands due before the next frame; false once the run must stop.
    bool ScriptBeforeFrame(float realDelta);
    ScriptHost MakeScriptHost();
    void Shutdown();
    void WatchSettlements();
    bool WriteReport(double wallSeconds);
    // The built-in player's part in the menus: start the next level, collect the settlement gold and
    // the day's check-in prize.
    void AutopilotMenus(float realDelta);
    // Skips the story and follows the lesson on screen; true when it pressed something.
    bool FollowOnboarding();
    void CollectCheckIn();
    // A key press (window or script): Escape pauses or resumes a running level through its pause button.
    void OnKey(const std::string& name);
    // The remembered window from the data folder; a damaged file is kept aside with a message.
    std::optional<WindowState> LoadWindowState();
    // Writes the window's size (while it is a window) and its full-screen state to the data folder.
    void RememberWindow();
    // F11 / Alt+Enter: the window fills the screen, or becomes the window it was.
    void ToggleFullscreen();
    // What a headless run was asked and has not done ("" when all is done).
    std::string UnfinishedWork() const;
    // The exit status of a headless run that ended with `status`: 1 when it left something undone or
    // caught an exception in its frames, with a line saying so.
    int JudgeHeadlessRun(int status);
    // One frame of realDelta seconds, timed for the report.
    void TimedFrame(float realDelta);

    Options options_;
    std::string error_;
    uint64_t seed_ = 0;
    std::filesystem::path cacheFolder_;          // rendered sounds, sprites, the asset check's record
    std::unique_ptr<AuthoredData> authored_;     // from the check until the scene is built
    std::filesystem::path assetsDir_;
    std::filesystem::path dataDir_;
    WindowState window_;  // the window as it will be remembered
    std::unique_ptr<engine::DataFolder> dataFolder_;
    std::unique_ptr<engine::World> world_;
    engine::RenderSystem* render_ = nullptr;
    // In a window the sound device opens once the first frame is on screen, with this configuration.
    engine::AudioSystem* audio_ = nullptr;
    engine::AudioConfig audioConfig_;
    bool endsProcess_ = false;  // EndsProcess()
    // SDL's video, started while the authored data are checked (the renderer starts it again).
    bool earlyVideo_ = false;
    engine::Input* input_ = nullptr;
    engine::UiSystem* ui_ = nullptr;
    std::vector<ScriptCommand> pendingScript_;  // parsed before the data folder is opened
    std::unique_ptr<ScriptRunner> script_;
    std::vector<LevelResult> results_;
    std::vector<float> frameMs_;
    int64_t framesRun_ = 0;
    std::string unfinished_;  // set by a headless run that stopped before it was done
    struct {
        int count = 0;
        std::string first;
    } caught_;  // exceptions caught in the frame loop
    float menuWait_ = 0.0f;  // real seconds the menu player waits before its next press
    std::unique_ptr<SettingsReload> settingsReload_;
    // The lesson the built-in player follows, what its page showed at the last press and which of
    // its buttons changed nothing when pressed (a purchase the player cannot afford), with how often.
    const engine::SceneObject* onboardingLesson_ = nullptr;
    const void* lastLessonPress_ = nullptr;
    std::string lastLessonShows_;
    std::map<const void*, int> idleLessonPresses_;
    bool booted_ = false;
    bool quit_ = false;
    int quitStatus_ = kExitOk;
};

// main() without the process: parses the arguments, runs the game, returns the exit status.
int RunMain(int argc, char** argv);

}  // namespace pellorin
