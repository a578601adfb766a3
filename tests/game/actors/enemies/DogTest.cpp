/*
 * Takes a dog through patrolling, keeping a guard company, chasing, barking and being stunned on a
 * small tile floor. Step() first moves the dog and then lets its AI action decide, so a speed
 * chosen by the AI shows at once in VelocityOf() but shifts the dog only in the next step.
 * Contacts and calls are delivered directly, without waiting for the collision system to find
 * them. Barks are counted by a listener that joins the hub after the world has started and leaves
 * it before the world is torn down.
 */
#include "tests/game/actors/enemies/GuardBotWorld.h"

#include "engine/core/Brain.h"
#include "engine/world/actions/MoveAction.h"
#include "engine/world/audio/Voicebox.h"
#include "engine/world/physics/RigidBody.h"
#include "engine/world/render/ParticleEmitter.h"
#include "engine/world/render/Sprite.h"
#include "game/actors/enemies/DogAIAction.h"
#include "game/actors/enemies/DogController.h"
#include "game/actors/enemies/GuardController.h"

using namespace Tamrik;
using Morv::DogAIAction;
using Morv::DogController;
using Morv::GuardController;

namespace GuardBotTest
{

namespace
{

// Counts the barks heard on the hub.
class NoiseListener : public IInvocable
{
    TAMRIK_DECLARE_BINDINGS(NoiseListener)

public:
    void OnLoudNoise(float x, float y)
    {
        ++noises;
        lastX = x;
        lastY = y;
    }

    int noises = 0;
    float lastX = 0.0f;
    float lastY = 0.0f;
};

TAMRIK_DEFINE_BINDINGS(NoiseListener)

void NoiseListener::RegisterBindings(ClassBindings& table)
{
    // The name bound here is that of the event the fixture subscribes to, so the two must change
    // together.
    table.Bind<NoiseListener>("OnLoudNoise", &NoiseListener::OnLoudNoise);
}

} // namespace

class DogTest : public EnemyWorld
{
protected:
    // Row 3 lies directly above the floor tiles, which are in row 4.
    const float kFloorY = CellY(3);

    void StartLevel(const std::vector<int>& level = Floor())
    {
        // The hub and the tile map belong to the world, so it has to be started before either is
        // used.
        Start();
        LoadCollision(level);
        core_->GetEvents().Subscribe("OnLoudNoise", &noise_);
    }

    void TearDown() override
    {
        // The hub was given the address of a member of this fixture, so the listener is taken off
        // while both still exist. Without a started world there is no hub to leave. The prototype
        // test never subscribes and still passes through here.
        if (core_)
        {
            core_->GetEvents().Unsubscribe("OnLoudNoise", &noise_);
        }
        EnemyWorld::TearDown();
    }

    GameObject* MakeDog(float x, int facing = 1, float lineOfSight = 100.0f, RigidBody* body = nullptr)
    {
        DogController* controller = new DogController();
        // Later checks rest on these numbers: barking begins with 2 s on the timer and a stun with
        // 3 s. The walking and running speeds keep their defaults, which the tests expect to be 25
        // and 50.
        controller->LineOfSight = lineOfSight;
        controller->BarkTime = 2.0f;
        controller->StunTime = 3.0f;
        controller->facing = facing;
        std::vector<IComponent*> parts = {new TileCollider(), new Brain(),           controller,
                                          new Sprite(),       new ParticleEmitter(), new Voicebox()};
        // Only the tile contact test gives the dog a body; elsewhere the move action alone shifts
        // it.
        if (body)
        {
            parts.push_back(body);
        }
        GameObject* dog = Make("dog", x, kFloorY, parts);
        RefreshBoxes();
        return dog;
    }

    GameObject* MakeGuard(float x, int facing)
    {
        GuardController* controller = new GuardController();
        controller->facing = facing;
        GameObject* guard = Make("guard", x, kFloorY, {new TileCollider(), controller});
        RefreshBoxes();
        return guard;
    }

    static DogController* ControllerOf(GameObject* dog)
    {
        return dog->GetComponent<DogController>(DogController::kTypeId);
    }
    static GuardController* GuardOf(GameObject* guard)
    {
        return guard->GetComponent<GuardController>(GuardController::kTypeId);
    }
    static DogAIAction* AiOf(GameObject* dog) { return ControllerOf(dog)->GetAction(); }
    // This is the speed the move action applies, not that of a rigid body, which a dog here may
    // lack.
    static float VelocityOf(GameObject* dog) { return ControllerOf(dog)->GetMove()->velocityX; }

