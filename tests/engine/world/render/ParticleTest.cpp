/*
 * Drives a ParticleEmitter by hand with fixed time steps and compares its particles, ring slot,
 * emission count and spawn clock with worked-out numbers. The fixture builds an object from a
 * transform and an emitter; a test changes the settings first and then calls Start, because the
 * ring takes its size from them there. Emit makes a burst at once, while Update spawns by rate and
 * moves and ages the particles. The last test runs the emitter inside an EngineCore instead, where
 * the ParticleSystem steps it and can be paused.
 */
#include "engine/core/EngineCore.h"
#include "engine/core/GameObject.h"
#include "engine/core/GameObjectManager.h"
#include "engine/world/base/Transform.h"
#include "engine/world/render/Graphics.h"
#include "engine/world/render/ParticleEmitter.h"
#include "engine/world/render/ParticleSystem.h"
#include "engine/world/render/RenderableEmitter.h"
#include "tests/engine/world/render/RenderTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>

namespace Tamrik
{
namespace
{

// An emitter with its ring, on an object at (10, 20) (no core: the maximum step is 0.1 s).
class ParticleTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::srand(1);
        object.reset(new GameObject());
        transform = new Transform();
        transform->SetPosition(Vector3(10.0f, 20.0f, 1.0f));
        object->AddComponent(transform);
        emitter = new ParticleEmitter();
        object->AddComponent(emitter);
    }
    // Uninitializes the object but leaves it in the unique_ptr until SetUp resets the pointer or
    // the fixture is destroyed. Tests that need a fresh emitter midway call this and SetUp
    // themselves.
    void TearDown() override { object->Uninitialize(); }

    void Start() { object->Initialize(nullptr); }

    int Live() const
    {
        // The ring keeps its expired slots, so its size does not tell how many particles live.
        int live = 0;
        for (const Particle& p : emitter->GetParticles())
        {
            live += p.life > 0.0f ? 1 : 0;
        }
        return live;
    }

    std::unique_ptr<GameObject> object;
    Transform* transform = nullptr;
    ParticleEmitter* emitter = nullptr;
};

TEST_F(ParticleTest, ContinuousRateCarriesTheRemainderOver)
{
    emitter->SpawnPerSecond = 10;
    emitter->ParticleLife = 100.0f;
    emitter->MaxActiveParticles = 1000;
    Start();
    for (int frame = 0; frame < 600; ++frame)
    {
        emitter->Update(1.0f / 60.0f);
    }
    EXPECT_NEAR(emitter->GetEmitted(), 100, 1);

    ParticleTest::TearDown();
    SetUp();
    emitter->SpawnPerSecond = 1;
    emitter->ParticleLife = 100.0f;
    Start();
    // One step of 2.5 s at one per second spawns two particles and leaves 0.5 s on the clock for
    // the next step.
    emitter->Update(2.5f);
    EXPECT_EQ(emitter->GetEmitted(), 2);
    EXPECT_NEAR(emitter->GetSpawnClock(), 0.5f, 1e-5f);
}

TEST_F(ParticleTest, EmitCountStopsTheRateButNotBursts)
{
    emitter->SpawnPerSecond = 100;
    emitter->EmitCount = 5;
    emitter->ParticleLife = 10.0f;
    Start();
    // Each step is worth about three spawns, so the count can go 3, then 6, and pass the limit of
    // 5 by one before the rate stops. Without a limit ten steps would give about 30.
    for (int frame = 0; frame < 10; ++frame)
    {
        emitter->Update(0.03f);
    }
    EXPECT_GE(emitter->GetEmitted(), 5);
    EXPECT_LE(emitter->GetEmitted(), 6);
    const int total = emitter->GetEmitted();
    emitter->Emit(2);
    EXPECT_EQ(emitter->GetEmitted(), total + 2);
}

TEST_F(ParticleTest, ABurstLargerThanTheRingReplacesTheOldest)
{
    emitter->MaxActiveParticles = 3;
    emitter->ParticleLife = 1.0f;
    Start();
    // Five particles go into slots 0, 1, 2, 0 and 1, so slot 2 is next and three are alive, while
    // the count still says five.
    emitter->Emit(5);
    EXPECT_EQ(Live(), 3);
    EXPECT_EQ(emitter->GetNextSlot(), 2);
    EXPECT_EQ(emitter->GetEmitted(), 5);
    emitter->Emit(0);
    emitter->Emit(-4);
    EXPECT_EQ(emitter->GetEmitted(), 5);
}

