// Frames of physics and tile collision on a 200 x 50-tile level, from 50 bodies among 150
// tile colliders without bodies up to 1,600 among 4,800, and the same scene in Box2D when
// it is installed. After the run a table gives each figure beside its target.
#include "engine/core/GameObject.h"
#include "engine/world/base/Transform.h"
#include "engine/world/physics/Collider.h"
#include "engine/world/physics/Physics.h"
#include "engine/world/physics/RigidBody.h"
#include "engine/world/physics/TileCollider.h"
#include "engine/world/physics/TileCollision.h"
#include "engine/world/tiles/TileLayer.h"

#include <benchmark/benchmark.h>

#if BRELLOMAR_HAVE_BOX2D
#include <box2d/box2d.h>
#endif

#include <malloc.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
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

const int kColumns = 200;
const int kRows = 50;
const float kTile = 16.0f;
const float kFrame = 0.016f;

unsigned Next(unsigned& state)
{
    state = state * 1664525u + 1013904223u;
    return state >> 8;
}

// Walls, a floor and scattered solid and slope tiles, row-major; the seed goes on to
// place the actors.
std::vector<int> MakeTiles(unsigned& seed)
{
    std::vector<int> tiles(kColumns * kRows, 0);
    for (int y = 0; y < kRows; ++y)
    {
        for (int x = 0; x < kColumns; ++x)
        {
            int value = (y == kRows - 1 || x == 0 || x == kColumns - 1) ? 1 : 0;
            if (value == 0 && y > 2 && Next(seed) % 9 == 0)
            {
                value = 1 + static_cast<int>(Next(seed) % 3); // solid or a slope
            }
            tiles[x + y * kColumns] = value;
        }
    }
    return tiles;
}

// Where each actor starts: the first ones are 16-unit boxes with a sideways speed, the
// rest colliders without bodies. Each kind comes in small groups so that some touch.
struct Placement
{
    float x = 0.0f;
    float y = 0.0f;
    float vx = 0.0f;
    bool body = false;
};

std::vector<Placement> MakePlacements(unsigned bodies, unsigned colliders)
{
    std::vector<Placement> placements;
    unsigned seed = 99u;
    MakeTiles(seed);
    for (unsigned i = 0; i < bodies + colliders; ++i)
    {
        Placement p;
        p.body = i < bodies;
        if (p.body)
        {
            p.vx = static_cast<float>(Next(seed) % 60) - 30.0f;
        }
        p.x = -1500.0f + static_cast<float>(Next(seed) % 3000);
        p.y = -380.0f + static_cast<float>(Next(seed) % 700);
        placements.push_back(p);
    }
    return placements;
}

// The sideways step of a collider without a body in a frame.
float WanderStep(int frame, size_t actor)
{
    return ((frame / 30 + static_cast<int>(actor)) % 2) ? 1.5f : -1.5f;
}

struct Actor
{
    std::unique_ptr<Tamrik::GameObject> object{new Tamrik::GameObject()};
    Tamrik::Transform* transform = new Tamrik::Transform();
    ~Actor() { object->RemoveAllComponents(); }
};

