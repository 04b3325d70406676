// The application's designer tools: the run's own wall clock, recorded runs and their replays, and the
// bug-report folder of F9 and the pause menu.
#include <SDL.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>

#include "app/App.h"
#include "app/Printable.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/platform/AppInfo.h"
#include "engine/platform/WallClock.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Translation.h"
#include "game/data/UserData.h"
#include "game/economy/GameFarm.h"
#include "game/economy/GameServices.h"
#include "game/ui/PrefabManager.h"
#include "game/ui/UIManager.h"
#include "game/weapons/AutoPlayer.h"

namespace pellorin {

namespace {
// The real clock may run ahead of a window's frames (a slow frame, a sleeping machine): past this the
// game's clock catches up, in one recorded step.
constexpr double kCatchUpSeconds = 1.0;

double SystemUnixSeconds() {
    using namespace std::chrono;
    return double(duration_cast<microseconds>(system_clock::now().time_since_epoch()).count()) / 1e6;
}

// The options of a recorded run that shape its play; a replay takes them instead of its own.
engine::Json RunOptions(const Options& o, bool scripted, bool focusAtStart) {
    engine::Json j;
    j["play_level"] = o.playLevel ? engine::Json(*o.playLevel) : engine::Json(nullptr);
    j["unlock_to"] = o.unlockTo ? engine::Json(*o.unlockTo) : engine::Json(nullptr);
    j["autoplay"] = o.autoplay;
    j["autoplay_skill"] = o.autoplaySkill;
    j["autoplay_buy"] = o.autoplayBuy;
    j["autoplay_ads"] = o.autoplayAds;
    j["ads"] = o.ads;
    j["levels"] = o.levels;
    j["lang"] = o.lang;
    j["scripted"] = scripted;
    j["focus_at_start"] = focusAtStart;
    return j;
}

// Takes a recorded run's options; a message for one this game does not know.
std::string TakeRunOptions(const engine::Json& j, Options& o) {
    try {
        if (!j.at("play_level").is_null()) o.playLevel = j.at("play_level").get<int>();
        if (!j.at("unlock_to").is_null()) o.unlockTo = j.at("unlock_to").get<int>();
        o.autoplay = j.at("autoplay").get<bool>();
        o.autoplaySkill = j.at("autoplay_skill").get<std::string>();
        o.autoplayBuy = j.at("autoplay_buy").get<std::string>();
        o.autoplayAds = j.at("autoplay_ads").get<bool>();
        o.ads = j.at("ads").get<std::string>();
        o.levels = j.at("levels").get<int>();
        o.lang = j.at("lang").get<std::string>();
    } catch (const std::exception& e) {
        return std::string("its options cannot be read: ") + e.what();
    }
    if (o.autoplaySkill != "novice" && o.autoplaySkill != "casual" && o.autoplaySkill != "expert")
        return "its built-in player's skill " + Quoted(o.autoplaySkill) + " is unknown";
    if (!ParseBuyPolicy(o.autoplayBuy)) return "its buying policy " + Quoted(o.autoplayBuy) + " is unknown";
    if (o.ads != "normal" && o.ads != "instant" && o.ads != "none" && o.ads != "fail")
        return "its advert mode " + Quoted(o.ads) + " is unknown";
    if (!o.lang.empty() && o.lang != "zh" && o.lang != "en") return "its language " + Quoted(o.lang) + " is unknown";
    if ((o.playLevel && *o.playLevel < 0) || (o.unlockTo && *o.unlockTo < 0) || o.levels == 0 || o.levels < -1 ||
        o.levels > kMaxLevels)
        return "its level options are out of range";
    return "";
}

// "20270104-103512": a folder name that sorts by time.
std::string LocalStamp() {
    const std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &local);
    return buf;
}
}  // namespace

// ---- the run's clock ----

void App::StartClock() {
    // A run that is recorded, replayed or told the time keeps its own wall clock, moved by its frames, so
    // that the same frames see the same times. Every window run is recorded (F9 saves its replay).
    recordingOn_ = !replay_ && (!options_.record.empty() || !options_.headless);
    // A headless run told the time is a player coming back: the game gets the focus once the menus are
    // up, as a window gets it when it opens (and the offline income is paid).
    focusAtStart_ = replay_ ? replay_->options.value("focus_at_start", false)
                            : options_.headless && options_.now.has_value();
    ownsClock_ = options_.now.has_value() || replay_.has_value() || recordingOn_;
    if (!ownsClock_) return;
    clockStart_ = replay_ ? replay_->now : options_.now ? *options_.now : std::floor(SystemUnixSeconds());
    clockElapsed_ = 0.0;
    engine::WallClock::SetOffsetSeconds(0.0);
    engine::WallClock::Freeze(clockStart_ * 1000.0);
    realStart_ = std::chrono::steady_clock::now();
}

