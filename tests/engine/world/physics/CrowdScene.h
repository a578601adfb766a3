#pragma once

// A crowd of boxes dropped into a walled level of 200 x 50 tiles (one-tile walls, a floor,
// no ceiling, scattered solid and slope tiles), with colliders without bodies that wander
// sideways among them. The crowd test checks that it stays a pile in the level; the
// collision benchmark times this very scene, and Box2D on the same tiles and drops.

#include "engine/core/GameObject.h"
#include "engine/world/base/Transform.h"
#include "engine/world/physics/Collider.h"
#include "engine/world/physics/Physics.h"
#include "engine/world/physics/RigidBody.h"
#include "engine/world/physics/TileCollider.h"
#include "engine/world/physics/TileCollision.h"
#include "engine/world/tiles/TileLayer.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace Crowd
{

const int kColumns = 200;
const int kRows = 50;
const float kTile = 16.0f;
const float kFrame = 0.016f;
const float kGravity = 600.0f;
// The map is centred on the origin.
const float kHalfWidth = kColumns * kTile / 2.0f;
const float kHalfHeight = kRows * kTile / 2.0f;

inline unsigned Next(unsigned& state)
{
    state = state * 1664525u + 1013904223u;
    return state >> 8;
}

// Walls, a floor and scattered solid and slope tiles, row-major; the seed goes on to
// place the actors.
inline std::vector<int> MakeTiles(unsigned& seed)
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

inline std::vector<Placement> MakePlacements(unsigned bodies, unsigned colliders)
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
inline float WanderStep(int frame, size_t actor)
{
    return ((frame / 30 + static_cast<int>(actor)) % 2) ? 1.5f : -1.5f;
}

inline bool InsideMap(float x, float y)
{
    return std::fabs(x) < kHalfWidth && std::fabs(y) < kHalfHeight;
}

// The scene with our engine: every actor has a tile collider; bodies have a rigid body
// and a box collider as well. `heap`, when given, reads the live heap, so that the scene
// can say what it holds.
class Scene
{
public:
    typedef long long (*HeapReader)();

    Scene(unsigned bodies, unsigned colliders, HeapReader heap = nullptr) : bodies_(bodies)
    {
        const auto live = [heap]() { return heap ? heap() : 0LL; };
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
        const long long before = live();
        collision_.BuildGrids({&layer_});
        gridBytes_ = live() - before;

        const std::vector<Placement> placements = MakePlacements(bodies, colliders);
        for (unsigned i = 0; i < placements.size(); ++i)
        {
            const Placement& place = placements[i];
            const long long objectStart = live();
            actors_.emplace_back(new Actor());
            Actor& actor = *actors_.back();
            actor.object->AddComponent(actor.transform);
            Tamrik::TileCollider* tileCollider = new Tamrik::TileCollider();
            actor.object->AddComponent(tileCollider);
            Tamrik::Collider* collider = nullptr;
            if (place.body)
            {
                actor.body = new Tamrik::RigidBody();
                actor.body->SetInverseMass(1.0f);
                actor.body->SetGravity(Tamrik::Vector3(0.0f, kGravity, 0.0f, 0.0f));
                actor.body->SetVelocity(Tamrik::Vector3(place.vx, 0.0f, 0.0f, 0.0f));
                actor.object->AddComponent(actor.body);
                collider = new Tamrik::Collider();
                collider->MakeBox();
                actor.object->AddComponent(collider);
                actor.transform->SetScale(Tamrik::Vector3(kTile, kTile, 1.0f, 0.0f));
            }
            actor.transform->SetPosition(Tamrik::Vector3(place.x, place.y, 1.0f, 0.0f));
            actor.object->Initialize(nullptr);
            objectBytes_ += live() - objectStart;
            const Tamrik::GSlotMapKey key(i + 1, i);
            collision_.RegisterCollider(key, tileCollider);
            physics_.Register(key, actor.body, collider);
        }
        bytes_ = live() - before;
    }

    // Frames of play, as at the start of the timed ones: the bodies have fallen and piled up
    // as in a level. The heap is read again after them.
    void Settle(int frames, HeapReader heap = nullptr)
    {
        const long long before = heap ? heap() : 0LL;
        for (int i = 0; i < frames; ++i)
        {
            Frame();
        }
        bytes_ += heap ? heap() - before : 0LL;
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

    unsigned GetBodyCount() const { return bodies_; }
    // How many bodies have their centre inside the map.
    unsigned BodiesInside() const
    {
        unsigned inside = 0;
        for (unsigned i = 0; i < bodies_; ++i)
        {
            const Tamrik::Vector3& p = actors_[i]->transform->GetPosition();
            inside += InsideMap(p.x, p.y) ? 1u : 0u;
        }
        return inside;
    }
    // The speed of the fastest body, and which it is.
    float FastestSpeed(unsigned* which = nullptr) const
    {
        float fastest = 0.0f;
        for (unsigned i = 0; i < bodies_; ++i)
        {
            const Tamrik::Vector3& v = actors_[i]->body->Velocity;
            const float speed = std::sqrt(v.x * v.x + v.y * v.y);
            // A speed that is no number is the fastest of all.
            if (!(speed <= fastest))
            {
                fastest = speed;
                if (which)
                {
                    *which = i;
                }
            }
        }
        return fastest;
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
    struct Actor
    {
        std::unique_ptr<Tamrik::GameObject> object{new Tamrik::GameObject()};
        Tamrik::Transform* transform = new Tamrik::Transform();
        Tamrik::RigidBody* body = nullptr;
        ~Actor() { object->RemoveAllComponents(); }
    };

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

} // namespace Crowd
