// Frames of physics and tile collision on a 200 x 50-tile level, from 50 bodies among 200
// tile colliders up to 800 among 3200.
#include "engine/core/GameObject.h"
#include "engine/world/physics/Collider.h"
#include "engine/world/physics/Physics.h"
#include "engine/world/physics/RigidBody.h"
#include "engine/world/physics/TileCollider.h"
#include "engine/world/physics/TileCollision.h"
#include "engine/world/render/Transform.h"
#include "engine/world/tiles/TileLayer.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace
{

unsigned Next(unsigned& state)
{
    state = state * 1664525u + 1013904223u;
    return state >> 8;
}

struct Actor
{
    std::unique_ptr<Tamrik::GameObject> object{new Tamrik::GameObject()};
    Tamrik::Transform* transform = new Tamrik::Transform();
    ~Actor() { object->RemoveAllComponents(); }
};

// A 200 x 50-tile level with walls, a floor and scattered solid and slope tiles, and
// actors with tile colliders: the first bodies of them rigid boxes, the rest colliders
// without bodies that wander so that cells keep changing hands.
class Scene
{
public:
    Scene(unsigned bodies, unsigned colliders) : bodies_(bodies)
    {
        Tamrik::TileSetMetrics tiles;
        tiles.tileWidth = 16;
        tiles.tileHeight = 16;
        tiles.tileCount = 128;
        layer_.Init("collision.ts", 200, 50, tiles);
        unsigned seed = 99u;
        for (int y = 0; y < 50; ++y)
        {
            for (int x = 0; x < 200; ++x)
            {
                int value = (y == 49 || x == 0 || x == 199) ? 1 : 0;
                if (value == 0 && y > 2 && Next(seed) % 9 == 0)
                {
                    value = 1 + static_cast<int>(Next(seed) % 3); // solid or a slope
                }
                layer_.tiles[x + y * 200] = value;
            }
        }
        collision_.BuildGrids({&layer_});

        for (unsigned i = 0; i < bodies + colliders; ++i)
        {
            actors_.emplace_back(new Actor());
            Actor& actor = *actors_.back();
            actor.object->AddComponent(actor.transform);
            Tamrik::TileCollider* tileCollider = new Tamrik::TileCollider();
            actor.object->AddComponent(tileCollider);
            Tamrik::RigidBody* body = nullptr;
            Tamrik::Collider* collider = nullptr;
            if (i < bodies)
            {
                body = new Tamrik::RigidBody();
                body->SetInverseMass(1.0f);
                body->SetGravity(Tamrik::Vector3(0.0f, 600.0f, 0.0f, 0.0f));
                body->SetVelocity(Tamrik::Vector3(static_cast<float>(Next(seed) % 60) - 30.0f, 0.0f, 0.0f, 0.0f));
                actor.object->AddComponent(body);
                collider = new Tamrik::Collider();
                collider->MakeBox();
                actor.object->AddComponent(collider);
                actor.transform->SetScale(Tamrik::Vector3(16.0f, 16.0f, 1.0f, 0.0f));
            }
            // Bodies in small groups so that some of them touch.
            const float x = -1500.0f + static_cast<float>(Next(seed) % 3000);
            const float y = -380.0f + static_cast<float>(Next(seed) % 700);
            actor.transform->SetPosition(Tamrik::Vector3(x, y, 1.0f, 0.0f));
            actor.object->Initialize(nullptr);
            const Tamrik::GSlotMapKey key(i + 1, i);
            collision_.RegisterCollider(key, tileCollider);
            physics_.Register(key, body, collider);
        }
    }

    void Wander()
    {
        for (size_t i = bodies_; i < actors_.size(); ++i)
        {
            const float step = ((frame_ / 30 + static_cast<int>(i)) % 2) ? 1.5f : -1.5f;
            actors_[i]->transform->Translate(Tamrik::Vector3(step, 0.0f, 0.0f, 0.0f));
        }
        ++frame_;
    }

    Tamrik::Physics& GetPhysics() { return physics_; }
    Tamrik::TileCollision& GetCollision() { return collision_; }

private:
    unsigned bodies_;
    int frame_ = 0;
    Tamrik::TileLayer layer_;
    Tamrik::TileCollision collision_;
    Tamrik::Physics physics_;
    std::vector<std::unique_ptr<Actor>> actors_;
};

// Two seconds of play first, so that the bodies have fallen and piled up as in a level.
void Settle(Scene& scene)
{
    for (int i = 0; i < 120; ++i)
    {
        scene.Wander();
        scene.GetPhysics().Update(0.016f);
        scene.GetCollision().Update(0.016f);
    }
}

// The work itself: contacts grow with the square of the crowd on a map of fixed size.
void Report(benchmark::State& state, Scene& scene, unsigned bodies, unsigned colliders, bool contacts = true)
{
    state.counters["bodies"] = bodies;
    state.counters["colliders"] = colliders;
    if (contacts)
    {
        state.counters["contacts"] = static_cast<double>(scene.GetCollision().GetManifoldsLastUpdate());
    }
}

void BM_CollisionAndPhysicsFrame(benchmark::State& state)
{
    Scene scene(50, 150);
    for (auto _ : state)
    {
        scene.Wander();
        scene.GetPhysics().Update(0.016f);
        scene.GetCollision().Update(0.016f);
    }
    Report(state, scene, 50, 150);
}
BENCHMARK(BM_CollisionAndPhysicsFrame)->Unit(benchmark::kMicrosecond);

// N bodies and 3N colliders without bodies, settled. Targets: 200 bodies at most 400 us
// a frame; 800 bodies at most five times the 200-body time.
void BM_CollisionAndPhysicsScaling(benchmark::State& state)
{
    const unsigned bodies = static_cast<unsigned>(state.range(0));
    Scene scene(bodies, 3 * bodies);
    Settle(scene);
    for (auto _ : state)
    {
        scene.Wander();
        scene.GetPhysics().Update(0.016f);
        scene.GetCollision().Update(0.016f);
    }
    Report(state, scene, bodies, 3 * bodies);
}
BENCHMARK(BM_CollisionAndPhysicsScaling)->Arg(50)->Arg(200)->Arg(800)->Unit(benchmark::kMicrosecond);

// The two halves alone, on the same settled scenes.
void BM_PhysicsOnly(benchmark::State& state)
{
    const unsigned bodies = static_cast<unsigned>(state.range(0));
    Scene scene(bodies, 3 * bodies);
    Settle(scene);
    for (auto _ : state)
    {
        scene.GetPhysics().Update(0.016f);
    }
    Report(state, scene, bodies, 3 * bodies, false);
}
BENCHMARK(BM_PhysicsOnly)->Arg(50)->Arg(200)->Arg(800)->Unit(benchmark::kMicrosecond);

void BM_TileCollisionOnly(benchmark::State& state)
{
    const unsigned bodies = static_cast<unsigned>(state.range(0));
    Scene scene(bodies, 3 * bodies);
    Settle(scene);
    for (auto _ : state)
    {
        scene.Wander();
        scene.GetCollision().Update(0.016f);
    }
    Report(state, scene, bodies, 3 * bodies);
}
BENCHMARK(BM_TileCollisionOnly)->Arg(50)->Arg(200)->Arg(800)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