    // The dog's actions for one step, moving and thinking, as the brain runs them.
    void Step(GameObject* dog, float dt)
    {
        // The move comes first, so the AI judges the place the dog has reached. The boxes are
        // refreshed in between, or it would work with those of the previous position.
        ControllerOf(dog)->GetMove()->Update(dt);
        RefreshBoxes();
        AiOf(dog)->Update(dt);
        RefreshBoxes();
    }

    NoiseListener noise_;
};

TEST_F(DogTest, TakesThePrototypeSettingsAndStartsPatrolling)
{
    // Walking at 20 and running at 45 differ from the defaults of 25 and 50, so a setting that was
    // not read would show.
    Write("res/objects/dog.gobj",
          "<Object><Name>dog</Name><Transform/><Brain/><DogController>"
          "<WalkSpeed>20</WalkSpeed><RunSpeed>45</RunSpeed><LineOfSight>120</LineOfSight>"
          "<BarkTime>4</BarkTime><StunTime>6</StunTime></DogController></Object>");
    Start();
    GameObject* dog = objects_->CreateObject("dog.gobj");
    ASSERT_NE(dog, nullptr);
    DogController* c = ControllerOf(dog);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->GetId(), DogController::kTypeId);
    EXPECT_FLOAT_EQ(c->WalkSpeed, 20.0f);
    EXPECT_FLOAT_EQ(c->RunSpeed, 45.0f);
    EXPECT_FLOAT_EQ(c->LineOfSight, 120.0f);
    EXPECT_FLOAT_EQ(c->BarkTime, 4.0f);
    EXPECT_FLOAT_EQ(c->StunTime, 6.0f);
    Brain* brain = dog->GetComponent<Brain>(Brain::kTypeId);
    ASSERT_NE(c->GetAction(), nullptr);
    ASSERT_NE(c->GetMove(), nullptr);
    EXPECT_TRUE(brain->GetActions().Contains(c->GetAction()));
    EXPECT_TRUE(brain->GetActions().Contains(c->GetMove()));
    EXPECT_EQ(c->GetAction()->GetState(), DogAIAction::kPatrol);
    EXPECT_FLOAT_EQ(c->GetAction()->GetSight(), 120.0f);
    // Patrolling sets the walking speed when the dog is created, before any step.
    EXPECT_FLOAT_EQ(c->GetMove()->velocityX, 20.0f);
}

TEST_F(DogTest, PatrolTurnsAtALedgeOrASlopeAheadButNotOnFlatFloor)
{
    // Taking the floor tile from row 4 of column 11 makes a ledge, and tiles 2 and 3 in the dog's
    // own row are the slopes. Tile 1 there does not turn the dog, since a solid wall is noticed by
    // contact and not by this probe. A hole in column 12 is still out of reach.
    struct Case
    {
        int column; // what changes next to the dog's column 10, on its right
        int row;
        int tile;
        bool turns;
    };
    // The dog at the centre of column 10 probes 10 units ahead: column 11.
    const Case cases[] = {
        {11, 4, 0, true}, {11, 3, 2, true}, {11, 3, 3, true}, {11, 3, 1, false}, {12, 4, 0, false}};
    Start();
    core_->GetEvents().Subscribe("OnLoudNoise", &noise_);
    for (const Case& k : cases)
    {
        SCOPED_TRACE(testing::Message() << "column " << k.column << " row " << k.row << " tile " << k.tile);
        std::vector<int> level = Floor();
        SetTile(level, k.column, k.row, k.tile);
        // Each case has its own map, so the last one is unloaded first. That is why this test
        // calls Start() and subscribes by itself.
        tiles_->UnloadTileMap();
        LoadCollision(level);
        GameObject* dog = MakeDog(CellX(10), 1, 0.0f);
        Step(dog, 0.01f);
        // One step is enough, because the turn and the new speed are decided in the same update.
        EXPECT_EQ(ControllerOf(dog)->facing, k.turns ? -1 : 1);
        EXPECT_FLOAT_EQ(VelocityOf(dog), k.turns ? -25.0f : 25.0f);
        EXPECT_FALSE(AiOf(dog)->IsBlocked());
        objects_->DestroyObject(dog);
        Flush();
    }
}

