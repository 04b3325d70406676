#pragma once
// What the benchmarks that run the game as a player starts it share: child processes, a scratch
// folder removed at exit, a returning player's data folder.
#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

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

// How a timed run went: its exit status (-1: it could not be run or did not exit), the seconds from
// its start to its first frame (negative: it never said it had one) and to its exit.
struct TimedRun {
    int status = -1;
    double toFirstFrame = -1.0;
    double toExit = 0.0;
};

// Runs a program to its end with extra environment variables. The program (the game, the bare SDL
// program) finds a pipe's descriptor in PELLORIN_FIRST_FRAME_FD and writes a line to it once its first
// frame is done; the time that line arrives is taken here, as the child starts, on the same clock.
inline TimedRun RunTimed(const std::vector<std::string>& args, const std::vector<std::string>& extraEnv) {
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
    // The line, or the end of the pipe when the program exits without one.
    char byte = 0;
    ssize_t got;
    do got = read(mark[0], &byte, 1);
    while (got < 0 && errno == EINTR);
    if (got == 1) out.toFirstFrame = std::chrono::duration<double>(Clock::now() - start).count();
    close(mark[0]);
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return out;
    out.toExit = std::chrono::duration<double>(Clock::now() - start).count();
    out.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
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

inline fs::path WriteFile(const std::string& name, const std::string& text) {
    fs::path p = Scratch() / name;
    std::ofstream(p) << text;
    return p;
}

inline std::string Game() {
    const char* other = std::getenv("PELLORIN_BENCH_GAME");
    return other && *other ? other : PELLORIN_GAME;
}

// The environment of a windowed game whose sounds are kept in `cache`.
inline std::vector<std::string> WindowEnv(const fs::path& cache) {
    return {"SDL_AUDIODRIVER=dummy", "XDG_CACHE_HOME=" + cache.string()};
}

// A returning player's data folder (story and first lessons behind them, the main screen comes up
// first), made once by letting the built-in player play the first level headless.
inline const fs::path& ReturningPlayer() {
    static const fs::path dir = [] {
        fs::path d = Scratch() / "returning";
        fs::create_directories(d);
        RunProcess({Game(), "--headless", "--data-dir", d.string(), "--autoplay", "--levels", "1", "--seed", "7"},
                   {"XDG_CACHE_HOME=" + (Scratch() / "unused-cache").string()});
        return d;
    }();
    return dir;
}

}  // namespace bench
