// Nesting of arrays and objects is limited before a document is built: the readers (and a recursive
// walk over the parsed document) would overflow the stack on thousands of nested brackets.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>

#include <unistd.h>

#include "engine/assets/Json.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

std::string Nested(int depth, const std::string& inner = "") {
    return std::string(size_t(depth), '[') + inner + std::string(size_t(depth), ']');
}

TEST(JsonNesting, DepthIsCountedOutsideStringsOnly) {
    struct Case {
        const char* name;
        std::string text;
        std::optional<size_t> tooDeepAt;
    };
    const Case cases[] = {
        {"flat", R"({"a": [1, 2], "b": {}})", std::nullopt},
        {"at the limit", Nested(64), std::nullopt},
        {"one past", Nested(65), 64},
        {"mixed", std::string("{\"a\":") + Nested(64) + "}", 5 + 63},
        {"brackets in a string", "[\"" + std::string(200, '[') + "\"]", std::nullopt},
        {"escaped quote keeps the string open", R"(["\"[[[[", 1])", std::nullopt},
        {"escaped backslash closes it", "[\"\\\\\"" + Nested(64) + "]", 5 + 63},
        {"closers without openers", "]]]]" + Nested(64), std::nullopt},
        {"unclosed", std::string(50000, '['), 64},
    };
    for (const Case& c : cases) EXPECT_EQ(FindTooDeepNesting(c.text), c.tooDeepAt) << c.name;
    // Objects nest like arrays.
    std::string objects;
    for (int i = 0; i < 65; ++i) objects += "{\"k\":";
    EXPECT_EQ(FindTooDeepNesting(objects + "1" + std::string(65, '}')), 64u * 5);
    EXPECT_EQ(FindTooDeepNesting(Nested(3), 2), 2u);
}

class JsonNestingFiles : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("pellorin_nesting_" + std::to_string(::getpid()));
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path Write(const std::string& text) {
        std::ofstream(dir / "deep.json", std::ios::binary) << text;
        return dir / "deep.json";
    }
    fs::path dir;
};

TEST_F(JsonNestingFiles, TooDeepIsRefusedWithItsLineAndColumn) {
    const fs::path file = Write("{\n  \"a\":\n" + std::string(50000, '['));
    try {
        LoadJsonFile(file);
        FAIL() << "a file nested 50000 deep loaded";
    } catch (const AssetError& e) {
        EXPECT_EQ(e.File(), file.string());
        // The object is level 1, so the 64th bracket of line 3 is the 65th level.
        EXPECT_EQ(e.Problem(), "arrays and objects nested deeper than 64 at line 3, column 64");
    }
}

TEST_F(JsonNestingFiles, AtTheLimitLoads) {
    const Json doc = LoadJsonFile(Write("{\"a\":" + Nested(63, "1.5") + "}"));
    const Json* inner = &doc["a"];
    for (int i = 0; i < 63; ++i) inner = &(*inner)[0];
    EXPECT_EQ(inner->get<double>(), 1.5);
}

}  // namespace
}  // namespace engine
