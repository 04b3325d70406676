#pragma once
// The application: opens the data folder, the store, the log and the analytics, loads the settings,
// builds the world with the engine's services and the game scene, and runs the frame loop in a
// window or headless. Scenario tests boot it in-process with Boot() and drive it with Frame().
#include <filesystem>
#include <functional>
#include <array>
#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "app/AutoBuyer.h"
#include "app/Controls.h"
#include "app/Options.h"
#include "app/Replay.h"
#include "app/Script.h"
#include "app/SettingsReload.h"
#include "app/WindowState.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"
#include "game/economy/GoldStore.h"

namespace engine {
class AssetRoot;
class DataFolder;
class Input;
class UiSystem;
class PrefsStore;
class RenderSystem;
class Selectable;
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
    // This machine's settings of the game (the window): $XDG_CONFIG_HOME/pellorin, or the --data-dir.
    const std::filesystem::path& ConfigDir() const { return configDir_; }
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
        int city = 0;
    };
    const std::vector<LevelResult>& Results() const { return results_; }

    // Where the gold credited in this run came from (GoldSource order), and what the built-in player
    // bought.
    const std::array<double, kGoldSourceCount>& GoldBySource() const { return goldBySource_; }
    const std::vector<Purchase>& Purchases() const { return purchases_; }

    // Saves the run so far as a replay, with a screenshot, into a new folder below the data folder's
    // bug-reports/ (F9, or the pause menu's button); the message shown to the player, naming the folder.
    // While a replay plays, nothing is written (the message says so): the replay shows what the
    // recorded player saw.
    std::string SaveBugReport();
    // The run as recorded so far (recorded runs: --record, and every run in a window).
    const Replay* Recording() const { return recordingOn_ ? &recording_ : nullptr; }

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
    std::optional<int> ReadReplay();
    std::optional<int> CheckReplayFits();
    void StartClock();
    void StartRecording(engine::PrefsStore& store);
    void RecordEvent(ReplayEvent e);
    // Feeds the replay's events due before the next frame.
    void FeedReplay();
    // After a replay: whether its levels settled as recorded (a line says how); the exit status.
    int JudgeReplay(int status);
    bool WriteRecording();
    // The wall clock a run owns moves with its frames; in a window it also catches up with the real one
    // when frames fell behind (a moved clock is recorded for the replay).
    void StepClock();
    engine::Json ResultsJson() const;
    // Where the player stands: gold, truck level, city and level reached, the check-ins, the farm.
    engine::Json ProfileJson();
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
    // The keyboard and controllers (menus' focus, the level's pad pointer); the level's front state
    // and the button a lesson's hand points at, as they ask.
    void StartControls();
    bool LevelInFront() const;
    engine::Selectable* LessonTarget() const;
    // A file of the configuration folder, which is made when missing.
    std::filesystem::path ConfigFile(const std::string& name);
    // The remembered window from the configuration folder; a damaged file is kept aside with a message.
    std::optional<WindowState> LoadWindowState();
    // Writes the window's size (while it is a window) and its full-screen state to the configuration folder.
    void RememberWindow();
    // F11 / Alt+Enter: the window fills the screen, or becomes the window it was.
    void ToggleFullscreen();
    // Once the window manager has decorated the window: moves it (and shrinks it) so that its title
    // bar and its bottom lie on the display.
    void KeepWindowOnScreen();
    // Whether the window cannot be seen now (minimised or hidden).
    bool WindowHidden() const;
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
    std::filesystem::path configDir_;
    WindowState window_;  // the window as it will be remembered
    bool windowSettled_ = false;  // KeepWindowOnScreen has seen the decorations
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
    std::unique_ptr<Controls> controls_;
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
    // ---- the economy report and replays ----
    std::array<double, kGoldSourceCount> goldBySource_{};
    std::vector<Purchase> purchases_;
    std::vector<int64_t> purchaseFrames_;
    BuyPolicy buyPolicy_ = BuyPolicy::None;
    std::optional<Replay> replay_;   // the replay being played
    size_t replayNext_ = 0;
    std::filesystem::path replayDataDir_;  // a data folder made for the replay, removed at the end
    Replay recording_;
    bool recordingOn_ = false;
    bool captureInput_ = false;      // the pointer events queued now come from outside the game
    bool scripted_ = false;          // a script drives the menus (also in the replay of a scripted run)
    bool ownsClock_ = false;
    bool focusAtStart_ = false;      // the focus comes once the main screen shows (headless visits)
    bool focusGiven_ = false;
    double clockStart_ = 0.0;        // Unix seconds at the first frame
    double clockElapsed_ = 0.0;      // seconds the clock moved with the frames
    double caughtUp_ = 0.0;          // seconds a window's clock caught up with the real one
    std::chrono::steady_clock::time_point realStart_;
    std::string settingsDigest_;
    bool booted_ = false;
    bool quit_ = false;
    int quitStatus_ = kExitOk;
};

// main() without the process: parses the arguments, runs the game, returns the exit status.
int RunMain(int argc, char** argv);

}  // namespace pellorin
