#pragma once
// A world with a tween system on the manual clock; any exception the engine catches and logs fails the
// test unless the test says how many it expects.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/tween/TweenSystem.h"

namespace tweentest {

using namespace engine;

class TweenWorld : public ::testing::Test {
  protected:
    void SetUp() override {
        log::SetStderrEnabled(false);
        sink_ = log::AddSink([this](LogLevel level, const std::string& m) {
            if (level >= LogLevel::Warning) logged.push_back(m);
        });
        tweens = world.AddSubsystem<TweenSystem>();
        obj = world.CreateObject("Obj");
    }
    void TearDown() override {
        EXPECT_EQ(world.CaughtExceptions(), expectedExceptions) << Logged();
        log::RemoveSink(sink_);
        log::SetStderrEnabled(true);
    }
    std::string Logged() const {
        std::string all;
        for (auto& l : logged) all += l + "\n";
        return all;
    }
    // Frames of 1/60 s real time.
    void Frames(int n) { world.StepFrames(n); }

    World world;
    TweenSystem* tweens = nullptr;
    SceneObject* obj = nullptr;
    std::vector<std::string> logged;
    int expectedExceptions = 0;

  private:
    int sink_ = 0;
};

}  // namespace tweentest
