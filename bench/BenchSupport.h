#pragma once
// What the benchmarks that run the game as a player starts it share: child processes, a scratch
// folder removed at exit, a returning player's data folder.
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/vfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <map>
#include <sstream>
#include <thread>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

extern char** environ;

namespace bench {

namespace fs = std::filesystem;

// The units of entries that are not times (bench/main.cpp writes them into the results): name -> unit.
inline std::map<std::string, std::string>& Units() {
    static std::map<std::string, std::string> units;
    return units;
}

// How a timed run went: its exit status (-1: it could not be run or did not exit), the seconds from
// its start to its first frame (negative: it never said it had one), to the moment it said it quits
// (negative: it did not) and to its exit; its peak resident memory; and, when asked for, the share of a
// core it used over a stretch of its run.
struct TimedRun {
    int status = -1;
    double toFirstFrame = -1.0;
    double toQuit = -1.0;
    double toExit = 0.0;
    double peakRssBytes = 0.0;
    double cpuShare = -1.0;
    // From the quit line to the process's exit (negative when it never said it quits).
    double QuitToExit() const { return toQuit >= 0 ? toExit - toQuit : -1.0; }
};

// While a program runs: from `settle` seconds after its first frame, the CPU time it uses over
// `seconds` of wall time (read from /proc), as a share of one core.
struct CpuWindow {
    double settle = 0.0;
    double seconds = 0.0;
};

namespace detail {
// user + system time of a running process in seconds, from /proc/PID/stat; negative when unreadable.
inline double ProcessCpuSeconds(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const size_t close = text.rfind(')');
    if (close == std::string::npos) return -1.0;
    std::istringstream fields(text.substr(close + 2));
    std::string field;
    // After the name: state (3) ... utime (14) and stime (15), counted from 3.
    double utime = 0, stime = 0;
    for (int i = 3; i <= 15 && fields >> field; ++i) {
        if (i == 14) utime = std::stod(field);
        if (i == 15) stime = std::stod(field);
    }
    return (utime + stime) / double(sysconf(_SC_CLK_TCK));
}
}  // namespace detail

// Runs a program to its end with extra environment variables. The program (the game, the bare SDL
// program) finds a pipe's descriptor in PELLORIN_FIRST_FRAME_FD and writes a line to it once its first
// frame is done, and another ("quit") when it leaves its frame loop; the times those lines arrive are
// taken here, as the child starts, on the same clock.
inline TimedRun RunTimed(const std::vector<std::string>& args, const std::vector<std::string>& extraEnv,
                         CpuWindow cpu = {}) {
    using Clock = std::chrono::steady_clock;
    TimedRun out;
    int mark[2];
    if (pipe2(mark, O_CLOEXEC) != 0) return out;
    constexpr int kMarkFd = 3;
    // The extra variables replace those of the same name (a benchmark may have set one in this
    // process): with two, the child would see the first.
    std::vector<std::string> env = extraEnv;
    env.push_back("PELLORIN_FIRST_FRAME_FD=" + std::to_string(kMarkFd));
    auto given = [&env](const char* var) {
        const char* eq = std::strchr(var, '=');
        const size_t name = eq ? size_t(eq - var) + 1 : std::strlen(var);
        for (const std::string& e : env)
            if (e.compare(0, name, var, name) == 0) return true;
        return false;
    };
    for (char** e = environ; *e; ++e)
        if (!given(*e)) env.emplace_back(*e);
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
    posix_spawn_file_actions_adddup2(&actions, mark[1], kMarkFd);
    const Clock::time_point start = Clock::now();
    pid_t pid = 0;
    int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(mark[1]);
    if (rc != 0) {
        close(mark[0]);
        return out;
    }
    // Each line as it comes, or the end of the pipe when the program exits without them.
    auto readLine = [&mark](std::string& line) {
        line.clear();
        char byte = 0;
        for (;;) {
            ssize_t got = read(mark[0], &byte, 1);
            if (got < 0 && errno == EINTR) continue;
            if (got != 1) return false;
            if (byte == '\n') return true;
            line += byte;
        }
    };
    std::string line;
    if (readLine(line)) out.toFirstFrame = std::chrono::duration<double>(Clock::now() - start).count();
    if (out.toFirstFrame >= 0 && cpu.seconds > 0) {
        std::this_thread::sleep_for(std::chrono::duration<double>(cpu.settle));
        const double before = detail::ProcessCpuSeconds(pid);
        const Clock::time_point from = Clock::now();
        std::this_thread::sleep_for(std::chrono::duration<double>(cpu.seconds));
        const double after = detail::ProcessCpuSeconds(pid);
        const double wall = std::chrono::duration<double>(Clock::now() - from).count();
        if (before >= 0 && after >= 0 && wall > 0) out.cpuShare = (after - before) / wall;
    }
    while (readLine(line))
        if (line == "quit") out.toQuit = std::chrono::duration<double>(Clock::now() - start).count();
    close(mark[0]);
    int status = 0;
    struct rusage usage {};
    if (wait4(pid, &status, 0, &usage) != pid) return out;
    out.toExit = std::chrono::duration<double>(Clock::now() - start).count();
    out.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    out.peakRssBytes = double(usage.ru_maxrss) * 1024.0;
    return out;
}

// Runs a program to its end with extra environment variables; its exit status, or -1.
inline int RunProcess(const std::vector<std::string>& args, const std::vector<std::string>& extraEnv) {
    return RunTimed(args, extraEnv).status;
}

// A scratch folder for the benchmark's data and cache folders, removed at exit. In memory (/dev/shm)
// where there is one: the saved game's flushes to disk at exit are not what a start-up is timed for.
inline const fs::path& Scratch() {
    static const fs::path dir = [] {
        std::error_code ec;
        const fs::path base = fs::is_directory("/dev/shm", ec) && access("/dev/shm", W_OK) == 0
                                  ? fs::path("/dev/shm")
                                  : fs::temp_directory_path();
        std::string pattern = (base / "pellorin-bench-XXXXXX").string();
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

// A folder on a disk (not in memory) for what must be measured on one, such as the saved game's
// store: PELLORIN_BENCH_DISK, else /var/tmp, else the working folder, the first that is not tmpfs.
inline const fs::path& DiskScratch() {
    static const fs::path dir = [] {
        auto onDisk = [](const fs::path& p) {
            struct statfs fsInfo {};
            constexpr long kTmpfs = 0x01021994, kRamfs = 0x858458f6;
            return statfs(p.c_str(), &fsInfo) == 0 && long(fsInfo.f_type) != kTmpfs && long(fsInfo.f_type) != kRamfs &&
                   access(p.c_str(), W_OK) == 0;
        };
        std::vector<fs::path> candidates;
        if (const char* given = std::getenv("PELLORIN_BENCH_DISK"); given && *given) candidates.emplace_back(given);
        candidates.emplace_back("/var/tmp");
        std::error_code ec;
        candidates.push_back(fs::current_path(ec));
        for (const fs::path& base : candidates) {
            if (base.empty() || !onDisk(base)) continue;
            std::string pattern = (base / "pellorin-bench-disk-XXXXXX").string();
            if (mkdtemp(pattern.data())) return fs::path(pattern);
        }
        return fs::path();
    }();
    static const struct Cleanup {
        ~Cleanup() {
            std::error_code ec;
            if (!dir.empty()) fs::remove_all(dir, ec);
        }
    } cleanup;
    return dir;
}

// A folder below Scratch() that no run has used (a really cold cache for every start).
inline fs::path FreshFolder(const std::string& prefix) {
    static std::atomic<int> next{0};
    fs::path p = Scratch() / (prefix + "-" + std::to_string(next++));
    fs::create_directories(p);
    return p;
}

inline fs::path WriteFile(const std::string& name, const std::string& text) {
    fs::path p = Scratch() / name;
    std::ofstream(p) << text;
    return p;
}

inline std::string Game() {
    const char* other = std::getenv("PELLORIN_BENCH_GAME");
    return other && *other ? other : PELLORIN_GAME;
}

// The desktop's cache folder (XDG_CACHE_HOME) of every windowed program the benchmarks start, the
// game and the bare program alike: the GL driver keeps its shader cache there, and both find it in
// the same state. The game's own caches go to the folder given with --cache-dir.
inline const fs::path& DesktopCache() {
    static const fs::path dir = [] {
        fs::path d = Scratch() / "desktop-cache";
        fs::create_directories(d);
        return d;
    }();
    return dir;
}

// The environment of a windowed program (sound to SDL's dummy driver).
inline std::vector<std::string> WindowEnv() {
    return {"SDL_AUDIODRIVER=dummy", "XDG_CACHE_HOME=" + DesktopCache().string()};
}

// A returning player's data folder (story and first lessons behind them, the main screen comes up
// first), made once by letting the built-in player play the first level headless.
inline const fs::path& ReturningPlayer() {
    static const fs::path dir = [] {
        fs::path d = Scratch() / "returning";
        fs::create_directories(d);
        RunProcess({Game(), "--headless", "--data-dir", d.string(), "--cache-dir", (Scratch() / "unused-cache").string(),
                    "--autoplay", "--levels", "1", "--seed", "7"},
                   {"XDG_CACHE_HOME=" + (Scratch() / "unused-cache").string()});
        return d;
    }();
    return dir;
}

}  // namespace bench
