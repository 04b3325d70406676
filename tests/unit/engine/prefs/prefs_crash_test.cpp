// A child process saves preferences in a loop and is killed with SIGKILL at random moments; after each
// kill the store must open cleanly, pass SQLite's integrity check and hold every save the child reported.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/prefs/DataFolder.h"
#include "engine/prefs/PrefsStore.h"
#include "tests/tools/prefs_crash_ops.h"
#include "tests/unit/engine/prefs/PrefsTestSupport.h"

namespace {

using State = std::map<std::string, engine::PrefsValue>;

struct ChildRun {
    std::vector<std::string> lines;  // complete lines only
    int status = 0;
};

// Starts the child, kills it once it has reported `killAfter` saves (0: at once), then collects every
// line it managed to print before it died.
ChildRun RunAndKill(const std::filesystem::path& dir, uint64_t seed, size_t killAfter) {
    int fds[2];
    if (pipe(fds) != 0) ADD_FAILURE() << "pipe failed";
    std::string program = std::string(PELLORIN_TOOLS_DIR) + "/prefs_crash_child";
    std::string dirArg = dir.string();
    std::string seedArg = std::to_string(seed);
    pid_t pid = fork();
    if (pid == 0) {
        dup2(fds[1], STDOUT_FILENO);
        close(fds[0]);
        close(fds[1]);
        execl(program.c_str(), program.c_str(), dirArg.c_str(), seedArg.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(fds[1]);
    ChildRun run;
    std::string pending;
    bool killed = false;
    auto killNow = [&] {
        kill(pid, SIGKILL);
        killed = true;
    };
    if (killAfter == 0) killNow();
    char buf[8192];
    for (;;) {
        ssize_t n = read(fds[0], buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        pending.append(buf, static_cast<size_t>(n));
        size_t nl;
        while ((nl = pending.find('\n')) != std::string::npos) {
            run.lines.push_back(pending.substr(0, nl));
            pending.erase(0, nl + 1);
        }
        if (!killed && run.lines.size() >= killAfter) killNow();
    }
    close(fds[0]);
    waitpid(pid, &run.status, 0);
    return run;
}

std::string IntegrityCheck(const std::filesystem::path& file) {
    sqlite3* db = nullptr;
    std::string result;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &stmt, nullptr) == SQLITE_OK) {
            while (sqlite3_step(stmt) == SQLITE_ROW) {
                if (!result.empty()) result += "; ";
                result += reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
            }
        }
        sqlite3_finalize(stmt);
    }
    if (result.empty()) result = std::string("cannot check: ") + sqlite3_errmsg(db);
    sqlite3_close_v2(db);
    return result;
}

State ReadAll(engine::PrefsStore& store) {
    State state;
    for (auto& e : store.Entries()) state.emplace(e.key, e.value);
    return state;
}

std::string Describe(const State& s, const std::string& key) {
    auto it = s.find(key);
    if (it == s.end()) return "(absent)";
    std::string text = engine::PrefsValueText(it->second);
    if (text.size() > 40) text = text.substr(0, 40) + "...";
    return std::string(engine::PrefsKindName(engine::KindOf(it->second))) + " " + text;
}

// Names the first key on which the store and the expected state disagree.
std::string FirstDifference(const State& actual, const State& expected) {
    for (auto& [k, v] : expected)
        if (!actual.count(k) || !(actual.at(k) == v))
            return k + ": stored " + Describe(actual, k) + ", reported " + Describe(expected, k);
    for (auto& [k, v] : actual)
        if (!expected.count(k)) return k + ": stored " + Describe(actual, k) + " but never reported";
    return {};
}

}  // namespace

TEST(PrefsCrashTest, KilledWriterNeverLosesAReportedSave) {
    prefs_test::TempDir dir;
    prefs_test::QuietLog quiet;
    auto file = dir.path() / engine::PrefsStore::kFileName;
    prefs_crash::Rng rng(20240611);
    State model;  // what the store holds after the last verified round
    size_t totalSaves = 0;
    const int rounds = 30;
    for (int round = 0; round < rounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        uint64_t seed = 1000 + static_cast<uint64_t>(round);
        // Round 0 dies while the store is being created; a few more die before or right at the first save.
        size_t killAfter = round == 0 ? 0 : (round % 7 == 3 ? rng.Below(2) : 1 + rng.Below(40));
        ChildRun run = RunAndKill(dir.path(), seed, killAfter);
        ASSERT_TRUE(WIFSIGNALED(run.status) && WTERMSIG(run.status) == SIGKILL)
            << "the child ended on its own (status " << run.status << ") after " << run.lines.size()
            << " lines";

        // Replay the child's sequence: after R reported saves the store holds either their result, or that
        // plus the one save that reached the disk but not the pipe.
        prefs_crash::Ops ops(seed);
        State afterReported = model;
        for (size_t i = 0; i < run.lines.size(); ++i) {
            auto op = ops.Next();
            ASSERT_EQ(run.lines[i], prefs_crash::SavedLine(op)) << "line " << i;
            afterReported[op.key] = op.value;
        }
        State afterInFlight = afterReported;
        auto next = ops.Next();
        afterInFlight[next.key] = next.value;
        totalSaves += run.lines.size();

        // The lock died with the child.
        ASSERT_NO_THROW(engine::DataFolder::Open(dir.path()));
        if (std::filesystem::exists(file)) {
            ASSERT_EQ(IntegrityCheck(file), "ok");
        }
        auto store = engine::PrefsStore::Open(file);
        ASSERT_TRUE(store->DamagedCopy().empty()) << "a killed writer left a store that looked damaged";
        State stored = ReadAll(*store);
        if (stored == afterReported) {
            model = afterReported;
        } else if (stored == afterInFlight) {
            model = afterInFlight;
        } else {
            FAIL() << "after " << run.lines.size()
                   << " reported saves: " << FirstDifference(stored, afterReported);
        }
    }
    // The rounds must have exercised real writing, not just start-up.
    EXPECT_GT(totalSaves, 200u);
    EXPECT_GT(model.size(), 20u);
}
