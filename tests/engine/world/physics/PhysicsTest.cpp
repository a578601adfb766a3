#include "engine/world/physics/Physics.h"

#include "engine/core/XmlConfig.h"
#include "engine/core/XmlFile.h"
#include "engine/core/XmlReader.h"
#include "engine/world/physics/Collider.h"
#include "engine/world/physics/RigidBody.h"
#include "tests/engine/world/physics/CollisionTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

using namespace Tamrik;
using CollisionTest::TestObject;

namespace
{

struct Body
{
    TestObject object;
    RigidBody* body = nullptr;
    Collider* collider = nullptr;

    const Vector3& Position() const { return object.transform->GetPosition(); }
};

class PhysicsTest : public ::testing::Test
{
protected:
    // A 16 x 16 box body (or a body without a collider).
    Body& Add(float x, float y, float inverseMass, bool withCollider = true)
    {
        bodies.emplace_back(new Body());
        Body& b = *bodies.back();
        b.body = b.object.Add(new RigidBody());
        b.body->SetInverseMass(inverseMass);
        if (withCollider)
        {
            b.collider = b.object.Add(new Collider());
            b.collider->Primitive = "box";
            b.collider->MakeBox();
        }
        b.object.transform->SetScale(Vector3(16.0f, 16.0f, 1.0f, 0.0f));
        b.object.Place(x, y);
        b.object.object->Initialize(nullptr);
        const unsigned n = static_cast<unsigned>(bodies.size());
        physics.Register(GSlotMapKey(n, n - 1), b.body, b.collider);
        return b;
    }

    Physics physics;
    std::vector<std::unique_ptr<Body>> bodies;
};

} // namespace

TEST_F(PhysicsTest, FixedStepsWithAtMostThreeAFrame)
{
    Body& mover = Add(0.0f, 0.0f, 0.0f, false);
    mover.body->SetVelocity(Vector3(100.0f, 0.0f, 0.0f, 0.0f));
    struct Case
    {
        float dt;
        int minSteps;
        int maxSteps;
    };
    // From an empty accumulator: 0.01 runs nothing and keeps 0.01; the next 0.01 runs one
    // step; 0.2 runs three and drops the rest.
    const Case cases[] = {{0.01f, 0, 0}, {0.01f, 1, 1}, {0.2f, 3, 3},
                          {0.5f, 3, 3},  {0.0f, 0, 0},  {0.05f, 3, 3}};
    float expectedX = 0.0f;
    float held = 0.0f; // time carried in the accumulator
    for (const Case& c : cases)
    {
        physics.Update(c.dt);
        const int steps = physics.GetStepsLastUpdate();
        EXPECT_GE(steps, c.minSteps) << c.dt;
        EXPECT_LE(steps, c.maxSteps) << c.dt;
        // Steps run plus time kept: what came in, but never more than three steps' worth.
        const float total = std::min(held + c.dt, 3.0f * 0.016f);
        EXPECT_NEAR(total, static_cast<float>(steps) * 0.016f + physics.GetAccumulator(), 1e-5f) << c.dt;
        EXPECT_LT(physics.GetAccumulator(), physics.GetTimestep());
        held = physics.GetAccumulator();
        expectedX += 100.0f * 0.016f * static_cast<float>(steps);
        EXPECT_NEAR(expectedX, mover.Position().x, 1e-3f) << c.dt;
    }
    physics.Update(0.0f);
    physics.Update(0.0f);
    held = physics.GetAccumulator();
    physics.OnPause(true);
    physics.Update(1.0f);
    EXPECT_EQ(0, physics.GetStepsLastUpdate());
    EXPECT_FLOAT_EQ(held, physics.GetAccumulator());
}