void App::StepClock() {
    if (!ownsClock_) return;
    clockElapsed_ += engine::World::kManualFrame;
    if (!options_.headless && !replay_) {
        const double real = std::chrono::duration<double>(std::chrono::steady_clock::now() - realStart_).count();
        if (real - clockElapsed_ - caughtUp_ > kCatchUpSeconds) {
            // Recorded as a move of the clock, so the replay's clock moves the same way at this frame.
            const double behind = real - clockElapsed_ - caughtUp_;
            caughtUp_ += behind;
            RecordEvent({'w', 0, 0, 0.0f, 0.0f, behind});
            engine::WallClock::Advance(behind);
        }
    }
    engine::WallClock::Freeze((clockStart_ + std::floor(clockElapsed_ * 1e6) / 1e6) * 1000.0);
}

// ---- recording ----

void App::StartRecording(engine::PrefsStore& store) {
    recording_ = Replay{};
    recording_.version = engine::AppInfo::Version();
    recording_.settingsDigest = settingsDigest_;
    recording_.testConfig = options_.testConfig;
    recording_.seed = seed_;
    recording_.now = clockStart_;
    recording_.store = store.Entries();
}

void App::RecordEvent(ReplayEvent e) {
    if (!recordingOn_) return;
    if (recording_.events.size() >= kMaxReplayEvents) {
        // Hours of strokes: the replay stops growing, and says so once.
        engine::log::Warning("the run is no longer recorded: it reached " + std::to_string(kMaxReplayEvents) +
                             " inputs");
        recordingOn_ = false;
        return;
    }
    // Before the first frame, or between frame n - 1 and n: it is fed before frame n.
    e.frame = framesRun_;
    recording_.events.push_back(std::move(e));
}

engine::Json App::ResultsJson() const {
    engine::Json levels = engine::Json::array();
    for (const LevelResult& r : results_)
        levels.push_back({{"id", r.id},
                          {"pass", r.pass},
                          {"score", r.score},
                          {"combo", r.combo},
                          {"gold", r.gold},
                          {"hp", r.hp},
                          {"hp_max", r.hpMax},
                          {"stars", r.stars},
                          {"city", r.city}});
    return levels;
}

namespace {
// The recording as it stands, finished for a file.
Replay Finished(const Replay& recording, const Options& options, bool scripted, bool focusAtStart,
                int64_t frames, engine::Vec2 viewport, engine::Json results) {
    Replay r = recording;
    r.options = RunOptions(options, scripted, focusAtStart);
    r.frames = frames;
    r.viewportWidth = int(std::lround(viewport.x));
    r.viewportHeight = int(std::lround(viewport.y));
    r.results = std::move(results);
    return r;
}

std::optional<std::string> WriteText(const std::filesystem::path& file, const std::string& text) {
    errno = 0;
    std::ofstream out(file, std::ios::binary);
    out << text;
    out.close();
    if (!out) return std::string(errno ? std::strerror(errno) : "write failed");
    return std::nullopt;
}
}  // namespace

bool App::WriteRecording() {
    if (!recordingOn_ || !render_) return true;
    const Replay r =
        Finished(recording_, options_, scripted_, focusAtStart_, framesRun_, render_->ScreenSize(), ResultsJson());
    if (auto err = WriteText(options_.record, ReplayText(r))) {
        std::fprintf(stderr, "pellorin: cannot write the replay %s: %s\n", Printable(options_.record).c_str(),
                     err->c_str());
        return false;
    }
    engine::log::Info("replay written to " + options_.record + " (" + std::to_string(r.events.size()) +
                      " inputs over " + std::to_string(r.frames) + " frames)");
    return true;
}

std::string App::SaveBugReport() {
    if (replay_) return engine::Tr(N_("回放中，不另存回放"));
    if (!recordingOn_ || !render_) return engine::Tr(N_("这次运行没有记录，无法保存回放"));
    const std::filesystem::path folder = dataDir_ / "bug-reports" / LocalStamp();
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    const Replay r =
        Finished(recording_, options_, scripted_, focusAtStart_, framesRun_, render_->ScreenSize(), ResultsJson());
    std::optional<std::string> err;
    if (ec) err = ec.message();
    if (!err) err = WriteText(folder / "replay.txt", ReplayText(r));
    if (!err && !Screenshot((folder / "screen.png").string())) err = "the screenshot could not be written";
    if (err) {
        engine::log::Error("the bug report could not be saved in " + folder.string() + ": " + *err);
        return engine::Tr(N_("无法保存回放：")) + *err;
    }
    engine::log::Info("bug report saved in " + folder.string());
    std::string text = engine::Tr(N_("回放和截图已保存，可附在问题报告里：\n{0}"));
    if (size_t at = text.find("{0}"); at != std::string::npos) text.replace(at, 3, folder.string());
    return text;
}

