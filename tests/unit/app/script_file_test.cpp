// Script files are read only when they are regular files of at most kMaxScriptBytes: a device such as
// /dev/zero, a pipe or a huge file is refused unread, naming the file.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "app/Script.h"

namespace pellorin {
namespace {

namespace fs = std::filesystem;

class ScriptFile : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("pellorin_script_" + std::to_string(::getpid()));
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    std::string Write(const std::string& name, const std::string& text) {
        std::ofstream(dir / name, std::ios::binary) << text;
        return (dir / name).string();
    }
    fs::path dir;
};

TEST_F(ScriptFile, OnlyRegularFilesWithinTheLimitAreRead) {
    const std::string pipe = (dir / "pipe").string();
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    // A comment line padded to the byte count, so the parse itself has nothing to refuse.
    auto padded = [](size_t bytes) { return "#" + std::string(bytes - 2, 'x') + "\n"; };
    struct Case {
        std::string name;
        std::string path;
        std::string error;  // a part of the message; "" when read
    };
    const Case cases[] = {
        {"small", Write("small.txt", "wait 1\nquit\n"), ""},
        {"at the limit", Write("limit.txt", padded(kMaxScriptBytes)), ""},
        {"one byte past", Write("long.txt", padded(kMaxScriptBytes + 1)), "is longer than 1048576 bytes"},
        {"device", "/dev/zero", "the script /dev/zero is not a regular file"},
        {"pipe", pipe, "is not a regular file"},
        {"folder", dir.string(), "is not a regular file"},
        {"missing", (dir / "none.txt").string(), "cannot read the script"},
        {"empty", Write("empty.txt", ""), ""},
    };
    for (const Case& c : cases) {
        const ParsedScript parsed = ReadScriptFile(c.path);
        if (c.error.empty()) {
            EXPECT_EQ(parsed.error, "") << c.name;
        } else {
            EXPECT_NE(parsed.error.find(c.error), std::string::npos) << c.name << ": " << parsed.error;
            EXPECT_TRUE(parsed.commands.empty()) << c.name;
        }
    }
    EXPECT_EQ(ReadScriptFile(cases[0].path).commands.size(), 2u);
    // A parse error still names the file and line.
    const ParsedScript bad = ReadScriptFile(Write("bad.txt", "wait 1\nfrobnicate\n"));
    EXPECT_NE(bad.error.find("bad.txt:2"), std::string::npos) << bad.error;
}

}  // namespace
}  // namespace pellorin
