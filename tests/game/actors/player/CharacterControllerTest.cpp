/*
 * Checks the player's character component by sending it the messages it gets in play, then reading
 * its public flags, the other components of its object and a log of the events it raised. Contacts
 * go in through OnCollision as the address of a Manifold, key changes through Action, and catches
 * through OnPlayerAttemptCatch. No frame runs unless a test calls Step or updates one system
 * itself, so each test decides when destroyed objects vanish, when a sound ends and when actions
 * run. The two jump tests at the end empty the Brain first and drive a JumpAction alone.
 */
#include "tests/game/actors/player/PlayerTestSupport.h"

#include "engine/core/Brain.h"
#include "engine/world/base/Transform.h"
#include "engine/world/base/ZDepth.h"
#include "engine/world/physics/Manifold.h"
#include "engine/world/physics/RigidBody.h"
#include "engine/world/physics/TileCollider.h"
#include "engine/world/render/Sprite.h"
#include "game/actors/player/JumpAction.h"
#include "game/actors/player/PlayerAIAction.h"

using namespace Tamrik;
using Morv::CharacterController;

namespace PlayerTest
{

// The two ids are declared in different classes and have to stay equal; a mismatch stops the build
// here instead of showing up at run time.
static_assert(CharacterController::kTypeId == SoundSystem::kListenerComponentId,
              "the sound system listens from the player's component");

namespace
{

// An object contact sets the other collider and leaves the normal and the tile value at their
// defaults. The tests pass on the address of their own copy, which has to live until Invoke
// returns.
Manifold ContactWith(GameObject* other)
{
    Manifold m;
    m.colliding = true;
    m.other = other->GetComponent<TileCollider>(TileCollider::kTypeId);
    return m;
}

// A tile contact sets a normal and a tile value but no other collider. Y grows downwards, so a
// normalY of -1 is a floor pushing up and 1 is a ceiling pushing down.
Manifold TileContact(float normalY)
{
    Manifold m;
    m.colliding = true;
    m.normal = Vector3(0.0f, normalY, 0.0f, 0.0f);
    m.tileValue = 1;
    return m;
}

} // namespace

// Puts the player at column 2, row 2 before each test. That is cell 2 + 2 * 6 = 14, which is
// empty, with the solid cell 20 right under it.
class CharacterControllerTest : public PlayerWorld
{
protected:
    void SetUp() override
    {
        PlayerWorld::SetUp();
        // Open floor: row 3 solid.
        Start(6, 5, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0});
        MakePlayer(2, 2);
        // An event that a test counts has to be named here before it is raised, and checks on the
        // whole of log_.calls depend on this list too.
        Listen({"OnPlayerCaught", "OnPlayerTurnOver", "OnPlayerGetCoin", "OnPlayerGetFact", "OnPlayerGetArtifact",
                "OnLevelWin", "OnBossWin", "OnNoAlarmWin", "OnPlayerLightChange", "OnSuspendBrains",
                "OnJumpActionStop"});
    }
};

// The three names are chosen to be close to each other: "arti-fact" must not pass for the
// artifact, nor "coins" for a coin.
TEST_F(CharacterControllerTest, CollectiblesAreRecognisedByExactName)
{
    GameObject* coin = MakeThing("coin", 3, 2);
    GameObject* fact = MakeThing("arti-fact", 4, 2);
    GameObject* other = MakeThing("coins", 1, 2);
    // The keys are copied now because the coin's pointer is no longer usable once the object has
    // been destroyed.
    const GSlotMapKey coinKey = coin->GetId();
    const GSlotMapKey factKey = fact->GetId();

    Manifold m = ContactWith(coin);
    player_->Invoke("OnCollision", ArgList{Variant(static_cast<const void*>(&m))});
    m = ContactWith(fact);
    player_->Invoke("OnCollision", ArgList{Variant(static_cast<const void*>(&m))});
    m = ContactWith(other);
    player_->Invoke("OnCollision", ArgList{Variant(static_cast<const void*>(&m))});
    // Runs the object manager for zero seconds so that a destroyed object is really gone before
    // Find is asked for it.
    objects_->Update(0.0f);

    EXPECT_EQ(log_.Count("OnPlayerGetCoin"), 1);
    EXPECT_EQ(log_.Count("OnPlayerGetFact"), 1);
    EXPECT_EQ(GameObjectManager::Find(coinKey), nullptr);
    // A touched fact is reported but stays in the world, unlike the coin.
    EXPECT_NE(GameObjectManager::Find(factKey), nullptr);
    // Three contacts gave two events, so "coins" raised none of those listened to.
    EXPECT_EQ(log_.calls.size(), 2u);
}

