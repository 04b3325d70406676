// A headless run that caught exceptions in its frames exits 1, says so once and counts them in the
// report; one that did all it was asked exits 0 with nothing left in the report.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "app/App.h"
#include "engine/assets/Json.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace pellorin {
namespace {

namespace fs = std::filesystem;

struct Faulty : engine::Component {
    void Update() override { throw std::runtime_error("broken on purpose"); }
};

class RunTruth : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("pellorin_truth_" + std::to_string(::getpid()) + "_" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        engine::log::SetStderrEnabled(false);
    }
    void TearDown() override {
        engine::log::SetStderrEnabled(true);
        fs::remove_all(dir);
    }
    // Runs 4 headless frames; `faulty` adds an object whose every update throws.
    int Run(bool faulty) {
        Options o;
        o.headless = true;
        o.frames = 4;
        o.seedGiven = true;
        o.dataDir = (dir / "data").string();
        o.report = (dir / "report.json").string();
        App app(o);
        if (faulty)
            app.onWorldCreated = [](engine::World& w) { w.CreateObject("Faulty")->AddComponent<Faulty>(); };
        EXPECT_FALSE(app.Boot().has_value()) << app.Error();
        return app.Run();
    }
    engine::Json Report() const { return engine::LoadJsonFile(dir / "report.json"); }
    fs::path dir;
};

TEST_F(RunTruth, ExceptionsInTheFrameLoopFailTheRunAndAreCounted) {
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(Run(true), kExitScriptFailed);
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("4 exceptions were caught in the frame loop"), std::string::npos) << err;
    EXPECT_NE(err.find("broken on purpose"), std::string::npos) << err;
    EXPECT_EQ(Report()["exceptions"], 4);
}

TEST_F(RunTruth, ADemoRunToItsFrameCapHasNothingLeft) {
    EXPECT_EQ(Run(false), kExitOk);
    EXPECT_EQ(Report()["exceptions"], 0);
    EXPECT_EQ(Report()["unfinished"], "");
    EXPECT_EQ(Report()["frames"], 4);
}

}  // namespace
}  // namespace pellorin
