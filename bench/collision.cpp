// Frames of physics and tile collision on a 200 x 50-tile level, from 50 bodies among 150
// tile colliders without bodies up to 1,600 among 4,800 (the crowd the crowd test keeps in
// its level), and the same scene in Box2D when it is installed. After the run a table gives
// each figure beside its target.
#include "tests/engine/world/physics/CrowdScene.h"

#include <benchmark/benchmark.h>

#if BRELLOMAR_HAVE_BOX2D
#include <box2d/box2d.h>
#endif

#include <malloc.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <new>
#include <string>
#include <vector>

// Live heap bytes, for the memory a scene holds per body.
namespace
{
std::atomic<long long> gLiveBytes{0};

void* Allocate(size_t size)
{
    void* p = std::malloc(size > 0 ? size : 1);
    if (!p)
    {
        throw std::bad_alloc();
    }
    gLiveBytes.fetch_add(static_cast<long long>(malloc_usable_size(p)), std::memory_order_relaxed);
    return p;
}

void Release(void* p)
{
    if (p)
    {
        gLiveBytes.fetch_sub(static_cast<long long>(malloc_usable_size(p)), std::memory_order_relaxed);
        std::free(p);
    }
}
} // namespace

void* operator new(size_t size) { return Allocate(size); }
void* operator new[](size_t size) { return Allocate(size); }
void operator delete(void* p) noexcept { Release(p); }
void operator delete[](void* p) noexcept { Release(p); }
void operator delete(void* p, size_t) noexcept { Release(p); }
void operator delete[](void* p, size_t) noexcept { Release(p); }