TEST_F(CharacterControllerTest, TheGoalArtifactIsTakenOnceAndHidden)
{
    GameObject* artifact = MakeThing("artifact", 3, 2);
    Manifold m = ContactWith(artifact);
    player_->Invoke("OnCollision", ArgList{Variant(static_cast<const void*>(&m))});
    // The same contact arrives again, as it would while the two bodies still overlap; it must not
    // raise a second event.
    player_->Invoke("OnCollision", ArgList{Variant(static_cast<const void*>(&m))});

    EXPECT_EQ(log_.Count("OnPlayerGetArtifact"), 1);
    EXPECT_TRUE(c_->carryingArtifact);
    EXPECT_EQ(c_->artifact, artifact->GetId());
    EXPECT_FALSE(artifact->GetComponent<Sprite>(Sprite::kTypeId)->Visible);

    // A capture does not give it back.
    c_->Reset();
    EXPECT_TRUE(c_->carryingArtifact);
}

// The caught flag is set by hand, so the contact is refused because of the flag alone, without a
// fail sound or an event from a real catch.
TEST_F(CharacterControllerTest, ContactsAreIgnoredWhileCaught)
{
    GameObject* coin = MakeThing("coin", 3, 2);
    c_->caught = true;
    Manifold m = ContactWith(coin);
    player_->Invoke("OnCollision", ArgList{Variant(static_cast<const void*>(&m))});
    objects_->Update(0.0f);
    EXPECT_EQ(log_.Count("OnPlayerGetCoin"), 0);
    EXPECT_NE(GameObjectManager::Find(coin->GetId()), nullptr);
    // A null manifold is ignored too.
    c_->caught = false;
    // With caught cleared again, the null pointer is the one reason left for nothing to happen.
    player_->Invoke("OnCollision", ArgList{Variant(static_cast<const void*>(nullptr))});
    EXPECT_TRUE(log_.calls.empty());
}

// What a contact does depends on the normal and on the sign of the vertical velocity together.
// Positive y is falling and negative y is rising, so the same floor contact lands a body moving at
// 40 but not one moving at -40.
TEST_F(CharacterControllerTest, TileContactsLandAndBumpTheHead)
{
    RigidBody* body = player_->GetComponent<RigidBody>(RigidBody::kTypeId);

    // Falling onto a floor: landed and stopped.
    c_->jumping = c_->climbing = true;
    body->SetVelocity(Vector3(5.0f, 40.0f));
    Manifold floor = TileContact(-1.0f);
    player_->Invoke("OnCollision", ArgList{Variant(static_cast<const void*>(&floor))});
    EXPECT_TRUE(c_->grounded);
    EXPECT_FALSE(c_->jumping);
    EXPECT_FALSE(c_->climbing);
    // Landing also removes the sideways speed of 5, not just the fall.
    EXPECT_EQ(Velocity().x, 0.0f);

    // A floor contact while rising clears only climbing.
    c_->grounded = false;
    c_->jumping = c_->climbing = true;
    body->SetVelocity(Vector3(0.0f, -40.0f));
    player_->Invoke("OnCollision", ArgList{Variant(static_cast<const void*>(&floor))});
    EXPECT_FALSE(c_->grounded);
    EXPECT_TRUE(c_->jumping);
    EXPECT_FALSE(c_->climbing);
    // The upward speed survives, so a jump that starts while the feet still touch the floor is not
    // cut off by that contact.
    EXPECT_EQ(Velocity().y, -40.0f);

    // A ceiling while rising stops the body.
    Manifold ceiling = TileContact(1.0f);
    player_->Invoke("OnCollision", ArgList{Variant(static_cast<const void*>(&ceiling))});
    EXPECT_EQ(Velocity().y, 0.0f);
}