TEST_F(DogTest, GoesToAGuardItSeesAndWalksAlongWithIt)
{
    StartLevel();
    GameObject* guard = MakeGuard(CellX(13), -1);
    GameObject* dog = MakeDog(CellX(10));
    Step(dog, 0.01f);
    DogAIAction* ai = AiOf(dog);
    EXPECT_EQ(ai->GetState(), DogAIAction::kGoToGuard);
    // The dog keeps the guard's key rather than a pointer, which lets it notice later that the
    // guard is gone.
    EXPECT_EQ(ai->GetGuard(), guard->GetId());
    EXPECT_EQ(ControllerOf(dog)->motion, DogController::kRunning);
    EXPECT_FLOAT_EQ(VelocityOf(dog), 50.0f);
    // Arriving within 10 units it takes the guard's facing and walks.
    MoveTo(dog, CellX(13) - 5.0f, kFloorY);
    Step(dog, 0.01f);
    EXPECT_EQ(ai->GetCompany(), DogAIAction::kWalkingAlong);
    EXPECT_EQ(ControllerOf(dog)->facing, -1);
    EXPECT_EQ(ControllerOf(dog)->motion, DogController::kWalking);
    // The guard walking away more than 100 units: the dog runs after it.
    MoveTo(guard, CellX(13) - 110.0f, kFloorY);
    Step(dog, 0.01f);
    EXPECT_EQ(ai->GetCompany(), DogAIAction::kCatchingUp);
    EXPECT_FLOAT_EQ(VelocityOf(dog), -50.0f);
    // The guard coming toward it from beyond 100 units: it stands and waits.
    MoveTo(guard, CellX(13) + 110.0f, kFloorY);
    GuardOf(guard)->facing = -1;
    Step(dog, 0.01f);
    EXPECT_EQ(ai->GetCompany(), DogAIAction::kWaiting);
    EXPECT_EQ(ControllerOf(dog)->motion, DogController::kStanding);
    EXPECT_EQ(ControllerOf(dog)->facing, 1);
    // A guard gone sends the dog back to patrolling.
    objects_->DestroyObject(guard);
    Flush();
    Step(dog, 0.01f);
    EXPECT_EQ(ai->GetState(), DogAIAction::kPatrol);
}

TEST_F(DogTest, ChasesEvenAHidingPlayerAndEveryBarkTurnsNearbyGuards)
{
    StartLevel();
    GameObject* player = MakePlayer(CellX(10) + 60.0f, kFloorY);
    PlayerOf(player)->hiding = true;
    // Within 500 units and 16 units of height of the dog, facing away from it.
    GameObject* near = MakeGuard(CellX(2), -1);
    GameObject* far = MakeGuard(CellX(10) - 100.0f, -1);
    // This guard fails on height alone: 100 units to the side is well within 500, but 20 units of
    // height is more than 16.
    MoveTo(far, CellX(10) - 100.0f, kFloorY + 20.0f);
    GameObject* dog = MakeDog(CellX(10));
    Step(dog, 0.01f);
    DogAIAction* ai = AiOf(dog);
    EXPECT_EQ(ai->GetState(), DogAIAction::kChase);
    EXPECT_EQ(ai->GetPlayer(), player->GetId());
    // The first bark comes in the very step that starts the chase.
    EXPECT_EQ(noise_.noises, 1);
    EXPECT_FLOAT_EQ(noise_.lastY, kFloorY);
    EXPECT_TRUE(dog->GetComponent<ParticleEmitter>(ParticleEmitter::kTypeId)->Active);
    EXPECT_EQ(GuardOf(near)->facing, 1);
    EXPECT_EQ(GuardOf(far)->facing, -1);
    // Beside the player it stops and barks; the dog never catches.
    MoveTo(dog, CellX(10) + 55.0f, kFloorY);
    Step(dog, 0.01f);
    EXPECT_EQ(ControllerOf(dog)->motion, DogController::kStanding);
    EXPECT_TRUE(ControllerOf(dog)->alertLook);
    EXPECT_EQ(noise_.noises, 2);
    Deliver(dog, Contact(player));
    EXPECT_EQ(PlayerOf(player)->catches, 0);
    // A player more than about 122.5 units away ends the chase.
    MoveTo(player, CellX(10) + 55.0f - 123.0f, kFloorY);
    Step(dog, 0.01f);
    EXPECT_EQ(ai->GetState(), DogAIAction::kPatrol);
    EXPECT_TRUE(ai->GetPlayer().IsNone());
}

