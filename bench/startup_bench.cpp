// Start-up: from starting the game's process to its main screen complete on screen, against the bare
// SDL program (bench/bare/bare_start.cpp) that creates the same window and renderer and presents one
// frame. Both are whole processes started the same way, one after the other in the same run, timed to
// the moment they say (on a pipe, see bench::RunTimed) that their first frame is presented; the time to
// their exit is given beside it (exit_ms). Each entry is the fastest of its runs: other work on the
// machine only ever slows a start, so the fastest run is the least disturbed.
//
//   startup_window       a returning player's start in a window (sounds, sprites and the asset check
//                        record in the cache from an earlier run)
//   startup_window_cold  the same with an empty cache folder (no sounds, sprites or record of a passed
//                        asset check): the very first start
//   startup_headless     --headless to the main screen (made, not drawn: headless draws only for a
//                        screenshot), against the bare off-screen software renderer drawing a frame
//
// The window variants need an X display: bench/run starts Xvfb when there is none. Sound goes to SDL's
// dummy driver, so the sound work is done as with a real device; the sound cache is a folder of the
// benchmark's own (XDG_CACHE_HOME), never the user's. PELLORIN_BENCH_GAME=PATH times another build of
// the game instead (one that writes the first-frame line, to compare).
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

// The sound cache after one full start, so that the timed starts find every sound in it.
const fs::path& WarmCache() {
    static const fs::path dir = [] {
        fs::path c = Scratch() / "warm-cache";
        RunProcess({Game(), "--data-dir", ReturningPlayer().string(), "--window", "540x960", "--frames", "120"},
                   WindowEnv(c));
        return c;
    }();
    return dir;
}

// Waits for the main screen, lets one frame be drawn and presented with it, then quits. (The main
// screen is open before the first frame: quitting on seeing it would time a start that never drew.)
const fs::path& StartScript() {
    static const fs::path p = WriteFile("start.txt", "until MainPanel 30\nwait 0.001\nquit\n");
    return p;
}

constexpr int kRuns = 11;

template <class F>
void TimeRuns(benchmark::State& state, F run) {
    for (auto _ : state) {
        double fastest = 1e9, fastestExit = 1e9;
        for (int i = 0; i < kRuns; ++i) {
            const TimedRun r = run();
            if (r.status != 0) {
                state.SkipWithError(("the program exited with status " + std::to_string(r.status)).c_str());
                return;
            }
            if (r.toFirstFrame < 0) {
                state.SkipWithError("the program exited without saying it had drawn a frame");
                return;
            }
            fastest = std::min(fastest, r.toFirstFrame);
            fastestExit = std::min(fastestExit, r.toExit);
        }
        state.SetIterationTime(fastest);
        state.counters["exit_ms"] = fastestExit * 1000.0;
    }
    state.counters["runs"] = kRuns;
}

void StartupWindow(benchmark::State& state) {
    if (!HaveDisplay()) return state.SkipWithError("no X display (bench/run starts Xvfb when it can)");
    const fs::path cache = WarmCache();
    TimeRuns(state, [&] {
        return RunTimed(
            {Game(), "--data-dir", ReturningPlayer().string(), "--window", "540x960", "--script", StartScript().string()},
            WindowEnv(cache));
    });
}

void StartupWindowCold(benchmark::State& state) {
    if (!HaveDisplay()) return state.SkipWithError("no X display (bench/run starts Xvfb when it can)");
    int run = 0;
    TimeRuns(state, [&] {
        // A cache folder no run has used: every sound is rendered.
        const fs::path cache = Scratch() / ("cold-cache-" + std::to_string(run++));
        return RunTimed(
            {Game(), "--data-dir", ReturningPlayer().string(), "--window", "540x960", "--script", StartScript().string()},
            WindowEnv(cache));
    });
}

void StartupWindowBaseline(benchmark::State& state) {
    if (!HaveDisplay()) return state.SkipWithError("no X display (bench/run starts Xvfb when it can)");
    TimeRuns(state, [] { return RunTimed({PELLORIN_BARE_START, "540x960"}, WindowEnv(Scratch() / "unused-cache")); });
}

void StartupHeadless(benchmark::State& state) {
    TimeRuns(state, [] {
        return RunTimed(
            {Game(), "--headless", "--data-dir", ReturningPlayer().string(), "--script", StartScript().string()},
            {"XDG_CACHE_HOME=" + (Scratch() / "unused-cache").string()});
    });
}

void StartupHeadlessBaseline(benchmark::State& state) {
    TimeRuns(state, [] { return RunTimed({PELLORIN_BARE_START, "--headless", "540x960"}, {}); });
}

}  // namespace

BENCHMARK(StartupWindow)->Name("startup_window")->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(StartupWindowBaseline)->Name("startup_window/baseline")->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(StartupWindowCold)->Name("startup_window_cold")->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(StartupWindowBaseline)->Name("startup_window_cold/baseline")->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(StartupHeadless)->Name("startup_headless")->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(StartupHeadlessBaseline)->Name("startup_headless/baseline")->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
