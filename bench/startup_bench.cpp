// Start-up: from starting the game's process to its main screen complete on screen, against the bare
// SDL program (bench/bare/bare_start.cpp) that creates the same window and renderer and presents one
// frame. Both are whole processes started the same way, one after the other in the same run, timed to
// the moment they say (on a pipe, see bench::RunTimed) that their first frame is presented; the time
// from their saying they quit to their exit is given beside it (exit_ms). Each entry is the fastest of
// its runs: other work on the machine only ever slows a start, so the fastest run is the least
// disturbed.
//
//   startup_window       a returning player's start in a window (sounds, sprites and the asset check
//                        record in the cache from an earlier run)
//   startup_window_cold  the same with an empty cache folder (no sounds, sprites or record of a passed
//                        asset check): the very first start; every run has a folder no run used
//   startup_headless     --headless to the main screen (made, not drawn: headless draws only for a
//                        screenshot), against the bare off-screen software renderer drawing a frame
//   exit_window          from the moment the game leaves its frame loop (the player quit, every save
//                        made) to the process's end, against the bare program tearing down
//   peak_rss_window      the peak resident memory of a returning player's window start left on the
//                        main screen for a few seconds, against the bare program (bytes)
//   idle_cpu_main_screen / idle_cpu_level
//                        the share of a core the game uses with the main screen left open / a level
//                        running (the built-in player swiping), against the bare program clearing and
//                        presenting at 60 frames a second (the value is the share of one core)
//
// The window variants need an X display: bench/run starts Xvfb when there is none. Sound goes to SDL's
// dummy driver, so the sound work is done as with a real device. The game's caches are a folder of the
// benchmark's own (--cache-dir); the desktop's cache folder (XDG_CACHE_HOME, where the GL driver keeps
// its shader cache) is one folder shared by the game and the bare program, warmed by both before any
// timed run, so neither pays for shaders the other does not. PELLORIN_BENCH_GAME=PATH times another
// build of the game instead (one that writes the first-frame line, to compare).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>

#include "bench/BenchSupport.h"

