// The cost of the check of authored data, against loading the two settings configurations alone (what
// every start did before templates and sprites were checked): the start-up check (every reached
// template validated, every sprite read and sized) and the full --check-assets check (every file,
// every sprite rasterised).
#include <benchmark/benchmark.h>

#include "engine/assets/Template.h"
#include "game/bootstrap/GameComponents.h"
#include "game/settings/AssetCheck.h"

namespace {

const engine::AssetRoot& Assets() {
    static const engine::AssetRoot assets(PELLORIN_DEFAULT_ASSETS);
    return assets;
}

const engine::ComponentRegistry& Registry() {
    static const bool registered = [] {
        pellorin::RegisterGameComponents(engine::ComponentRegistry::Global());
        return true;
    }();
    (void)registered;
    return engine::ComponentRegistry::Global();
}

void AssetCheckBaseline(benchmark::State& state) {
    for (auto _ : state) {
        auto production = pellorin::LoadSettingsBundle(Assets(), false);
        auto test = pellorin::LoadSettingsBundle(Assets(), true);
        benchmark::DoNotOptimize(production.gameSetting);
        benchmark::DoNotOptimize(test.gameSetting);
    }
}

void Check(benchmark::State& state, bool full) {
    pellorin::AssetCheckOptions options;
    options.rasterise = full;
    options.everyFile = full;
    for (auto _ : state) {
        auto r =
            pellorin::CheckAuthoredAssets(Assets(), Registry(), {"templates/scene/GameScene.json"}, options);
        benchmark::DoNotOptimize(r.sprites);
    }
}

void AssetCheckAtStart(benchmark::State& state) {
    Check(state, false);
}
void AssetCheckFull(benchmark::State& state) {
    Check(state, true);
}

}  // namespace

BENCHMARK(AssetCheckBaseline)->Name("asset_check/start/baseline")->Unit(benchmark::kMillisecond);
BENCHMARK(AssetCheckAtStart)->Name("asset_check/start")->Unit(benchmark::kMillisecond);
BENCHMARK(AssetCheckBaseline)->Name("asset_check/full/baseline")->Unit(benchmark::kMillisecond);
BENCHMARK(AssetCheckFull)->Name("asset_check/full")->Unit(benchmark::kMillisecond);
