/*
 * Checks the mummy's behaviour as it goes from wandering to chasing, from chasing to stunned and
 * back to wandering. The controller holds the settings, the facing and the motion; its AI action
 * decides the state, and its move action carries the resulting velocity. The tests mostly run
 * those two actions by hand through Step instead of through the brain, and send contacts straight
 * to the controller with Deliver. Positions are given in cells plus an offset, so distances to
 * ledges and to the player can be read from the numbers.
 */
#include "tests/game/actors/enemies/GuardBotWorld.h"

#include "engine/core/Brain.h"
#include "engine/world/actions/MoveAction.h"
#include "engine/world/audio/Voicebox.h"
#include "engine/world/physics/RigidBody.h"
#include "engine/world/render/Sprite.h"
#include "game/actors/enemies/MummyAiAction.h"
#include "game/actors/enemies/MummyController.h"

using namespace Tamrik;
using Morv::MummyAiAction;
using Morv::MummyController;

namespace GuardBotTest
{

class MummyTest : public EnemyWorld
{
protected:
    // Row 3 is the one just above the floor tiles, which are in row 4.
    const float kFloorY = CellY(3);

    // The speeds are left at their defaults, 25 walking and 50 running, which the velocity checks
    // rely on. A body is added only when a test passes one, and the boxes are refreshed so that
    // the first Step finds the mummy where it stands.
    GameObject* MakeMummy(float x, int facing = 1, float lineOfSight = 100.0f, RigidBody* body = nullptr)
    {
        MummyController* controller = new MummyController();
        controller->LineOfSight = lineOfSight;
        controller->RunTime = 4.0f;
        controller->StunnedTime = 2.0f;
        controller->facing = facing;
        std::vector<IComponent*> parts = {new TileCollider(), new Brain(), controller, new Sprite(),
                                          new Voicebox()};
        if (body)
        {
            parts.push_back(body);
        }
        GameObject* mummy = Make("mummy", x, kFloorY, parts);
        RefreshBoxes();
        return mummy;
    }

    static MummyController* ControllerOf(GameObject* mummy)
    {
        return mummy->GetComponent<MummyController>(MummyController::kTypeId);
    }
    // Gives null for a mummy without a brain, so Step and the checks on state need one that has
    // it.
    static MummyAiAction* AiOf(GameObject* mummy) { return ControllerOf(mummy)->GetAction(); }
    static float VelocityOf(GameObject* mummy) { return ControllerOf(mummy)->GetMove()->velocityX; }

    // The move runs before the AI, so the AI judges the new position, and the velocity it picks
    // takes effect only in the next Step. The boxes are refreshed after each half because both can
    // change what a later test of overlap sees.
    void Step(GameObject* mummy, float dt)
    {
        ControllerOf(mummy)->GetMove()->Update(dt);
        RefreshBoxes();
        AiOf(mummy)->Update(dt);
        RefreshBoxes();
    }
};

TEST_F(MummyTest, TakesThePrototypeSettingsAndStartsWandering)
{
    // The walk speed of 15 differs from the default of 25, so the velocity checked below proves
    // that the file was read.
    Write("res/objects/mummy.gobj",
          "<Object><Name>mummy</Name><Transform/><Brain/><MummyController>"
          "<WalkSpeed>15</WalkSpeed><RunSpeed>40</RunSpeed><LineOfSight>90</LineOfSight>"
          "<RunTime>3</RunTime><StunnedTime>5</StunnedTime></MummyController></Object>");
    Start();
    GameObject* mummy = objects_->CreateObject("mummy.gobj");
    ASSERT_NE(mummy, nullptr);
    MummyController* c = ControllerOf(mummy);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->GetId(), MummyController::kTypeId);
    EXPECT_FLOAT_EQ(c->WalkSpeed, 15.0f);
    EXPECT_FLOAT_EQ(c->RunSpeed, 40.0f);
    EXPECT_FLOAT_EQ(c->LineOfSight, 90.0f);
    EXPECT_FLOAT_EQ(c->RunTime, 3.0f);
    EXPECT_FLOAT_EQ(c->StunnedTime, 5.0f);
    Brain* brain = mummy->GetComponent<Brain>(Brain::kTypeId);
    ASSERT_NE(c->GetAction(), nullptr);
    ASSERT_NE(c->GetMove(), nullptr);
    // Both actions have to be in the brain, since there they get their updates during play.
    EXPECT_TRUE(brain->GetActions().Contains(c->GetAction()));
    EXPECT_TRUE(brain->GetActions().Contains(c->GetMove()));
    EXPECT_EQ(c->GetAction()->GetState(), MummyAiAction::kWander);
    EXPECT_FLOAT_EQ(c->GetMove()->velocityX, 15.0f);
    EXPECT_GE(c->GetAction()->GetMoanTimer(), 5.0f);
    EXPECT_LT(c->GetAction()->GetMoanTimer(), 20.0f);
}

