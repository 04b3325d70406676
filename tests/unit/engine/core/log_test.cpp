// The console stays quiet for routine lines written under a QuietConsole; every sink (the log file)
// still gets them at their own level.
#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <vector>

using namespace engine;

TEST(Log, AQuietConsoleKeepsLinesOffStderrButNotOffTheSinks) {
    std::vector<std::pair<LogLevel, std::string>> seen;
    const int sink = log::AddSink([&](LogLevel l, const std::string& m) { seen.emplace_back(l, m); });
    log::SetStderrEnabled(true);
    ::testing::internal::CaptureStderr();
    log::Error("loud before");
    {
        log::QuietConsole quiet;
        {
            log::QuietConsole nested;
            log::Error("quiet nested");
        }
        log::Error("quiet outer");
    }
    log::Error("loud after");
    const std::string console = ::testing::internal::GetCapturedStderr();
    log::RemoveSink(sink);
    EXPECT_NE(console.find("loud before"), std::string::npos);
    EXPECT_NE(console.find("loud after"), std::string::npos);
    EXPECT_EQ(console.find("quiet"), std::string::npos) << console;
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[1], (std::pair<LogLevel, std::string>{LogLevel::Error, "quiet nested"}));
    EXPECT_EQ(seen[2].second, "quiet outer");
}