namespace
{

using Crowd::kColumns;
using Crowd::kFrame;
using Crowd::kRows;
using Crowd::kTile;

long long LiveBytes()
{
    return gLiveBytes.load();
}

// Frames of play before the timed ones: the bodies have fallen and piled up as in a level.
const int kSettleFrames = 120;

// Our scene, built and settled.
struct Scene : Crowd::Scene
{
    Scene(unsigned bodies, unsigned colliders) : Crowd::Scene(bodies, colliders, &LiveBytes)
    {
        Settle(kSettleFrames, &LiveBytes);
    }
};

// A run times the crowd it names only while every body is in the level: counted when the
// timed frames start and when they end, a run that lost any is refused.
bool RefuseLostBodies(benchmark::State& state, unsigned bodies, unsigned atStart, unsigned atEnd)
{
    state.counters["inside_at_start"] = atStart;
    state.counters["inside_at_end"] = atEnd;
    if (atStart == bodies && atEnd == bodies)
    {
        return false;
    }
    const std::string why = std::to_string(bodies) + " bodies, " + std::to_string(atStart) +
                            " in the level when the timed frames started and " + std::to_string(atEnd) +
                            " when they ended";
    state.SkipWithError(why.c_str());
    return true;
}

// N bodies and 3N colliders without bodies, settled: contacts grow with the square of
// the crowd on a map of fixed size. The scene goes on changing as it runs (piles form and
// slide), so every run times the same frames, from the same start, and the table takes
// the median of five: a run of its own length would time frames of its own.
const int kScalingFrames = 240;
const int kScalingRuns = 5;

// Which part of the frame a run times; the whole frame runs either way, so that each
// times the same frames of the same scene.
enum class Part
{
    Both,
    Physics,
    TileCollision
};

void RunOurs(benchmark::State& state, Part part)
{
    const unsigned bodies = static_cast<unsigned>(state.range(0));
    Scene scene(bodies, 3 * bodies);
    const unsigned atStart = scene.BodiesInside();
    for (auto _ : state)
    {
        scene.Wander();
        if (part == Part::TileCollision)
        {
            state.PauseTiming();
        }
        scene.GetPhysics().Update(kFrame);
        if (part == Part::TileCollision)
        {
            state.ResumeTiming();
        }
        else if (part == Part::Physics)
        {
            state.PauseTiming();
        }
        scene.GetCollision().Update(kFrame);
        if (part == Part::Physics)
        {
            state.ResumeTiming();
        }
    }
    if (RefuseLostBodies(state, bodies, atStart, scene.BodiesInside()))
    {
        return;
    }
    state.counters["bodies"] = bodies;
    state.counters["colliders"] = 3 * bodies;
    state.counters["bytes_per_body"] = static_cast<double>(scene.GetBytes()) / bodies;
    state.counters["system_bytes_per_body"] = static_cast<double>(scene.GetSystemBytes()) / bodies;
    state.counters["grid_bytes_per_body"] = static_cast<double>(scene.GetGridBytes()) / bodies;
    state.counters["contacts"] = static_cast<double>(scene.GetCollision().GetManifoldsLastUpdate());
    state.counters["fastest"] = scene.FastestSpeed();
}

void BM_CollisionAndPhysicsScaling(benchmark::State& state)
{
    RunOurs(state, Part::Both);
}

// The two halves alone, on the same frames.
void BM_PhysicsOnly(benchmark::State& state)
{
    RunOurs(state, Part::Physics);
}

void BM_TileCollisionOnly(benchmark::State& state)
{
    RunOurs(state, Part::TileCollision);
}

#define CROWD_SIZES(b)                                                                                         \
    b->Arg(50)->Arg(200)->Arg(800)->Arg(1600)->Iterations(kScalingFrames)->Repetitions(kScalingRuns)->Unit(   \
        benchmark::kMicrosecond)
CROWD_SIZES(BENCHMARK(BM_CollisionAndPhysicsScaling));
CROWD_SIZES(BENCHMARK(BM_PhysicsOnly));
CROWD_SIZES(BENCHMARK(BM_TileCollisionOnly));

#if BRELLOMAR_HAVE_BOX2D
// The same crowd in Box2D, at 16 units a metre: the same tiles as static boxes and
// triangles of one static body and the same boxes as dynamic bodies, dropped where ours
// are; not the colliders without bodies (as wandering sensors, which never sleep here,
// they cost Box2D ten times our whole frame: no reference for ours). Its usual 8 velocity
// and 3 position iterations a step, one step a frame as ours takes, and no continuous
// collision: ours has none, and Box2D's sweeps of fast bodies would cost most of its
// frame. So that it does the work ours does: no body sleeps (a resting pile would cost it
// next to nothing), and none turns (nothing turns ours). It settles for the same frames as
// ours before the timed ones.
class Box2DScene
{
public:
    explicit Box2DScene(unsigned bodies) : world_(b2Vec2(0.0f, Crowd::kGravity / kTile)), bodies_(bodies)
    {
        world_.SetContinuousPhysics(false);
        world_.SetAllowSleeping(false);
        b2BodyDef groundDef;
        b2Body* ground = world_.CreateBody(&groundDef);
        unsigned seed = 99u;
        const std::vector<int> tiles = Crowd::MakeTiles(seed);
        for (int r = 0; r < kRows; ++r)
        {
            for (int c = 0; c < kColumns; ++c)
            {
                const int value = tiles[c + r * kColumns];
                // Cell (c, r) spans [c - 100, c - 99] x [r - 25, r - 24]; +y is down.
                const float left = static_cast<float>(c - kColumns / 2);
                const float top = static_cast<float>(r - kRows / 2);
                b2PolygonShape shape;
                if (value == 1)
                {
                    shape.SetAsBox(0.5f, 0.5f, b2Vec2(left + 0.5f, top + 0.5f), 0.0f);
                }
                else if (value == 2 || value == 3)
                {
                    // The floor rises toward +x (2) or toward -x (3).
                    const b2Vec2 points[3] = {b2Vec2(left, top + 1.0f), b2Vec2(left + 1.0f, top + 1.0f),
                                              value == 2 ? b2Vec2(left + 1.0f, top) : b2Vec2(left, top)};
                    shape.Set(points, 3);
                }
                else
                {
                    continue;
                }
                ground->CreateFixture(&shape, 0.0f);
            }
        }
        const std::vector<Crowd::Placement> placements = Crowd::MakePlacements(bodies, 0);
        for (const Crowd::Placement& place : placements)
        {
            b2BodyDef def;
            def.type = b2_dynamicBody;
            def.fixedRotation = true;
            def.position.Set(place.x / kTile, place.y / kTile);
            def.linearVelocity.Set(place.vx / kTile, 0.0f);
            b2PolygonShape box;
            box.SetAsBox(0.5f, 0.5f);
            b2FixtureDef fixture;
            fixture.shape = &box;
            fixture.density = 1.0f;
            fixture.friction = 0.5f;
            fixture.restitution = 0.4f;
            b2Body* body = world_.CreateBody(&def);
            body->CreateFixture(&fixture);
            actors_.push_back(body);
        }
        for (int i = 0; i < kSettleFrames; ++i)
        {
            Frame();
        }
    }