TEST_F(MummyTest, MoanWaitsRunFromFiveToTwentySecondsInWholeMilliseconds)
{
    // The wait is 5 seconds plus u times 15000 whole milliseconds, with the fraction cut off. For
    // 0.5 that is 5 + 7.5 = 12.5; for 0.99999 it is 14999.85, cut to 14999, so 19.999; for 0.00001
    // it is 0.15, cut to 0, so 5. Values outside 0 up to but not including 1 fall back to 5, which
    // keeps 20 itself out of reach.
    const struct
    {
        double u;
        float wait;
    } cases[] = {{0.0, 5.0f}, {0.5, 12.5f}, {0.99999, 19.999f}, {0.00001, 5.0f}, {-1.0, 5.0f}, {1.0, 5.0f}};
    for (const auto& c : cases)
    {
        EXPECT_FLOAT_EQ(MummyAiAction::MoanWait(c.u), c.wait) << c.u;
    }
}

TEST_F(MummyTest, WanderingTurnsAtALedgeAndMoansOnItsTimer)
{
    Start();
    LoadCollision(Floor(0, 10));
    // Column 10 ends the floor; the mummy probes 12 units ahead.
    GameObject* mummy = MakeMummy(CellX(10) + 2.0f, 1, 0.0f);
    // A line of sight of 0 rules out a chase, so the turn can only come from the missing floor
    // ahead.
    Step(mummy, 0.01f);
    EXPECT_EQ(ControllerOf(mummy)->facing, -1);
    EXPECT_FLOAT_EQ(VelocityOf(mummy), -25.0f);
    MummyAiAction* ai = AiOf(mummy);
    const float before = ai->GetMoanTimer();
    // One step just longer than the remaining wait runs the timer out, and a new wait has to be
    // drawn in the same update.
    Step(mummy, before + 0.01f);
    EXPECT_GE(ai->GetMoanTimer(), 5.0f);
    EXPECT_LT(ai->GetMoanTimer(), 20.0f);
    EXPECT_EQ(ai->GetState(), MummyAiAction::kWander);
}

TEST_F(MummyTest, SeesOnlyWithinTheBandFromSixAboveToTenBelowHidingOrNot)
{
    // The player's box is 16 units high.
    const struct
    {
        // The box reaches 8 units either way from dy, and the band runs from -6 to 10. At -15 the
        // box ends at -7, just above the band; at -13 it ends at -5, inside. At 17 it begins at 9,
        // inside; at 19 it begins at 11, just below.
        float dy;
        bool seen;
    } cases[] = {{-15.0f, false}, {-13.0f, true}, {0.0f, true}, {7.0f, true}, {17.0f, true}, {19.0f, false}};
    Start();
    // A pit between the mummy and the player, so that he can stand below its floor in its sight.
    std::vector<int> level = Floor();
    for (int column = 11; column <= 14; ++column)
    {
        SetTile(level, column, 4, 0);
    }
    LoadCollision(level);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "dy " << c.dy);
        GameObject* player = MakePlayer(CellX(10) + 60.0f, kFloorY + c.dy);
        // The player hides in every case, so each sighting also shows that hiding does not help
        // against a mummy.
        PlayerOf(player)->hiding = true;
        GameObject* mummy = MakeMummy(CellX(10));
        Step(mummy, 0.01f);
        EXPECT_EQ(AiOf(mummy)->GetState(), c.seen ? MummyAiAction::kChase : MummyAiAction::kWander);
        if (c.seen)
        {
            EXPECT_EQ(AiOf(mummy)->GetPlayer(), player->GetId());
            // The chase timer starts at the full RunTime.
            EXPECT_FLOAT_EQ(AiOf(mummy)->GetTimer(), 4.0f);
            EXPECT_FLOAT_EQ(VelocityOf(mummy), 50.0f);
        }
        // Both have to be gone before the next case, or an earlier player could be the one that is
        // seen.
        objects_->DestroyObject(player);
        objects_->DestroyObject(mummy);
        Flush();
    }
}

