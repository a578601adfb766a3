// Physics and tile collision together over a thousand frames of a busy scene: stacks of
// boxes, slopes, walls, bodies of several sizes and masses, and colliders without bodies
// that wander across cells. Every body's state and every delivered contact, in delivery
// order, is hashed frame by frame and checked against the results the straightforward
// all-pairs code gave, so a faster pair search must find exactly the same contacts in
// exactly the same order.
#include "engine/core/GameObject.h"
#include "engine/core/IComponent.h"
#include "engine/world/physics/Collider.h"
#include "engine/world/physics/Manifold.h"
#include "engine/world/physics/Physics.h"
#include "engine/world/physics/RigidBody.h"
#include "engine/world/physics/TileCollider.h"
#include "engine/world/physics/TileCollision.h"
#include "tests/engine/world/physics/CollisionTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <vector>

using namespace Tamrik;
using CollisionTest::MakeLayer;
using CollisionTest::TestObject;

namespace
{

// One delivered contact, reduced to what a receiver can see.
struct Delivery
{
    int receiver = -1;
    int other = -1;
    bool colliding = false;
    float normalX = 0.0f;
    float normalY = 0.0f;
    float penetration = 0.0f;
    int tileValue = 0;
};

// Appends every manifold its object receives to one log shared by the whole scene, so
// the order across objects is kept too.
class DeliveryLog : public IComponent
{
    TAMRIK_DECLARE_BINDINGS(DeliveryLog)

public:
    static constexpr TypeId kTypeId = MakeTypeId("zLog");

    void Initialize(EngineCore*) override {}
    void Uninitialize() override {}
    TypeId GetId() const override { return kTypeId; }
    void Serialize(SerializerBase*) override {}
    IComponent* Clone() const override { return new DeliveryLog(*this); }

    void OnCollision(const Manifold* manifold)
    {
        if (!manifold || !log || !owners)
        {
            return;
        }
        Delivery d;
        d.receiver = index;
        auto other = owners->find(manifold->other);
        d.other = other == owners->end() ? -1 : other->second;
        d.colliding = manifold->colliding;
        d.normalX = manifold->normal.x;
        d.normalY = manifold->normal.y;
        d.penetration = manifold->penetration;
        d.tileValue = manifold->tileValue;
        log->push_back(d);
    }

    int index = -1;
    std::vector<Delivery>* log = nullptr;
    const std::map<const TileCollider*, int>* owners = nullptr;
};

TAMRIK_DEFINE_BINDINGS(DeliveryLog)

void DeliveryLog::RegisterBindings(ClassBindings& table)
{
    IComponent::BindComponentBasics<DeliveryLog>(table);
    table.Bind<DeliveryLog>("OnCollision", &DeliveryLog::OnCollision);
}

unsigned Next(unsigned& state)
{
    state = state * 1664525u + 1013904223u;
    return state >> 8;
}

struct Hash
{
    uint64_t value = 1469598103934665603ull;

    void Bytes(const void* data, size_t size)
    {
        const unsigned char* p = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < size; ++i)
        {
            value = (value ^ p[i]) * 1099511628211ull;
        }
    }
    void Float(float f)
    {
        uint32_t bits = 0;
        std::memcpy(&bits, &f, sizeof bits);
        Bytes(&bits, sizeof bits);
    }
    void Int(int i) { Bytes(&i, sizeof i); }
};

struct Actor
{
    TestObject object;
    RigidBody* body = nullptr;
    Collider* collider = nullptr;
    TileCollider* tileCollider = nullptr;
    DeliveryLog* log = nullptr;
    bool wanders = false;
};

class CollisionGolden : public ::testing::Test
{
protected:
    static const int kColumns = 60;
    static const int kRows = 30;

