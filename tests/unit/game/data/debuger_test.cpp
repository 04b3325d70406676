/*
 * Checks the logging calls by what reaches a captured log: a test writes through the static
 * Debugger functions, then reads level and text back from the fixture's QuietLog. The on/off
 * switch belongs to the class and not to an object, so it outlives a test and the fixture has to
 * turn it on again. The log file tests work in a temporary directory and read the file only after
 * closing it.
 */
#include "game/data/Debugger.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "tests/unit/engine/prefs/PrefsTestSupport.h"

namespace {

using pellorin::Debugger;

// Passed as the log context below; what Name() returns ends up in the "(context: GoldPanel)"
// suffix.
struct Named {
    std::string Name() const { return "GoldPanel"; }
};

class DebuggerTest : public ::testing::Test {
  protected:
    // Runs even when an ASSERT ends a test early, so a test that turned the logger off cannot
    // silence the next ones.
    void TearDown() override { Debugger::SetEnableLogger(true); }
    prefs_test::QuietLog log;
};

TEST_F(DebuggerTest, EachOperationWritesAtItsLevel) {
    Debugger::Log("info line");
    Debugger::LogWarning(42);
    Debugger::LogError("car id is out of setting");
    Debugger::LogException(std::runtime_error("boom"));
    auto lines = log.Lines();
    // A wrong count has to end the test here, since the indexing below would run past the vector.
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

TEST_F(DebuggerTest, ContextAndFormats) {
    Named panel;
    Debugger::LogError("panel isn`t show", panel);
    // {0} may be used twice, so "a" and 7 give "a + 7 = a7". Doubled braces come out single, while
    // {2}, which has no argument, and {x}, which is no number, stay as written.
    Debugger::LogFormat("{0} + {1} = {0}{1}, {{literal}} {2} {x}", "a", 7);
    Debugger::LogErrorFormat(panel, "升级卡车失败:{0}", true);
    Debugger::LogWarningFormat("{0}", 1.5f);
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

TEST_F(DebuggerTest, NothingIsWrittenWhileTheLoggerIsOff) {
    Debugger::SetEnableLogger(false);
    Debugger::Log("a");
    Debugger::LogError("b");
    Debugger::LogException(std::runtime_error("c"));
    Debugger::LogErrorFormat("{0}", 1);
    EXPECT_TRUE(log.Lines().empty());
    Debugger::SetEnableLogger(true);
    Debugger::Log("d");
    EXPECT_EQ(log.Lines().size(), 1u);
}

TEST_F(DebuggerTest, TheLogFileGetsEveryLineWithTimeAndLevel) {
    prefs_test::TempDir dir;
    auto file = dir.path() / Debugger::kLogFileName;
    ASSERT_TRUE(Debugger::OpenLogFile(file));
    Debugger::LogError("first");
    // Goes through the engine's log and not through Debugger, yet it must reach the open file too.
    engine::log::Warning("from the engine");
    Debugger::CloseLogFile();
    Debugger::Log("after closing");
    ASSERT_TRUE(Debugger::OpenLogFile(file));  // appends
    Debugger::Log("second run");
    Debugger::CloseLogFile();

    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    // Four lines were logged, but "after closing" came while no file was open.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_NE(lines[0].find(" [error] first"), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find(" [warning] from the engine"), std::string::npos) << lines[1];
    EXPECT_NE(lines[2].find(" [info] second run"), std::string::npos) << lines[2];
    // "YYYY-MM-DD HH:MM:SS.mmm " in front.
    EXPECT_EQ(lines[0].find(' '), 10u);
    // The date fills 0 to 9, the space is 10 and the time fills 11 to 18, which puts the dot
    // before the milliseconds at 19.
    EXPECT_EQ(lines[0][19], '.');
}

TEST_F(DebuggerTest, AnUnopenableLogFileIsReportedNotThrown) {
    prefs_test::TempDir dir;
    // Nothing creates the directory "missing", so the open fails.
    EXPECT_FALSE(Debugger::OpenLogFile(dir.path() / "missing" / "pellorin.log"));
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "cannot be opened"), 1u);
}

}  // namespace