TEST_F(MummyTest, ARunningMummyOvershootsUpTo48UnitsThenLosesThePlayerAndStandsStunned)
{
    Start();
    LoadCollision(Floor());
    GameObject* player = MakePlayer(CellX(10) + 40.0f, kFloorY);
    GameObject* mummy = MakeMummy(CellX(10));
    Step(mummy, 0.01f);
    MummyAiAction* ai = AiOf(mummy);
    ASSERT_EQ(ai->GetState(), MummyAiAction::kChase);
    // 40 units past the player it runs on; past 48 it turns.
    MoveTo(mummy, CellX(10) + 80.0f, kFloorY);
    // The mummy was put 40 units beyond the player and keeps its facing; the next move puts it 50
    // beyond, over the limit of 48, and it turns back.
    Step(mummy, 0.01f);
    EXPECT_EQ(ControllerOf(mummy)->facing, 1);
    MoveTo(mummy, CellX(10) + 90.0f, kFloorY);
    Step(mummy, 0.01f);
    EXPECT_EQ(ControllerOf(mummy)->facing, -1);
    EXPECT_FLOAT_EQ(VelocityOf(mummy), -50.0f);
    // Touching the player asks for the catch.
    Deliver(mummy, Contact(player));
    EXPECT_EQ(PlayerOf(player)->catches, 1);
    // Beyond about 109.5 units the chase ends in the stunned pose.
    MoveTo(player, CellX(10) - 20.0f, kFloorY);
    // The mummy is near +90 and the player at -20, about 110 units apart, which is just over the
    // limit.
    Step(mummy, 0.01f);
    EXPECT_EQ(ai->GetState(), MummyAiAction::kStunned);
    EXPECT_TRUE(ai->GetPlayer().IsNone());
    EXPECT_FLOAT_EQ(ai->GetTimer(), 2.0f);
    EXPECT_EQ(ControllerOf(mummy)->motion, MummyController::kStunned);
    EXPECT_FLOAT_EQ(VelocityOf(mummy), 0.0f);
    // After its stunned time it turns around and shuffles on.
    Step(mummy, 1.9f);
    EXPECT_EQ(ai->GetState(), MummyAiAction::kStunned);
    // That makes 2.1 seconds in all, past the StunnedTime of 2, where 1.9 was still short of it.
    Step(mummy, 0.2f);
    EXPECT_EQ(ai->GetState(), MummyAiAction::kWander);
    EXPECT_EQ(ControllerOf(mummy)->facing, 1);
    EXPECT_FLOAT_EQ(VelocityOf(mummy), 25.0f);
}

TEST_F(MummyTest, AChaseIntoALedgeStunsItAndAContinueSendsItWandering)
{
    Start();
    LoadCollision(Floor(0, 11));
    GameObject* player = MakePlayer(CellX(12) + 20.0f, kFloorY);
    GameObject* mummy = MakeMummy(CellX(11) + 2.0f);
    // The first step only spots the player beyond the gap. The ledge is acted on in the second,
    // and because the mummy is now chasing it is stunned there instead of turning as it would when
    // wandering.
    Step(mummy, 0.01f);
    MummyAiAction* ai = AiOf(mummy);
    ASSERT_EQ(ai->GetState(), MummyAiAction::kChase);
    ASSERT_EQ(ai->GetPlayer(), player->GetId());
    Step(mummy, 0.01f);
    EXPECT_EQ(ai->GetState(), MummyAiAction::kStunned);
    EXPECT_FLOAT_EQ(ai->GetTimer(), 2.0f);
    // The continue cuts the stun short without waiting for its timer. The velocity comes back
    // positive, so the mummy keeps the way it faced.
    mummy->Invoke("OnLevelContinued");
    EXPECT_EQ(ai->GetState(), MummyAiAction::kWander);
    EXPECT_FLOAT_EQ(VelocityOf(mummy), 25.0f);
}

