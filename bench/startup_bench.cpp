// Start-up: from starting the game's process to its main screen complete on screen, against the bare
// SDL program (bench/bare/bare_start.cpp) that creates the same window and renderer and presents one
// frame. Both are whole processes started the same way, timed to their exit, one after the other in
// the same run.
//
//   startup_window       a returning player's start in a window (sounds in the cache from an earlier run)
//   startup_window_cold  the same with an empty sound cache: the very first start
//   startup_headless     --headless to the main screen (made, not drawn: headless draws only for a
//                        screenshot), against the bare off-screen software renderer drawing a frame
//
// The window variants need an X display: bench/run starts Xvfb when there is none. Sound goes to SDL's
// dummy driver, so the sound work is done as with a real device; the sound cache is a folder of the
// benchmark's own (XDG_CACHE_HOME), never the user's. PELLORIN_BENCH_GAME=PATH times another build of
// the game instead (an older one, to compare).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

// Runs a program to its end with extra environment variables; its exit status, or -1.
int RunProcess(const std::vector<std::string>& args, const std::vector<std::string>& extraEnv) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) env.emplace_back(*e);
    for (const std::string& e : extraEnv) env.push_back(e);
    std::vector<char*> argv, envp;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The game's own messages would only clutter the benchmark table.
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A scratch folder for the benchmark's data and cache folders, removed at exit.
const fs::path& Scratch() {
    static const fs::path dir = [] {
        std::string pattern = (fs::temp_directory_path() / "pellorin-startup-XXXXXX").string();
        if (!mkdtemp(pattern.data())) return fs::path();
        return fs::path(pattern);
    }();
    static const struct Cleanup {
        ~Cleanup() {
            std::error_code ec;
            if (!dir.empty()) fs::remove_all(dir, ec);
        }
    } cleanup;
    return dir;
}

fs::path WriteFile(const std::string& name, const std::string& text) {
    fs::path p = Scratch() / name;
    std::ofstream(p) << text;
    return p;
}

std::string Game() {
    const char* other = std::getenv("PELLORIN_BENCH_GAME");
    return other && *other ? other : PELLORIN_GAME;
}

// The environment of a windowed game whose sounds are kept in `cache`.
std::vector<std::string> WindowEnv(const fs::path& cache) {
    return {"SDL_AUDIODRIVER=dummy", "XDG_CACHE_HOME=" + cache.string()};
}

bool HaveDisplay() {
    const char* d = std::getenv("DISPLAY");
    return d && *d;
}

// A returning player's data folder (story and first lessons behind them, the main screen comes up
// first), made once by letting the built-in player play the first level headless.
const fs::path& ReturningPlayer() {
    static const fs::path dir = [] {
        fs::path d = Scratch() / "returning";
        fs::create_directories(d);
        RunProcess({Game(), "--headless", "--data-dir", d.string(), "--autoplay", "--levels", "1", "--seed", "7"},
                   {"XDG_CACHE_HOME=" + (Scratch() / "unused-cache").string()});
        return d;
    }();
    return dir;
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

// Waits for the main screen, then quits: the frame that showed it has been presented by then.
const fs::path& StartScript() {
    static const fs::path p = WriteFile("start.txt", "until MainPanel 30\nquit\n");
    return p;
}

template <class F>
void TimeRuns(benchmark::State& state, F run) {
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        int status = run();
        double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (status != 0) {
            state.SkipWithError(("the program exited with status " + std::to_string(status)).c_str());
            return;
        }
        state.SetIterationTime(seconds);
    }
}

void StartupWindow(benchmark::State& state) {
    if (!HaveDisplay()) return state.SkipWithError("no X display (bench/run starts Xvfb when it can)");
    const fs::path cache = WarmCache();
    TimeRuns(state, [&] {
        return RunProcess(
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
        return RunProcess(
            {Game(), "--data-dir", ReturningPlayer().string(), "--window", "540x960", "--script", StartScript().string()},
            WindowEnv(cache));
    });
}

void StartupWindowBaseline(benchmark::State& state) {
    if (!HaveDisplay()) return state.SkipWithError("no X display (bench/run starts Xvfb when it can)");
    TimeRuns(state, [] { return RunProcess({PELLORIN_BARE_START, "540x960"}, WindowEnv(Scratch() / "unused-cache")); });
}

void StartupHeadless(benchmark::State& state) {
    TimeRuns(state, [] {
        return RunProcess(
            {Game(), "--headless", "--data-dir", ReturningPlayer().string(), "--script", StartScript().string()},
            {"XDG_CACHE_HOME=" + (Scratch() / "unused-cache").string()});
    });
}

void StartupHeadlessBaseline(benchmark::State& state) {
    TimeRuns(state, [] { return RunProcess({PELLORIN_BARE_START, "--headless", "540x960"}, {}); });
}

constexpr int kRuns = 9;

}  // namespace

BENCHMARK(StartupWindow)->Name("startup_window")->UseManualTime()->Iterations(1)->Repetitions(kRuns)->Unit(benchmark::kMillisecond);
BENCHMARK(StartupWindowBaseline)->Name("startup_window/baseline")->UseManualTime()->Iterations(1)->Repetitions(kRuns)->Unit(benchmark::kMillisecond);
BENCHMARK(StartupWindowCold)->Name("startup_window_cold")->UseManualTime()->Iterations(1)->Repetitions(kRuns)->Unit(benchmark::kMillisecond);
BENCHMARK(StartupWindowBaseline)->Name("startup_window_cold/baseline")->UseManualTime()->Iterations(1)->Repetitions(kRuns)->Unit(benchmark::kMillisecond);
BENCHMARK(StartupHeadless)->Name("startup_headless")->UseManualTime()->Iterations(1)->Repetitions(kRuns)->Unit(benchmark::kMillisecond);
BENCHMARK(StartupHeadlessBaseline)->Name("startup_headless/baseline")->UseManualTime()->Iterations(1)->Repetitions(kRuns)->Unit(benchmark::kMillisecond);
