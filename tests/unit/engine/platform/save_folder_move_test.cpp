// The save found in an earlier build's folder moves to the current one: nothing when there is none,
// every file whole (by rename and by copy), the window's state on to the configuration folder, the
// current save winning over a former one, and nothing touched when the former folder is in use or
// cannot be read.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <map>
#include <sstream>

#include "engine/platform/SaveFolderMove.h"
#include "tests/unit/engine/prefs/PrefsTestSupport.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using Outcome = SaveFolderMove::Outcome;

std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void Write(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

// Every file below `folder` by its path inside it, with its bytes.
std::map<std::string, std::string> Contents(const fs::path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& e : fs::recursive_directory_iterator(folder))
        if (e.is_regular_file()) files[fs::relative(e.path(), folder).string()] = ReadAll(e.path());
    return files;
}

struct Folders {
    prefs_test::TempDir dir;
    fs::path data = dir.path() / "data";
    fs::path former = data / "Pellorin" / "Pellorin";
    fs::path current = data / "pellorin";
    fs::path config = dir.path() / "config" / "pellorin";

    // A save as an earlier build leaves it: the store with its journal, the analytics, the log, the
    // window's state, a store kept aside as damaged and a log rotated away in a folder of its own.
    std::map<std::string, std::string> FillFormer() {
        const std::string store("SQLite format 3\0\x10\x00 pages", 24);
        const std::map<std::string, std::string> files = {
            {"prefs.sqlite3", store},
            {"prefs.sqlite3-journal", std::string("\xd9\xd5\x05\xf9\x20\xa1\x63\xd7", 8)},
            {"analytics.sqlite3", "events"},
            {"pellorin.log", "a line\n"},
            {"pellorin.lock", "1234\n"},
            {"window.json", R"({"width": 600, "height": 1066, "fullscreen": false})"},
            {"prefs.sqlite3.damaged-20260101-120000", "old"},
            {"old/pellorin.log.1", "earlier lines\n"},
        };
        for (const auto& [name, bytes] : files) Write(former / name, bytes);
        return files;
    }
};

TEST(SaveFolderMoveTest, NoFormerFolderChangesNothing) {
    Folders f;
    const SaveFolderMove move = MoveFormerSaveFolder(f.former, f.current, f.config);
    EXPECT_EQ(move.outcome, Outcome::Nothing);
    EXPECT_EQ(move.message, "");
    EXPECT_FALSE(fs::exists(f.data));
    EXPECT_FALSE(fs::exists(f.config));
}

TEST(SaveFolderMoveTest, TheFormerSaveMovesWholeOnceByRenameOrCopy) {
    for (MoveMethod method : {MoveMethod::RenameFirst, MoveMethod::CopyOnly}) {
        SCOPED_TRACE(method == MoveMethod::RenameFirst ? "rename" : "copy");
        Folders f;
        auto expected = f.FillFormer();
        const std::string window = expected["window.json"];
        expected.erase("window.json");
        // A copy a crash cut short is made again, not taken for the save.
        if (method == MoveMethod::CopyOnly) Write(f.current.string() + ".partial/prefs.sqlite3", "half");

        const SaveFolderMove move = MoveFormerSaveFolder(f.former, f.current, f.config, method);
        EXPECT_EQ(move.outcome, Outcome::Moved);
        EXPECT_NE(move.message.find(f.former.string()), std::string::npos) << move.message;
        EXPECT_NE(move.message.find(f.current.string()), std::string::npos) << move.message;
        EXPECT_NE(move.message.find("8 files"), std::string::npos) << move.message;
        EXPECT_EQ(Contents(f.current), expected);
        EXPECT_EQ(ReadAll(f.config / "window.json"), window);
        EXPECT_FALSE(fs::exists(f.current.string() + ".partial"));
        // The former folder and its empty organisation folder are gone.
        EXPECT_FALSE(fs::exists(f.former.parent_path()));
        EXPECT_EQ(fs::status(f.current / "old").type(), fs::file_type::directory);

        // Said once: the next start finds nothing to move.
        EXPECT_EQ(MoveFormerSaveFolder(f.former, f.current, f.config, method).outcome, Outcome::Nothing);
        EXPECT_EQ(Contents(f.current), expected);
    }
}

TEST(SaveFolderMoveTest, WhereTheConfigurationHoldsAWindowOrIsNotGivenTheFormerOneStaysWithTheSave) {
    for (bool configGiven : {true, false}) {
        SCOPED_TRACE(configGiven ? "a window is configured" : "no configuration folder");
        Folders f;
        auto expected = f.FillFormer();
        if (configGiven) Write(f.config / "window.json", "{}");
        // Something else of the user's in the organisation folder keeps it.
        Write(f.former.parent_path() / "notes.txt", "mine");
        const SaveFolderMove move = MoveFormerSaveFolder(f.former, f.current, configGiven ? f.config : fs::path());
        EXPECT_EQ(move.outcome, Outcome::Moved);
        EXPECT_EQ(Contents(f.current), expected);
        if (configGiven) EXPECT_EQ(ReadAll(f.config / "window.json"), "{}");
        EXPECT_EQ(ReadAll(f.former.parent_path() / "notes.txt"), "mine");
        EXPECT_FALSE(fs::exists(f.former));
    }
}