namespace {

namespace fs = std::filesystem;
using bench::RunProcess;
using bench::RunTimed;
using bench::TimedRun;
using bench::Scratch;
using bench::WriteFile;
using bench::Game;
using bench::WindowEnv;
using bench::ReturningPlayer;

bool HaveDisplay() {
    const char* d = std::getenv("DISPLAY");
    return d && *d;
}

std::vector<std::string> GameWindow(const fs::path& data, const fs::path& cache, const fs::path& script,
                                    std::vector<std::string> more = {}) {
    std::vector<std::string> args{Game(), "--data-dir", data.string(), "--cache-dir", cache.string(),
                                  "--window", "540x960", "--script", script.string()};
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

// Waits for the main screen, lets one frame be drawn and presented with it, then quits. (The main
// screen is open before the first frame: quitting on seeing it would time a start that never drew.)
const fs::path& StartScript() {
    static const fs::path p = WriteFile("start.txt", "until MainPanel 30\nwait 0.001\nquit\n");
    return p;
}

// The game's caches after one full start, so that the timed starts find every sound and sprite in them;
// the same start and a run of the bare program warm the desktop's cache folder (shaders) for both.
const fs::path& WarmCache() {
    static const fs::path dir = [] {
        fs::path c = Scratch() / "warm-cache";
        RunProcess(GameWindow(ReturningPlayer(), c, StartScript(), {"--frames", "120"}), WindowEnv());
        RunProcess({PELLORIN_BARE_START, "540x960"}, WindowEnv());
        return c;
    }();
    return dir;
}

constexpr int kRuns = 11;

enum class Take { FirstFrame, QuitToExit, PeakRss, CpuShare };

double Taken(const TimedRun& r, Take take) {
    switch (take) {
        case Take::FirstFrame:
            return r.toFirstFrame;
        case Take::QuitToExit:
            return r.QuitToExit();
        case Take::PeakRss:
            return r.peakRssBytes;
        case Take::CpuShare:
            return r.cpuShare;
    }
    return -1.0;
}

// Times `runs` runs and reports the least (times and memory: disturbances only add) or, for CPU
// shares, the median (a share is as often disturbed down as up). Values that are not seconds are
// reported through the manual time too (bench/main.cpp gives their unit).
template <class F>
void TimeRuns(benchmark::State& state, F run, Take take = Take::FirstFrame, int runs = kRuns) {
    for (auto _ : state) {
        std::vector<double> values;
        double fastestExit = 1e9;
        for (int i = 0; i < runs; ++i) {
            const TimedRun r = run();
            if (r.status != 0) {
                state.SkipWithError(("the program exited with status " + std::to_string(r.status)).c_str());
                return;
            }
            if (r.toFirstFrame < 0) {
                state.SkipWithError("the program exited without saying it had drawn a frame");
                return;
            }
            const double v = Taken(r, take);
            if (v < 0) {
                state.SkipWithError("the program did not say what was to be measured (its quit, its CPU)");
                return;
            }
            values.push_back(v);
            if (r.QuitToExit() >= 0) fastestExit = std::min(fastestExit, r.QuitToExit());
        }
        std::sort(values.begin(), values.end());
        const double value = take == Take::CpuShare ? values[values.size() / 2] : values.front();
        state.SetIterationTime(take == Take::FirstFrame || take == Take::QuitToExit ? value : value * 1e-9);
        if (fastestExit < 1e9) state.counters["exit_ms"] = fastestExit * 1000.0;
    }
    state.counters["runs"] = runs;
}

#define NEED_DISPLAY() \
    if (!HaveDisplay()) return state.SkipWithError("no X display (bench/run starts Xvfb when it can)")

void StartupWindow(benchmark::State& state) {
    NEED_DISPLAY();
    const fs::path cache = WarmCache();
    TimeRuns(state, [&] { return RunTimed(GameWindow(ReturningPlayer(), cache, StartScript()), WindowEnv()); });
}

void StartupWindowCold(benchmark::State& state) {
    NEED_DISPLAY();
    WarmCache();  // the shaders, as for the bare program
    // A cache folder no run has used, in every repetition: every sound and sprite is made.
    TimeRuns(state, [&] {
        return RunTimed(GameWindow(ReturningPlayer(), bench::FreshFolder("cold-cache"), StartScript()), WindowEnv());
    });
}

void StartupWindowBaseline(benchmark::State& state) {
    NEED_DISPLAY();
    WarmCache();
    TimeRuns(state, [] { return RunTimed({PELLORIN_BARE_START, "540x960"}, WindowEnv()); });
}

void StartupHeadless(benchmark::State& state) {
    TimeRuns(state, [] {
        return RunTimed({Game(), "--headless", "--data-dir", ReturningPlayer().string(), "--cache-dir",
                         (Scratch() / "headless-cache").string(), "--script", StartScript().string()},
                        {"XDG_CACHE_HOME=" + (Scratch() / "unused-cache").string()});
    });
}

void StartupHeadlessBaseline(benchmark::State& state) {
    TimeRuns(state, [] { return RunTimed({PELLORIN_BARE_START, "--headless", "540x960"}, {}); });
}

void ExitWindow(benchmark::State& state) {
    NEED_DISPLAY();
    const fs::path cache = WarmCache();
    TimeRuns(
        state, [&] { return RunTimed(GameWindow(ReturningPlayer(), cache, StartScript()), WindowEnv()); },
        Take::QuitToExit);
}

void ExitWindowBaseline(benchmark::State& state) {
    NEED_DISPLAY();
    WarmCache();
    TimeRuns(state, [] { return RunTimed({PELLORIN_BARE_START, "540x960"}, WindowEnv()); }, Take::QuitToExit);
}

// Idle stretches: after the first frame, `kSettle` seconds for the opening animations, then `kMeasure`
// seconds measured; the scripts keep the game open a little longer than that.
constexpr double kSettle = 2.0, kMeasure = 4.0;
constexpr int kIdleRuns = 3;

const fs::path& MainScreenOpen() {
    static const fs::path p = WriteFile("main-open.txt", "until MainPanel 30\nwait 8\nquit\n");
    return p;
}

const fs::path& LevelRunning() {
    // The level starts from the main screen; the built-in player keeps it busy.
    static const fs::path p = WriteFile("level-open.txt", "until MainPanel 30\nautoplay on\nclick BtnStart\nuntil GamePanel 10\nwait 9\nquit\n");
    return p;
}

void PeakRssWindow(benchmark::State& state) {
    NEED_DISPLAY();
    const fs::path cache = WarmCache();
    TimeRuns(
        state, [&] { return RunTimed(GameWindow(ReturningPlayer(), cache, MainScreenOpen()), WindowEnv()); },
        Take::PeakRss, kIdleRuns);
}

void PeakRssWindowBaseline(benchmark::State& state) {
    NEED_DISPLAY();
    WarmCache();
    TimeRuns(
        state, [] { return RunTimed({PELLORIN_BARE_START, "--loop", "3", "540x960"}, WindowEnv()); },
        Take::PeakRss, kIdleRuns);
}

void IdleCpuMainScreen(benchmark::State& state) {
    NEED_DISPLAY();
    const fs::path cache = WarmCache();
    TimeRuns(
        state,
        [&] {
            return RunTimed(GameWindow(ReturningPlayer(), cache, MainScreenOpen()), WindowEnv(), {kSettle, kMeasure});
        },
        Take::CpuShare, kIdleRuns);
}

void IdleCpuLevel(benchmark::State& state) {
    NEED_DISPLAY();
    const fs::path cache = WarmCache();
    TimeRuns(
        state,
        [&] {
            // A copy of the returning player each time: the level's result is saved.
            const fs::path data = bench::FreshFolder("level-player");
            fs::copy(ReturningPlayer(), data, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
            fs::remove(data / "pellorin.lock");
            return RunTimed(GameWindow(data, cache, LevelRunning()), WindowEnv(), {kSettle + 1.0, kMeasure});
        },
        Take::CpuShare, kIdleRuns);
}

void IdleCpuBaseline(benchmark::State& state) {
    NEED_DISPLAY();
    WarmCache();
    TimeRuns(
        state,
        [] {
            return RunTimed({PELLORIN_BARE_START, "--loop", std::to_string(kSettle + kMeasure + 1.5), "540x960"},
                            WindowEnv(), {kSettle, kMeasure});
        },
        Take::CpuShare, kIdleRuns);
}

const bool kUnits = [] {
    bench::Units()["peak_rss_window"] = "bytes";
    bench::Units()["idle_cpu_main_screen"] = "share of a core";
    bench::Units()["idle_cpu_level"] = "share of a core";
    return true;
}();

}  // namespace

BENCHMARK(StartupWindow)->Name("startup_window")->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(StartupWindowBaseline)->Name("startup_window/baseline")->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(StartupWindowCold)->Name("startup_window_cold")->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(StartupWindowBaseline)->Name("startup_window_cold/baseline")->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(StartupHeadless)->Name("startup_headless")->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(StartupHeadlessBaseline)->Name("startup_headless/baseline")->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(ExitWindow)->Name("exit_window")->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(ExitWindowBaseline)->Name("exit_window/baseline")->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(PeakRssWindow)->Name("peak_rss_window")->UseManualTime()->Iterations(1);
BENCHMARK(PeakRssWindowBaseline)->Name("peak_rss_window/baseline")->UseManualTime()->Iterations(1);
BENCHMARK(IdleCpuMainScreen)->Name("idle_cpu_main_screen")->UseManualTime()->Iterations(1);
BENCHMARK(IdleCpuBaseline)->Name("idle_cpu_main_screen/baseline")->UseManualTime()->Iterations(1);
BENCHMARK(IdleCpuLevel)->Name("idle_cpu_level")->UseManualTime()->Iterations(1);
BENCHMARK(IdleCpuBaseline)->Name("idle_cpu_level/baseline")->UseManualTime()->Iterations(1);