// One flag at a time is enough to refuse the catch; only the row with all three false expects an
// event.
TEST_F(CharacterControllerTest, AttemptCatchIsRefusedWhileHidingCaughtOrInvulnerable)
{
    struct Case
    {
        bool hiding, caught, invulnerable;
        int expected;
    };
    const Case cases[] = {{false, false, false, 1}, {true, false, false, 0}, {false, true, false, 0},
                          {false, false, true, 0}};
    for (const Case& test : cases)
    {
        // Reset comes before the flags are set, since it would wipe them, and it also clears what
        // the catch in the first row left behind.
        c_->Reset();
        c_->caught = test.caught;
        c_->hiding = test.hiding;
        c_->invulnerable = test.invulnerable;
        // Without this the event from the first row would be counted again in the rows that expect
        // 0.
        log_.calls.clear();
        player_->Invoke("OnPlayerAttemptCatch");
        EXPECT_EQ(log_.Count("OnPlayerCaught"), test.expected)
            << test.hiding << test.caught << test.invulnerable;
    }
}

// Two guards may reach the player in the same frame. The first message sets caught at once,
// without waiting for a Step, and that flag turns the second one away.
TEST_F(CharacterControllerTest, TwoCatchesInOneFrameCatchOnce)
{
    player_->Invoke("OnPlayerAttemptCatch");
    player_->Invoke("OnPlayerAttemptCatch");
    EXPECT_EQ(log_.Count("OnPlayerCaught"), 1);
    EXPECT_TRUE(c_->caught);
}

// The new state comes back through the Variant, so the caller needs no second query. The first
// toggle answers true, which shows that the mode starts switched off.
TEST_F(CharacterControllerTest, SuperToggleFlipsAndAnswers)
{
    Variant result;
    ASSERT_TRUE(player_->Invoke("OnPlayerSuperToggle", result));
    EXPECT_TRUE(result.ToBool());
    ASSERT_TRUE(player_->Invoke("OnPlayerSuperToggle", result));
    EXPECT_FALSE(result.ToBool());
}

// The turn over is not raised by the catch itself but when the fail sound has ended, which the
// sound system finds out in its Update.
TEST_F(CharacterControllerTest, TheFailSoundEndsInTurnOver)
{
    Action(CharacterController::kActionRight, 1);
    player_->Invoke("OnPlayerAttemptCatch");
    EXPECT_TRUE(c_->caught);
    // The catch drops held keys, so the Right pressed before it no longer acts.
    EXPECT_FALSE(c_->rightHeld);
    // Input is ignored until the continue.
    Action(CharacterController::kActionLeft, 1);
    EXPECT_FALSE(c_->leftHeld);

    EXPECT_EQ(log_.Count("OnPlayerTurnOver"), 0);
    sound_->Update(0.1f);
    EXPECT_EQ(log_.Count("OnPlayerTurnOver"), 1);
    // A further update must not announce the end of the same sound twice.
    sound_->Update(0.1f);
    EXPECT_EQ(log_.Count("OnPlayerTurnOver"), 1);
}

// The sound outlives the object that started it, so its end has to cope with a player that can no
// longer be found.
TEST_F(CharacterControllerTest, AGonePlayerHearsNoFailSound)
{
    player_->Invoke("OnPlayerAttemptCatch");
    objects_->DestroyObject(player_->GetId());
    objects_->Update(0.0f);
    // The Update above has destroyed the object, so the fixture's pointer would dangle from here
    // on.
    player_ = nullptr;
    sound_->Update(0.1f);
    EXPECT_EQ(log_.Count("OnPlayerTurnOver"), 0);
}

// Pressing Right clears Left, and letting Right go does not bring Left back although that key was
// never released. Both flags are therefore false at the end.
TEST_F(CharacterControllerTest, OppositeDirectionsReplaceEachOther)
{
    Action(CharacterController::kActionLeft, 1);
    Action(CharacterController::kActionRight, 1);
    EXPECT_TRUE(c_->rightHeld);
    EXPECT_FALSE(c_->leftHeld);
    Action(CharacterController::kActionRight, 0);
    EXPECT_FALSE(c_->rightHeld);
    EXPECT_FALSE(c_->leftHeld);

    // Other states and actions change nothing.
    Action(CharacterController::kActionUp, 2);
    Action(0x1234u, 1);
    EXPECT_FALSE(c_->upHeld);
}

// The press comes before swinging is set, so it counts as a press in the air. The release then
// finds the character swinging and arms a cooldown of 0.25 seconds, besides clearing the press and
// sending the usual stop to a running jump.
TEST_F(CharacterControllerTest, ReleasingJumpWhileSwingingArmsTheRegrabCooldown)
{
    c_->grounded = false;
    Action(CharacterController::kActionJump, 1);
    EXPECT_TRUE(c_->jumpPressedAirborne);
    c_->swinging = true;
    Action(CharacterController::kActionJump, 0);
    EXPECT_FLOAT_EQ(c_->regrabCooldown, 0.25f);
    EXPECT_FALSE(c_->jumpPressedAirborne);
    EXPECT_EQ(log_.Count("OnJumpActionStop"), 1);
}