// The scene with our engine: every actor has a tile collider; bodies have a rigid body
// and a box collider as well.
class Scene
{
public:
    Scene(unsigned bodies, unsigned colliders) : bodies_(bodies)
    {
        Tamrik::TileSetMetrics tiles;
        tiles.tileWidth = 16;
        tiles.tileHeight = 16;
        tiles.tileCount = 128;
        layer_.Init("collision.ts", kColumns, kRows, tiles);
        unsigned seed = 99u;
        const std::vector<int> values = MakeTiles(seed);
        for (size_t i = 0; i < values.size(); ++i)
        {
            layer_.tiles[i] = values[i];
        }
        // From here on: the level's layer is the tile system's, not collision's.
        const long long before = gLiveBytes.load();
        collision_.BuildGrids({&layer_});
        gridBytes_ = gLiveBytes.load() - before;

        const std::vector<Placement> placements = MakePlacements(bodies, colliders);
        for (unsigned i = 0; i < placements.size(); ++i)
        {
            const Placement& place = placements[i];
            const long long objectStart = gLiveBytes.load();
            actors_.emplace_back(new Actor());
            Actor& actor = *actors_.back();
            actor.object->AddComponent(actor.transform);
            Tamrik::TileCollider* tileCollider = new Tamrik::TileCollider();
            actor.object->AddComponent(tileCollider);
            Tamrik::RigidBody* body = nullptr;
            Tamrik::Collider* collider = nullptr;
            if (place.body)
            {
                body = new Tamrik::RigidBody();
                body->SetInverseMass(1.0f);
                body->SetGravity(Tamrik::Vector3(0.0f, 600.0f, 0.0f, 0.0f));
                body->SetVelocity(Tamrik::Vector3(place.vx, 0.0f, 0.0f, 0.0f));
                actor.object->AddComponent(body);
                collider = new Tamrik::Collider();
                collider->MakeBox();
                actor.object->AddComponent(collider);
                actor.transform->SetScale(Tamrik::Vector3(kTile, kTile, 1.0f, 0.0f));
            }
            actor.transform->SetPosition(Tamrik::Vector3(place.x, place.y, 1.0f, 0.0f));
            actor.object->Initialize(nullptr);
            objectBytes_ += gLiveBytes.load() - objectStart;
            const Tamrik::GSlotMapKey key(i + 1, i);
            collision_.RegisterCollider(key, tileCollider);
            physics_.Register(key, body, collider);
        }
        // Two seconds of play, so that the bodies have fallen and piled up as in a level.
        for (int i = 0; i < 120; ++i)
        {
            Frame();
        }
        bytes_ = gLiveBytes.load() - before;
    }

    void Wander()
    {
        for (size_t i = bodies_; i < actors_.size(); ++i)
        {
            actors_[i]->transform->Translate(Tamrik::Vector3(WanderStep(frame_, i), 0.0f, 0.0f, 0.0f));
        }
        ++frame_;
    }

    void Frame()
    {
        Wander();
        physics_.Update(kFrame);
        collision_.Update(kFrame);
    }

    Tamrik::Physics& GetPhysics() { return physics_; }
    Tamrik::TileCollision& GetCollision() { return collision_; }
    // The heap the scene took to build and to settle: objects, components and systems.
    long long GetBytes() const { return bytes_; }
    // Of that, what physics and tile collision hold: grids, lists, contacts.
    long long GetSystemBytes() const { return bytes_ - objectBytes_; }
    // Of that, the level's grid: the same whatever the count of bodies.
    long long GetGridBytes() const { return gridBytes_; }

private:
    unsigned bodies_;
    int frame_ = 0;
    long long bytes_ = 0;
    long long objectBytes_ = 0;
    long long gridBytes_ = 0;
    Tamrik::TileLayer layer_;
    Tamrik::TileCollision collision_;
    Tamrik::Physics physics_;
    std::vector<std::unique_ptr<Actor>> actors_;
};

void Report(benchmark::State& state, Scene& scene, unsigned bodies, bool contacts = true)
{
    state.counters["bodies"] = bodies;
    state.counters["colliders"] = 3 * bodies;
    state.counters["bytes_per_body"] = static_cast<double>(scene.GetBytes()) / bodies;
    state.counters["system_bytes_per_body"] = static_cast<double>(scene.GetSystemBytes()) / bodies;
    state.counters["grid_bytes_per_body"] = static_cast<double>(scene.GetGridBytes()) / bodies;
    if (contacts)
    {
        state.counters["contacts"] = static_cast<double>(scene.GetCollision().GetManifoldsLastUpdate());
    }
}

// N bodies and 3N colliders without bodies, settled: contacts grow with the square of
// the crowd on a map of fixed size. The scene goes on changing as it runs (piles form and
// slide), so every run times the same frames, from the same start, and the table takes
// the median of five: a run of its own length would time frames of its own.
const int kScalingFrames = 240;
const int kScalingRuns = 5;