TEST_F(DogTest, ARunningDogStopsOnlyBesideThePlayerAndTurnsOnlyOnceWellPastHim)
{
    // The dog runs left toward the player; b is the player's x minus the dog's.
    struct Case
    {
        // Negative means the player is still to the left, ahead of the dog. The dog stops
        // somewhere between 7.5 and 6.5 units before him, and turns back somewhere between 7.5 and
        // 9 units past him. In the gap it runs on, so it does not flip around the moment it
        // passes.
        float b;
        int motion;
        int facing;
    };
    const Case cases[] = {
        {-60.0f, DogController::kRunning, -1},  // ahead, far
        {-7.5f, DogController::kRunning, -1},   // ahead, just outside the stopping distance
        {-6.5f, DogController::kStanding, -1},  // beside him
        {7.5f, DogController::kRunning, -1},    // just passed him: not yet turned
        {9.0f, DogController::kRunning, 1},     // well past him: turns back
    };
    StartLevel();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.b);
        GameObject* player = MakePlayer(CellX(10) - 60.0f, kFloorY);
        GameObject* dog = MakeDog(CellX(10), -1);
        // The chase has to be running before the dog is placed, since the cases are about a dog
        // already at speed.
        Step(dog, 0.01f);
        ASSERT_EQ(AiOf(dog)->GetState(), DogAIAction::kChase);
        ASSERT_EQ(ControllerOf(dog)->motion, DogController::kRunning);
        ASSERT_EQ(ControllerOf(dog)->facing, -1);
        // For b = 9 the dog goes to 69 units left of column 10, with the player at 60, so he is 9
        // units behind it.
        MoveTo(dog, CellX(10) - 60.0f - c.b, kFloorY);
        // Only the AI is updated here. A whole Step() would first move the dog 0.5 units left at
        // its speed of 50, turning -7.5 into -7 and spoiling the distances.
        AiOf(dog)->Update(0.01f);
        EXPECT_EQ(ControllerOf(dog)->motion, c.motion);
        EXPECT_EQ(ControllerOf(dog)->facing, c.facing);
        EXPECT_EQ(AiOf(dog)->GetState(), DogAIAction::kChase);
        objects_->DestroyObject(player);
        objects_->DestroyObject(dog);
        Flush();
    }
}

TEST_F(DogTest, ABlockedChaseBarksUntilFiveSecondsAfterThePlayerWasLastInFront)
{
    // The floor ends right of column 11.
    StartLevel(Floor(0, 11));
    GameObject* player = MakePlayer(CellX(12) + 30.0f, kFloorY);
    GameObject* dog = MakeDog(CellX(11));
    Step(dog, 0.01f);
    DogAIAction* ai = AiOf(dog);
    ASSERT_EQ(ai->GetState(), DogAIAction::kChase);
    // The first step only starts the chase; the second finds no floor ahead and changes to barking
    // for the dog's BarkTime.
    Step(dog, 0.01f);
    EXPECT_EQ(ai->GetState(), DogAIAction::kBark);
    EXPECT_FLOAT_EQ(ai->GetTimer(), 2.0f);
    EXPECT_EQ(ControllerOf(dog)->motion, DogController::kStanding);
    // Seen in front: the barking lasts 5 s from now.
    Step(dog, 0.5f);
    // Without the sighting, 1.5 s of the first 2 s would be left. Seeing the player sets the timer
    // anew.
    EXPECT_FLOAT_EQ(ai->GetTimer(), 5.0f);
    const int noises = noise_.noises;
    EXPECT_GT(noises, 1);
    // The player gone: back to patrolling, the alert effect off.
    objects_->DestroyObject(player);
    Flush();
    // Losing the player ends the barking at once, with almost 5 s still on the timer.
    Step(dog, 0.01f);
    EXPECT_EQ(ai->GetState(), DogAIAction::kPatrol);
    EXPECT_FLOAT_EQ(ai->GetTimer(), 0.0f);
    EXPECT_FALSE(dog->GetComponent<ParticleEmitter>(ParticleEmitter::kTypeId)->Active);
}

TEST_F(DogTest, TheWhipStunsItForItsStunTimeAndIsDestroyed)
{
    StartLevel();
    GameObject* dog = MakeDog(CellX(10));
    GameObject* whip = Make("whip-collision", CellX(10), kFloorY, {new TileCollider()});
    // The key is taken now because the whip's pointer is no longer valid once Flush() has removed
    // it.
    const GSlotMapKey whipKey = whip->GetId();
    // Same place and same parts as the whip, so only the name tells them apart.
    GameObject* other = Make("rope", CellX(10), kFloorY, {new TileCollider()});
    Deliver(dog, Contact(other));
    EXPECT_EQ(AiOf(dog)->GetState(), DogAIAction::kPatrol);
    Deliver(dog, Contact(whip));
    Flush();
    EXPECT_EQ(objects_->GetObject(whipKey), nullptr);
    DogAIAction* ai = AiOf(dog);
    EXPECT_EQ(ai->GetState(), DogAIAction::kStunned);
    EXPECT_FLOAT_EQ(ai->GetTimer(), 3.0f);
    EXPECT_EQ(ControllerOf(dog)->motion, DogController::kStanding);
    EXPECT_FALSE(ControllerOf(dog)->alertLook);
    EXPECT_FLOAT_EQ(VelocityOf(dog), 0.0f);
    // This leaves about 0.1 s of the 3 s stun, and the next 0.2 s runs past it.
    Step(dog, 2.9f);
    EXPECT_EQ(ai->GetState(), DogAIAction::kStunned);
    Step(dog, 0.2f);
    EXPECT_EQ(ai->GetState(), DogAIAction::kPatrol);
    EXPECT_FLOAT_EQ(VelocityOf(dog), 25.0f);
}

