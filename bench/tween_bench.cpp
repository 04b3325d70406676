// 1000 move tweens running at once, advanced by the engine's TweenSystem (one timer phase per
// iteration: liveness of the target, delay and loop bookkeeping, tweeny's ease, the position write)
// against a bare loop that applies tweeny's same ease to the same 1000 objects' positions.
#include <benchmark/benchmark.h>
#include <tweeny/easing.h>

#include <cmath>
#include <vector>

#include "engine/core/World.h"
#include "engine/tween/TweenSystem.h"

namespace {

constexpr int kTweens = 1000;
constexpr float kDuration = 2.0f;  // one pass; both sides loop back and forth forever

engine::Vec2 StartOf(int i) {
    return {float(i % 40) * 0.25f - 5.0f, float(i / 40) * 0.5f - 6.0f};
}
engine::Vec2 EndOf(int i) {
    return {-StartOf(i).x, StartOf(i).y + 3.0f};
}

void TweenUpdate1000(benchmark::State& state) {
    engine::World world;
    auto* tweens = world.AddSubsystem<engine::TweenSystem>();
    for (int i = 0; i < kTweens; ++i) {
        auto* o = world.CreateObject("Mover");
        o->SetPosition(StartOf(i));
        tweens->Move(o, EndOf(i), kDuration)
            .SetEase(engine::Ease::OutQuad)
            .SetLoops(-1, engine::LoopType::Yoyo);
    }
    world.StepFrames(1);  // the tweens start and read their start values
    for (auto _ : state) tweens->OnTimerPhase();
    benchmark::DoNotOptimize(world.Roots().front()->Position());
    state.SetItemsProcessed(state.iterations() * kTweens);
}

void TweenUpdate1000Baseline(benchmark::State& state) {
    engine::World world;
    std::vector<engine::SceneObject*> objects;
    std::vector<engine::Vec2> starts, ends;
    for (int i = 0; i < kTweens; ++i) {
        auto* o = world.CreateObject("Mover");
        o->SetPosition(StartOf(i));
        objects.push_back(o);
        starts.push_back(StartOf(i));
        ends.push_back(EndOf(i));
    }
    world.StepFrames(1);
    const double dt = world.Time().unscaledDeltaTime;
    double elapsed = 0.0;
    for (auto _ : state) {
        elapsed += dt;
        double pass = std::floor(elapsed / kDuration);
        float t = float((elapsed - pass * kDuration) / kDuration);
        if (int64_t(pass) % 2 == 1) t = 1.0f - t;
        for (int i = 0; i < kTweens; ++i)
            objects[size_t(i)]->SetPosition(
                tweeny::easing::quadraticOut.run(t, starts[size_t(i)], ends[size_t(i)]));
    }
    benchmark::DoNotOptimize(objects.front()->Position());
    state.SetItemsProcessed(state.iterations() * kTweens);
}

}  // namespace

BENCHMARK(TweenUpdate1000)->Name("tween_update_1000");
BENCHMARK(TweenUpdate1000Baseline)->Name("tween_update_1000/baseline");