// The artifact goes to the centre of the tile that holds probePoint, not to the point itself: the
// 3 units added to x must not show in the result. It is also made visible again, since taking it
// had hidden it.
TEST_F(CharacterControllerTest, LevelWinPutsTheCarriedArtifactOnThePlayersTile)
{
    // Without a carried artifact nothing moves.
    core_->GetEvents().Send("OnLevelWin");

    GameObject* artifact = MakeThing("artifact", 5, 0);
    c_->TakeArtifact(artifact->GetId());
    c_->probePoint = CellCentre(2, 2);
    c_->probePoint.x += 3.0f;
    core_->GetEvents().Send("OnLevelWin");
    const Vector3 p = artifact->GetComponent<Transform>(Transform::kTypeId)->GetPosition();
    EXPECT_FLOAT_EQ(p.x, CellCentre(2, 2).x);
    EXPECT_FLOAT_EQ(p.y, CellCentre(2, 2).y);
    EXPECT_TRUE(artifact->GetComponent<Sprite>(Sprite::kTypeId)->Visible);
}

// The continue has to undo each change the caught sequence made to the body: ghosting, depth,
// rotation and gravity.
TEST_F(CharacterControllerTest, ContinueResetsTheCharacterAndRestartsItsAction)
{
    player_->Invoke("OnPlayerAttemptCatch");
    // Gives the control action a frame to run the caught sequence; without it there would be
    // nothing to restore.
    Step();
    TileCollider* collider = player_->GetComponent<TileCollider>(TileCollider::kTypeId);
    EXPECT_TRUE(collider->Ghost);
    EXPECT_FLOAT_EQ(player_->GetComponent<ZDepth>(ZDepth::kTypeId)->Value, 20.0f);

    objects_->Invoke("OnLevelContinued");
    EXPECT_FALSE(c_->caught);
    EXPECT_FALSE(collider->Ghost);
    EXPECT_FALSE(collider->StaticGhost);
    EXPECT_FLOAT_EQ(player_->GetComponent<ZDepth>(ZDepth::kTypeId)->Value, 0.0f);
    EXPECT_EQ(player_->GetComponent<Transform>(Transform::kTypeId)->GetRotation(), 0.0f);
    EXPECT_FLOAT_EQ(player_->GetComponent<RigidBody>(RigidBody::kTypeId)->GetGravity().y, 500.0f);
    Brain* brain = player_->GetComponent<Brain>(Brain::kTypeId);
    // One action, and one whose caught sequence has not started: a leftover from before the
    // continue would still count as caught.
    ASSERT_EQ(brain->GetActions().GetCount(), 1u);
    EXPECT_FALSE(static_cast<Morv::PlayerAIAction*>(brain->GetActions().GetFront())->IsCaughtStarted());
    EXPECT_EQ(log_.calls.back(), "OnSuspendBrains False");
}

