#include "game/data/Debuger.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "tests/unit/engine/prefs/PrefsTestSupport.h"

namespace {

using pellorin::Debuger;

struct Named {
    std::string Name() const { return "GoldPanel"; }
};

class DebugerTest : public ::testing::Test {
  protected:
    void TearDown() override { Debuger::SetEnableLogger(true); }
    prefs_test::QuietLog log;
};

TEST_F(DebugerTest, EachOperationWritesAtItsLevel) {
    Debuger::Log("info line");
    Debuger::LogWarning(42);
    Debuger::LogError("car id is out of setting");
    Debuger::LogException(std::runtime_error("boom"));
    auto lines = log.Lines();
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0].level, engine::LogLevel::Info);
    EXPECT_EQ(lines[0].text, "info line");
    EXPECT_EQ(lines[1].level, engine::LogLevel::Warning);
    EXPECT_EQ(lines[1].text, "42");
    EXPECT_EQ(lines[2].level, engine::LogLevel::Error);
    EXPECT_EQ(lines[2].text, "car id is out of setting");
    EXPECT_EQ(lines[3].level, engine::LogLevel::Exception);
    EXPECT_EQ(lines[3].text, "boom");
}

TEST_F(DebugerTest, ContextAndFormats) {
    Named panel;
    Debuger::LogError("panel isn`t show", panel);
    Debuger::LogFormat("{0} + {1} = {0}{1}, {{literal}} {2} {x}", "a", 7);
    Debuger::LogErrorFormat(panel, "升级卡车失败:{0}", true);
    Debuger::LogWarningFormat("{0}", 1.5f);
    auto lines = log.Lines();
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0].text, "panel isn`t show (context: GoldPanel)");
    EXPECT_EQ(lines[1].text, "a + 7 = a7, {literal} {2} {x}");
    EXPECT_EQ(lines[1].level, engine::LogLevel::Info);
    EXPECT_EQ(lines[2].text, "升级卡车失败:True (context: GoldPanel)");
    EXPECT_EQ(lines[2].level, engine::LogLevel::Error);
    EXPECT_EQ(lines[3].text, "1.5");
    EXPECT_EQ(lines[3].level, engine::LogLevel::Warning);
}

TEST_F(DebugerTest, NothingIsWrittenWhileTheLoggerIsOff) {
    Debuger::SetEnableLogger(false);
    Debuger::Log("a");
    Debuger::LogError("b");
    Debuger::LogException(std::runtime_error("c"));
    Debuger::LogErrorFormat("{0}", 1);
    EXPECT_TRUE(log.Lines().empty());
    Debuger::SetEnableLogger(true);
    Debuger::Log("d");
    EXPECT_EQ(log.Lines().size(), 1u);
}

TEST_F(DebugerTest, TheLogFileGetsEveryLineWithTimeAndLevel) {
    prefs_test::TempDir dir;
    auto file = dir.path() / Debuger::kLogFileName;
    ASSERT_TRUE(Debuger::OpenLogFile(file));
    Debuger::LogError("first");
    engine::log::Warning("from the engine");
    Debuger::CloseLogFile();
    Debuger::Log("after closing");
    ASSERT_TRUE(Debuger::OpenLogFile(file));  // appends
    Debuger::Log("second run");
    Debuger::CloseLogFile();

    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_NE(lines[0].find(" [error] first"), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find(" [warning] from the engine"), std::string::npos) << lines[1];
    EXPECT_NE(lines[2].find(" [info] second run"), std::string::npos) << lines[2];
    // "YYYY-MM-DD HH:MM:SS.mmm " in front.
    EXPECT_EQ(lines[0].find(' '), 10u);
    EXPECT_EQ(lines[0][19], '.');
}

TEST_F(DebugerTest, AnUnopenableLogFileIsReportedNotThrown) {
    prefs_test::TempDir dir;
    EXPECT_FALSE(Debuger::OpenLogFile(dir.path() / "missing" / "pellorin.log"));
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "cannot be opened"), 1u);
}

}  // namespace
