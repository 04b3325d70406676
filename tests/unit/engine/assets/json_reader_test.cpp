/*
 * Checks how numbers at the edge of their type are read. The integer cases come from a table and
 * are parsed in memory, then asked for through both Int and Int64. The oversized floating-point
 * cases go through LoadJsonFile and a temporary file, because the error has to name the file it
 * came from.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "engine/assets/Json.h"

using namespace engine;

namespace {

struct IntCase {
    const char* text;
    std::optional<int64_t> asInt;    // nothing: Int refuses it
    std::optional<int64_t> asInt64;  // nothing: Int64 refuses it
};

// Integers at and past the edges of both ranges, written signed and unsigned.
const IntCase kIntCases[] = {
    {"5", 5, 5},
    {"-2147483648", -2147483648LL, -2147483648LL},
    {"2147483647", 2147483647, 2147483647},
    {"2147483648", std::nullopt, 2147483648LL},
    {"-2147483649", std::nullopt, -2147483649LL},
    {"9223372036854775807", std::nullopt, INT64_MAX},
    {"9223372036854775808", std::nullopt, std::nullopt},
    {"18446744073709551615", std::nullopt, std::nullopt},
    {"4294967295", std::nullopt, 4294967295LL},
};

}  // namespace

TEST(JsonReaderTest, IntegersOutsideTheirRangeAreRefusedNotWrapped) {
    for (const IntCase& c : kIntCases) {
        SCOPED_TRACE(c.text);
        // The literal is inserted without quotes so that it reaches the parser as a number.
        Json doc = Json::parse(std::string("{\"n\": ") + c.text + "}");
        JsonReader r(doc, "file.json");
        // For 2147483648, one past the 32-bit maximum, Int must throw; a plain cast would
        // typically give -2147483648.
        if (c.asInt)
            EXPECT_EQ(r.Int("n"), *c.asInt);
        else
            EXPECT_THROW(r.Int("n"), AssetError);
        if (c.asInt64)
            EXPECT_EQ(r.Int64("n"), *c.asInt64);
        else
            EXPECT_THROW(r.Int64("n"), AssetError);
    }
}

TEST(JsonReaderTest, ANumberTooLargeForADoubleIsBadJsonOfItsFile) {
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("pellorin_json_" + std::to_string(::getpid()) + ".json");
    for (const char* text : {R"({"size": 1e999})", R"({"a": [1, -2.5e400]})"}) {
        SCOPED_TRACE(text);
        std::ofstream(file) << text;
        try {
            LoadJsonFile(file);
            ADD_FAILURE() << "accepted";
        } catch (const AssetError& e) {
            EXPECT_EQ(e.File(), file.string());
            EXPECT_NE(e.Problem().find("finite number"), std::string::npos) << e.Problem();
            // The parser's own exception text must not show through in the message.
            EXPECT_EQ(e.Problem().find("json.exception"), std::string::npos) << e.Problem();
        }
    }
    // Failed EXPECT checks do not leave the test, so the file is removed after them too.
    std::filesystem::remove(file);
}