TEST_F(ParticleTest, SpawnPointDirectionAndSpeed)
{
    emitter->ParticleLife = 1.0f;
    emitter->InitialSpeed = 10.0f;
    emitter->InitialAngle = 90.0f;
    emitter->InitialOffset = Vector3(1.0f, 2.0f, 3.0f);
    Start();
    emitter->Emit(1);
    const Particle& p = emitter->GetParticles()[0];
    EXPECT_FLOAT_EQ(p.position.x, 11.0f);
    EXPECT_FLOAT_EQ(p.position.y, 22.0f);
    EXPECT_FLOAT_EQ(p.position.z, 4.0f);
    EXPECT_NEAR(p.velocity.x, 0.0f, 0.01f);
    EXPECT_NEAR(p.velocity.y, 10.0f, 0.01f);
    EXPECT_FLOAT_EQ(p.life, 1.0f);
    EXPECT_FLOAT_EQ(p.opacity, 1.0f);
}

TEST_F(ParticleTest, EmptyRandomRangesGiveZeroButStillDrawSixNumbers)
{
    emitter->ParticleLife = 1.0f;
    Start();
    // Records the first seven numbers after the seed, then seeds again and emits. If the next draw
    // is the seventh, the particle used exactly six. Skipping draws for empty ranges would shift
    // the random sequence for whatever comes after.
    std::srand(42);
    int expected[7];
    for (int& value : expected)
    {
        value = std::rand();
    }
    std::srand(42);
    emitter->Emit(1);
    EXPECT_EQ(std::rand(), expected[6]);
    const Particle& p = emitter->GetParticles()[0];
    EXPECT_FLOAT_EQ(p.position.x, 10.0f);
    EXPECT_FLOAT_EQ(p.life, 1.0f);
    EXPECT_FLOAT_EQ(p.velocity.x, 0.0f);

    // With ranges the same draws decide the spread.
    emitter->InitialAngleSpread = 10;
    emitter->InitialSpeedRand = 3;
    emitter->ParticleLifeRand = 50;
    emitter->InitialOffsetRand = Vector3(2.0f, 0.005f, 0.0f);
    emitter->InitialSpeed = 20.0f;
    std::srand(42);
    emitter->Emit(1);
    const Particle& q = emitter->GetParticles()[1];
    // The third draw sets the speed: % 6 - 3 gives -3 to 2, so 17 to 22. The fourth changes the
    // life by -0.25 to 0.24 s and the fifth the x offset by 0 to 1.99. Comparing the length of the
    // velocity keeps the spread angle out of the check.
    const float speed = 20.0f + static_cast<float>(expected[2] % 6 - 3);
    EXPECT_NEAR(std::hypot(q.velocity.x, q.velocity.y), std::fabs(speed), 1e-3f);
    EXPECT_NEAR(q.life, 1.0f + static_cast<float>(expected[3] % 50 - 25) / 100.0f, 1e-5f);
    EXPECT_NEAR(q.position.x, 10.0f + static_cast<float>(expected[4] % 200) / 100.0f, 1e-4f);
    EXPECT_FLOAT_EQ(q.position.y, 20.0f); // below 0.01: no offset
}

