#include "app/App.h"

#include <SDL.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <future>
#include <random>
#include <sstream>

#include "app/AssetsFolder.h"
#include "app/Printable.h"
#include "app/WindowState.h"
#include "engine/assets/Template.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/SoundCache.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/UserFolders.h"
#include "engine/input/Input.h"
#include "engine/input/ScreenTransformGesture.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/AdPlayer.h"
#include "engine/platform/RewardedVideoSdk.h"
#include "engine/platform/SaveFolderMove.h"
#include "engine/platform/WallClock.h"
#include "engine/prefs/DataFolder.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/render/AnimationClip.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Particles.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteDiskCache.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/FocusNavigator.h"
#include "engine/ui/Font.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiComponents.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiText.h"
#include "engine/ui/Translation.h"
#include "game/bootstrap/GameComponents.h"
#include "game/screens/lessons/NewTutorialPanel.h"
#include "game/settings/AssetCheck.h"
#include "game/settings/EndlessLevels.h"
#include "game/settings/GameContext.h"
#include "game/bootstrap/GameMain.h"
#include "game/data/PlayerPrefsGame.h"
#include "game/data/UserData.h"
#include "game/economy/GameServices.h"
#include "game/data/TutorialData.h"
#include "game/items/ItemComponents.h"
#include "game/level/GameLogicController.h"
#include "game/screens/common/BackNavigation.h"
#include "game/screens/hud/PausePanel.h"
#include "game/screens/menus/CheckInPanel.h"
#include "engine/core/ServiceRegistry.h"
#include "game/screens/menus/MainPanel.h"
#include "game/screens/common/RewardPanel.h"
#include "game/screens/menus/SetUpPanel.h"
#include "game/services/Analytics.h"
#include "game/services/AttribTracking.h"
#include "game/services/Vibration.h"
#include "game/services/AudioMgr.h"
#include "game/data/Debugger.h"
#include "game/services/RvDesktopProvider.h"
#include "game/ui/PrefabManager.h"
#include "game/ui/UIManager.h"
#include "game/ui/UiGameComponents.h"
#include "game/weapons/AutoPlayer.h"
#include "game/weapons/AutoShopper.h"
#include "game/weapons/WeaponComponents.h"

