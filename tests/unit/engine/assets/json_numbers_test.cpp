// Authored numbers that no float holds are refused at load, with the JSON path of the number; file
// references are reported to the watch that collects them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "engine/assets/Json.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// The process id in the folder name keeps test processes that run side by side from deleting each
// other's files.
class JsonFiles : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("pellorin_json_" + std::to_string(::getpid()));
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path Write(const std::string& name, const std::string& text) {
        // The stream is a temporary that closes at the end of this statement, so the text is on
        // disk before the path is returned. Opening truncates, so a later case can reuse the name.
        std::ofstream(dir / name, std::ios::binary) << text;
        return dir / name;
    }
    fs::path dir;
};

// The limit is the largest finite float, about 3.4028e38: 3.4e38 loads and -3.5e38 does not,
// though a double holds both. 1e400 and -1e999 are too large even for a double and must still be
// reported with their path.
TEST_F(JsonFiles, NumbersBeyondAFloatAreRefusedWhereTheyStand) {
    struct Case {
        const char* text;
        const char* path;  // "" when the file loads
    };
    const Case cases[] = {
        {R"({"GameSpeed": 1e39})", "/GameSpeed"},
        {R"({"GameSpeed": -3.5e38})", "/GameSpeed"},
        {R"({"GameSpeed": 3.4e38})", ""},
        {R"({"stage1": {"size": 1e400}})", "/stage1/size"},
        {R"({"levels": [{"a": 1}, {"b": [1, 2, -1e999]}]})", "/levels/1/b/2"},
        {R"({"levels": [[1e40]]})", "/levels/0/0"},
        {R"({"big": 123456789012345678})", ""},  // an integer: read by the integer getters
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const fs::path file = Write("n.json", c.text);
        if (!*c.path) {
            EXPECT_NO_THROW(LoadJsonFile(file));
            continue;
        }
        try {
            LoadJsonFile(file);
            // Records the failure without leaving the test, so the remaining cases still run.
            ADD_FAILURE() << "accepted";
        } catch (const AssetError& e) {
            EXPECT_EQ(e.File(), file.string());
            EXPECT_EQ(e.JsonPath(), c.path);
            EXPECT_NE(e.Problem().find("finite"), std::string::npos) << e.what();
        }
    }
}

TEST_F(JsonFiles, FileReferencesReachTheInnermostWatch) {
    Write("a.svg", "<svg/>");
    const Json doc = Json::parse(R"({"sprite": "a.svg", "inner": {"sprite": "a.svg"}})");
    // "owner.json" exists only as the name the reader reports as the referring file.
    const JsonReader r(doc, "owner.json");
    const AssetRoot assets(dir);
    r.FileRef("sprite", assets);  // no watch: nothing collected, nothing fails
    // Watches nest by lifetime: the inner one receives references until its block ends, then the
    // outer one receives them again.
    AssetRefWatch outer;
    {
        AssetRefWatch inner;
        r.Object("inner").FileRef("sprite", assets);
        ASSERT_EQ(inner.Refs().size(), 1u);
        EXPECT_EQ(inner.Refs()[0].file, "owner.json");
        EXPECT_EQ(inner.Refs()[0].jsonPath, "/inner/sprite");
        EXPECT_EQ(inner.Refs()[0].target, "a.svg");
    }
    EXPECT_TRUE(outer.Refs().empty());
    r.FileRef("sprite", assets);
    // Take hands over what was collected and empties the watch, while Refs only looks.
    EXPECT_EQ(outer.Take().size(), 1u);
    EXPECT_TRUE(outer.Refs().empty());
}

}  // namespace
}  // namespace engine
