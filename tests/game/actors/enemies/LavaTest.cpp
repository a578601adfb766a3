/*
 * Checks how a thrown lava ball and the spawner that throws it behave, each built by hand from
 * components in a small test world. Collisions, timers, animation ends and level events are sent
 * by name, while Think or a direct action update lets time pass. The controllers' work is read
 * back from the neighbouring components: the body's velocity and gravity, the sprite's pause flag,
 * the light's brightness and radius. Removal shows only after Flush, so the tests keep a ball's
 * key and ask whether it is still live.
 */
#include "tests/game/actors/enemies/EnemyTestSupport.h"

#include "engine/core/PropertiesComponent.h"
#include "engine/world/base/ZDepth.h"
#include "engine/world/physics/RigidBody.h"
#include "engine/world/render/RenderableSprite.h"
#include "engine/world/render/Sprite.h"
#include "engine/world/tiles/LightEmitter.h"
#include "game/actors/enemies/LavaBallController.h"
#include "game/actors/enemies/LavaSpawnController.h"

#include <cmath>

using namespace Tamrik;
using Morv::LavaBallController;
using Morv::LavaSpawnController;

namespace
{

// Its depth of 0 and lifetime of 3 are read back on a thrown ball: a depth other than 0 must have
// come from the spawner, while the lifetime must have come from here.
const char* const kBallPrototype = "<GameObject>\n"
                                   "  <Name>lavaball</Name>\n"
                                   "  <Transform />\n"
                                   "  <ZDepth><Value>0</Value></ZDepth>\n"
                                   "  <RigidBody><Gravity><x>0</x><y>400</y><z>0</z></Gravity></RigidBody>\n"
                                   "  <TileCollider />\n"
                                   "  <Brain />\n"
                                   "  <LavaBallController><Lifetime>3</Lifetime></LavaBallController>\n"
                                   "</GameObject>\n";

class LavaTest : public EnemyTest::EnemyWorldTest
{
protected:
    // The ball starts out moving up at 200 against a downward gravity of 400, so a stop shows as
    // both values reaching zero. The recorder counts the calls made on the object by name.
    GameObject* MakeBall(float x, float y, float lifetime, float brightness = 0.0f)
    {
        LavaBallController* controller = new LavaBallController();
        controller->Lifetime = lifetime;
        RigidBody* body = new RigidBody();
        body->SetVelocity(Vector3(0.0f, -200.0f));
        body->SetGravity(Vector3(0.0f, 400.0f));
        LightEmitter* light = new LightEmitter();
        light->Brightness = brightness;
        return Make("lavaball", x, y,
                    {new Sprite(), body, new TileCollider(), light, new Brain(), controller,
                     new EnemyTest::CallRecorder()});
    }

    // The settings go in as text, the way a map cell carries them, and the controller has to parse
    // them. The depth matters only to a spawner that throws, since its balls take it over.
    GameObject* MakeSpawner(float x, float y, const std::map<std::string, std::string>& properties,
                            float depth = 0.0f)
    {
        PropertiesComponent* cell = new PropertiesComponent();
        for (const auto& entry : properties)
        {
            cell->AddProperty(entry.first, entry.second);
        }
        ZDepth* z = new ZDepth();
        z->Value = depth;
        return Make("lavaspawn", x, y,
                    {cell, new TileCollider(), new LightEmitter(), z, new Brain(), new LavaSpawnController()});
    }