TEST_F(MummyTest, CatchesOnlyThePlayerAndLandsOnFloorTiles)
{
    Start();
    LoadCollision(Floor());
    RigidBody* body = new RigidBody();
    GameObject* mummy = MakeMummy(CellX(10), 1, 100.0f, body);
    GameObject* player = MakePlayer(CellX(10), kFloorY);
    GameObject* other = Make("guard", CellX(10), kFloorY, {new StandInPlayer(), new TileCollider()});
    Deliver(mummy, Contact(other));
    Deliver(mummy, Contact(nullptr, 1, Vector3(0.0f, -1.0f, 0.0f, 0.0f)));
    EXPECT_EQ(PlayerOf(player)->catches, 0);
    EXPECT_EQ(PlayerOf(other)->catches, 0);
    Deliver(mummy, Contact(player));
    EXPECT_EQ(PlayerOf(player)->catches, 1);
    // The fall and the gravity of 500 give the landing something to switch off. The same 500 has
    // to come back once the ground is lost, so the controller must remember it.
    body->SetVelocity(Vector3(0.0f, 30.0f, 0.0f, 0.0f));
    body->SetGravity(Vector3(0.0f, 500.0f, 0.0f, 0.0f));
    // A contact that does not hold (the edge between two solid tiles) is no wall.
    Manifold inner = Contact(nullptr, 1, Vector3(1.0f, 0.0f, 0.0f, 0.0f));
    inner.colliding = false;
    Deliver(mummy, inner);
    EXPECT_FALSE(AiOf(mummy)->IsBlocked());
    // The same sideways normal now holds and blocks the mummy, yet it must not count as ground;
    // only the upward normal below does that.
    Deliver(mummy, Contact(nullptr, 1, Vector3(1.0f, 0.0f, 0.0f, 0.0f)));
    EXPECT_TRUE(AiOf(mummy)->IsBlocked());
    EXPECT_FALSE(ControllerOf(mummy)->grounded);
    Deliver(mummy, Contact(nullptr, 1, Vector3(0.0f, -1.0f, 0.0f, 0.0f)));
    EXPECT_TRUE(ControllerOf(mummy)->grounded);
    EXPECT_FLOAT_EQ(body->Gravity.y, 0.0f);
    mummy->Invoke("OnNotGrounded");
    EXPECT_FALSE(ControllerOf(mummy)->grounded);
    EXPECT_FLOAT_EQ(body->Gravity.y, 500.0f);
}

TEST_F(MummyTest, MissingPartsAndAGonePlayerNeverCrash)
{
    Start();
    LoadCollision(Floor());
    // No brain and no voice box: no actions, calls ignored.
    MummyController* bare = new MummyController();
    Make("mummy", 0.0f, kFloorY, {bare});
    EXPECT_EQ(bare->GetAction(), nullptr);
    // A null contact has to be tolerated too, besides the missing parts.
    bare->OnCollision(nullptr);
    bare->OnLevelContinued();
    bare->OnNotGrounded();
    bare->Moan();
    bare->ApplyMode();
    // The chased player destroyed: the chase ends stunned.
    GameObject* player = MakePlayer(CellX(10) + 30.0f, kFloorY);
    GameObject* mummy = MakeMummy(CellX(10));
    Step(mummy, 0.01f);
    ASSERT_EQ(AiOf(mummy)->GetState(), MummyAiAction::kChase);
    objects_->DestroyObject(player);
    Flush();
    // The AI keeps the player by key, so after the flush the lookup finds nothing and the chase
    // has to end there.
    Step(mummy, 0.01f);
    EXPECT_EQ(AiOf(mummy)->GetState(), MummyAiAction::kStunned);
    // Entries on a mummy that is gone do nothing; its action ends.
    MummyAiAction orphan(mummy->GetId(), 10.0f);
    // The extra action was never added to the brain, so it outlives the mummy and is left with a
    // key that no longer leads to an object.
    objects_->DestroyObject(mummy);
    Flush();
    EXPECT_EQ(orphan.Update(0.1f), GameAction::kFinished);
    orphan.Chase(GSlotMapKey(), 1.0f);
    orphan.Stun(1.0f);
    orphan.EndChase();
    // The state is still the one it was made with: without its mummy, none of the three calls may
    // change it.
    EXPECT_EQ(orphan.GetState(), MummyAiAction::kWander);
}

} // namespace GuardBotTest