    void SetUp() override
    {
        BuildLevel();
        unsigned seed = 7u;
        // Three stacks of six boxes resting on the floor, each box just touching the next.
        for (int stack = 0; stack < 3; ++stack)
        {
            for (int level = 0; level < 6; ++level)
            {
                AddBody(-300.0f + 150.0f * stack, 216.0f - 8.0f - 16.0f * level, 16.0f, 16.0f, 1.0f, 0.0f);
            }
        }
        // Boxes dropped onto the slopes.
        for (int i = 0; i < 8; ++i)
        {
            AddBody(-120.0f + 18.0f * i, 120.0f, 16.0f, 16.0f, 1.0f, 10.0f);
        }
        // Many more of several sizes and masses, some immovable, thrown about.
        for (int i = 0; i < 90; ++i)
        {
            const float x = -440.0f + static_cast<float>(Next(seed) % 880);
            const float y = -220.0f + static_cast<float>(Next(seed) % 380);
            const float w = (i % 5 == 0) ? 12.0f : 16.0f;
            const float h = (i % 7 == 0) ? 24.0f : 16.0f;
            const float inverseMass = (i % 11 == 0) ? 0.0f : (i % 3 == 0 ? 0.5f : 1.0f);
            const float vx = static_cast<float>(Next(seed) % 120) - 60.0f;
            AddBody(x, y, w, h, inverseMass, vx);
        }
        // Colliders without bodies: a few stay, most wander sideways through the cells.
        for (int i = 0; i < 150; ++i)
        {
            const float x = -440.0f + static_cast<float>(Next(seed) % 880);
            const float y = -220.0f + static_cast<float>(Next(seed) % 430);
            Actor& actor = AddActor(x, y, 4.0f + static_cast<float>(Next(seed) % 8),
                                    4.0f + static_cast<float>(Next(seed) % 8));
            actor.wanders = i % 6 != 0;
            actor.tileCollider->StaticGhost = i % 17 == 0;
        }
        // Handles in an order of their own, not the order of creation.
        const unsigned count = static_cast<unsigned>(actors_.size());
        for (unsigned i = 0; i < count; ++i)
        {
            Actor& actor = *actors_[i];
            actor.object.object->Initialize(nullptr);
            const unsigned id = (i * 37u) % count + 1u;
            const GSlotMapKey key(id, i);
            collision_.RegisterCollider(key, actor.tileCollider);
            physics_.Register(key, actor.body, actor.collider);
        }
    }

    void BuildLevel()
    {
        std::vector<int> values(kColumns * kRows, 0);
        unsigned seed = 3u;
        for (int y = 0; y < kRows; ++y)
        {
            for (int x = 0; x < kColumns; ++x)
            {
                int value = (y >= kRows - 2 || x == 0 || x == kColumns - 1) ? 1 : 0;
                if (value == 0 && y > 3 && y < kRows - 6 && Next(seed) % 13 == 0)
                {
                    value = 1 + static_cast<int>(Next(seed) % 3);
                }
                values[x + y * kColumns] = value;
            }
        }
        // A ramp up to the right and one down, on the floor, under the dropped boxes.
        for (int i = 0; i < 4; ++i)
        {
            values[(22 + i) + (kRows - 3) * kColumns] = 2;
            values[(26 + i) + (kRows - 3) * kColumns] = 3;
        }
        layer_ = MakeLayer(kColumns, kRows, values);
        collision_.BuildGrids({&layer_});
    }

    Actor& AddActor(float x, float y, float halfWidth, float halfHeight)
    {
        actors_.emplace_back(new Actor());
        Actor& actor = *actors_.back();
        actor.tileCollider = actor.object.Add(new TileCollider());
        actor.tileCollider->extents = Vector3(halfWidth, halfHeight, 0.0f, 0.0f);
        actor.log = actor.object.Add(new DeliveryLog());
        actor.log->index = static_cast<int>(actors_.size()) - 1;
        actor.log->log = &deliveries_;
        actor.log->owners = &owners_;
        owners_[actor.tileCollider] = actor.log->index;
        actor.object.Place(x, y);
        return actor;
    }

    void AddBody(float x, float y, float width, float height, float inverseMass, float vx)
    {
        Actor& actor = AddActor(x, y, width / 2.0f, height / 2.0f);
        actor.body = actor.object.Add(new RigidBody());
        actor.body->SetInverseMass(inverseMass);
        actor.body->SetGravity(Vector3(0.0f, 600.0f, 0.0f, 0.0f));
        actor.body->SetVelocity(Vector3(vx, 0.0f, 0.0f, 0.0f));
        actor.collider = actor.object.Add(new Collider());
        actor.collider->Primitive = "box";
        actor.collider->MakeBox();
        actor.object.transform->SetScale(Vector3(width, height, 1.0f, 0.0f));
    }