void BM_CollisionAndPhysicsScaling(benchmark::State& state)
{
    const unsigned bodies = static_cast<unsigned>(state.range(0));
    Scene scene(bodies, 3 * bodies);
    for (auto _ : state)
    {
        scene.Frame();
    }
    Report(state, scene, bodies);
}
BENCHMARK(BM_CollisionAndPhysicsScaling)
    ->Arg(50)
    ->Arg(200)
    ->Arg(800)
    ->Arg(1600)
    ->Iterations(kScalingFrames)
    ->Repetitions(kScalingRuns)
    ->Unit(benchmark::kMicrosecond);

// The two halves alone, on the same settled scenes.
void BM_PhysicsOnly(benchmark::State& state)
{
    const unsigned bodies = static_cast<unsigned>(state.range(0));
    Scene scene(bodies, 3 * bodies);
    for (auto _ : state)
    {
        scene.GetPhysics().Update(kFrame);
    }
    Report(state, scene, bodies, false);
}
BENCHMARK(BM_PhysicsOnly)->Arg(50)->Arg(200)->Arg(800)->Arg(1600)->Unit(benchmark::kMicrosecond);

void BM_TileCollisionOnly(benchmark::State& state)
{
    const unsigned bodies = static_cast<unsigned>(state.range(0));
    Scene scene(bodies, 3 * bodies);
    for (auto _ : state)
    {
        scene.Wander();
        scene.GetCollision().Update(kFrame);
    }
    Report(state, scene, bodies);
}
BENCHMARK(BM_TileCollisionOnly)->Arg(50)->Arg(200)->Arg(800)->Arg(1600)->Unit(benchmark::kMicrosecond);

#if BRELLOMAR_HAVE_BOX2D
// The same scene in Box2D, at 16 units a metre: the same tiles as static boxes and
// triangles of one static body, the same boxes as dynamic bodies, and the colliders
// without bodies as sensor boxes that wander at the same speed without gravity, so that
// they meet each other and the boxes as ours do. Its usual 8 velocity and 3 position
// iterations a step, one step a frame as ours takes, and no continuous collision: ours
// has none, and Box2D's sweeps of fast bodies would cost most of its frame.
class Box2DScene
{
public:
    Box2DScene(unsigned bodies, unsigned colliders) : world_(b2Vec2(0.0f, 600.0f / kTile)), bodies_(bodies)
    {
        world_.SetContinuousPhysics(false);
        b2BodyDef groundDef;
        b2Body* ground = world_.CreateBody(&groundDef);
        unsigned seed = 99u;
        const std::vector<int> tiles = MakeTiles(seed);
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
        const std::vector<Placement> placements = MakePlacements(bodies, colliders);
        for (const Placement& place : placements)
        {
            b2BodyDef def;
            def.type = b2_dynamicBody;
            def.position.Set(place.x / kTile, place.y / kTile);
            def.linearVelocity.Set(place.vx / kTile, 0.0f);
            b2PolygonShape box;
            box.SetAsBox(0.5f, 0.5f);
            b2FixtureDef fixture;
            fixture.shape = &box;
            fixture.density = 1.0f;
            fixture.friction = 0.5f;
            fixture.restitution = 0.4f;
            if (!place.body)
            {
                def.gravityScale = 0.0f;
                def.fixedRotation = true;
                fixture.isSensor = true;
            }
            b2Body* body = world_.CreateBody(&def);
            body->CreateFixture(&fixture);
            actors_.push_back(body);
        }
        for (int i = 0; i < 120; ++i)
        {
            Frame();
        }
    }