    // Finds balls by their controller, not by object name, so it counts thrown ones and handmade
    // ones alike.
    std::vector<GSlotMapKey> Balls() const
    {
        std::vector<GSlotMapKey> keys;
        objects_->FindObjectsWithComponent(LavaBallController::kTypeId, keys);
        return keys;
    }
};

TEST_F(LavaTest, BallCatchesOnlyThePlayer)
{
    Start();
    GameObject* ball = MakeBall(0.0f, 0.0f, 3.0f);
    GameObject* player = MakeActor("player", 4.0f, 0.0f);
    GameObject* guard = MakeActor("guard", -4.0f, 0.0f);

    // The manifold travels as a bare pointer inside the Variant, so it has to stay alive until
    // Invoke returns.
    Manifold withPlayer = ObjectContact(ball, player);
    ball->Invoke("OnCollision", ArgList{Variant(static_cast<const void*>(&withPlayer))});
    Manifold withGuard = ObjectContact(ball, guard);
    ball->Invoke("OnCollision", ArgList{Variant(static_cast<const void*>(&withGuard))});
    Manifold withTile = TileContact(ball, 1, Vector3(0.0f, -1.0f));
    ball->Invoke("OnCollision", ArgList{Variant(static_cast<const void*>(&withTile))});
    // A collision that carries no manifold has to be ignored, not followed.
    ball->Invoke("OnCollision", ArgList{Variant(static_cast<const void*>(nullptr))});

    EXPECT_EQ(Catches(player), 1);
    EXPECT_EQ(Catches(guard), 0);
    // The player's touch does not stop the ball; only the ground did.
    EXPECT_EQ(Get<RigidBody>(ball)->GetVelocity().y, 0.0f);
}

TEST_F(LavaTest, SplashesOnSolidGroundOnly)
{
    Start();
    GameObject* ball = MakeBall(0.0f, 0.0f, 3.0f);
    Sprite* sprite = Get<Sprite>(ball);
    RigidBody* body = Get<RigidBody>(ball);
    // The splash animation waits paused from the start, so this flag tells later whether the
    // splash has begun.
    ASSERT_TRUE(sprite->animationPaused);

    // Slopes and other tiles neither stop it nor start the splash.
    for (int value : {0, 2, 3, 96, 100})
    {
        // The normal is the same upward one as for the ground below, which leaves the tile value
        // as the only difference from value 1.
        Manifold slope = TileContact(ball, value, Vector3(0.0f, -1.0f));
        ball->Invoke("OnCollision", ArgList{Variant(static_cast<const void*>(&slope))});
        EXPECT_TRUE(sprite->animationPaused) << value;
        EXPECT_EQ(body->GetVelocity().y, -200.0f) << value;
    }

    Manifold ground = TileContact(ball, 1, Vector3(0.0f, -1.0f));
    ball->Invoke("OnCollision", ArgList{Variant(static_cast<const void*>(&ground))});
    EXPECT_FALSE(sprite->animationPaused);
    EXPECT_EQ(body->GetVelocity().y, 0.0f);
    // Gravity has to go as well as velocity, or the ball would start to fall again during its
    // splash.
    EXPECT_EQ(body->GetGravity().y, 0.0f);

    // The splash over, the ball hides and goes.
    const GSlotMapKey key = ball->GetId();
    ball->Invoke("OnAnimationFinish");
    EXPECT_FALSE(sprite->Visible);
    // The field on the sprite and the flag on its renderable are separate, and both have to say
    // hidden.
    EXPECT_FALSE(sprite->GetRenderable()->IsVisible());
    Flush();
    EXPECT_FALSE(IsLive(key));
}

TEST_F(LavaTest, FallingIntoLavaTriggersOnceAfterASecond)
{
    Start();
    LoadCollision(4, 1, {0, 0, 0, 100});
    // The lifetime of 5 is well beyond the 1.7 seconds played here, so the ball cannot time out
    // before the trigger is counted.
    GameObject* ball = MakeBall(24.0f, 0.0f, 5.0f); // over the lava cell
    EnemyTest::CallRecorder* recorder = Get<EnemyTest::CallRecorder>(ball);

    Think(ball, 0.9f);
    EXPECT_EQ(recorder->Count("OnTriggerTriggered"), 0);
    // The time played is now 0.9 + 0.3 = 1.2 seconds, past the one second wait. The next step goes
    // on to 1.7 to show that the trigger does not repeat.
    Think(ball, 0.3f);
    EXPECT_EQ(recorder->Count("OnTriggerTriggered"), 1);
    Think(ball, 0.5f);
    EXPECT_EQ(recorder->Count("OnTriggerTriggered"), 1);
}

TEST_F(LavaTest, BallOverStoneNeverTriggers)
{
    Start();
    LoadCollision(4, 1, {0, 0, 99, 100});
    // Lava is in the row, but not under this ball. Two seconds is twice the wait that sets off a
    // ball over lava.
    GameObject* ball = MakeBall(8.0f, 0.0f, 5.0f);
    Think(ball, 2.0f);
    EXPECT_EQ(Get<EnemyTest::CallRecorder>(ball)->Count("OnTriggerTriggered"), 0);
}

TEST_F(LavaTest, LightRampsToDarkOverItsLifeThenTheBallGoes)
{
    Start();
    GameObject* ball = MakeBall(0.0f, 0.0f, 2.0f, 0.2f);
    const GSlotMapKey key = ball->GetId();
    LightEmitter* light = Get<LightEmitter>(ball);
    Think(ball, 1.0f);
    // Brightness climbs from its starting value to 1 over the lifetime: 0.2 + (1 - 0.2) * 1 / 2 =
    // 0.6. The ramp gains 0.4 a second, so the tolerance of 0.02 allows 0.05 seconds of drift.
    EXPECT_NEAR(light->Brightness, 0.6f, 0.02f);
    // At 2.05 seconds the life of 2 is over, and the brightness has to stop at exactly 1 instead
    // of overshooting.
    Think(ball, 1.05f);
    EXPECT_FLOAT_EQ(light->Brightness, 1.0f);
    Flush();
    EXPECT_FALSE(IsLive(key));
}

TEST_F(LavaTest, ZeroLifetimeGoesDarkAndAwayOnTheFirstUpdate)
{
    Start();
    GameObject* ball = MakeBall(0.0f, 0.0f, 0.0f);
    const GSlotMapKey key = ball->GetId();
    // One frame must do the whole ramp from 0 to 1. With a lifetime of zero there is no fraction
    // of life to work out, so the end has to be reached directly.
    Get<Brain>(ball)->GetActions().Update(1.0f / 60.0f);
    EXPECT_FLOAT_EQ(Get<LightEmitter>(ball)->Brightness, 1.0f);
    Flush();
    EXPECT_FALSE(IsLive(key));
}

TEST_F(LavaTest, CaptureFreezesAndContinueRemovesTheBall)
{
    Start();
    GameObject* ball = MakeBall(0.0f, 0.0f, 3.0f);
    const GSlotMapKey key = ball->GetId();
    core_->GetEvents().Send("OnPlayerCaught");
    EXPECT_EQ(Get<RigidBody>(ball)->GetVelocity().y, 0.0f);
    EXPECT_EQ(Get<RigidBody>(ball)->GetGravity().y, 0.0f);

    // The capture only stops the ball; it is the continue that removes it, long before its 3
    // seconds are up.
    core_->InvokeOnSystems("OnLevelContinued", EmptyArgs());
    Flush();
    EXPECT_FALSE(IsLive(key));
    // Gone from the event table too.
    core_->GetEvents().Send("OnPlayerCaught");
}

TEST_F(LavaTest, BallWithoutItsPartsIsHarmless)
{
    Start();
    LavaBallController* controller = new LavaBallController();
    controller->Lifetime = -1.0f;
    GameObject* ball = Make("lavaball", 0.0f, 0.0f, {controller});
    const GSlotMapKey key = ball->GetId();
    Manifold ground = TileContact(ball, 1, Vector3(0.0f, -1.0f));
    // The handler has to answer although there is no body to stop and no sprite to animate.
    EXPECT_TRUE(ball->Invoke("OnCollision", ArgList{Variant(static_cast<const void*>(&ground))}));
    EXPECT_TRUE(ball->Invoke("OnTimerComplete"));
    core_->GetEvents().Send("OnPlayerCaught");
    Flush();
    // Without a brain nothing times it out; the end of its splash still removes it.
    EXPECT_TRUE(IsLive(key));
    EXPECT_TRUE(ball->Invoke("OnAnimationFinish"));
    Flush();
    EXPECT_FALSE(IsLive(key));
}

TEST_F(LavaTest, SpawnerReadsItsCellProperties)
{
    Start();
    // The capital in "True" is deliberate test data: other tests write "true", and both have to
    // switch the spawner on.
    GameObject* set = MakeSpawner(0.0f, 0.0f,
                                  {{"lavaspawn-active", "True"},
                                   {"lavaspawn-start-delay", "0.5"},
                                   {"lavaspawn-spawn-delay", "2.5"}});
    LavaSpawnController* spawner = Get<LavaSpawnController>(set);
    EXPECT_TRUE(spawner->active);
    EXPECT_FLOAT_EQ(spawner->startDelay, 0.5f);
    EXPECT_FLOAT_EQ(spawner->spawnDelay, 2.5f);

    // Text that does not parse reads as 0 and false; absent keys keep the defaults.
    GameObject* bad = MakeSpawner(0.0f, 0.0f, {{"lavaspawn-active", "yes"}, {"lavaspawn-start-delay", "soon"}});
    spawner = Get<LavaSpawnController>(bad);
    EXPECT_FALSE(spawner->active);
    EXPECT_FLOAT_EQ(spawner->startDelay, 0.0f);
    EXPECT_FLOAT_EQ(spawner->spawnDelay, 1.0f);
}

TEST_F(LavaTest, SpawnerBesideAWallLightsLess)
{
    Start();
    LoadCollision(4, 1, {0, 0, 1, 0});
    // x - 9 and x + 9 are probed: -8 sees the wall cell at 1, -24 sees nothing solid.
    GameObject* nearWall = MakeSpawner(-8.0f, 0.0f, {});
    GameObject* open = MakeSpawner(-24.0f, 0.0f, {});
    // The probing is done when the level is loaded, so the collision map and both spawners have to
    // exist before this call.
    core_->InvokeOnSystems("OnLevelLoaded", EmptyArgs());
    // The probes are at -17 and 1, and only the second meets the wall, so one solid side is enough
    // to cut the radius from 15 to 10.
    EXPECT_FLOAT_EQ(Get<LightEmitter>(nearWall)->Radius, 10.0f);
    EXPECT_FLOAT_EQ(Get<LightEmitter>(open)->Radius, 15.0f);
    // Neither is active: no throws.
    EXPECT_EQ(Get<Brain>(nearWall)->GetActions().GetCount(), 0u);
    EXPECT_EQ(Get<Brain>(open)->GetActions().GetCount(), 0u);
}

TEST_F(LavaTest, ActiveSpawnerThrowsAfterTheStartDelayThenEverySpawnDelay)
{
    // The prototype is written before Start so that it is already on disk when the world comes up.
    Write("res/prototypes/lavaball.gobj", kBallPrototype);
    Start();
    GameObject* set = MakeSpawner(40.0f, 20.0f,
                                  {{"lavaspawn-active", "true"},
                                   {"lavaspawn-start-delay", "0.5"},
                                   {"lavaspawn-spawn-delay", "1"}},
                                  3.0f);
    // The start delay counts from here. With 0.5 and then 1 second, throws are due at 0.5, 1.5 and
    // 2.5, and the steps below stop on either side of them: 0.45, 0.55, 1.45, 1.6 and 2.6.
    core_->InvokeOnSystems("OnLevelLoaded", EmptyArgs());

    Think(set, 0.45f);
    EXPECT_EQ(Balls().size(), 0u);
    Think(set, 0.1f);
    std::vector<GSlotMapKey> balls = Balls();
    ASSERT_EQ(balls.size(), 1u);
    GameObject* ball = objects_->GetObject(balls[0]);
    EXPECT_FLOAT_EQ(PositionOf(ball).x, 40.0f);
    EXPECT_FLOAT_EQ(PositionOf(ball).y, 20.0f);
    EXPECT_FLOAT_EQ(Get<ZDepth>(ball)->Value, 3.0f);
    EXPECT_FLOAT_EQ(Get<LavaBallController>(ball)->Lifetime, 3.0f);

    Think(set, 0.9f);
    EXPECT_EQ(Balls().size(), 1u);
    Think(set, 0.15f);
    EXPECT_EQ(Balls().size(), 2u);
    Think(set, 1.0f);
    // The first ball, thrown at about 0.5, would live until 3.5, so at 2.6 all three still count.
    EXPECT_EQ(Balls().size(), 3u);
}

TEST_F(LavaTest, InactiveSpawnerNeverThrows)
{
    // With the prototype in place, a missing ball can only be due to the spawner being inactive.
    Write("res/prototypes/lavaball.gobj", kBallPrototype);
    Start();
    GameObject* set = MakeSpawner(0.0f, 0.0f, {});
    core_->InvokeOnSystems("OnLevelLoaded", EmptyArgs());
    Think(set, 5.0f);
    EXPECT_EQ(Balls().size(), 0u);
    EXPECT_FLOAT_EQ(Get<LightEmitter>(set)->Radius, 15.0f);
}

TEST_F(LavaTest, SpawnerWithoutItsPartsIsHarmless)
{
    Start();
    PropertiesComponent* cell = new PropertiesComponent();
    cell->AddProperty("lavaspawn-active", "true");
    GameObject* bare = Make("lavaspawn", 0.0f, 0.0f, {cell, new LavaSpawnController()});
    core_->InvokeOnSystems("OnLevelLoaded", EmptyArgs());
    // The spawner may be told of a spawned object whose key names nothing, and has to cope without
    // one.
    bare->Invoke("OnObjectSpawned", ArgList{Variant(GSlotMapKey())});

    // Without a loaded prototype a throw makes nothing and the rhythm stops quietly.
    GameObject* set = MakeSpawner(0.0f, 0.0f, {{"lavaspawn-active", "true"}});
    // This reaches the bare spawner a second time as well as the new one.
    core_->InvokeOnSystems("OnLevelLoaded", EmptyArgs());
    Think(set, 1.0f);
    EXPECT_EQ(Balls().size(), 0u);
}

} // namespace