    void Frame(int frame)
    {
        for (size_t i = 0; i < actors_.size(); ++i)
        {
            if (actors_[i]->wanders)
            {
                const float step = ((frame / 40 + static_cast<int>(i)) % 2) ? 1.25f : -1.25f;
                actors_[i]->object.transform->Translate(Vector3(step, 0.0f, 0.0f, 0.0f));
            }
        }
        physics_.Update(0.016f);
        collision_.Update(0.016f);
    }

    void HashFrame(Hash& hash)
    {
        for (const auto& actor : actors_)
        {
            const Vector3& p = actor->object.transform->GetPosition();
            hash.Float(p.x);
            hash.Float(p.y);
            if (actor->body)
            {
                hash.Float(actor->body->Velocity.x);
                hash.Float(actor->body->Velocity.y);
                hash.Float(actor->body->Angular_Velocity.z);
            }
        }
        for (const Delivery& d : deliveries_)
        {
            hash.Int(d.receiver);
            hash.Int(d.other);
            hash.Int(d.colliding ? 1 : 0);
            hash.Float(d.normalX);
            hash.Float(d.normalY);
            hash.Float(d.penetration);
            hash.Int(d.tileValue);
        }
    }

    TileLayer layer_;
    TileCollision collision_;
    Physics physics_;
    std::vector<std::unique_ptr<Actor>> actors_;
    std::vector<Delivery> deliveries_;
    std::map<const TileCollider*, int> owners_;
};

TEST_F(CollisionGolden, AThousandFramesMatchTheAllPairsResults)
{
    struct Checkpoint
    {
        int frame;
        uint64_t hash;
    };
    // The hash after these frames, with the all-pairs search and solid cells that push a
    // collider out through their nearest face open to free space inside the map, unless
    // that sends it on through the cell it came into since the last frame; a contact's
    // point is the middle of the deepest face and every body's point moves at v + w x r.
    // (Recorded with that search in physics as well: the same hashes.)
    const Checkpoint kCheckpoints[] = {
        {1, 0x251707ca35e626d0ull},   {10, 0x5adf27fc2b8f8cdbull},  {100, 0xc3c5ee0709f056e2ull},
        {200, 0x40b61ab9b1077629ull}, {300, 0xf96a0a745eab5827ull}, {400, 0x64355ff664059dcaull},
        {500, 0xde7d46ed802b9221ull}, {600, 0x2c5198e4e19ebc72ull}, {700, 0x7e24eded866e447dull},
        {800, 0xbe8e99ecebf1a003ull}, {900, 0x26942fbe0f51f81cull}, {1000, 0x48be7d075f1d2dbdull},
    };
    Hash hash;
    int solid = 0;
    int slope = 0;
    int pairs = 0;
    size_t next = 0;
    for (int frame = 1; frame <= 1000; ++frame)
    {
        deliveries_.clear();
        Frame(frame);
        HashFrame(hash);
        for (const Delivery& d : deliveries_)
        {
            solid += d.tileValue == 1;
            slope += d.tileValue == 2 || d.tileValue == 3;
            pairs += d.other >= 0;
        }
        // Every body stays in the level, none faster than a fall across it.
        for (size_t i = 0; i < actors_.size(); ++i)
        {
            const Actor& actor = *actors_[i];
            if (!actor.body)
            {
                continue;
            }
            const Vector3& p = actor.object.transform->GetPosition();
            const Vector3& v = actor.body->Velocity;
            ASSERT_TRUE(std::fabs(p.x) < 8.0f * kColumns && std::fabs(p.y) < 8.0f * kRows)
                << "body " << i << " left the level in frame " << frame;
            ASSERT_LE(std::sqrt(v.x * v.x + v.y * v.y), 1500.0f) << "body " << i << " in frame " << frame;
        }
        if (next < sizeof kCheckpoints / sizeof kCheckpoints[0] && kCheckpoints[next].frame == frame)
        {
            EXPECT_EQ(kCheckpoints[next].hash, hash.value) << "first differs after frame " << frame;
            ++next;
        }
    }
    // The scene really has all the kinds of contact, and the counts match as well.
    EXPECT_EQ(50015, solid);
    EXPECT_EQ(10636, slope);
    EXPECT_EQ(251210, pairs);
}

} // namespace
