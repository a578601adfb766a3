// One frame of physics and tile collision: 200 tile colliders, 50 of them rigid bodies
// with box colliders, on a 200 x 50-tile level with walls.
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

void BM_CollisionAndPhysicsFrame(benchmark::State& state)
{
    Tamrik::TileSetMetrics tiles;
    tiles.tileWidth = 16;
    tiles.tileHeight = 16;
    tiles.tileCount = 128;
    Tamrik::TileLayer layer;
    layer.Init("collision.ts", 200, 50, tiles);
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
            layer.tiles[x + y * 200] = value;
        }
    }
    Tamrik::TileCollision collision;
    collision.BuildGrids({&layer});
    Tamrik::Physics physics;

    std::vector<std::unique_ptr<Actor>> actors;
    for (unsigned i = 0; i < 200; ++i)
    {
        actors.emplace_back(new Actor());
        Actor& actor = *actors.back();
        actor.object->AddComponent(actor.transform);
        Tamrik::TileCollider* tileCollider = new Tamrik::TileCollider();
        actor.object->AddComponent(tileCollider);
        Tamrik::RigidBody* body = nullptr;
        Tamrik::Collider* collider = nullptr;
        if (i < 50)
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
        collision.RegisterCollider(key, tileCollider);
        physics.Register(key, body, collider);
    }

    int frame = 0;
    for (auto _ : state)
    {
        // The colliders without bodies wander so that cells keep changing hands.
        for (size_t i = 50; i < actors.size(); ++i)
        {
            const float step = ((frame / 30 + static_cast<int>(i)) % 2) ? 1.5f : -1.5f;
            actors[i]->transform->Translate(Tamrik::Vector3(step, 0.0f, 0.0f, 0.0f));
        }
        physics.Update(0.016f);
        collision.Update(0.016f);
        ++frame;
    }
}
BENCHMARK(BM_CollisionAndPhysicsFrame)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
