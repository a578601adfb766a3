// The per-frame light recast of a 200 x 50-tile level with 20 emitters.
#include "engine/world/tiles/LightRaycaster.h"
#include "engine/world/tiles/TileLayer.h"
#include "tests/engine/world/tiles/LightScenario.h"

#include <benchmark/benchmark.h>

#include <cstdio>

namespace
{

void BM_LightRecast(benchmark::State& state)
{
    Tamrik::TileLayer light;
    Tamrik::TileLayer collision;
    std::vector<Tamrik::LightCast> casts;
    LightScenario::Build(light, collision, casts);
    Tamrik::LightRaycaster caster;
    for (auto _ : state)
    {
        Tamrik::LightRaycaster::Reset(light, LightScenario::kAmbient);
        for (const Tamrik::LightCast& cast : casts)
        {
            caster.Cast(light, &collision, cast, LightScenario::kAmbient, LightScenario::kDelta,
                        LightScenario::kStep);
        }
        benchmark::DoNotOptimize(light.tiles.data());
    }
    // The result must stay the one the light test pins down.
    const uint64_t hash = LightScenario::Hash(light);
    state.counters["golden"] = hash == 0x37e282d234af7be9ull ? 1.0 : 0.0;
    if (hash != 0x37e282d234af7be9ull)
    {
        state.SkipWithError("light layer differs from the golden hash");
    }
}
BENCHMARK(BM_LightRecast)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