TEST_F(DogTest, TileContactsBlockAtWallsAndLandOnFloors)
{
    StartLevel();
    RigidBody* body = new RigidBody();
    GameObject* dog = MakeDog(CellX(10), 1, 100.0f, body);
    body->SetVelocity(Vector3(0.0f, 40.0f, 0.0f, 0.0f));
    // Set after the dog was made, so the 500 that returns at the end cannot have been noted at
    // creation.
    body->SetGravity(Vector3(0.0f, 500.0f, 0.0f, 0.0f));
    // A contact that does not hold (the edge between two solid tiles, met on a fast
    // landing) is no wall.
    Manifold inner = Contact(nullptr, 1, Vector3(-1.0f, 0.0f, 0.0f, 0.0f));
    inner.colliding = false;
    Deliver(dog, inner);
    EXPECT_FALSE(AiOf(dog)->IsBlocked());
    Deliver(dog, Contact(nullptr, 1, Vector3(-1.0f, 0.0f, 0.0f, 0.0f)));
    EXPECT_TRUE(AiOf(dog)->IsBlocked());
    EXPECT_FALSE(ControllerOf(dog)->grounded);
    // Read after the wall contacts, so the difference below is the landing's alone: it lifts the
    // dog by 0.05.
    const float y = PositionOf(dog).y;
    Deliver(dog, Contact(nullptr, 1, Vector3(0.0f, -1.0f, 0.0f, 0.0f)));
    EXPECT_TRUE(ControllerOf(dog)->grounded);
    EXPECT_FLOAT_EQ(body->Velocity.y, 0.0f);
    EXPECT_FLOAT_EQ(body->Gravity.y, 0.0f);
    EXPECT_NEAR(PositionOf(dog).y, y - 0.05f, 1e-4f);
    dog->Invoke("OnNotGrounded");
    EXPECT_FALSE(ControllerOf(dog)->grounded);
    // Landing sets gravity to zero but remembers it, so that a dog losing its floor can fall
    // again.
    EXPECT_FLOAT_EQ(body->Gravity.y, 500.0f);
}

TEST_F(DogTest, MissingPartsAndBadCallsNeverCrash)
{
    StartLevel();
    // No brain, sprite, emitter or voice box: the dog has no actions and ignores calls.
    DogController* bare = new DogController();
    GameObject* lone = Make("dog", 0.0f, kFloorY, {bare});
    EXPECT_EQ(bare->GetAction(), nullptr);
    EXPECT_EQ(bare->GetMove(), nullptr);
    bare->OnCollision(nullptr);
    bare->OnStun();
    bare->OnAlertEnd();
    bare->OnPlayerEscaped();
    bare->OnNotGrounded();
    bare->Bark();
    // Barking needs neither a voice box nor an emitter to be heard on the hub.
    EXPECT_EQ(noise_.noises, 1);
    lone->Invoke("OnPlayerVisible", ArgList{Variant(GSlotMapKey())});
    // Unknown or absent targets leave a working dog where it was.
    GameObject* dog = MakeDog(CellX(10));
    // The first call carries an empty key, the second no argument at all.
    dog->Invoke("OnPlayerVisible", ArgList{Variant(GSlotMapKey())});
    dog->Invoke("OnGuardFound");
    EXPECT_EQ(AiOf(dog)->GetState(), DogAIAction::kPatrol);
    // A guard key that is not a guard: the dog goes there, then falls back to patrolling.
    dog->Invoke("OnGuardFound", ArgList{Variant(lone->GetId())});
    EXPECT_EQ(AiOf(dog)->GetState(), DogAIAction::kGoToGuard);
    Step(dog, 0.01f);
    EXPECT_EQ(AiOf(dog)->GetState(), DogAIAction::kPatrol);
    // Its action ends once the dog is gone.
    DogAIAction orphan(dog->GetId(), 10.0f);
    objects_->DestroyObject(dog);
    Flush();
    EXPECT_EQ(orphan.Update(0.1f), GameAction::kFinished);
    orphan.Chase(GSlotMapKey());
    orphan.BarkFor(1.0f);
    orphan.EndAlert();
}

} // namespace GuardBotTest