TEST_F(ParticleTest, DampeningForceAndOpacityOverLife)
{
    emitter->ParticleLife = 1.0f;
    emitter->InitialSpeed = 10.0f;
    emitter->Dampening = 1.0f;
    emitter->OpacityStart = 1.0f;
    emitter->OpacityEnd = 0.0f;
    emitter->Active = false; // inactive emitters still move what lives
    Start();
    emitter->Emit(1);
    // With a dampening of 1 the velocity stays 10, so half a second moves x from 10 to 15; half of
    // the life gone puts the opacity halfway between 1 and 0.
    emitter->Update(0.5f);
    const Particle& p = emitter->GetParticles()[0];
    EXPECT_FLOAT_EQ(p.velocity.x, 10.0f);
    EXPECT_FLOAT_EQ(p.position.x, 15.0f);
    EXPECT_FLOAT_EQ(p.opacity, 0.5f);
    EXPECT_FLOAT_EQ(p.age, 0.5f);

    emitter->Dampening = 0.0f;
    emitter->Emit(1);
    emitter->Update(0.1f); // one whole maximum step removes the whole velocity
    EXPECT_NEAR(emitter->GetParticles()[1].velocity.x, 0.0f, 1e-5f);

    emitter->Force = Vector3(0.0f, 100.0f);
    // The force enters the velocity before the move of the same step: 100 * 0.1 gives 10, and 10 *
    // 0.1 moves y by 1. Moving first would leave y at 20.
    emitter->Update(0.1f);
    EXPECT_NEAR(emitter->GetParticles()[1].position.y, 20.0f + 1.0f, 1e-4f);
}

TEST_F(ParticleTest, NoRateSpawnsNothingAndExpiredParticlesAreNotDrawn)
{
    emitter->ParticleLife = 0.2f;
    Start();
    for (int i = 0; i < 5; ++i)
    {
        emitter->Update(0.5f);
    }
    EXPECT_EQ(emitter->GetEmitted(), 0);
    EXPECT_FLOAT_EQ(emitter->GetSpawnClock(), 0.0f);
    emitter->Emit(1);
    emitter->Update(0.3f);
    EXPECT_EQ(Live(), 0);
    EXPECT_EQ(emitter->GetParticles().size(), 100u);
    RenderTest::RecordingDevice device;
    Graphics graphics;
    emitter->GetRenderable()->Draw(); // no animation, no live particle: nothing
    EXPECT_TRUE(device.calls.empty());
}

// A mark over a running actor's head: with FollowOwner the live particles go where the owner
// goes, also one emitted after he moved and before the next step; without it they stay
// where they were emitted. Where a particle is drawn is its position plus the carry.
TEST_F(ParticleTest, ParticlesThatFollowTheOwnerMoveWithItAndTheOthersStay)
{
    // The following case must come last, since the clone check after the loop relies on
    // FollowOwner being true.
    for (bool follow : {false, true})
    {
        SCOPED_TRACE(follow ? "following" : "left behind");
        ParticleTest::TearDown();
        SetUp();
        emitter->ParticleLife = 5.0f;
        emitter->FollowOwner = follow;
        Start();
        emitter->Update(0.0f);
        emitter->Emit(1);
        transform->SetPosition(Vector3(40.0f, 26.0f, 1.0f));
        // The owner has moved from 10 to 40, so when following the carry is 30 until the next
        // step. The second particle must then be stored 30 short, at 10, or it would be drawn at
        // 70 instead of 40.
        EXPECT_FLOAT_EQ(follow ? 30.0f : 0.0f, emitter->GetCarry().x);
        emitter->Emit(1); // after the move, before the step
        const auto drawnX = [&](int slot) { return emitter->GetParticles()[slot].position.x + emitter->GetCarry().x; };
        const auto drawnY = [&](int slot) { return emitter->GetParticles()[slot].position.y + emitter->GetCarry().y; };
        EXPECT_FLOAT_EQ(follow ? 40.0f : 10.0f, drawnX(0));
        EXPECT_FLOAT_EQ(follow ? 26.0f : 20.0f, drawnY(0));
        EXPECT_FLOAT_EQ(40.0f, drawnX(1));
        for (int frame = 0; frame < 3; ++frame)
        {
            transform->SetPosition(Vector3(40.0f + 10.0f * static_cast<float>(frame + 1), 26.0f, 1.0f));
            // Update adds the carry to the positions and clears it. The owner goes on to 50, 60
            // and 70, so both following particles end at 70, while the others keep 10 and 40.
            emitter->Update(1.0f / 60.0f);
            EXPECT_FLOAT_EQ(0.0f, emitter->GetCarry().x); // carried in the step
        }
        EXPECT_FLOAT_EQ(follow ? 70.0f : 10.0f, drawnX(0));
        EXPECT_FLOAT_EQ(follow ? 70.0f : 40.0f, drawnX(1));
    }
    std::unique_ptr<IComponent> cloned(emitter->Clone());
    EXPECT_TRUE(static_cast<ParticleEmitter*>(cloned.get())->FollowOwner);
}