    void Frame()
    {
        for (size_t i = bodies_; i < actors_.size(); ++i)
        {
            actors_[i]->SetLinearVelocity(b2Vec2(WanderStep(frame_, i) / kTile / kFrame, 0.0f));
        }
        ++frame_;
        world_.Step(kFrame, 8, 3);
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
    int frame_ = 0;
    std::vector<b2Body*> actors_;
};

void RunBox2D(benchmark::State& state, unsigned colliders)
{
    const unsigned bodies = static_cast<unsigned>(state.range(0));
    Box2DScene scene(bodies, colliders);
    for (auto _ : state)
    {
        scene.Frame();
    }
    state.counters["bodies"] = bodies;
    state.counters["colliders"] = colliders;
    state.counters["touching"] = scene.Contacts();
}

// The whole scene: the boxes and 3N wandering sensors.
void BM_Box2DScaling(benchmark::State& state)
{
    RunBox2D(state, 3 * static_cast<unsigned>(state.range(0)));
}
BENCHMARK(BM_Box2DScaling)->Arg(50)->Arg(200)->Arg(800)->Arg(1600)->Unit(benchmark::kMicrosecond);

// The boxes over the tiles and nothing else: less than our scene does, the stricter
// reference.
void BM_Box2DBoxesOnly(benchmark::State& state)
{
    RunBox2D(state, 0);
}
BENCHMARK(BM_Box2DBoxesOnly)->Arg(50)->Arg(200)->Arg(800)->Arg(1600)->Unit(benchmark::kMicrosecond);
#endif

// Keeps each run's CPU time (in microseconds) and counters for the table of targets: the
// median when the runs are repeated (--benchmark_repetitions), else the one run. CPU time,
// not wall-clock time: on a loaded machine the wait for a core is not the program's.
class TargetReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs)
        {
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (run.error_occurred || !(run.run_type == Run::RT_Iteration || median))
            {
                continue;
            }
            // By function and arguments: fixed iterations and repetitions add to the name.
            const std::string name =
                run.run_name.function_name + (run.run_name.args.empty() ? "" : "/" + run.run_name.args);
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

    // Zero when the run is missing (filtered out or skipped).
    double Time(const std::string& name) const
    {
        auto it = times.find(name);
        return it == times.end() ? 0.0 : it->second;
    }
    double Counter(const std::string& name) const
    {
        auto it = counters.find(name);
        return it == counters.end() ? 0.0 : it->second;
    }

    std::map<std::string, double> times;
    std::map<std::string, double> counters;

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

void PrintTargets(const TargetReporter& r)
{
    const std::string ours = "BM_CollisionAndPhysicsScaling/";
    std::printf("\nTargets (CPU time of each frame, the median when runs are repeated):\n");
    PrintRatio("800 bodies' frame / 200 bodies' frame", r.Time(ours + "800"), r.Time(ours + "200"), 5.0);
    PrintRatio("1,600 bodies' frame / 200 bodies' frame", r.Time(ours + "1600"), r.Time(ours + "200"), 11.0);
    // The systems' own memory: the objects and components are the game's, the same
    // whatever collision does with them.
    for (const char* n : {"200", "800", "1600"})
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
#if BRELLOMAR_HAVE_BOX2D
    const std::string whole = "BM_Box2DScaling/";
    const std::string boxes = "BM_Box2DBoxesOnly/";
    for (const char* n : {"50", "200", "800", "1600"})
    {
        const double a = r.Time(ours + n);
        const double b = r.Time(whole + n);
        const double c = r.Time(boxes + n);
        if (a > 0.0 && (b > 0.0 || c > 0.0))
        {
            std::printf("  %-52s %8.2fx / %.2fx  (ours %.0f us, Box2D %.0f / %.0f us)\n",
                        (std::string("ours / Box2D (whole scene / boxes only) at ") + n).c_str(),
                        b > 0.0 ? a / b : 0.0, c > 0.0 ? a / c : 0.0, a, b, c);
        }
    }
    PrintRatio("ours / Box2D's boxes only, 800 bodies' frame", r.Time(ours + "800"), r.Time(boxes + "800"), 2.0);
    for (const std::string& kind : {whole, boxes})
    {
        const double at200 = r.Time(kind + "200");
        if (at200 > 0.0)
        {
            std::printf("  %-52s %8.2fx / %.2fx\n", (kind.substr(3, kind.size() - 4) + " 800 / 200 and 1,600 / 200").c_str(),
                        r.Time(kind + "800") / at200, r.Time(kind + "1600") / at200);
        }
    }
#else
    std::printf("  Box2D comparison skipped: this build found no Box2D (Debian's libbox2d-dev).\n");
#endif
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