    void Frame() { world_.Step(kFrame, 8, 3); }

    unsigned BodiesInside() const
    {
        unsigned inside = 0;
        for (unsigned i = 0; i < bodies_; ++i)
        {
            const b2Vec2& p = actors_[i]->GetPosition();
            inside += Crowd::InsideMap(p.x * kTile, p.y * kTile) ? 1u : 0u;
        }
        return inside;
    }

    int Contacts() const
    {
        int touching = 0;
        for (const b2Contact* c = world_.GetContactList(); c; c = c->GetNext())
        {
            touching += c->IsTouching() ? 1 : 0;
        }
        return touching;
    }

private:
    b2World world_;
    unsigned bodies_;
    std::vector<b2Body*> actors_;
};

// The boxes over the tiles and nothing else: less than our scene does, the stricter
// reference.
void BM_Box2DBoxesOnly(benchmark::State& state)
{
    const unsigned bodies = static_cast<unsigned>(state.range(0));
    Box2DScene scene(bodies);
    const unsigned atStart = scene.BodiesInside();
    for (auto _ : state)
    {
        scene.Frame();
    }
    if (RefuseLostBodies(state, bodies, atStart, scene.BodiesInside()))
    {
        return;
    }
    state.counters["bodies"] = bodies;
    state.counters["touching"] = scene.Contacts();
}
CROWD_SIZES(BENCHMARK(BM_Box2DBoxesOnly));
#endif

// Keeps each run's CPU time (in microseconds) and counters for the table of targets: the
// median when the runs are repeated (--benchmark_repetitions), else the one run. CPU time,
// not wall-clock time: on a loaded machine the wait for a core is not the program's. A
// refused run is kept with its reason.
class TargetReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs)
        {
            // By function and arguments: fixed iterations and repetitions add to the name.
            const std::string name =
                run.run_name.function_name + (run.run_name.args.empty() ? "" : "/" + run.run_name.args);
            if (run.error_occurred)
            {
                refused[name] = run.error_message;
                continue;
            }
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (!(run.run_type == Run::RT_Iteration || median))
            {
                continue;
            }
            if (!median && medians_.count(name) != 0)
            {
                continue;
            }
            if (median)
            {
                medians_[name] = true;
            }
            times[name] = run.GetAdjustedCPUTime();
            for (const auto& counter : run.counters)
            {
                counters[name + ":" + counter.first] = counter.second.value;
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }

    // Zero when the run is missing (filtered out, skipped or refused): one refused
    // repetition refuses the count.
    double Time(const std::string& name) const
    {
        auto it = times.find(name);
        return it == times.end() || refused.count(name) != 0 ? 0.0 : it->second;
    }
    double Counter(const std::string& name) const
    {
        auto it = counters.find(name);
        return it == counters.end() ? 0.0 : it->second;
    }

    std::map<std::string, double> times;
    std::map<std::string, double> counters;
    std::map<std::string, std::string> refused;

private:
    std::map<std::string, bool> medians_;
};