TEST(SaveFolderMoveTest, TheCurrentSaveWinsAndAnEmptyCurrentFolderDoesNot) {
    Folders f;
    const auto former = f.FillFormer();
    Write(f.current / "prefs.sqlite3", "the current save");
    SaveFolderMove move = MoveFormerSaveFolder(f.former, f.current, f.config);
    EXPECT_EQ(move.outcome, Outcome::BothKept);
    EXPECT_NE(move.message.find(f.former.string()), std::string::npos) << move.message;
    EXPECT_NE(move.message.find("is left as it is"), std::string::npos) << move.message;
    EXPECT_EQ(Contents(f.former), former);
    EXPECT_EQ(Contents(f.current), (std::map<std::string, std::string>{{"prefs.sqlite3", "the current save"}}));
    EXPECT_FALSE(fs::exists(f.config));

    // A current folder with nothing in it yet (made by hand, or by a start that stopped at once).
    fs::remove_all(f.current);
    fs::create_directories(f.current);
    move = MoveFormerSaveFolder(f.former, f.current, f.config);
    EXPECT_EQ(move.outcome, Outcome::Moved);
    EXPECT_EQ(Contents(f.current).count("prefs.sqlite3"), 1u);
}

TEST(SaveFolderMoveTest, AFormerFolderInUseIsNotTouched) {
    Folders f;
    const auto former = f.FillFormer();
    // An earlier build running on it holds the folder, or only its lock file.
    for (const fs::path held : {f.former, f.former / "pellorin.lock"}) {
        SCOPED_TRACE(held.string());
        const int fd = ::open(held.c_str(), O_RDONLY);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
        const SaveFolderMove move = MoveFormerSaveFolder(f.former, f.current, f.config);
        ::close(fd);
        EXPECT_EQ(move.outcome, Outcome::Failed);
        EXPECT_NE(move.message.find("in use by another running copy"), std::string::npos) << move.message;
        EXPECT_NE(move.message.find("nothing was changed"), std::string::npos) << move.message;
        EXPECT_EQ(Contents(f.former), former);
        EXPECT_FALSE(fs::exists(f.current));
    }
}

// Runs `work` as a user without the power to read every file (root reads them all), and gives its
// exit status.
int AsPlainUser(const fs::path& tree, const std::function<int()>& work) {
    if (::geteuid() != 0) return work();
    const uid_t nobody = 65534;
    for (const auto& e : fs::recursive_directory_iterator(tree))
        if (!e.is_symlink()) (void)::chown(e.path().c_str(), nobody, nobody);
    (void)::chown(tree.c_str(), nobody, nobody);
    const pid_t child = ::fork();
    if (child == 0) {
        if (::setresgid(nobody, nobody, nobody) != 0 || ::setresuid(nobody, nobody, nobody) != 0) ::_exit(100);
        ::_exit(work());
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 101;
}

TEST(SaveFolderMoveTest, AFormerSaveThatCannotBeReadStaysWhereItIs) {
    struct Case {
        const char* name;
        const char* unreadable;  // inside the former folder; "" for the folder itself
    };
    for (const Case& c : {Case{"the store", "prefs.sqlite3"}, Case{"a folder in it", "old"}, Case{"the folder", ""}}) {
        SCOPED_TRACE(c.name);
        Folders f;
        const auto former = f.FillFormer();
        const fs::path locked = f.former / c.unreadable;
        // The folders' messages come back as the child's status: 0 when the move failed as it must.
        const int status = AsPlainUser(f.dir.path(), [&] {
            fs::permissions(locked, fs::perms::none);
            const SaveFolderMove move = MoveFormerSaveFolder(f.former, f.current, f.config);
            std::error_code ec;  // gone when it was moved after all
            fs::permissions(locked, fs::perms::owner_all, ec);
            if (move.outcome != Outcome::Failed) return 1;
            if (move.message.find("cannot be read") == std::string::npos) return 2;
            if (move.message.find(f.former.string()) == std::string::npos) return 3;
            return 0;
        });
        EXPECT_EQ(status, 0);
        ASSERT_TRUE(fs::exists(f.former));
        EXPECT_EQ(Contents(f.former), former);
        EXPECT_FALSE(fs::exists(f.current));
    }
}

}  // namespace
}  // namespace engine