TEST_F(ParticleTest, AHugeRingIsCut)
{
    emitter->MaxActiveParticles = 2000000000;
    Start();
    EXPECT_EQ(emitter->GetParticles().size(), static_cast<size_t>(ParticleEmitter::kMaxRing));
}

TEST_F(ParticleTest, ACloneTakesTheSettingsButNoOwnerRingOrCounts)
{
    emitter->SpawnPerSecond = 7;
    emitter->ParticleLife = 2.0f;
    emitter->InitialOffset = Vector3(1.0f, 2.0f, 3.0f, 0.0f);
    emitter->AnimationName = "spark.anim";
    emitter->SetSerialized(false); // as in a loaded prototype
    Start();
    emitter->Emit(3);
    // The source has been started and has emitted three, so a clone that copied its running state
    // would fail the checks below. The serialized flag is not copied either: it is false on the
    // source and true on the clone.
    std::unique_ptr<IComponent> cloned(emitter->Clone());
    ParticleEmitter* copy = static_cast<ParticleEmitter*>(cloned.get());
    EXPECT_TRUE(copy->IsSerialized());
    EXPECT_EQ(nullptr, copy->GetParent());
    EXPECT_EQ(7, copy->SpawnPerSecond);
    EXPECT_FLOAT_EQ(2.0f, copy->ParticleLife);
    EXPECT_FLOAT_EQ(3.0f, copy->InitialOffset.z);
    EXPECT_EQ("spark.anim", copy->AnimationName);
    EXPECT_TRUE(copy->GetParticles().empty());
    EXPECT_EQ(nullptr, copy->GetRenderable());
    EXPECT_EQ(0, copy->GetEmitted());
    EXPECT_EQ(0, copy->GetNextSlot());
}

class ParticleSystemTest : public RenderTest::InTempDir
{
};

TEST_F(ParticleSystemTest, StepsFiledEmittersOnAPausableClock)
{
    EngineCore core;
    GameObjectManager* manager = new GameObjectManager();
    Graphics* graphics = new Graphics();
    ParticleSystem* particles = new ParticleSystem();
    core.AddSystem(manager);
    core.AddSystem(graphics);
    core.AddSystem(particles);
    core.Initialize();

    GameObject* object = new GameObject();
    object->AddComponent(new Transform());
    ParticleEmitter* emitter = new ParticleEmitter();
    emitter->SpawnPerSecond = 10;
    emitter->ParticleLife = 5.0f;
    emitter->InitialSpeed = 1.0f;
    object->AddComponent(emitter);
    manager->InitializeObject(object);
    EXPECT_EQ(particles->GetEmitters().count(emitter), 1u);
    EXPECT_TRUE(emitter->GetRenderable()->IsFiled());

    particles->Update(0.1f);
    EXPECT_EQ(emitter->GetEmitted(), 1);
    const float x = emitter->GetParticles()[0].position.x;
    core.GetEvents().SendWithArgs("OnPause", ArgList{Variant(true)});
    // Unpaused, 0.5 s would spawn five more and move the first. After the pause 0.1 s brings the
    // total to 2, not 7, so paused time is not made up later.
    particles->Update(0.5f);
    EXPECT_EQ(emitter->GetEmitted(), 1);
    EXPECT_FLOAT_EQ(emitter->GetParticles()[0].position.x, x);
    core.GetEvents().SendWithArgs("OnPause", ArgList{Variant(false)});
    particles->Update(0.1f);
    EXPECT_EQ(emitter->GetEmitted(), 2);

    manager->DestroyObject(object);
    // The sets are checked only after the manager has had an update following DestroyObject; by
    // then neither may still hold anything.
    manager->Update(0.0f);
    EXPECT_TRUE(particles->GetEmitters().empty());
    EXPECT_TRUE(graphics->GetWorldSet().empty());
    core.Shutdown();
}

} // namespace
} // namespace Tamrik