TEST_F(PhysicsTest, SlowFramesRunWholeStepsAndDropTheRest)
{
    // Each row starts from an empty accumulator and runs its frames in turn; the steps of
    // the last frame and the time kept after it are checked. Three steps' worth in float
    // is a hair under three whole steps, and must still count as three.
    struct Case
    {
        const char* label;
        std::vector<float> frames;
        int lastSteps;
        float kept;
    };
    const Case cases[] = {
        {"a slow frame", {0.2f}, 3, 0.0f},
        {"exactly three steps", {0.048f}, 3, 0.0f},
        {"three steps in two frames", {0.032f, 0.016f}, 1, 0.0f},
        {"nothing carried past a slow frame", {0.2f, 0.01f}, 0, 0.01f},
        {"a short frame is kept", {0.01f}, 0, 0.01f},
        {"two short frames make a step", {0.01f, 0.01f}, 1, 0.004f},
        {"one step exactly", {0.016f}, 1, 0.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        Physics fresh;
        for (float dt : c.frames)
        {
            fresh.Update(dt);
        }
        EXPECT_EQ(c.lastSteps, fresh.GetStepsLastUpdate());
        EXPECT_NEAR(c.kept, fresh.GetAccumulator(), 1e-4f);
        EXPECT_GE(fresh.GetAccumulator(), 0.0f);
    }
}

TEST_F(PhysicsTest, GravityIsCappedOnlyDownward)
{
    Body& falling = Add(0.0f, 0.0f, 1.0f, false);
    falling.body->SetGravity(Vector3(0.0f, 600.0f, 0.0f, 0.0f));
    Body& rising = Add(100.0f, 0.0f, 1.0f, false);
    rising.body->SetGravity(Vector3(0.0f, 600.0f, 0.0f, 0.0f));
    rising.body->SetVelocity(Vector3(0.0f, -300.0f, 0.0f, 0.0f));
    Body& fixed = Add(200.0f, 0.0f, 0.0f, false);
    fixed.body->SetGravity(Vector3(0.0f, 600.0f, 0.0f, 0.0f));
    fixed.body->SetVelocity(Vector3(5.0f, 0.0f, 0.0f, 0.0f));

    physics.Step(0.016f);
    EXPECT_FLOAT_EQ(9.6f, falling.body->Velocity.y);
    EXPECT_FLOAT_EQ(-300.0f + 9.6f, rising.body->Velocity.y); // not capped
    EXPECT_FLOAT_EQ(0.0f, fixed.body->Velocity.y);            // no gravity without mass
    EXPECT_FLOAT_EQ(200.0f + 5.0f * 0.016f, fixed.Position().x);
    for (int i = 0; i < 40; ++i)
    {
        physics.Step(0.016f);
    }
    EXPECT_FLOAT_EQ(150.0f, falling.body->Velocity.y);
    physics.Step(0.016f);
    EXPECT_FLOAT_EQ(150.0f, falling.body->Velocity.y);
    const Vector3 before = falling.Position();
    physics.Step(0.016f);
    EXPECT_FLOAT_EQ(before.y + 150.0f * 0.016f, falling.Position().y);
    EXPECT_FLOAT_EQ(before.y, falling.object.transform->GetPreviousPosition().y);
}

TEST_F(PhysicsTest, FallCapHoldsOnlyBodiesThatGravityPullsDown)
{
    // A bat's swoop starts downward faster than the cap under an upward gravity that
    // brings it to a stop: cut at the cap it would turn far above its target.
    struct Case
    {
        const char* label;
        float gravityY;
        float velocityY;
        float expected;
    };
    const Case cases[] = {
        {"falling fast under gravity", 600.0f, 200.0f, 150.0f},
        {"swooping under an upward gravity", -500.0f, 223.6f, 223.6f - 500.0f * 0.016f},
        {"rising under an upward gravity", -500.0f, -100.0f, -100.0f - 500.0f * 0.016f},
        {"moving down without gravity", 0.0f, 200.0f, 200.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        Body& b = Add(static_cast<float>(bodies.size()) * 100.0f, 0.0f, 1.0f, false);
        b.body->SetGravity(Vector3(0.0f, c.gravityY, 0.0f, 0.0f));
        b.body->SetVelocity(Vector3(0.0f, c.velocityY, 0.0f, 0.0f));
        physics.Step(0.016f);
        EXPECT_NEAR(c.expected, b.body->Velocity.y, 1e-3f);
        EXPECT_NEAR(c.expected * 0.016f, b.Position().y, 1e-4f);
        physics.Unregister(
            GSlotMapKey(static_cast<unsigned>(bodies.size()), static_cast<unsigned>(bodies.size()) - 1));
    }
}

TEST_F(PhysicsTest, SuspendedBodiesHoldStillAndKeepTheirVelocity)
{
    Body& b = Add(0.0f, 0.0f, 1.0f, false);
    b.body->SetVelocity(Vector3(10.0f, 0.0f, 0.0f, 0.0f));
    b.body->SetGravity(Vector3(0.0f, 100.0f, 0.0f, 0.0f));
    physics.OnSuspendGameplay(true);
    physics.Step(0.016f);
    EXPECT_FLOAT_EQ(0.0f, b.Position().x);
    EXPECT_FLOAT_EQ(10.0f, b.body->Velocity.x);
    EXPECT_FLOAT_EQ(0.0f, b.body->Velocity.y);
    physics.OnSuspendGameplay(false);
    physics.Step(0.016f);
    EXPECT_FLOAT_EQ(0.16f, b.Position().x);
    physics.OnSuspendPhysics(true);
    EXPECT_FALSE(b.body->IsActive());
}

TEST_F(PhysicsTest, CorrectionSharesThePenetrationByInverseMass)
{
    Body& a = Add(0.0f, 0.0f, 1.0f);
    Body& b = Add(15.9f, 0.0f, 1.0f); // 0.1 into each other along x
    physics.Step(0.016f);
    EXPECT_NEAR(-0.05f, a.Position().x, 1e-4f);
    EXPECT_NEAR(15.95f, b.Position().x, 1e-4f);
    EXPECT_NEAR(0.0f, a.Position().y, 1e-5f);
    EXPECT_NEAR(0.0f, a.body->Velocity.x, 1e-5f); // resting contact: no impulse

    bodies.clear();
    Physics second;
    std::unique_ptr<Body> heavyOwner(new Body());
    Body& heavy = *heavyOwner;
    heavy.body = heavy.object.Add(new RigidBody());
    heavy.body->SetInverseMass(1.0f);
    heavy.collider = heavy.object.Add(new Collider());
    heavy.collider->MakeBox();
    heavy.object.transform->SetScale(Vector3(16.0f, 16.0f, 1.0f, 0.0f));
    heavy.object.object->Initialize(nullptr);
    std::unique_ptr<Body> wallOwner(new Body());
    Body& wall = *wallOwner;
    wall.body = wall.object.Add(new RigidBody());
    wall.collider = wall.object.Add(new Collider());
    wall.collider->MakeBox();
    wall.object.transform->SetScale(Vector3(16.0f, 16.0f, 1.0f, 0.0f));
    wall.object.Place(15.9f, 0.0f);
    wall.object.object->Initialize(nullptr);
    second.Register(GSlotMapKey(1, 0), heavy.body, heavy.collider);
    second.Register(GSlotMapKey(2, 1), wall.body, wall.collider);
    second.Step(0.016f);
    EXPECT_NEAR(-0.1f, heavy.Position().x, 1e-4f); // the whole penetration
    EXPECT_NEAR(15.9f, wall.Position().x, 1e-5f);
}

TEST_F(PhysicsTest, HeadOnImpactBouncesWithRestitution)
{
    Body& a = Add(0.0f, 0.0f, 1.0f);
    Body& b = Add(15.9f, 0.0f, 1.0f);
    a.body->SetVelocity(Vector3(10.0f, 0.0f, 0.0f, 0.0f));
    b.body->SetVelocity(Vector3(-10.0f, 0.0f, 0.0f, 0.0f));
    physics.Step(0.016f);
    // After the step's move the boxes are 0.42 deep along x and b's whole left face is in
    // a: the contact point is its middle (7.74, 0), in line with both centres, so the
    // impulse turns neither: j = 1.4 x 20 / (1 + 1) = 14.
    EXPECT_NEAR(10.0f - 14.0f, a.body->Velocity.x, 1e-3f);
    EXPECT_NEAR(-10.0f + 14.0f, b.body->Velocity.x, 1e-3f);
    EXPECT_FLOAT_EQ(0.0f, a.body->Angular_Velocity.z);
    EXPECT_FLOAT_EQ(0.0f, b.body->Angular_Velocity.z);
    EXPECT_FLOAT_EQ(0.0f, a.body->Velocity.y);
    // The correction parts them completely.
    EXPECT_NEAR(16.0f, b.Position().x - a.Position().x, 1e-3f);

    // 6 higher, b meets a off a's centre: the point (7.74, 6) is rA = (7.58, 6) from a and
    // rB = (-8, 0) from b. |rA x n|^2 = 36 with inverse inertia 12 / 512 gives
    // j = 28 / (2 + 0.84375) = 9.846 and a spin of 1.385 to a; friction then takes the
    // spin's sliding out of the contact along y, jt = -10.495 / 4.847.
    a.object.Place(0.0f, 0.0f);
    b.object.Place(15.9f, 6.0f);
    a.body->SetVelocity(Vector3(10.0f, 0.0f, 0.0f, 0.0f));
    b.body->SetVelocity(Vector3(-10.0f, 0.0f, 0.0f, 0.0f));
    a.body->Angular_Velocity = Vector3();
    b.body->Angular_Velocity = Vector3();
    physics.Step(0.016f);
    EXPECT_NEAR(10.0f - 9.8462f, a.body->Velocity.x, 1e-3f);
    EXPECT_NEAR(-10.0f + 9.8462f, b.body->Velocity.x, 1e-3f);
    EXPECT_NEAR(-2.1654f, a.body->Velocity.y, 1e-3f);
    EXPECT_NEAR(2.1654f, b.body->Velocity.y, 1e-3f);
    EXPECT_NEAR(1.3846f - 0.3847f, a.body->Angular_Velocity.z, 1e-3f);
    EXPECT_NEAR(-0.4060f, b.body->Angular_Velocity.z, 1e-3f);
    // Separating bodies get no second impulse.
    a.body->SetVelocity(Vector3(-1.0f, 0.0f, 0.0f, 0.0f));
    b.body->SetVelocity(Vector3(1.0f, 0.0f, 0.0f, 0.0f));
    a.body->Angular_Velocity = Vector3();
    b.body->Angular_Velocity = Vector3();
    a.object.Place(0.0f, 0.0f);
    b.object.Place(15.9f, 0.0f);
    physics.Step(0.016f);
    EXPECT_FLOAT_EQ(-1.0f, a.body->Velocity.x);
    EXPECT_FLOAT_EQ(1.0f, b.body->Velocity.x);
}

TEST_F(PhysicsTest, TouchingOrFarBoxesMakeNoContact)
{
    Body& a = Add(0.0f, 0.0f, 1.0f);
    Body& b = Add(16.0f, 0.0f, 1.0f); // edges meet exactly
    a.body->SetVelocity(Vector3(0.0f, 0.0f, 0.0f, 0.0f));
    physics.Step(0.016f);
    EXPECT_FLOAT_EQ(0.0f, a.Position().x);
    EXPECT_FLOAT_EQ(16.0f, b.Position().x);

    a.collider->UpdateShape();
    b.collider->UpdateShape();
    Contact contact;
    EXPECT_FALSE(Physics::FindContact(*a.collider, *a.body, *b.collider, *b.body, contact));

    // Two immovable bodies overlapping get neither impulse nor correction.
    Body& c = Add(100.0f, 0.0f, 0.0f);
    Body& d = Add(108.0f, 0.0f, 0.0f);
    physics.Step(0.016f);
    EXPECT_FLOAT_EQ(100.0f, c.Position().x);
    EXPECT_FLOAT_EQ(108.0f, d.Position().x);
}

// The pair search starts from the order the last step sorted the bodies into; however
// the bodies moved since (a little, reversed, shuffled, one of them no number), every
// overlapping pair is found and no other.
TEST_F(PhysicsTest, PairsAreFoundHoweverTheBodiesMovedSinceTheLastStep)
{
    const int kCount = 40;
    for (int i = 0; i < kCount; ++i)
    {
        Add(0.0f, 0.0f, 1.0f).body->SetGravity(Vector3(0.0f, 0.0f, 0.0f, 0.0f));
    }
    std::vector<int> slot(kCount);
    unsigned seed = 7u;
    const char* const kRounds[] = {"in order", "in order", "moved a little", "reversed", "shuffled",
                                   "one is no number", "shuffled", "in order"};
    for (const char* round : kRounds)
    {
        SCOPED_TRACE(round);
        const std::string name = round;
        for (int i = 0; i < kCount; ++i)
        {
            if (name == "in order" || name == "moved a little")
            {
                slot[i] = i;
            }
            else if (name == "reversed")
            {
                slot[i] = kCount - 1 - i;
            }
        }
        if (name == "shuffled")
        {
            for (int i = kCount - 1; i > 0; --i)
            {
                seed = seed * 1664525u + 1013904223u;
                std::swap(slot[i], slot[(seed >> 8) % (i + 1)]);
            }
        }
        // Slots in pairs 80 apart, the second of a pair 40 after the first; in every third
        // pair it stands 10 after it instead, 6 into it.
        std::vector<float> x(kCount);
        for (int i = 0; i < kCount; ++i)
        {
            const int s = slot[i];
            const int pair = s / 2;
            x[i] = 80.0f * static_cast<float>(pair) + (s % 2 == 0 ? 0.0f : pair % 3 == 0 ? 10.0f : 40.0f) +
                   (name == "moved a little" ? 0.5f : 0.0f);
            bodies[static_cast<size_t>(i)]->object.Place(x[i], 0.0f);
            bodies[static_cast<size_t>(i)]->body->SetVelocity(Vector3(0.0f, 0.0f, 0.0f, 0.0f));
        }
        if (name == "one is no number")
        {
            x[5] = std::numeric_limits<float>::quiet_NaN();
            bodies[5]->object.Place(x[5], 0.0f);
        }
        physics.Step(0.016f);
        for (int i = 0; i < kCount; ++i)
        {
            if (i == 5 && name == "one is no number")
            {
                continue;
            }
            const int s = slot[i];
            const bool paired = s / 2 % 3 == 0 && !(name == "one is no number" && slot[5] / 2 == s / 2);
            if (paired)
            {
                EXPECT_NE(x[i], bodies[static_cast<size_t>(i)]->Position().x) << "body " << i << " in slot " << s;
            }
            else
            {
                EXPECT_EQ(x[i], bodies[static_cast<size_t>(i)]->Position().x) << "body " << i << " in slot " << s;
            }
        }
    }
}

TEST_F(PhysicsTest, BodiesThatJoinOrLeaveBetweenStepsCountFromTheNextStep)
{
    Body& a = Add(0.0f, 0.0f, 1.0f);
    physics.Step(0.016f);
    EXPECT_FLOAT_EQ(0.0f, a.Position().x);

    Add(15.9f, 0.0f, 1.0f); // 0.1 into a
    physics.Step(0.016f);
    EXPECT_NEAR(-0.05f, a.Position().x, 1e-4f);

    // Gone with its object: nothing of it is read again, and a no longer moves.
    physics.Unregister(GSlotMapKey(2, 1));
    bodies.pop_back();
    physics.Update(0.016f);
    EXPECT_EQ(1, physics.GetStepsLastUpdate());
    EXPECT_NEAR(-0.05f, a.Position().x, 1e-4f);

    // A collider given later to a registered body joins the pair search.
    Body& c = Add(-15.95f, 0.0f, 1.0f, false);
    physics.Step(0.016f);
    EXPECT_NEAR(-15.95f, c.Position().x, 1e-5f);
    c.collider = c.object.Add(new Collider());
    c.collider->MakeBox();
    c.object.object->Initialize(nullptr);
    physics.Register(GSlotMapKey(2, 1), nullptr, c.collider);
    physics.Step(0.016f);
    EXPECT_LT(c.Position().x, -15.95f);
    EXPECT_GT(a.Position().x, -0.05f);
}

TEST_F(PhysicsTest, BoxColliderFollowsTheTransformTranslation)
{
    Body& a = Add(100.0f, 50.0f, 1.0f);
    a.collider->UpdateShape();
    const std::vector<Vector3>& v = a.collider->GetWorldVertices();
    ASSERT_EQ(4u, v.size());
    EXPECT_FLOAT_EQ(108.0f, v[0].x);
    EXPECT_FLOAT_EQ(58.0f, v[0].y);
    EXPECT_FLOAT_EQ(92.0f, v[2].x);
    EXPECT_FLOAT_EQ(42.0f, v[2].y);
    const std::vector<Vector3>& n = a.collider->GetNormals();
    EXPECT_FLOAT_EQ(1.0f, n[0].y); // outward: +y, -x, -y, +x
    EXPECT_FLOAT_EQ(-1.0f, n[1].x);
    EXPECT_FLOAT_EQ(-1.0f, n[2].y);
    EXPECT_FLOAT_EQ(1.0f, n[3].x);
}

TEST(PhysicsComponentsTest, SerializedFieldsAndConfiguration)
{
    char pattern[] = "/tmp/physics-test-XXXXXX";
    const char* dir = mkdtemp(pattern);
    ASSERT_NE(nullptr, dir);
    const std::string path = std::string(dir) + "/body.xml";
    {
        std::ofstream out(path.c_str());
        out << "<Object><RigidBody><Velocity><x>3</x></Velocity><Inverse_Mass>2</Inverse_Mass>"
               "<Gravity><y>500</y></Gravity></RigidBody>"
               "<Collider><Primitive>box</Primitive></Collider><Other><Primitive>circle</Primitive></Other>"
               "</Object>";
    }
    XmlFile file(false, path);
    SerializerBase* reader = file.CreateReader();
    ASSERT_TRUE(reader->Enter("RigidBody"));
    RigidBody body;
    body.Serialize(reader);
    reader->Leave();
    EXPECT_FLOAT_EQ(3.0f, body.Velocity.x);
    EXPECT_FLOAT_EQ(2.0f, body.Inverse_Mass);
    EXPECT_FLOAT_EQ(2.0f * 12.0f / 512.0f, body.GetInverseInertia());
    EXPECT_FLOAT_EQ(500.0f, body.Gravity.y);
    std::unique_ptr<IComponent> copy(body.Clone());
    EXPECT_FLOAT_EQ(2.0f * 12.0f / 512.0f, static_cast<RigidBody*>(copy.get())->GetInverseInertia());

    ASSERT_TRUE(reader->Enter("Collider"));
    Collider box;
    box.Serialize(reader);
    reader->Leave();
    ASSERT_EQ(4u, box.GetLocalVertices().size());
    EXPECT_FLOAT_EQ(1.0f, box.GetLocalVertices()[0].z);
    ASSERT_TRUE(reader->Enter("Other"));
    Collider other;
    other.Serialize(reader);
    reader->Leave();
    EXPECT_TRUE(other.GetLocalVertices().empty());

    const std::string cfg = std::string(dir) + "/Physics.cfg";
    for (const char* text : {"0", "-1", "abc"})
    {
        std::ofstream(cfg.c_str()) << "<Physics><timestep>" << text << "</timestep></Physics>";
        XmlConfig config;
        config.Open(cfg);
        Physics physics;
        physics.ApplyConfig(config);
        EXPECT_FLOAT_EQ(Physics::kDefaultTimestep, physics.GetTimestep()) << text;
    }
    std::ofstream(cfg.c_str()) << "<Physics><timestep>0.01</timestep></Physics>";
    XmlConfig config;
    config.Open(cfg);
    Physics physics;
    physics.ApplyConfig(config);
    EXPECT_FLOAT_EQ(0.01f, physics.GetTimestep());
    std::remove(path.c_str());
    std::remove(cfg.c_str());
    rmdir(dir);
}

TEST_F(PhysicsTest, BodiesOfOddSizesAndPositionsNeitherStopNorInventContacts)
{
    // Pairs come from a sweep over boxes around the bodies; a body far too large for one
    // must still meet the bodies it covers, and bodies at no number or of infinite size
    // must neither stop the step nor take part.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    Body& lost = Add(nan, 0.0f, 1.0f);
    Body& floor = Add(0.0f, 0.0f, 0.0f); // immovable, made enormous below
    floor.object.transform->SetScale(Vector3(1e16f, 1e16f, 1.0f, 0.0f));
    floor.object.Place(0.0f, 5e15f); // its top edge at y = 0
    Body& resting = Add(0.0f, -7.0f, 1.0f); // 1 into the floor's top
    Body& endless = Add(500.0f, -500.0f, 1.0f);
    endless.object.transform->SetScale(Vector3(inf, inf, 1.0f, 0.0f));
    Body& left = Add(1000.0f, -1000.0f, 1.0f);
    Body& right = Add(1015.9f, -1000.0f, 1.0f); // 0.1 into each other along x

    physics.Step(0.016f);
    EXPECT_NEAR(-8.0f, resting.Position().y, 1e-4f) << "the enormous floor was not met";
    EXPECT_NEAR(0.0f, resting.Position().x, 1e-4f);
    EXPECT_NEAR(999.95f, left.Position().x, 1e-3f);
    EXPECT_NEAR(1015.95f, right.Position().x, 1e-3f);
    EXPECT_TRUE(std::isnan(lost.Position().x));
    EXPECT_FLOAT_EQ(500.0f, endless.Position().x);
}

// Boxes stacked at rest on an immovable floor stay at rest: the energy of the stack (its
// motion, its spin and its height under gravity) never rises above what it started with,
// and no box leaves its place. A box's contact with the floor is its whole lower face; at
// one of its corners alone the push set it spinning, and the spin rolled it away along the
// floor ever faster. Above two boxes a stack sinks into itself (each step solves its
// contacts once, bottom first), which loses energy rather than gaining it.
TEST_F(PhysicsTest, AStackAtRestStaysThereAndNeverGainsEnergy)
{
    const float kGravity = 600.0f;
    for (int height : {1, 2})
    {
        SCOPED_TRACE(height);
        for (unsigned n = 1; n <= bodies.size(); ++n)
        {
            physics.Unregister(GSlotMapKey(n, n - 1));
        }
        bodies.clear();
        Body& floor = Add(0.0f, 8.0f, 0.0f); // its top at y = 0
        floor.object.transform->SetScale(Vector3(160.0f, 16.0f, 1.0f, 0.0f));
        for (int i = 0; i < height; ++i)
        {
            Add(0.0f, -8.0f - 16.0f * static_cast<float>(i), 1.0f)
                .body->SetGravity(Vector3(0.0f, kGravity, 0.0f, 0.0f));
        }
        const auto energy = [this, kGravity]()
        {
            double total = 0.0;
            for (size_t i = 1; i < bodies.size(); ++i)
            {
                const RigidBody& b = *bodies[i]->body;
                total += 0.5 / b.Inverse_Mass * (b.Velocity.x * b.Velocity.x + b.Velocity.y * b.Velocity.y);
                total += 0.5 / b.GetInverseInertia() * b.Angular_Velocity.z * b.Angular_Velocity.z;
                total -= kGravity / b.Inverse_Mass * bodies[i]->Position().y; // +y is down
            }
            return total;
        };
        // Each step's fall and bounce stir a resting box at a few units a second; a box at
        // 10 units/s is far beyond that and far below a box rolling away.
        const double allowed = energy() + 0.5 * 10.0 * 10.0 * height;
        for (int step = 1; step <= 375; ++step)
        {
            physics.Step(0.016f);
            ASSERT_LE(energy(), allowed) << "step " << step;
            for (int i = 0; i < height; ++i)
            {
                const Vector3& p = bodies[static_cast<size_t>(i) + 1]->Position();
                ASSERT_NEAR(0.0f, p.x, 0.01f) << "box " << i << ", step " << step;
                ASSERT_NEAR(-8.0f - 16.0f * static_cast<float>(i), p.y, 1.0f) << "box " << i << ", step " << step;
            }
        }
    }
}