void PrintRatio(const char* what, double top, double bottom, double target)
{
    if (top <= 0.0 || bottom <= 0.0)
    {
        std::printf("  %-52s   (not measured in this run)\n", what);
        return;
    }
    const double ratio = top / bottom;
    std::printf("  %-52s %8.2fx  target <= %5.2fx  %s\n", what, ratio, target, ratio <= target ? "met" : "MISSED");
}

// A figure of the table, or a dash for a run that is not there.
std::string Cell(double value, const char* format)
{
    if (!(value > 0.0))
    {
        return "-";
    }
    char text[32];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

void PrintTargets(const TargetReporter& r)
{
    const std::string ours = "BM_CollisionAndPhysicsScaling/";
    const char* const kCounts[] = {"200", "800", "1600"};
    if (!r.refused.empty())
    {
        std::printf("\nRefused runs (bodies left the level; their figures are not in the table):\n");
        for (const auto& run : r.refused)
        {
            std::printf("  %-40s INVALID: %s\n", run.first.c_str(), run.second.c_str());
        }
    }
#if BRELLOMAR_HAVE_BOX2D
    const std::string boxes = "BM_Box2DBoxesOnly/";
    // The same frames from the same settled start, every body in the level at both ends.
    std::printf("\nA frame, CPU time (median of the runs): ours, and Box2D's boxes (no sleeping, no turning)\n");
    std::printf("  %6s  %10s %7s  %10s %7s  %11s\n", "bodies", "ours us", "x 200", "Box2D us", "x 200",
                "ours/Box2D");
    for (const char* n : kCounts)
    {
        const double a = r.Time(ours + n);
        const double b = r.Time(boxes + n);
        const double a200 = r.Time(ours + "200");
        const double b200 = r.Time(boxes + "200");
        std::printf("  %6s  %10s %7s  %10s %7s  %11s\n", n, Cell(a, "%.0f").c_str(),
                    Cell(a200 > 0.0 ? a / a200 : 0.0, "%.2fx").c_str(), Cell(b, "%.0f").c_str(),
                    Cell(b200 > 0.0 ? b / b200 : 0.0, "%.2fx").c_str(), Cell(b > 0.0 ? a / b : 0.0, "%.2fx").c_str());
    }
#endif
    std::printf("\nTargets (CPU time of each frame, the median when runs are repeated):\n");
    PrintRatio("800 bodies' frame / 200 bodies' frame", r.Time(ours + "800"), r.Time(ours + "200"), 5.0);
    PrintRatio("1,600 bodies' frame / 200 bodies' frame", r.Time(ours + "1600"), r.Time(ours + "200"), 9.0);
#if BRELLOMAR_HAVE_BOX2D
    for (const char* n : kCounts)
    {
        PrintRatio((std::string("ours / Box2D's boxes, ") + n + " bodies' frame").c_str(), r.Time(ours + n),
                   r.Time(boxes + n), 1.0);
    }
#else
    std::printf("  Box2D comparison skipped: this build found no Box2D (Debian's libbox2d-dev).\n");
#endif
    // The systems' own memory: the objects and components are the game's, the same
    // whatever collision does with them.
    for (const char* n : kCounts)
    {
        const double bytes = r.Counter(ours + n + ":system_bytes_per_body");
        if (bytes > 0.0)
        {
            std::printf("  %-52s %8.0f B  target <= %5d B  %s (with the objects: %.0f B; the level's grid,"
                        " the same at any count, is %.0f B of it)\n",
                        (std::string("collision and physics memory per body at ") + n).c_str(), bytes, 2048,
                        bytes <= 2048.0 ? "met" : "MISSED", r.Counter(ours + n + ":bytes_per_body"),
                        r.Counter(ours + n + ":grid_bytes_per_body"));
        }
    }
}

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
    {
        return 1;
    }
    TargetReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    PrintTargets(reporter);
    benchmark::Shutdown();
    return 0;
}
