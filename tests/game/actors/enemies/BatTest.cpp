#include "tests/game/actors/enemies/EnemyTestSupport.h"

#include "engine/world/physics/Physics.h"
#include "engine/world/physics/RigidBody.h"
#include "engine/world/render/Sprite.h"
#include "game/actors/enemies/BatAIAction.h"
#include "game/actors/enemies/BatController.h"

#include <algorithm>
#include <cmath>

using namespace Tamrik;
using Morv::BatAIAction;
using Morv::BatController;

namespace
{

const float kFrame = 1.0f / 60.0f;

class BatTest : public EnemyTest::EnemyWorldTest
{
protected:
    GameObject* MakeBat(float x, float y, float gravityY = -500.0f, bool withBody = true)
    {
        std::vector<IComponent*> parts = {new Sprite(), new TileCollider(), new Brain(), new BatController()};
        if (withBody)
        {
            RigidBody* body = new RigidBody();
            // Gravity goes in before Make(), because the controller already holds it as its saved
            // gravity once the bat is made.
            body->SetGravity(Vector3(0.0f, gravityY));
            parts.push_back(body);
        }
        return Make("bat", x, y, parts);
    }

    static BatAIAction* ActionOf(GameObject* bat) { return Get<BatController>(bat)->GetAction(); }
    static Vector3 VelocityOf(GameObject* bat) { return Get<RigidBody>(bat)->GetVelocity(); }

