// The per-frame light recast of a 200 x 50-tile level with 20 emitters: the library's
// caster beside the caster it replaced and beside the plain sample-by-sample march, in
// one run, with the ratios printed against their targets.
#include "bench/BaselineLightRaycaster.h"
#include "engine/world/tiles/LightRaycaster.h"
#include "engine/world/tiles/TileLayer.h"
#include "tests/engine/world/tiles/LightMarch.h"
#include "tests/engine/world/tiles/LightScenario.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace
{

const uint64_t kGolden = 0x37e282d234af7be9ull; // the light test pins the same value

// Times the casts of every emitter of the scenario into a freshly reset layer (the reset,
// the same for every caster, is left out).
template <typename CastOne> void RecastFrames(benchmark::State& state, CastOne castOne)
{
    Tamrik::TileLayer light;
    Tamrik::TileLayer collision;
    std::vector<Tamrik::LightCast> casts;
    LightScenario::Build(light, collision, casts);
    for (auto _ : state)
    {
        state.PauseTiming();
        Tamrik::LightRaycaster::Reset(light, LightScenario::kAmbient);
        state.ResumeTiming();
        for (const Tamrik::LightCast& cast : casts)
        {
            castOne(light, collision, cast);
        }
        benchmark::DoNotOptimize(light.tiles.data());
    }
    // Every caster must give the layer the test pins down.
    const bool golden = LightScenario::Hash(light) == kGolden;
    state.counters["golden"] = golden ? 1.0 : 0.0;
    if (!golden)
    {
        state.SkipWithError("light layer differs from the golden hash");
    }
}

template <typename Caster> void CastWith(benchmark::State& state)
{
    Caster caster;
    RecastFrames(
        state,
        [&caster](Tamrik::TileLayer& light, const Tamrik::TileLayer& collision, const Tamrik::LightCast& cast)
        {
            caster.Cast(light, &collision, cast, LightScenario::kAmbient, LightScenario::kDelta,
                        LightScenario::kStep);
        });
}

void BM_LightRecast(benchmark::State& state)
{
    CastWith<Tamrik::LightRaycaster>(state);
}
BENCHMARK(BM_LightRecast)->Unit(benchmark::kMillisecond);

void BM_LightRecastBaseline(benchmark::State& state)
{
    CastWith<BaselineLightRaycaster>(state);
}
BENCHMARK(BM_LightRecastBaseline)->Unit(benchmark::kMillisecond);

void BM_LightRecastPlainMarch(benchmark::State& state)
{
    RecastFrames(
        state,
        [](Tamrik::TileLayer& light, const Tamrik::TileLayer& collision, const Tamrik::LightCast& cast)
        {
            LightMarch::Cast(light, &collision, cast, LightScenario::kAmbient, LightScenario::kDelta,
                             LightScenario::kStep);
        });
}
BENCHMARK(BM_LightRecastPlainMarch)->Unit(benchmark::kMillisecond);

// Keeps each benchmark's time per frame for the ratios: the median when repeated, else
// the best run.
class Collector : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
        {
            if (run.error_occurred)
            {
                continue;
            }
            const std::string& name = run.run_name.function_name;
            const double time = run.GetAdjustedRealTime();
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
            {
                medians_[name] = time;
            }
            else if (run.run_type == Run::RT_Iteration)
            {
                auto found = best_.find(name);
                best_[name] = found == best_.end() ? time : std::min(found->second, time);
            }
        }
    }
    double Time(const std::string& name) const
    {
        auto median = medians_.find(name);
        if (median != medians_.end())
        {
            return median->second;
        }
        auto best = best_.find(name);
        return best == best_.end() ? 0.0 : best->second;
    }

private:
    std::map<std::string, double> medians_;
    std::map<std::string, double> best_;
};

void PrintRatio(const char* what, double ratio, const char* target, bool met)
{
    std::printf("%-40s %6.2fx   target %s   %s\n", what, ratio, target, met ? "met" : "MISSED");
}

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
    {
        return 1;
    }
    Collector collector;
    benchmark::RunSpecifiedBenchmarks(&collector);
    benchmark::Shutdown();

    const double library = collector.Time("BM_LightRecast");
    const double baseline = collector.Time("BM_LightRecastBaseline");
    const double march = collector.Time("BM_LightRecastPlainMarch");
    if (library > 0.0 && baseline > 0.0)
    {
        const double ratio = library / baseline;
        PrintRatio("recast time / replaced caster's", ratio, "<= 0.50x", ratio <= 0.5);
    }
    if (library > 0.0 && march > 0.0)
    {
        const double ratio = march / library;
        PrintRatio("plain march time / recast time", ratio, ">= 7.50x", ratio >= 7.5);
    }
    return 0;
}