// ---- replaying ----

std::optional<int> App::ReadReplay() {
    if (options_.replay.empty()) return std::nullopt;
    if (!options_.script.empty()) {
        error_ = "--replay plays the recorded inputs; it takes no --script";
        return kExitBadInput;
    }
    ReplayRead read = ReadReplayFile(options_.replay);
    if (!read.replay) {
        error_ = read.error;
        return kExitBadInput;
    }
    Replay& r = *read.replay;
    if (std::string problem = TakeRunOptions(r.options, options_); !problem.empty()) {
        error_ = "replay " + options_.replay + " is refused: " + problem;
        return kExitBadInput;
    }
    options_.seed = r.seed;
    options_.seedGiven = true;
    options_.testConfig = r.testConfig;
    options_.windowWidth = r.viewportWidth;
    options_.windowHeight = r.viewportHeight;
    options_.windowGiven = true;
    options_.fullscreen = false;
    replay_ = std::move(r);
    return std::nullopt;
}

std::optional<int> App::CheckReplayFits() {
    if (replay_ || !options_.record.empty() || !options_.headless) settingsDigest_ = SettingsDigest(assetsDir_);
    if (!replay_) return std::nullopt;
    const std::string why = ReplayRefusal(*replay_, engine::AppInfo::Version(), settingsDigest_);
    if (why.empty()) return std::nullopt;
    error_ = "replay " + options_.replay + " is refused: " + why;
    return kExitBadInput;
}

void App::FeedReplay() {
    if (!replay_) return;
    const std::vector<ReplayEvent>& events = replay_->events;
    for (; replayNext_ < events.size() && events[replayNext_].frame <= framesRun_; ++replayNext_) {
        const ReplayEvent& e = events[replayNext_];
        const engine::Vec2 at{e.x, e.y};
        switch (e.kind) {
            case 'd': input_->PointerDown(e.pointer, at); break;
            case 'm': input_->PointerMove(e.pointer, at); break;
            case 'u': input_->PointerUp(e.pointer, at); break;
            case 'c': input_->PointerCancel(e.pointer); break;
            case 'k': OnKey(e.text); break;
            case 'f': world_->SetFocus(e.value != 0.0); break;
            case 'w': engine::WallClock::Advance(e.value); break;
            case 'a':
                if (auto* player = world_->FindComponent<AutoPlayer>(true)) player->SetEnabled(e.value != 0.0);
                break;
            case 'o':
                if (UIManager* ui = UIManager::Instance(*world_)) try {
                        ui->OpenPanel(e.text);
                    } catch (const PrefabNotFoundError&) {
                    }
                break;
            default: break;
        }
    }
}

int App::JudgeReplay(int status) {
    const engine::Json played = ResultsJson();
    if (played == replay_->results) {
        std::printf("pellorin: the replay played %lld frames and settled the same %zu levels as its recording\n",
                    static_cast<long long>(framesRun_), played.size());
        return status;
    }
    // The first level that came out otherwise, or the one missing or added.
    size_t i = 0;
    while (i < played.size() && i < replay_->results.size() && played[i] == replay_->results[i]) ++i;
    const std::string recorded = i < replay_->results.size() ? replay_->results[i].dump() : "nothing";
    const std::string now = i < played.size() ? played[i].dump() : "nothing";
    std::fprintf(stderr,
                 "pellorin: the replay differs from its recording at settled level %zu: recorded %s, replayed %s\n",
                 i + 1, Printable(recorded, 300).c_str(), Printable(now, 300).c_str());
    return status == kExitOk ? kExitScriptFailed : status;
}

}  // namespace pellorin

namespace pellorin {

engine::Json App::ProfileJson() {
    engine::Json j = engine::Json::object();
    GameServices* game = world_ ? GameServices::Find(*world_) : nullptr;
    if (!game || !game->Prefs().IsOpen()) return j;
    UserData& user = game->Profile();
    j["gold"] = std::floor(double(user.Gold()));
    j["truck_level"] = user.CarLevelId() + 1;  // as the truck screen counts them, from 1
    j["city"] = user.CurCityId();
    j["level"] = user.GetCurLevel();  // the highest unlocked level of that city, from 0
    j["unlocked_city"] = user.UnlockedCity();
    if (auto checkIn = game->GetDataMgr().GetCheckInData(false)) j["check_ins"] = checkIn->CheckInTimes;
    j["farm"] = engine::Json::array();
    GameFarm& farm = game->GetGameFarm();
    const std::vector<FarmAnimal>& animals = farm.GetAllAnimal();
    for (size_t id = 0; id < animals.size(); ++id)
        j["farm"].push_back({{"id", id},
                             {"count", farm.GetAnimalCount(int32_t(id))},
                             {"stage", int(farm.GetAnimalStage(int32_t(id)))}});
    return j;
}

}  // namespace pellorin