    static void Hit(GameObject* bat, const Manifold& contact)
    {
        // The contact travels as an untyped pointer, so the manifold must live until Invoke()
        // returns. A temporary passed to Hit() does.
        bat->Invoke("OnCollision", ArgList{Variant(static_cast<const void*>(&contact))});
    }
};

TEST_F(BatTest, SwoopsAtAPlayerBelowWithTheSpeedGravityStopsAtItsDepth)
{
    Start();
    GameObject* bat = MakeBat(0.0f, 0.0f);
    MakeActor("player", 10.0f, 50.0f);
    ASSERT_NE(ActionOf(bat), nullptr);
    EXPECT_EQ(ActionOf(bat)->GetState(), BatAIAction::kResting);

    Think(bat, kFrame); // never swooped: no rest first
    EXPECT_EQ(ActionOf(bat)->GetState(), BatAIAction::kFlying);
    EXPECT_FLOAT_EQ(VelocityOf(bat).x, 12.0f); // drifting toward the player
    // Coming to rest at depth d against gravity g takes a speed of sqrt(2 * g * d), here sqrt(2 *
    // 500 * 50) = 223.607.
    EXPECT_NEAR(VelocityOf(bat).y, 223.607f, 0.01f);

    // This bat is 90 units to the side of the first player, out of its reach, so it answers to the
    // second one, 10 units to its left, and the drift changes sign.
    GameObject* other = MakeBat(100.0f, 0.0f);
    MakeActor("player", 90.0f, 50.0f);
    Think(other, kFrame);
    EXPECT_FLOAT_EQ(VelocityOf(other).x, -12.0f);
}

TEST_F(BatTest, SwoopUnderPhysicsBottomsOutAtThePlayersDepth)
{
    Start();
    const float drops[] = {20.0f, 50.0f, 90.0f};
    for (float drop : drops)
    {
        SCOPED_TRACE(testing::Message() << "player " << drop << " below");
        Physics physics;
        GameObject* bat = MakeBat(0.0f, 0.0f);
        GameObject* player = MakeActor("player", 10.0f, drop);
        RigidBody* body = Get<RigidBody>(bat);
        body->SetInverseMass(1.0f);
        physics.Register(bat->GetId(), body, nullptr);
        Think(bat, kFrame);
        ASSERT_EQ(ActionOf(bat)->GetState(), BatAIAction::kFlying);

        float deepest = 0.0f;
        // Stops once the bat rises at 100 units a second, well after the turn. The deepest swoop
        // starts at 300, turns after 0.6 s and gets there after 0.8 s, about 48 frames, so the
        // limit of 240 only ends a swoop that never turns.
        for (int frame = 0; frame < 240 && VelocityOf(bat).y > -100.0f; ++frame)
        {
            physics.Update(kFrame);
            deepest = std::max(deepest, PositionOf(bat).y);
        }
        // The fixed steps stop a little short or long of the exact depth.
        EXPECT_NEAR(deepest, drop, 3.0f);
        EXPECT_LT(PositionOf(bat).y, deepest); // on its way back up
        objects_->DestroyObject(bat);
        objects_->DestroyObject(player);
        Flush();
    }
}

TEST_F(BatTest, SeesOnlyInsideItsTwoSearchAreas)
{
    // The cases sit on either side of an edge. At y 16 the box spans 8 to 24 and is missed, at 17
    // it reaches 25 and is seen. At 107 its top is at 99 and still seen, at 109 it is at 101 and
    // missed.
    struct Case
    {
        float x, y;
        bool swoops;
    };
    // The player's box is 16 by 16, so its centre may lie 8 beyond an area's edge.
    const Case cases[] = {
        {0.0f, 16.0f, false}, {0.0f, 17.0f, true},   {0.0f, -30.0f, false}, {55.0f, 40.0f, true},
        {-55.0f, 40.0f, true}, {57.0f, 40.0f, false}, {0.0f, 107.0f, true}, {0.0f, 109.0f, false},
    };
    Start();
    for (const Case& c : cases)
    {
        GameObject* bat = MakeBat(0.0f, 0.0f);
        GameObject* player = MakeActor("player", c.x, c.y);
        Think(bat, kFrame);
        EXPECT_EQ(ActionOf(bat)->GetState(), c.swoops ? BatAIAction::kFlying : BatAIAction::kResting)
            << c.x << ", " << c.y;
        if (c.swoops)
        {
            // The speed follows the player's centre, not the part of the box that was seen: for y
            // 17 it is sqrt(17000), about 130.4.
            EXPECT_NEAR(VelocityOf(bat).y, std::sqrt(1000.0f * c.y), 0.01f);
        }
        // Both must be gone before the next case, or its bat could see the player of this one.
        objects_->DestroyObject(bat);
        objects_->DestroyObject(player);
        Flush();
    }
}

TEST_F(BatTest, RestsTwoSecondsAfterLandingUnderTheCeiling)
{
    Start();
    GameObject* bat = MakeBat(0.0f, 0.0f);
    MakeActor("player", 0.0f, 50.0f);
    Think(bat, kFrame);
    ASSERT_EQ(ActionOf(bat)->GetState(), BatAIAction::kFlying);

    // Falling, a ceiling contact changes nothing; rising, it stops the bat.
    Hit(bat, TileContact(bat, 1, Vector3(0.0f, 1.0f)));
    EXPECT_GT(VelocityOf(bat).y, 0.0f);
    // No physics runs in this test, so the way back up is written by hand.
    Get<RigidBody>(bat)->SetVelocity(Vector3(12.0f, -100.0f));
    Hit(bat, TileContact(bat, 1, Vector3(0.0f, 1.0f)));
    EXPECT_EQ(VelocityOf(bat).x, 0.0f);
    EXPECT_EQ(VelocityOf(bat).y, 0.0f);

    Think(bat, kFrame);
    EXPECT_EQ(ActionOf(bat)->GetState(), BatAIAction::kResting);
    // The frame that starts the rest takes nothing off the timer. The next 1.9 s leave about 0.1
    // s, and 0.15 s runs past that, so the bat swoops at the player still below.
    EXPECT_FLOAT_EQ(ActionOf(bat)->GetRestTimer(), 2.0f);
    Think(bat, 1.9f);
    EXPECT_EQ(ActionOf(bat)->GetState(), BatAIAction::kResting);
    Think(bat, 0.15f);
    EXPECT_EQ(ActionOf(bat)->GetState(), BatAIAction::kFlying);
}

TEST_F(BatTest, WallStopsOnlyTheDrift)
{
    Start();
    GameObject* bat = MakeBat(0.0f, 0.0f);
    Get<RigidBody>(bat)->SetVelocity(Vector3(12.0f, 150.0f));
    // The normal points left, away from a wall on the right, which the bat was drifting into.
    Hit(bat, TileContact(bat, 1, Vector3(-1.0f, 0.0f)));
    EXPECT_EQ(VelocityOf(bat).x, 0.0f);
    EXPECT_EQ(VelocityOf(bat).y, 150.0f);

    // A contact that is not colliding, or with an object, does not steer the bat.
    Get<RigidBody>(bat)->SetVelocity(Vector3(12.0f, 150.0f));
    Manifold grazing = TileContact(bat, 1, Vector3(-1.0f, 0.0f));
    grazing.colliding = false;
    Hit(bat, grazing);
    GameObject* guard = MakeActor("guard", 4.0f, 0.0f);
    Hit(bat, ObjectContact(bat, guard));
    EXPECT_EQ(VelocityOf(bat).x, 12.0f);
    EXPECT_EQ(Catches(guard), 0);
}

TEST_F(BatTest, CatchesThePlayerOnContact)
{
    Start();
    GameObject* bat = MakeBat(0.0f, 0.0f);
    GameObject* player = MakeActor("player", 4.0f, 0.0f);
    // The bat has not thought once and is still resting, so the contact alone makes the catch.
    Hit(bat, ObjectContact(bat, player));
    EXPECT_EQ(Catches(player), 1);
}

TEST_F(BatTest, CaptureFreezesAndContinueRestores)
{
    Start();
    GameObject* bat = MakeBat(0.0f, 0.0f);
    MakeActor("player", 0.0f, 50.0f);
    Think(bat, kFrame);
    ASSERT_EQ(ActionOf(bat)->GetState(), BatAIAction::kFlying);

    core_->GetEvents().Send("OnPlayerCaught");
    EXPECT_EQ(VelocityOf(bat).y, 0.0f);
    // With its gravity left on, a bat stopped in the air would be pulled upward during the
    // capture.
    EXPECT_EQ(Get<RigidBody>(bat)->GetGravity().y, 0.0f);

    core_->InvokeOnSystems("OnLevelContinued", EmptyArgs());
    EXPECT_EQ(Get<RigidBody>(bat)->GetGravity().y, -500.0f);
    EXPECT_EQ(ActionOf(bat)->GetState(), BatAIAction::kResting);
}

TEST_F(BatTest, BatWithoutUpwardGravityOrPartsNeverSwoops)
{
    Start();
    MakeActor("player", 0.0f, 50.0f);
    // Only a negative gravity can end a swoop. Under 500 or 0 the push would never wear off, and
    // NaN gives no usable speed, so the bat has to stay where it is.
    for (float gravity : {500.0f, 0.0f, std::nanf("")})
    {
        GameObject* bat = MakeBat(0.0f, 0.0f, gravity);
        Think(bat, kFrame);
        EXPECT_EQ(ActionOf(bat)->GetState(), BatAIAction::kResting) << gravity;
        EXPECT_EQ(VelocityOf(bat).y, 0.0f) << gravity;
    }

    // Nothing is checked for this bat: the calls pass by returning, including the contact that is
    // a null pointer.
    GameObject* noBody = MakeBat(0.0f, 0.0f, -500.0f, false);
    Think(noBody, kFrame);
    Hit(noBody, TileContact(noBody, 1, Vector3(0.0f, 1.0f)));
    noBody->Invoke("OnCollision", ArgList{Variant(static_cast<const void*>(nullptr))});
    core_->GetEvents().Send("OnPlayerCaught");
    core_->InvokeOnSystems("OnLevelContinued", EmptyArgs());

    GameObject* noBrain = Make("bat", 0.0f, 0.0f, {new BatController()});
    EXPECT_EQ(Get<BatController>(noBrain)->GetAction(), nullptr);
    core_->InvokeOnSystems("OnLevelContinued", EmptyArgs());
}

TEST_F(BatTest, CloneDoesNotShareTheAction)
{
    Start();
    GameObject* bat = MakeBat(0.0f, 0.0f);
    std::unique_ptr<IComponent> copy(Get<BatController>(bat)->Clone());
    BatController* clone = static_cast<BatController*>(copy.get());
    // The action belongs to the first bat, so the clone starts without one, while the saved
    // gravity is a plain value and is carried over.
    EXPECT_EQ(clone->GetAction(), nullptr);
    EXPECT_EQ(clone->GetSavedGravity().y, -500.0f);
}

} // namespace