// A catch clears the action states and the continue clears them again, but the keys the
// player still holds act again at once: a Left held through the catch walks left after it,
// not only once it is let go and pressed anew. Keys pressed or let go while caught count as
// the hands hold them at the continue; a held JUMP waits for a new press, as on landing.
TEST_F(CharacterControllerTest, ControlsStillHeldAtAContinueActAgainAtOnce)
{
    typedef CharacterController CC;
    // Each pair holds an action id and its state, 1 for pressed and 0 for released. The flags are
    // the held states expected after the continue.
    struct Case
    {
        const char* name;
        std::vector<std::pair<unsigned, int>> before, whileCaught;
        bool left, right, up, down, jump;
    };
    const Case cases[] = {
        {"Left held through the catch", {{CC::kActionLeft, 1}}, {}, true, false, false, false, false},
        {"Left let go while caught", {{CC::kActionLeft, 1}}, {{CC::kActionLeft, 0}}, false, false, false, false, false},
        {"Right pressed while caught over a held Left",
         {{CC::kActionLeft, 1}},
         {{CC::kActionRight, 1}},
         false,
         true,
         false,
         false,
         false},
        {"Right pressed and let go over a held Left: neither, as in play",
         {{CC::kActionLeft, 1}},
         {{CC::kActionRight, 1}, {CC::kActionRight, 0}},
         false,
         false,
         false,
         false,
         false},
        {"Up and Down", {{CC::kActionUp, 1}}, {{CC::kActionDown, 1}}, false, false, true, true, false},
        {"JUMP held", {{CC::kActionJump, 1}}, {}, false, false, false, false, true},
    };
    // The cases share one player, so each has to leave it uncaught and with no key down for the
    // next.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        for (const auto& action : c.before)
        {
            Action(action.first, action.second);
        }
        player_->Invoke("OnPlayerAttemptCatch");
        ASSERT_TRUE(c_->caught);
        EXPECT_FALSE(c_->leftHeld || c_->rightHeld || c_->upHeld || c_->downHeld || c_->jumpHeld);
        for (const auto& action : c.whileCaught)
        {
            Action(action.first, action.second);
        }
        EXPECT_FALSE(c_->leftHeld || c_->rightHeld || c_->upHeld || c_->downHeld || c_->jumpHeld)
            << "keys act while caught";
        objects_->Invoke("OnLevelContinued");
        ASSERT_FALSE(c_->caught);
        EXPECT_EQ(c.left, c_->leftHeld);
        EXPECT_EQ(c.right, c_->rightHeld);
        EXPECT_EQ(c.up, c_->upHeld);
        EXPECT_EQ(c.down, c_->downHeld);
        EXPECT_EQ(c.jump, c_->jumpHeld);
        // A held JUMP is known to be held but is not armed, so it cannot start a jump by itself.
        EXPECT_EQ(!c.jump, c_->jumpArmed) << "a held JUMP jumps only when pressed again";
        EXPECT_FALSE(c_->downPressed) << "a held Down hides only when pressed again";
        // Every key let go again before the next case.
        for (unsigned action : {CC::kActionLeft, CC::kActionRight, CC::kActionUp, CC::kActionDown, CC::kActionJump})
        {
            Action(action, 0);
        }
        // A frame with no key held lets the control action settle before the next case.
        Step();
    }
}

// A jump sets the upward speed and turns gravity off as soon as it is added. Released at -100, it
// halves the speed to -50 and ends within the same Update.
TEST_F(CharacterControllerTest, JumpActionHalvesAnEarlyRelease)
{
    RigidBody* body = player_->GetComponent<RigidBody>(RigidBody::kTypeId);
    Morv::JumpAction* jump = new Morv::JumpAction(200.0f, player_->GetId());
    Brain* brain = player_->GetComponent<Brain>(Brain::kTypeId);
    // Removes the control action, which would otherwise act on the same body.
    brain->GetActions().Clear();
    brain->GetActions().Add(jump);
    EXPECT_FLOAT_EQ(Velocity().y, -200.0f);
    EXPECT_EQ(body->GetGravity().y, 0.0f);
    brain->GetActions().Update(0.1f);
    EXPECT_EQ(brain->GetActions().GetCount(), 1u);

    // Another object's release does not stop it; the player's does.
    core_->GetEvents().SendWithArgs("OnJumpActionStop", ArgList{Variant(GSlotMapKey())});
    EXPECT_FALSE(jump->IsStopping());
    body->SetVelocity(Vector3(0.0f, -100.0f));
    Action(CharacterController::kActionJump, 0);
    brain->GetActions().Update(0.1f);
    EXPECT_FLOAT_EQ(Velocity().y, -50.0f);
    EXPECT_TRUE(brain->GetActions().IsEmpty());
}

// A velocity of 30 is already downwards, so the jump is over. The value stays 30 rather than
// becoming 15, because halving belongs to an early release.
TEST_F(CharacterControllerTest, JumpHeldToTheTopEndsWithoutHalving)
{
    Brain* brain = player_->GetComponent<Brain>(Brain::kTypeId);
    brain->GetActions().Clear();
    brain->GetActions().Add(new Morv::JumpAction(200.0f, player_->GetId()));
    player_->GetComponent<RigidBody>(RigidBody::kTypeId)->SetVelocity(Vector3(0.0f, 30.0f));
    brain->GetActions().Update(0.1f);
    EXPECT_FLOAT_EQ(Velocity().y, 30.0f);
    EXPECT_TRUE(brain->GetActions().IsEmpty());
}

} // namespace PlayerTest