namespace pellorin {

namespace {
constexpr int64_t kDefaultHeadlessFrames = 600;
// How often a window nobody can see wakes to let the game's time go on.
constexpr Uint32 kHiddenWakeMs = 500;

// The usable area of every display (without panels and docks), the primary one first; none when
// video is not started or reports no display.
std::vector<DesktopRect> UsableDisplayAreas() {
    std::vector<DesktopRect> out;
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return out;
    const int n = SDL_GetNumVideoDisplays();
    for (int i = 0; i < n; ++i) {
        SDL_Rect r;
        if (SDL_GetDisplayUsableBounds(i, &r) != 0 && SDL_GetDisplayBounds(i, &r) != 0) continue;
        if (r.w > 0 && r.h > 0) out.push_back({r.x, r.y, r.w, r.h});
    }
    return out;
}

// The game's icon: in a checkout or a copied assets folder beside the art, in an installation where
// the icon theme keeps it (share/icons/hicolor, two folders above share/pellorin/assets).
std::filesystem::path FindWindowIcon(const std::filesystem::path& assets) {
    const std::filesystem::path candidates[] = {
        assets / "icons" / "pellorin.svg",
        assets / ".." / ".." / "icons" / "hicolor" / "scalable" / "apps" / "org.pellorin.Pellorin.svg",
    };
    std::error_code ec;
    for (const auto& file : candidates)
        if (std::filesystem::is_regular_file(file, ec)) return file.lexically_normal();
    engine::log::Warning("the window has no icon: none in " + assets.string());
    return {};
}

// A run in which the store refused a save ends with status 3 and names the keys, even when a retry
// got them in later: the data folder is not sound. Status 3 wins over 1.
int SaveFailureStatus(int status, engine::World* world) {
    GameServices* services = world ? GameServices::Find(*world) : nullptr;
    if (!services || !services->Prefs().IsOpen()) return status;
    PlayerPrefsGame& prefs = services->Prefs();
    prefs.RetryUnsavedSaves();
    const PlayerPrefsGame::SaveFailures report = prefs.SaveFailureReport();
    if (!report.Any()) return status;
    auto list = [](const std::vector<std::string>& keys) {
        std::string text;
        for (const std::string& key : keys) text += (text.empty() ? "" : ", ") + key;
        return text;
    };
    std::string message;
    if (report.unsavedKeys.empty())
        message = "saves failed for " + list(report.failedKeys) + " (all were saved on a retry): ";
    else if (report.unsavedKeys == report.failedKeys)
        message = "the progress could not be saved; keys not saved: " + list(report.unsavedKeys) + ": ";
    else
        message = "saves failed for " + list(report.failedKeys) + "; still not saved: " + list(report.unsavedKeys) +
                  ": ";
    message += report.lastError;
    std::fprintf(stderr, "pellorin: %s\n", message.c_str());
    engine::log::Info(message);  // the console has it already
    // A lost save outweighs a run that stopped short (1): the player's progress is what is at stake.
    return status == kExitOk || status == kExitScriptFailed ? kExitDataFolder : status;
}

// A benchmark that times the start passes a pipe in PELLORIN_FIRST_FRAME_FD; one line is written to it
// once the first frame is done (in a window: presented), another ("quit") when the frame loop ends,
// and then it is closed. Anything but a plain descriptor number is ignored.
int BenchmarkPipe() {
    const char* fd = std::getenv("PELLORIN_FIRST_FRAME_FD");
    if (!fd || !*fd || std::strspn(fd, "0123456789") != std::strlen(fd) || std::strlen(fd) > 4) return -1;
    const int n = std::atoi(fd);
    if (n <= 2 || ::fcntl(n, F_GETFD) == -1) return -1;
    return n;
}

void MarkFirstFrame() {
    const int n = BenchmarkPipe();
    if (n < 0) return;
    static const char line[] = "first frame\n";
    [[maybe_unused]] ssize_t written = ::write(n, line, sizeof line - 1);
}

void MarkQuit() {
    const int n = BenchmarkPipe();
    if (n < 0) return;
    static const char line[] = "quit\n";
    [[maybe_unused]] ssize_t written = ::write(n, line, sizeof line - 1);
    ::close(n);
}

// The component registry is global while an App is not, and one process may boot several in turn.
// The static flag keeps a second Boot from registering the same types again.
void RegisterAllComponents() {
    static bool done = false;
    if (done) return;
    done = true;
    RegisterGameComponents(engine::ComponentRegistry::Global());
}
}  // namespace

App::App(Options options) : options_(std::move(options)) {}

// Also runs after a Boot that gave up halfway, so Shutdown has to cope with steps that never took
// place.
App::~App() {
    Shutdown();
}

// Every rule the authored data must meet, run by the start and by --check-assets alike: both settings
// configurations with the templates, sprites and sounds they reach, and the settings of the services.
// The start (full == false) skips the templates, sprites and sounds when the record of the last good
// check says nothing changed; --check-assets (full) also rasterises every sprite and checks the files
// nothing names. Throws engine::AssetError.
struct App::AuthoredData {
    StartupAssetCheck checked;
    AttribSettings attribution;
    engine::rv::StandInSettings adStandIn;
    RvAdSettings adSettings;
};

App::AuthoredData App::CheckAuthoredData(const engine::AssetRoot& assets, const std::filesystem::path& cacheFolder,
                                         bool full) {
    AuthoredData a;
    if (full) {
        AssetCheckOptions check;
        check.rasterise = true;
        check.everyFile = true;
        a.checked.result =
            CheckAuthoredAssets(assets, engine::ComponentRegistry::Global(), {App::kSceneTemplate}, check);
    } else {
        // Sprites are read and sized here; --check-assets also rasterises each one. A start that finds
        // nothing changed since the last check that passed loads the settings only.
        a.checked = CheckAuthoredAssetsAtStart(assets, engine::ComponentRegistry::Global(), {kSceneTemplate},
                                               cacheFolder);
    }
    a.attribution = AttribSettings::Load(assets);
    a.adStandIn = engine::rv::StandInSettings::Load(assets);
    a.adSettings = RvAdSettings::Load(assets);
    return a;
}

// The start, in order. Everything that can be refused with status 2 (the assets folder, the script,
// the authored data, the command line's level) is checked before the data folder is touched, so a
// refused run leaves a fresh folder as it was.
std::optional<int> App::Boot() {
    if (auto status = ReadReplay()) return status;
    StartRandomAndConsole();
    if (auto status = FindAssets()) return status;
    if (auto status = CheckReplayFits()) return status;
    if (auto status = ReadScript()) return status;
    if (auto status = CheckAuthoredDataAtStart()) return status;
    if (auto status = CheckPlayLevelInSettings()) return status;
    StartClock();
    if (auto status = OpenDataFolder()) return status;
    if (auto status = OpenSavedGame()) return status;
    ChooseLanguage();
    Analytics::Start(dataDir_);
    BuildWorld();
    if (auto status = StartSound()) return status;
    if (auto status = StartRenderer()) return status;
    if (auto status = BuildScene()) return status;
    if (auto status = ApplyLevelOptions()) return status;
    WatchSettlements();
    StartDesignerTools();
    authored_.reset();
    booted_ = true;
    return std::nullopt;
}

void App::StartRandomAndConsole() {
    // The console shows warnings and errors; everything goes to the log file in the data folder.
    engine::log::SetStderrMinLevel(engine::LogLevel::Warning);
    seed_ = options_.seedGiven ? options_.seed : uint64_t(std::random_device{}());
}

std::optional<int> App::FindAssets() {
    const AssetsLookup found = FindAssetsFolder(options_.assetsDir);
    if (found.folder.empty()) {
        error_ = found.Problem();
        return kExitBadInput;
    }
    assetsDir_ = found.folder;
    // The UI font is found and read (several megabytes) beside the rest of the start.
    engine::FontLibrary::Instance().Prefetch();
    return std::nullopt;
}

std::optional<int> App::ReadScript() {
    if (!options_.script.empty()) {
        ParsedScript parsed = ReadScriptFile(options_.script);
        if (!parsed.error.empty()) {
            error_ = parsed.error;
            return kExitBadInput;
        }
        pendingScript_ = std::move(parsed.commands);
    }
    return std::nullopt;
}

std::optional<int> App::CheckAuthoredDataAtStart() {
    const engine::AssetRoot assets(assetsDir_);
    RegisterAllComponents();
    // Rendered sounds and the record of the last good asset check are kept in the user's cache folder.
    cacheFolder_ =
        options_.cacheDir.empty() ? engine::UserCacheFolder("pellorin") : std::filesystem::path(options_.cacheDir);
    // The sprites the last start's first frame drew are read from the cache while the window opens.
    if (!options_.headless) engine::SpriteDiskCache::Prefetch(cacheFolder_);
    // The authored data are checked on a thread of their own while SDL's video starts on this one
    // (the longest wait before the window opens). The data folder is touched only once they pass.
    std::future<AuthoredData> authored = std::async(std::launch::async, [&assets, this] {
        return CheckAuthoredData(assets, cacheFolder_, false);
    });
    // A failure here is the renderer's to report, when it starts the video itself.
    if (!options_.headless && SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) earlyVideo_ = true;
    try {
        authored_ = std::make_unique<AuthoredData>(authored.get());
    } catch (const engine::AssetError& e) {
        error_ = std::string("bad authored data: ") + e.what();
        return kExitBadInput;
    }
    return std::nullopt;
}

std::optional<int> App::CheckPlayLevelInSettings() {
    const SettingsBundle& production = authored_->checked.result.production;
    const SettingsBundle& test = authored_->checked.result.test;
    if (options_.playLevel) {
        // Which city is current is only known from the saved game; no city has this many levels (the
        // last city's go on past its authored ones, up to the highest level number).
        const CitySetting& cities = *(options_.testConfig ? test : production).citySetting;
        int32_t most = 0;
        for (const CityData& city : cities.cities) most = std::max(most, LastLevelIndex(cities, city.id));
        if (*options_.playLevel > most) {
            error_ = "--play-level " + std::to_string(*options_.playLevel) +
                     ": no city has it (the largest has levels 0 to " + std::to_string(most) + ")";
            return kExitBadInput;
        }
    }
    if (options_.city) {
        const size_t count = (options_.testConfig ? test : production).citySetting->cities.size();
        if (size_t(*options_.city) >= count) {
            error_ = "--city " + std::to_string(*options_.city) + ": the game has cities 0 to " +
                     std::to_string(count - 1);
            return kExitBadInput;
        }
    }
    return std::nullopt;
}

// The log, the store and the analytics live in the data folder. In the user's own folders (no
// --data-dir) a save left in an earlier build's folder moves there first, and this machine's settings
// (the window) live in the configuration folder; a --data-dir keeps those too.
std::optional<int> App::OpenDataFolder() {
    engine::SaveFolderMove move;
    if (replay_ && options_.dataDir.empty()) {
        // A replay plays on a saved game of its own: a new folder, removed when the replay ends.
        std::string pattern = (std::filesystem::temp_directory_path() / "pellorin-replay-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) {
            error_ = "cannot make a data folder for the replay: " + std::string(std::strerror(errno));
            return kExitDataFolder;
        }
        replayDataDir_ = pattern;
        options_.dataDir = pattern;
    }
    try {
        std::filesystem::path dir = options_.dataDir;
        if (dir.empty()) {
            dir = engine::DataFolder::DefaultPath();
            configDir_ = engine::UserConfigFolder(engine::DataFolder::kFolderName);
            move = engine::MoveFormerSaveFolder(engine::DataFolder::FormerDefaultPath(), dir, configDir_);
            if (move.outcome == engine::SaveFolderMove::Outcome::Failed) {
                error_ = move.message;
                return kExitDataFolder;
            }
        }
        dataFolder_ = std::make_unique<engine::DataFolder>(engine::DataFolder::Open(dir));
    } catch (const engine::DataFolderError& e) {
        error_ = e.what();
        return kExitDataFolder;
    }
    dataDir_ = dataFolder_->Path();
    if (configDir_.empty()) configDir_ = dataDir_;
    Debugger::OpenLogFile(dataDir_ / Debugger::kLogFileName);
    if (move.outcome == engine::SaveFolderMove::Outcome::Moved) engine::log::Info(move.message);
    if (move.outcome == engine::SaveFolderMove::Outcome::BothKept) engine::log::Warning(move.message);
    engine::log::Info("data folder: " + dataDir_.string() + ", seed " + std::to_string(seed_));
    engine::log::Info("assets folder: " + assetsDir_.string());
    engine::log::Info(authored_->checked.summary);
    if (!authored_->checked.recordNote.empty()) engine::log::Info(authored_->checked.recordNote);
    return std::nullopt;
}

std::optional<int> App::OpenSavedGame() {
    std::shared_ptr<engine::PrefsStore> store;
    try {
        store = engine::PrefsStore::Open(dataFolder_->File(engine::PrefsStore::kFileName));
    } catch (const std::exception& e) {
        error_ = std::string("the saved game cannot be opened: ") + e.what();
        return kExitDataFolder;
    }
    if (replay_) {
        // The replay carries the saved game it began with; a folder that holds another is left alone.
        if (!store->Entries().empty()) {
            error_ = "the data folder " + dataDir_.string() +
                     " holds a saved game; a replay starts from the one it carries (give a new --data-dir, or "
                     "none)";
            return kExitDataFolder;
        }
        std::vector<engine::PrefsWrite> writes;
        for (const engine::PrefsEntry& e : replay_->store) writes.push_back({e.key, e.value});
        try {
            store->Apply(writes, true);
        } catch (const std::exception& e) {
            error_ = std::string("the replay's saved game cannot be stored: ") + e.what();
            return kExitDataFolder;
        }
    }
    if (recordingOn_) StartRecording(*store);
    // The world and its services own the store, the random source and the language from here on.
    world_ = std::make_unique<engine::World>();
    world_->SetTargetFrameRate(60);
    world_->AddSubsystem<GameServices>(std::move(store), options_.testConfig, seed_);
    return std::nullopt;
}

void App::ChooseLanguage() {
    GameServices& services = GameServices::Of(*world_);
    // The texts' language, before any text is made: --lang, else the settings screen's choice, else
    // the desktop's.
    engine::Language language = engine::DesktopLanguage();
    if (auto chosen = SetUpPanel::ChosenLanguage(services.Prefs())) language = *chosen;
    if (auto given = engine::ParseLanguage(options_.lang)) language = *given;
    const std::filesystem::path localeDir = FindLocaleFolder();
    if (std::string problem = engine::SetLanguage(language, localeDir); !problem.empty())
        engine::log::Warning(problem + "; the texts stay Chinese");
    engine::log::Info(std::string("language: ") + engine::LanguageCode(engine::CurrentLanguage()) +
                      (engine::CurrentLanguage() == engine::Language::Chinese ? "" : " from " + localeDir.string()));
    services.SetLanguage(engine::CurrentLanguage());
}

void App::BuildWorld() {
    const engine::AssetRoot assets(assetsDir_);
    const SettingsBundle& production = authored_->checked.result.production;
    const SettingsBundle& test = authored_->checked.result.test;
    world_->AddSubsystem<GameContext>(assets, production, test, options_.testConfig, dataDir_);
    if (onWorldCreated) onWorldCreated(*world_);
    world_->AddSubsystem<engine::TemplateLibrary>(assets);
    // Services in frame order: input first, physics in the fixed steps, rendering last.
    input_ = world_->AddSubsystem<engine::Input>();
    // The presses, moves and releases from outside the game (the window, a script) are the replay's.
    if (recordingOn_)
        input_->SetObserver([this](const engine::PointerEvent& e) {
            if (!captureInput_) return;
            static constexpr char kinds[] = {'d', 'm', 'u', 'c'};
            RecordEvent({kinds[int(e.kind)], 0, e.id, e.position.x, e.position.y, 0.0, {}});
        });
    world_->AddSubsystem<engine::PhysicsWorld>();
    world_->AddSubsystem<engine::TweenSystem>()->SetRandomSeed(seed_);
    audio_ = world_->AddSubsystem<engine::AudioSystem>(assets);
    if (endsProcess_) audio_->LeaveDeviceToProcessExit();
    render_ = world_->AddSubsystem<engine::RenderSystem>(assets);
    // The UI takes the presses it covers before the gestures see them, and draws over the world.
    ui_ = world_->AddSubsystem<engine::UiSystem>();
    ui_->Attach();
    StartControls();
    // The rewarded-video SDK stand-in and its full-screen ad player.
    engine::InstallRewardedVideo(*world_, *engine::rv::ParseMode(options_.ads), authored_->adStandIn,
                                 options_.headless);
    RvDesktopProvider::SetAdSettings(authored_->adSettings);
}

std::optional<int> App::StartSound() {
    const SettingsBundle& production = authored_->checked.result.production;
    engine::AudioSystem* audio = audio_;
    // Headless runs have no audio device; a desktop without one runs silent after one log line.
    engine::AudioConfig ac;
    ac.headless = options_.headless;
    // Sounds rendered once are kept in the user's cache folder, so later starts render none.
    ac.cacheFolder = cacheFolder_;
    audioConfig_ = ac;
    // A window opens the device after its first frame (RunWindow): opening it can take a while, and
    // nothing is heard before the main screen shows anyway. Sounds asked for meanwhile wait for it.
    if (options_.headless)
        audio->Init(ac);
    else
        audio->ExpectDevice();
    try {
        AudioMgr::PreloadClips(*audio, *production.audioSetting);
    } catch (const engine::AssetError& e) {
        error_ = std::string("bad sound description: ") + e.what();
        return kExitBadInput;
    }
    return std::nullopt;
}

std::optional<int> App::StartRenderer() {
    engine::RenderConfig rc;
    rc.backend = options_.headless ? engine::RenderBackend::Headless : engine::RenderBackend::Window;
    rc.width = options_.windowWidth;
    rc.height = options_.windowHeight;
    rc.fullscreen = options_.fullscreen;
    // Rasterised sprites are kept next to the sounds.
    rc.cacheFolder = cacheFolder_;
    if (!options_.headless) {
        // A window opens as the last one closed, unless the command line says otherwise, and always
        // whole on a display that is there now.
        const std::optional<WindowState> remembered = LoadWindowState();
        window_ = ChooseWindow(options_, remembered);
        rc.width = window_.width;
        rc.height = window_.height;
        rc.fullscreen = window_.fullscreen;
        const std::vector<DesktopRect> displays = UsableDisplayAreas();
        if (!displays.empty()) {
            const DesktopRect r = PlaceWindow(window_, !remembered && !options_.windowGiven, displays);
            rc.placed = true;
            rc.x = r.x;
            rc.y = r.y;
            rc.width = r.w;
            rc.height = r.h;
            window_.width = r.w;
            window_.height = r.h;
            window_.position = WindowPosition{r.x, r.y};
        }
        rc.iconFile = FindWindowIcon(assetsDir_);
    }
    try {
        render_->Init(rc);
    } catch (const std::exception& e) {
        error_ =
            std::string("cannot draw the game: ") + e.what() + (options_.headless ? "" : " (try --headless)");
        return kExitBadInput;
    }
    return std::nullopt;
}

std::optional<int> App::BuildScene() {
    auto* templates = world_->GetSubsystem<engine::TemplateLibrary>();
    const AttribSettings& attribution = authored_->attribution;
    try {
        engine::SceneObject* scene = templates->Instantiate(kSceneTemplate);
        // The attribution SDK's entry points sit next to GameMain; their keys come from a setting.
        engine::SceneObject* host = scene->Find("GameMain") ? scene->Find("GameMain") : scene;
        host->AddComponent<AttribTracking>(attribution);
        host->AddComponent<AttribGameTracking>(attribution);
    } catch (const engine::AssetError& e) {
        error_ = std::string("bad template: ") + e.what();
        return kExitBadInput;
    }
    GameMain* game = GameMain::Of(*world_);
    if (!game) {
        error_ = "the scene has no GameMain";
        return kExitBadInput;
    }
    return std::nullopt;
}

std::optional<int> App::ApplyLevelOptions() {
    GameMain* game = GameMain::Of(*world_);
    // The story and the lessons inside levels count as seen for a player who has got this far.
    auto lessonsSeen = [this] {
        TutorialData& t = *GameServices::Of(*world_).GetDataMgr().GetTutorialData();
        GameServices::Of(*world_).Prefs().SaveData(PersistenceKey::PlayStory, int32_t(0));
        for (auto done : {&TutorialData::CompleteMain_1, &TutorialData::CompleteGame_1, &TutorialData::CompleteGame_2,
                          &TutorialData::CompleteGame_3, &TutorialData::CompleteGame_4, &TutorialData::CompleteGame_5})
            (t.*done)();
    };
    if (options_.city) {
        GameServices& gm = GameServices::Of(*world_);
        const auto& cities = gm.GetCitySetting().cities;
        if (size_t(*options_.city) >= cities.size()) {
            error_ = "--city " + std::to_string(*options_.city) + ": the game has cities 0 to " +
                     std::to_string(cities.size() - 1);
            return kExitBadInput;
        }
        // As the passes of every level of the cities before it would have left the profile.
        UserData& user = gm.Profile();
        PlayerPrefsGame::SaveScope save(user.Prefs());
        if (GameLogicController* controller = game->GetLogicController())
            for (int c = 0; c < *options_.city; ++c) {
                user.SwitchCity(c);
                const int count = int(cities[size_t(c)].levelSetting->levels.size());
                for (int id = 1; id < count; ++id) controller->AutoUnlock(id);
                user.UnlockCity(c + 1);
            }
        user.SwitchCity(*options_.city);
        if (*options_.city > 0) lessonsSeen();
    }
    if (options_.playLevel) {
        const int32_t last = GameServices::Of(*world_).LastLevelIndexOfCurCity();
        if (*options_.playLevel > last) {
            error_ = "--play-level " + std::to_string(*options_.playLevel) + ": the city has levels 0 to " +
                     std::to_string(last);
            return kExitBadInput;
        }
        // After GameMain's first frame has laid out the field.
        int id = *options_.playLevel;
        engine::World* world = world_.get();
        world_->Invoke(
            nullptr, 0.0f,
            [id, world] {
                GameMain* main = GameMain::Of(*world);
                if (!main || !main->GetLogicController()) return;
                // Straight into the level: the menus step aside, with what the main screen may have
                // opened over itself (the calendar, a new player's story and the main screen's
                // lesson): the level would run on beneath them.
                UIManager* ui = UIManager::Instance(*world);
                ui->ClosePanel("MainPanel");
                ui->ClosePanel("CheckInPanel");
                ui->ClosePanel("StoryPanel");
                if (auto* overlay = NewTutorialPanel::Shown(*world); overlay && !overlay->InLevelLesson())
                    overlay->AbortLesson();
                main->GetLogicController()->StartGame(id);
                // The HUD shows the level, as when it is started from the main screen.
                ui->OpenPanel("GamePanel");
            },
            engine::TimeKind::Real);
    }
    if (options_.autoplay) {
        if (auto* player = world_->FindComponent<AutoPlayer>(true)) player->SetEnabled(true);
    }
    // ---- the built-in player's skill and the designers' level set-up ----
    if (auto* player = world_->FindComponent<AutoPlayer>(true))
        player->SetSkill(ParseAutoPlaySkill(options_.autoplaySkill).value_or(AutoPlaySkill::Expert), seed_);
    if (options_.unlockTo) {
        const int32_t last = GameServices::Of(*world_).LastLevelIndexOfCurCity();
        if (*options_.unlockTo > last) {
            error_ = "--unlock-to " + std::to_string(*options_.unlockTo) + ": the city has levels 0 to " +
                     std::to_string(last);
            return kExitBadInput;
        }
        // As the passes of the levels before it would have left the profile: nothing is bought, and a
        // player who has passed a level is done with the lessons inside levels. One transaction, also
        // for a thousand levels.
        PlayerPrefsGame::SaveScope save(GameServices::Of(*world_).Prefs());
        if (GameLogicController* controller = game->GetLogicController())
            for (int id = 1; id <= *options_.unlockTo; ++id) controller->AutoUnlock(id);
        // ... and has seen the story of the first start.
        if (*options_.unlockTo > 0) lessonsSeen();
    }
    if (options_.spend) {
        // Gold the player earned before, spent as the built-in player spends it (the farm aside).
        GameServices::Of(*world_).Profile().AddGold(float(*options_.spend));
        const int bought = AutoShopper::SpendAll(*world_, /*farm=*/false);
        engine::log::Info("--spend " + std::to_string(*options_.spend) + ": " + std::to_string(bought) +
                          " purchases, truck level " + std::to_string(GameServices::Of(*world_).Profile().CarLevelId() + 1));
    }
    return std::nullopt;
}

void App::StartDesignerTools() {
    const engine::AssetRoot assets(assetsDir_);
    GameMain* game = GameMain::Of(*world_);
    // ---- designers' test runs: settings edited while the game runs apply at the next level start ----
    if (options_.testConfig)
        if (GameLogicController* controller = game->GetLogicController()) {
            settingsReload_ = std::make_unique<SettingsReload>(*world_, assets);
            SettingsReload* reload = settingsReload_.get();
            controller->links.beforeLevelStart = [reload] { return reload->BeforeLevelStart(); };
        }
    if (!options_.script.empty())
        script_ = std::make_unique<ScriptRunner>(std::move(pendingScript_), options_.script, MakeScriptHost());
    // The replay of a scripted run leaves the menus to its inputs, as the script did.
    scripted_ = script_ != nullptr || (replay_ && replay_->options.value("scripted", false));
    buyPolicy_ = ParseBuyPolicy(options_.autoplayBuy).value_or(BuyPolicy::None);
    // The pause menu's replay button saves what F9 saves.
    auto hook = std::make_shared<BugReportHook>();
    hook->save = [this] { return SaveBugReport(); };
    engine::ServiceRegistry::Of(*world_).SetObject(hook);
}

void App::WatchSettlements() {
    GameServices::Of(*world_).GetGoldStore().OnCredited.Add([this](GoldSource source, float amount) {
        goldBySource_[size_t(source)] += double(amount);
    });
    GameLogicController* controller = GameMain::Of(*world_)->GetLogicController();
    if (!controller) return;
    controller->OnSettled.Add([this](const SettlementRecord& r) {
        results_.push_back({r.levelId, r.pass, r.score, r.combo, r.gold, r.hp, r.hpMax, r.stars, r.cityId});
        // The number the boards show: counted over every city's levels.
        const int32_t number = LevelNumber(GameServices::Of(*world_).GetCitySetting(), r.cityId, r.levelId);
        const std::string line = "level " + std::to_string(number) + (r.pass ? " passed" : " failed") +
                                 ": score " + std::to_string(r.score) + ", best combo " +
                                 std::to_string(r.combo) + ", gold " + std::to_string(r.gold) +
                                 ", hit points " + std::to_string(r.hp) + " of " + std::to_string(r.hpMax) +
                                 ", stars " + std::to_string(r.stars);
        // A result is news, not a problem: the log file keeps it at info level, and the terminal
        // shows it as a plain line of the run's output.
        {
            engine::log::QuietConsole quiet;
            engine::log::Info(line);
        }
        std::printf("%s\n", line.c_str());
        std::fflush(stdout);
        // A designer's run of one level ends with its result.
        // (With --levels the built-in player goes on through the menus instead.)
        if (options_.headless && options_.playLevel && !script_ && !replay_ && options_.levels < 0) RequestQuit(kExitOk);
    });
}

void App::KeepWindowOnScreen() {
    SDL_Window* window = render_ ? render_->Window() : nullptr;
    if (!window || windowSettled_ || window_.fullscreen) return;
    WindowBorders b;
    // Before the window manager has framed the window its borders are not known yet.
    if (SDL_GetWindowBordersSize(window, &b.top, &b.left, &b.bottom, &b.right) != 0) return;
    windowSettled_ = true;
    const std::vector<DesktopRect> displays = UsableDisplayAreas();
    if (displays.empty()) return;
    WindowState now = window_;
    SDL_GetWindowSize(window, &now.width, &now.height);
    WindowPosition at;
    SDL_GetWindowPosition(window, &at.x, &at.y);
    now.position = at;
    const DesktopRect r = PlaceWindow(now, false, displays, b);
    if (r.w != now.width || r.h != now.height) SDL_SetWindowSize(window, r.w, r.h);
    if (r.x != at.x || r.y != at.y) SDL_SetWindowPosition(window, r.x, r.y);
}

bool App::WindowHidden() const {
    SDL_Window* window = render_ ? render_->Window() : nullptr;
    if (!window) return false;
    return (SDL_GetWindowFlags(window) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) != 0;
}

std::optional<WindowState> App::LoadWindowState() {
    WindowStateRead read = LoadRememberedWindow(configDir_);
    if (!read.problem.empty()) engine::log::Warning(read.problem);
    return read.state;
}

std::filesystem::path App::ConfigFile(const std::string& name) {
    std::error_code ec;
    std::filesystem::create_directories(configDir_, ec);  // a failed write names the folder
    return configDir_ / name;
}

void App::RememberWindow() {
    SDL_Window* window = render_ ? render_->Window() : nullptr;
    if (!window) return;
    const Uint32 flags = SDL_GetWindowFlags(window);
    window_.fullscreen = (flags & SDL_WINDOW_FULLSCREEN) != 0;
    // The full screen's size and a minimised window's are not the window's own.
    if (!window_.fullscreen && !(flags & SDL_WINDOW_MINIMIZED)) {
        int w = 0, h = 0;
        SDL_GetWindowSize(window, &w, &h);
        if (w >= kMinWindowWidth && h >= kMinWindowHeight && w <= kMaxWindowSide && h <= kMaxWindowSide) {
            window_.width = w;
            window_.height = h;
        }
        WindowPosition at;
        SDL_GetWindowPosition(window, &at.x, &at.y);
        window_.position = at;
    }
    if (auto err = WriteWindowState(ConfigFile(kWindowStateFile), window_))
        engine::log::Warning("the window settings cannot be saved: " + *err);
}

void App::ToggleFullscreen() {
    SDL_Window* window = render_ ? render_->Window() : nullptr;
    if (!window) return;
    RememberWindow();  // the window's size before it fills the screen
    const bool full = !window_.fullscreen;
    if (SDL_SetWindowFullscreen(window, full ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        engine::log::Warning(std::string("cannot switch the full screen: ") + SDL_GetError());
        return;
    }
    window_.fullscreen = full;
    if (auto err = WriteWindowState(ConfigFile(kWindowStateFile), window_))
        engine::log::Warning("the window settings cannot be saved: " + *err);
}

void App::StartControls() {
    Controls::Hooks hooks;
    hooks.back = [this] { OnKey("Escape"); };
    hooks.levelInFront = [this] { return LevelInFront(); };
    hooks.press = [this](const std::string& name) {
        engine::SceneObject* obj = ui_->FindActive(name);
        return obj && ui_->Click(obj);
    };
    // In a level the back step pauses, and from the pause menu it resumes: Start is that step there.
    hooks.togglePause = [this] {
        if (PanelShown("GamePanel")) OnKey("Escape");
    };
    controls_ = std::make_unique<Controls>(*world_, *input_, *ui_, std::move(hooks));
    // Headless runs draw too (screenshots); only a window listens for real controllers from the start.
    controls_->Attach(render_);
    if (!options_.headless) controls_->StartControllers();
    if (auto* focus = engine::FocusNavigator::Of(*world_))
        focus->SetPreferred([this, focus]() -> engine::Selectable* {
            if (engine::Selectable* lesson = LessonTarget()) return lesson;
            // Each screen's main button takes the focus first (a question's safe answer: cancel);
            // elsewhere the navigator takes the largest.
            static const char* const kMainButtons[] = {"BtnStart",  "BtnPickGold", "BtnGet",
                                                       "BtnResume", "BtnCancel",   "BtnCollect",
                                                       "BtnUpgradeTruck", "BtnAds", "BtnBuy"};
            const std::vector<engine::Selectable*> reachable = focus->Reachable();
            for (const char* name : kMainButtons)
                for (engine::Selectable* s : reachable)
                    if (s->Owner().Name() == name) return s;
            return nullptr;
        });
    // A controller with a motor stands in for the phone's vibrator.
    struct Rumble : Vibration::Device {
        Controls* controls;
        explicit Rumble(Controls* c) : controls(c) {}
        bool IsMobile() const override { return controls->CanRumble(); }
        void Vibrate(long milliseconds) override { controls->Rumble(0.6f, uint32_t(std::clamp(milliseconds, 1L, 2000L))); }
        void VibrateDefault() override { controls->Rumble(0.5f, 60); }
    };
    // (unless the platform, or a test, installed a vibrator of its own)
    if (!GameServices::Of(*world_).Vibration().HasDevice())
        GameServices::Of(*world_).Vibration().SetDevice(std::make_shared<Rumble>(controls_.get()));
}

bool App::LevelInFront() const {
    if (!PanelShown("GamePanel")) return false;
    // The pause button is the level's own: when a tap on it would reach it, nothing lies over the level.
    engine::SceneObject* pause = ui_->FindActive("BtnPause");
    auto* button = pause ? pause->GetComponent<engine::Button>() : nullptr;
    const auto centre = pause ? ui_->ScreenCenterOf(pause) : std::nullopt;
    if (!button || !centre || ui_->ControlAt(*centre) != button) return false;
    // A lesson over the level: the level is the player's while the page has nothing of its own to press
    // (the hand shows a swipe over the field).
    if (!PanelShown(NewTutorialPanel::panelName)) return true;
    auto* overlay = UIManager::Instance(*world_)->GetShownPanel<NewTutorialPanel>();
    auto* focus = engine::FocusNavigator::Of(*world_);
    if (!overlay || !focus) return false;
    for (engine::Selectable* s : focus->Reachable())
        if (s->Owner().IsChildOf(&overlay->Owner())) return false;
    return true;
}

engine::Selectable* App::LessonTarget() const {
    if (!PanelShown(NewTutorialPanel::panelName)) return nullptr;
    auto* overlay = UIManager::Instance(*world_)->GetShownPanel<NewTutorialPanel>();
    const engine::UiImage* hand = overlay ? overlay->ImgHand.Get() : nullptr;
    if (!hand || !hand->Owner().ActiveInHierarchy()) return nullptr;
    const auto tip = ui_->ScreenCenterOf(&hand->Owner());
    auto* focus = engine::FocusNavigator::Of(*world_);
    if (!tip || !focus) return nullptr;
    // The control the hand rests on, or the nearest one a tap could reach close to it.
    constexpr float kReach = 140.0f;  // viewport pixels around the hand's middle
    engine::Selectable* best = nullptr;
    float bestDistance = 0.0f;
    for (engine::Selectable* s : focus->Reachable()) {
        const auto r = engine::FocusNavigator::ViewportRectOf(*s);
        if (!r) continue;
        if (engine::FocusNavigator::IsBackdrop(*r, ui_->ViewportSize())) continue;
        const float dx = std::max({r->x - tip->x, 0.0f, tip->x - (r->x + r->w)});
        const float dy = std::max({r->y - tip->y, 0.0f, tip->y - (r->y + r->h)});
        const float d = dx * dx + dy * dy;
        if (d > kReach * kReach) continue;
        if (!best || d < bestDistance) {
            best = s;
            bestDistance = d;
        }
    }
    return best;
}

void App::OnKey(const std::string& name) {
    RecordEvent({'k', 0, 0, 0.0f, 0.0f, 0.0, name});
    if (name == "F9") {
        // A bug report: the replay of the run so far and a picture of the screen, in a folder to attach.
        const std::string message = SaveBugReport();
        if (UIManager* ui = UIManager::Find(*world_)) ui->ShowDialog_0Btn(message, {});
        return;
    }
    if (name == "Escape" || name == "AC Back") {
        const screens::BackStep step = screens::GoBack(*world_, [this] { RequestQuit(kExitOk); });
        if (step.result == screens::BackResult::Held)
            engine::log::Info("back: " + step.panel + " keeps the key for now");
    } else if (name == "M") {
        // The desktop's mute key, as in most games: sound off and on again, said briefly.
        SetUpPanel::ToggleSoundByKey(*world_);
    }
}

void App::AutopilotMenus(float realDelta) {
    // Under a script the menus are the script's; the built-in player it switched on still gets
    // through the lessons and pages of a level, as a player in that level would.
    if (scripted_) {
        auto* player = world_->FindComponent<AutoPlayer>(true);
        if (!player || !player->Enabled() || !PanelShown("GamePanel")) return;
    } else if (!options_.autoplay) {
        return;
    }
    if (menuWait_ > 0.0f) {
        menuWait_ -= realDelta;
        return;
    }
    if (scripted_) {
        if (FollowOnboarding()) menuWait_ = 1.0f;
        return;
    }
    // Back from a time away: the offline income (over any lesson), tripled by its advert for a player
    // who takes them.
    if (PanelShown("OfflinePanel")) {
        const char* button = options_.autoplayAds && ui_->FindActive("BtnAd") ? "BtnAd" : "BtnGet";
        if (engine::SceneObject* obj = ui_->FindActive(button)) ui_->Click(obj);
        menuWait_ = 1.0f;
        return;
    }
    // The player follows the story and the lessons as a new player would: a tap skips the story, a
    // lesson's own button is pressed when its page shows one, else its page is tapped away.
    if (FollowOnboarding()) {
        menuWait_ = 1.0f;
        return;
    }
    // A --play-level run goes straight into its level; the menus come after its settlement.
    if (options_.playLevel && results_.empty()) return;
    auto shown = [this](const char* name) { return PanelShown(name); };
    auto press = [&](const char* button) {
        engine::SceneObject* obj = ui_->FindActive(button);
        if (!obj) return false;
        ui_->Click(obj);
        menuWait_ = 1.0f;  // let the screen react, as a person would
        return true;
    };
    if (shown("SettlementPanel")) {
        // A player who takes every advert doubles the payout; the gold comes with the reward screen.
        if (options_.autoplayAds && !shown("RewardPanel")) {
            engine::SceneObject* ad = ui_->FindActive("BtnAds");
            const engine::Button* b = ad ? ad->GetComponent<engine::Button>() : nullptr;
            if (b && b->IsInteractable() && press("BtnAds")) return;
        }
        if (!shown("RewardPanel")) {
            press("BtnPickGold");
            return;
        }
    }
    // The radio's offer: watched for its prize, then put away.
    if (shown("RadioPanel")) {
        engine::SceneObject* ad = ui_->FindActive("BtnAds");
        const engine::Button* b = ad ? ad->GetComponent<engine::Button>() : nullptr;
        if (!(b && b->IsInteractable() && press("BtnAds"))) press("BtnClose");
        return;
    }
    if (shown("CheckInPanel")) {
        CollectCheckIn();
        return;
    }
    // The farm without a lesson on it (one waiting for gold steps aside): home, as a player goes.
    if (shown("FarmPanel") && !shown("TransitionPanel") && !shown("RewardPanel")) {
        press("BtnMain");
        return;
    }
    if (shown("RewardPanel")) {
        if (auto* reward = UIManager::Instance(*world_)->GetShownPanel<RewardPanel>())
            if (engine::SceneObject* bg = ScriptUtils::FindTheChildNode(&reward->Owner(), "BtnBG")) {
                ui_->Click(bg);
                menuWait_ = 1.0f;
            }
        return;
    }
    // A new city: the player goes there at once.
    if (shown("CityUnlockPanel")) {
        press("BtnGo");
        return;
    }
    bool enough = options_.levels > 0 && int(results_.size()) >= options_.levels;
    if (shown("MainPanel") && !shown("TransitionPanel") && !shown("GamePanel")) {
        if (enough) {
            RequestQuit(kExitOk);
            return;
        }
        // Shopping by the stated policy, then the radio when it has an offer, then the next level.
        for (Purchase& p : SpendGold(*world_, buyPolicy_)) {
            purchases_.push_back(p);
            purchaseFrames_.push_back(framesRun_);
        }
        if (options_.autoplayAds)
            if (auto* main = UIManager::Instance(*world_)->GetShownPanel<MainPanel>(); main && main->curEvent)
                if (press("BtnAd")) return;
        press("BtnStart");
    }
}

bool App::FollowOnboarding() {
    if (PanelShown("StoryPanel")) {
        if (engine::SceneObject* bg = ui_->FindActive("BtnBG")) return ui_->Click(bg);
        return false;
    }
    if (!PanelShown(NewTutorialPanel::panelName)) return false;
    auto* overlay = UIManager::Instance(*world_)->GetShownPanel<NewTutorialPanel>();
    engine::SceneObject* lesson = overlay ? overlay->CurrentLesson() : nullptr;
    if (!lesson) return false;
    // A press after which the page shows the same as before did nothing (the hand points at a
    // purchase the player cannot afford): after two such presses the player takes another button of
    // the page, its "later", as a person would, instead of pressing the same one for ever.
    std::string shows;
    for (const engine::UiText* t : lesson->GetComponentsInChildren<engine::UiText>(false)) shows += t->Text() + "\n";
    for (const engine::Button* b : lesson->GetComponentsInChildren<engine::Button>(false))
        shows += b->Owner().Name() + "\n";
    if (lesson != onboardingLesson_) {
        onboardingLesson_ = lesson;
        idleLessonPresses_.clear();
    } else if (lastLessonPress_ && shows == lastLessonShows_) {
        ++idleLessonPresses_[lastLessonPress_];
    }
    lastLessonPress_ = nullptr;
    lastLessonShows_ = shows;
    // The button the pointing hand shows, or the page's only button.
    engine::Button* pick = nullptr;
    float best = 0.0f;
    const engine::UiImage* hand = overlay->ImgHand.Get();
    const bool handShown = hand && hand->Owner().ActiveInHierarchy();
    const engine::Vec2 tip = handShown ? hand->Owner().Position() : engine::Vec2{};
    for (engine::Button* b : lesson->GetComponentsInChildren<engine::Button>(false)) {
        if (!b->Owner().ActiveInHierarchy() || !b->IsInteractable()) continue;
        if (auto idle = idleLessonPresses_.find(b); idle != idleLessonPresses_.end() && idle->second >= 2) continue;
        const auto* rect = b->Owner().GetComponent<engine::RectTransform>();
        if (!rect) continue;
        const engine::Rect r = rect->CanvasRect();
        const float dx = r.x + r.w * 0.5f - tip.x, dy = r.y + r.h * 0.5f - tip.y;
        const float d = handShown ? dx * dx + dy * dy : 0.0f;
        if (!pick || d < best) {
            pick = b;
            best = d;
        }
    }
    if (pick) {
        lastLessonPress_ = pick;
        return ui_->Click(&pick->Owner());
    }
    engine::Button* bg = overlay->BtnBG.Get();
    if (bg && bg->Owner().ActiveInHierarchy()) return ui_->Click(&bg->Owner());
    return false;
}

void App::CollectCheckIn() {
    // Today's prize, taken as a player takes it, then the calendar is put away.
    UIManager* ui = UIManager::Instance(*world_);
    menuWait_ = 1.0f;
    if (ui->IsShown("RewardPanel")) {
        if (auto* reward = ui->GetShownPanel<RewardPanel>())
            if (engine::SceneObject* bg = ScriptUtils::FindTheChildNode(&reward->Owner(), "BtnBG")) ui_->Click(bg);
        return;
    }
    auto* calendar = ui->GetShownPanel<CheckInPanel>();
    if (!calendar) return;
    for (const engine::Ref<CheckInItem>& day : calendar->checkInItems)
        if (day && day->Collectable() && day->BtnCollect) {
            ui_->Click(&day->BtnCollect->Owner());
            return;
        }
    // Its background is the dim band around the page; a player taps it, the built-in player asks it.
    calendar->BtnBGOnClick();
}

bool App::WriteReport(double wallSeconds) {
    engine::Json j;
    j["levels"] = ResultsJson();
    // The economy of the run: where its gold came from, what the built-in player bought, and where the
    // player stands at the end.
    j["gold_by_source"] = engine::Json::object();
    for (int s = 0; s < kGoldSourceCount; ++s)
        j["gold_by_source"][GoldSourceName(GoldSource(s))] = std::round(goldBySource_[size_t(s)] * 100.0) / 100.0;
    j["purchases"] = engine::Json::array();
    for (size_t i = 0; i < purchases_.size(); ++i)
        j["purchases"].push_back({{"kind", BuyKindName(purchases_[i].offer.kind)},
                                  {"id", purchases_[i].offer.id},
                                  {"price", purchases_[i].offer.price},
                                  {"paid", purchases_[i].paid},
                                  {"frame", purchaseFrames_[i]}});
    j["profile"] = ProfileJson();
    j["frames"] = framesRun_;
    j["wall_seconds"] = wallSeconds;
    std::vector<float> ms = frameMs_;
    std::sort(ms.begin(), ms.end());
    auto pct = [&](double p) {
        return ms.empty() ? 0.0 : double(ms[std::min(ms.size() - 1, size_t(p * ms.size()))]);
    };
    j["frame_ms"] = {{"p50", pct(0.50)}, {"p99", pct(0.99)}};
    // What a headless run left undone ("" when it finished) and the exceptions its frames caught.
    j["unfinished"] = unfinished_;
    j["exceptions"] = caught_.count;
    // Closed before it is judged: a full disk only shows when the buffer is written out.
    errno = 0;
    std::ofstream out(options_.report);
    out << j.dump(2) << "\n";
    out.close();
    if (!out) {
        const int err = errno;
        engine::log::Error("cannot write the report " + options_.report + (err ? std::string(": ") + std::strerror(err) : ""));
        return false;
    }
    return true;
}

ScriptHost App::MakeScriptHost() {
    ScriptHost h;
    h.screenSize = [this] { return render_->ScreenSize(); };
    h.pointerDown = [this](engine::Vec2 p) { input_->PointerDown(engine::Input::kMousePointer, p); };
    h.pointerMove = [this](engine::Vec2 p) { input_->PointerMove(engine::Input::kMousePointer, p); };
    h.pointerUp = [this](engine::Vec2 p) { input_->PointerUp(engine::Input::kMousePointer, p); };
    h.uiObjectCenter = [this](const std::string& name) -> std::optional<engine::Vec2> {
        engine::SceneObject* obj = ui_->FindActive(name);
        if (!obj) return std::nullopt;
        return ui_->ScreenCenterOf(obj);
    };
    h.panelShown = [this](const std::string& name) { return PanelShown(name); };
    h.uiText = [this](const std::string& name) -> std::optional<std::string> {
        engine::SceneObject* obj = ui_->FindActive(name);
        auto* text = obj ? obj->GetComponent<engine::UiText>() : nullptr;
        if (!text) return std::nullopt;
        return text->Text();
    };
    h.prefText = [this](const std::string& key) -> std::optional<std::string> {
        auto v = GameServices::Of(*world_).Prefs().Store().Get(key);
        if (!v) return std::nullopt;
        return engine::PrefsValueText(*v);
    };
    h.setAutoplay = [this](bool on) {
        auto* player = world_->FindComponent<AutoPlayer>(true);
        if (!player) return false;
        RecordEvent({'a', 0, 0, 0.0f, 0.0f, on ? 1.0 : 0.0, {}});
        player->SetEnabled(on);
        return true;
    };
    // Keys the keyboard controls take (the focus, the pad pointer) act through the pointer path, where
    // a recording sees them; the rest go on to the key handling, which a recording keeps as keys.
    h.key = [this](const std::string& name) {
        if (!controls_->KeyDown(name, false)) OnKey(name);
        controls_->KeyUp(name);
    };
    h.keyHeld = [this](const std::string& name, bool down) {
        if (!down)
            controls_->KeyUp(name);
        else if (!controls_->KeyDown(name, false))
            OnKey(name);
    };
    // The virtual controller is plugged in at the first command that needs it; SDL announces it as it
    // would a real one, and the next frames' events carry its buttons and stick.
    auto pad = [this](std::string* error) -> engine::GameControllers* {
        if (!controls_->StartControllers()) {
            if (error) *error = controls_->Controllers()->Error();
            return nullptr;
        }
        engine::GameControllers* pads = controls_->Controllers();
        if (!pads->HasVirtual()) {
            if (!pads->AttachVirtual(error)) return nullptr;
            controls_->PumpControllerEvents();
        }
        return pads;
    };
    h.padButton = [pad](int button, bool down, std::string* error) {
        engine::GameControllers* pads = pad(error);
        if (pads) pads->SetVirtualButton(engine::GameControllers::Button(button), down);
        return pads != nullptr;
    };
    h.padStick = [pad](float x, float y, std::string* error) {
        engine::GameControllers* pads = pad(error);
        if (pads) {
            pads->SetVirtualAxis(engine::GameControllers::LeftX, x);
            pads->SetVirtualAxis(engine::GameControllers::LeftY, y);
        }
        return pads != nullptr;
    };
    h.focus = [this](bool focused) {
        RecordEvent({'f', 0, 0, 0.0f, 0.0f, focused ? 1.0 : 0.0, {}});
        world_->SetFocus(focused);
    };
    h.advanceClock = [this](double seconds) {
        RecordEvent({'w', 0, 0, 0.0f, 0.0f, seconds, {}});
        engine::WallClock::Advance(seconds);
    };
    h.screenshot = [this](const std::string& file) { return Screenshot(file); };
    h.openPanel = [this](const std::string& name) {
        UIManager* ui = UIManager::Instance(*world_);
        try {
            if (ui) RecordEvent({'o', 0, 0, 0.0f, 0.0f, 0.0, name});
            return ui && ui->OpenPanel(name) != nullptr;
        } catch (const PrefabNotFoundError&) {
            return false;
        }
    };
    h.quit = [this] { RequestQuit(kExitOk); };
    return h;
}

bool App::ScriptBeforeFrame(float realDelta) {
    if (!script_) return true;
    captureInput_ = true;
    script_->BeforeFrame(realDelta);
    captureInput_ = false;
    if (script_->Failed()) {
        // Said once on the console, escaped and cut: the line may carry the script's own text.
        const std::string failure = Printable(script_->Failure(), 600);
        std::fprintf(stderr, "pellorin: script failed: %s\n", failure.c_str());
        engine::log::QuietConsole toFileOnly;
        engine::log::Error("script failed: " + failure);
        RequestQuit(kExitScriptFailed);
        return false;
    }
    return !quit_;
}

bool App::PanelShown(const std::string& name) const {
    // Shown by the manager and active on screen; asking never creates the manager.
    UIManager* ui = UIManager::Find(*world_);
    if (!ui) return false;
    BasePanel* panel = ui->ShownPanel(name);
    return panel && panel->Owner().ActiveInHierarchy();
}

void App::Frame() {
    TimedFrame(engine::World::kManualFrame);
}

void App::TimedFrame(float realDelta) {
    // Frame times are only kept when a report will list them.
    if (options_.report.empty()) {
        world_->Frame(realDelta);
    } else {
        auto start = std::chrono::steady_clock::now();
        world_->Frame(realDelta);
        frameMs_.push_back(
            std::chrono::duration<float, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    ++framesRun_;
    StepClock();
    // Edited templates are looked for twice a second.
    if (settingsReload_ && framesRun_ % 30 == 0) settingsReload_->PollTemplates();
}

bool App::Screenshot(const std::string& path) {
    // render_ is null until Boot has created the renderer, and again after Shutdown.
    if (!render_) return false;
    if (auto err = render_->Screenshot(path)) {
        engine::log::Error("screenshot " + path + " failed: " + *err);
        return false;
    }
    return true;
}

int App::Run() {
    if (!booted_) return kExitBadInput;
    auto start = std::chrono::steady_clock::now();
    // Every exception the engine catches in the frame loop is logged at its own level: counted here.
    const int sink = engine::log::AddSink([this](engine::LogLevel level, const std::string& line) {
        if (level != engine::LogLevel::Exception) return;
        if (caught_.count++ == 0) caught_.first = line;
    });
    realStart_ = std::chrono::steady_clock::now();
    int status = options_.headless ? RunHeadless() : RunWindow();
    MarkQuit();
    engine::log::RemoveSink(sink);
    if (options_.headless) status = JudgeHeadlessRun(status);
    if (replay_) status = JudgeReplay(status);
    if (!options_.record.empty() && !WriteRecording() && status == kExitOk) status = kExitBadInput;
    status = SaveFailureStatus(status, world_.get());
    double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (!options_.report.empty() && !WriteReport(wall) && status == kExitOk) status = kExitBadInput;
    if (!options_.screenshot.empty()) {
        if (!Screenshot(options_.screenshot)) return status == kExitOk ? kExitBadInput : status;
        engine::log::Info("screenshot written to " + options_.screenshot);
    }
    return status;
}

int App::RunHeadless() {
    // With a script the run lasts as long as the script (or --frames); without, a short demo.
    // A level or a script runs to its end (within an hour of game frames); otherwise a short demo.
    constexpr int64_t kLongRun = 60LL * 60 * 60;
    int64_t frames =
        options_.frames >= 0
            ? options_.frames
            : (script_ || options_.playLevel || options_.autoplay ? kLongRun : kDefaultHeadlessFrames);
    // A script whose waits alone outlast the run cannot reach its end: said at once, not an hour later.
    if (script_ && script_->TimedSecondsLeft() * 60.0 > double(frames) + 0.5) {
        unfinished_ = "the script's waits take " + std::to_string(int64_t(script_->TimedSecondsLeft())) +
                      " s but the run stops after " + std::to_string(frames) + " frames (" +
                      std::to_string(frames / 60) + " s); it would stop before its end";
        return kExitScriptFailed;
    }
    if (replay_) frames = replay_->frames;
    for (int64_t i = 0; i < frames && !quit_; ++i) {
        FeedReplay();
        if (focusAtStart_ && !focusGiven_ && PanelShown("MainPanel")) {
            focusGiven_ = true;
            world_->SetFocus(true);
        }
        if (!ScriptBeforeFrame(engine::World::kManualFrame)) break;
        AutopilotMenus(engine::World::kManualFrame);
        if (!replay_) {
            // What the keyboard and controllers do goes the pointer's way, where a recording sees it.
            captureInput_ = true;
            controls_->PumpControllerEvents();
            controls_->Update(engine::World::kManualFrame);
            captureInput_ = false;
        }
        if (quit_) break;
        if (script_ && script_->Finished()) break;
        Frame();
        if (framesRun_ == 1) MarkFirstFrame();
    }
    return quitStatus_;
}

// ---- whether a headless run did what it was asked ----

std::string App::UnfinishedWork() const {
    if (script_ && !script_->Finished())
        return "the script did not reach its end; the next command was " + script_->Position();
    if (options_.levels > 0 && int(results_.size()) < options_.levels)
        return "--levels " + std::to_string(options_.levels) + " asked for " + std::to_string(options_.levels) +
               " settled levels, " + std::to_string(results_.size()) + " were settled";
    if (options_.playLevel && !script_ && options_.levels < 0 && results_.empty())
        return "level " + std::to_string(*options_.playLevel) + " was started but never settled";
    return "";
}

int App::JudgeHeadlessRun(int status) {
    if (status != kExitOk && status != kExitScriptFailed) return status;
    // A replay stops where its recording stopped; whether it played the same is JudgeReplay's.
    if (unfinished_.empty() && status == kExitOk && !replay_) unfinished_ = UnfinishedWork();
    if (!unfinished_.empty()) {
        const std::string line =
            (framesRun_ == 0 ? std::string("the run stopped at once")
                             : "the run stopped after " + std::to_string(framesRun_) + " frames") +
            ", before it was done: " + unfinished_;
        std::fprintf(stderr, "pellorin: %s\n", Printable(line, 600).c_str());
        engine::log::QuietConsole toFileOnly;
        engine::log::Error(Printable(line, 600));
        status = kExitScriptFailed;
    }
    if (caught_.count > 0) {
        const std::string line = std::to_string(caught_.count) +
                                 (caught_.count == 1 ? " exception was" : " exceptions were") +
                                 " caught in the frame loop (the log has each); the first: " + caught_.first;
        std::fprintf(stderr, "pellorin: %s\n", Printable(line, 600).c_str());
        status = kExitScriptFailed;
    }
    return status;
}

bool App::PumpEvents() {
    SDL_Event ev;
    while (SDL_PollEvent(&ev)) {
        switch (ev.type) {
            case SDL_QUIT:
                return false;
            case SDL_KEYDOWN:
                if (ev.key.repeat) {
                    // A held arrow walks on through the menus, as in any desktop list.
                    const std::string key = SDL_GetKeyName(ev.key.keysym.sym);
                    if (!replay_ && (key == "Up" || key == "Down" || key == "Left" || key == "Right" || key == "Tab"))
                        controls_->KeyDown(key, (ev.key.keysym.mod & KMOD_SHIFT) != 0);
                    break;
                }
                if (IsFullscreenToggleKey(ev.key.keysym.sym, ev.key.keysym.mod))
                    ToggleFullscreen();
                else if (!replay_) {
                    // Keys the controls take act through the pointer path, where a recording sees them.
                    captureInput_ = true;
                    const bool used =
                        controls_->KeyDown(SDL_GetKeyName(ev.key.keysym.sym), (ev.key.keysym.mod & KMOD_SHIFT) != 0);
                    captureInput_ = false;
                    if (!used) OnKey(SDL_GetKeyName(ev.key.keysym.sym));
                }
                break;
            case SDL_KEYUP:
                if (replay_) break;
                captureInput_ = true;
                controls_->KeyUp(SDL_GetKeyName(ev.key.keysym.sym));
                captureInput_ = false;
                break;
            case SDL_WINDOWEVENT:
                if (ev.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                    render_->OnWindowResized(ev.window.data1, ev.window.data2);
                else if (ev.window.event == SDL_WINDOWEVENT_EXPOSED || ev.window.event == SDL_WINDOWEVENT_RESTORED ||
                         ev.window.event == SDL_WINDOWEVENT_SHOWN) {
                    render_->ForceRedraw();  // the window system lost the picture: draw it again
                    KeepWindowOnScreen();
                } else if (replay_)
                    break;  // a replay's focus is the recording's
                else if (ev.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
                    RecordEvent({'f', 0, 0, 0.0f, 0.0f, 1.0, {}});
                    world_->SetFocus(true);
                } else if (ev.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                    captureInput_ = true;
                    input_->CancelAll();
                    captureInput_ = false;
                    RecordEvent({'f', 0, 0, 0.0f, 0.0f, 0.0, {}});
                    world_->SetFocus(false);
                }
                break;
            default: {
                if (replay_) break;  // a replay's pointer is the recording's
                captureInput_ = true;
                const bool controller = controls_->HandleEvent(ev);
                if (!controller && (ev.type == SDL_MOUSEBUTTONDOWN || ev.type == SDL_FINGERDOWN)) controls_->PointerUsed();
                captureInput_ = false;
                if (controller) break;
                int w = 0, h = 0;
                SDL_GetWindowSize(render_->Window(), &w, &h);
                captureInput_ = true;
                input_->HandleSdlEvent(
                    ev, [this](engine::Vec2 p) { return render_->ScreenToViewport(p); },
                    engine::Vec2(float(w), float(h)));
                captureInput_ = false;
                break;
            }
        }
    }
    return true;
}

int App::RunWindow() {
    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    int64_t frame = 0;
    while (!quit_) {
        // Minimised or hidden: nothing is drawn and the loop sleeps until something happens, waking
        // twice a second so that timers, the farm and the script keep the wall clock's pace.
        const bool hidden = WindowHidden();
        render_->SetHidden(hidden);
        if (hidden) SDL_WaitEventTimeout(nullptr, kHiddenWakeMs);
        if (!PumpEvents()) break;
        auto now = Clock::now();
        float dt = std::chrono::duration<float>(now - last).count();
        last = now;
        // A run on its own clock steps 1/60 s a frame, whatever the frame took, so that its replay
        // plays the same frames.
        if (ownsClock_) dt = engine::World::kManualFrame;
        if (replay_ && framesRun_ >= replay_->frames) break;
        FeedReplay();
        if (!ScriptBeforeFrame(dt)) break;
        AutopilotMenus(dt);
        if (!replay_) {
            captureInput_ = true;
            controls_->Update(dt);
            captureInput_ = false;
        }
        TimedFrame(dt);
        if (frame == 0) {
            MarkFirstFrame();
            audio_->Init(audioConfig_);
        }
        ++frame;
        if (options_.frames >= 0 && frame >= options_.frames) break;
        if (hidden) continue;
        // Hold the target frame rate; the remainder of the frame's budget is slept away.
        int fps = world_->TargetFrameRate() > 0 ? world_->TargetFrameRate() : 60;
        auto budget = std::chrono::duration<double>(1.0 / fps);
        auto spent = Clock::now() - now;
        if (spent < budget)
            SDL_Delay(Uint32(std::chrono::duration_cast<std::chrono::milliseconds>(budget - spent).count()));
    }
    RememberWindow();
    return quitStatus_;
}

void App::EndsProcess() {
    endsProcess_ = true;
    if (audio_) audio_->LeaveDeviceToProcessExit();
}

void App::Shutdown() {
    struct RemoveReplayFolder {
        std::filesystem::path& folder;
        ~RemoveReplayFolder() {
            std::error_code ec;
            if (!folder.empty()) std::filesystem::remove_all(folder, ec);
            folder.clear();
        }
    } removeAfterwards{replayDataDir_};
    // No ad listener may reach a panel once the world is gone.
    engine::RewardedVideoSdk::Shutdown();
    if (world_) {
        world_.reset();
        render_ = nullptr;
        audio_ = nullptr;
    }
    Analytics::Stop();
    Debugger::CloseLogFile();
    dataFolder_.reset();
    // After the renderer let go of its own start of the video.
    if (earlyVideo_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    earlyVideo_ = false;
}

// ---- --check-assets: every authored file, nothing else ----

int CheckAssetsOnly(const Options& options) {
    const AssetsLookup found = FindAssetsFolder(options.assetsDir);
    if (found.folder.empty()) {
        std::fprintf(stderr, "pellorin: %s\n", Printable(found.Problem()).c_str());
        return kExitBadInput;
    }
    RegisterAllComponents();
    const engine::AssetRoot assets(found.folder);
    try {
        const AssetCheckResult r = App::CheckAuthoredData(assets, {}, true).checked.result;
        std::printf("pellorin: the assets in %s are sound: both settings configurations, %zu templates, "
                    "%zu sprites, %zu sounds\n",
                    Printable(found.folder.string()).c_str(), r.templates, r.sprites, r.sounds);
        return kExitOk;
    } catch (const engine::AssetError& e) {
        std::fprintf(stderr, "pellorin: bad authored data: %s\n", Printable(e.what()).c_str());
        return kExitBadInput;
    }
}

int RunMain(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    ParseResult parsed = ParseOptions(args);
    if (!parsed.options) {
        std::fputs(parsed.output.c_str(), parsed.exitCode == 0 ? stdout : stderr);
        return parsed.exitCode;
    }
    if (parsed.options->checkAssets) return CheckAssetsOnly(*parsed.options);
    App app(*parsed.options);
    app.EndsProcess();
    if (auto status = app.Boot()) {
        std::fprintf(stderr, "pellorin: %s\n", Printable(app.Error()).c_str());
        return *status;
    }
    return app.Run();
}

}  // namespace pellorin
