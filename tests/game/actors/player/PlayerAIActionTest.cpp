/*
 * Runs the player's control action on small hand-made maps and checks walking, climbing, hiding,
 * jumping, hazards, goals and light. A test builds its map, puts the player in a cell, sets flags
 * or sends key changes, and then calls Step; the action reads the tiles around the player and
 * changes the flags, the body and the sprite. Keys only change flags, so their effect shows after
 * the next Step. The ends of animations are sent by hand as OnAnimationFinish, because hiding and
 * coming out are completed by that message and not by time.
 */
#include "tests/game/actors/player/PlayerTestSupport.h"

#include "engine/core/Brain.h"
#include "engine/world/base/Transform.h"
#include "engine/world/base/ZDepth.h"
#include "engine/world/physics/RigidBody.h"
#include "engine/world/physics/TileCollider.h"
#include "engine/world/render/Sprite.h"
#include "game/actors/player/PlayerAIAction.h"

using namespace Tamrik;
using Morv::CharacterController;

namespace PlayerTest
{

namespace
{

// The control action with the level flags given by the test.
class FlagAction : public Morv::PlayerAIAction
{
public:
    FlagAction(const GSlotMapKey& player, bool boss, bool noAlarm, int* zoneReports)
        : PlayerAIAction(player), boss_(boss), noAlarm_(noAlarm), zoneReports_(zoneReports)
    {
    }
    bool IsBossLevel() const override { return boss_; }
    bool IsNoAlarmLevel() const override { return noAlarm_; }
    void SetBossZoneEntered() override { ++*zoneReports_; }

private:
    bool boss_;
    bool noAlarm_;
    int* zoneReports_;
};

} // namespace

class PlayerActionTest : public PlayerWorld
{
protected:
    // The map has to be there before the player is placed in one of its cells. Tests that call
    // this again in a loop rebuild the fixture first.
    void StartWith(int width, int height, const std::vector<int>& values, int column, int row)
    {
        Start(width, height, values);
        MakePlayer(column, row);
        Listen({"OnPlayerCaught", "OnLevelWin", "OnBossWin", "OnNoAlarmWin", "OnPlayerLightChange",
                "OnSuspendBrains"});
    }
    Sprite* PlayerSprite() const { return player_->GetComponent<Sprite>(Sprite::kTypeId); }
    // Compares the sprite's current animation with the one the controller keeps under that index,
    // so no animation names are needed.
    bool Showing(int index) const { return PlayerSprite()->GetAnimation() == c_->GetAnimation(index); }
    Brain* PlayerBrain() const { return player_->GetComponent<Brain>(Brain::kTypeId); }
};

// 6 by 4 with a floor on the last row.
static std::vector<int> Floor(int value = 1)
{
    std::vector<int> cells(24, 0);
    for (int i = 18; i < 24; ++i)
    {
        cells[i] = value;
    }
    return cells;
}

// A step of 0.1 seconds moves the player by 10. One step right and two left therefore end at 10 -
// 20 = -10 from the start; pressing Left replaces Right without a release.
TEST_F(PlayerActionTest, WalksBothWaysAndDownSlopes)
{
    StartWith(6, 4, Floor(), 2, 2);
    const Vector3 start = Position();
    Action(CharacterController::kActionRight, 1);
    Step(0.1f);
    EXPECT_FLOAT_EQ(Position().x, start.x + 10.0f);
    EXPECT_FLOAT_EQ(Position().y, start.y);
    EXPECT_EQ(c_->facing, 1);
    Action(CharacterController::kActionLeft, 1);
    Step(0.1f);
    Step(0.1f);
    EXPECT_FLOAT_EQ(Position().x, start.x - 10.0f);
    EXPECT_EQ(c_->facing, -1);
}

// The same slope steps the player down in one direction only: tile 3 does so walking right and
// tile 2 walking left. Each step down is 10, as much as the step sideways.
TEST_F(PlayerActionTest, SlopesStepTheCharacterDown)
{
    struct Case
    {
        int slope;
        unsigned action;
        float dy;
    };
    const Case cases[] = {{3, CharacterController::kActionRight, 10.0f},
                          {2, CharacterController::kActionLeft, 10.0f},
                          {2, CharacterController::kActionRight, 0.0f}};
    for (const Case& test : cases)
    {
        // Rebuilds the fixture for each case. This TearDown answers the SetUp the framework ran,
        // and the last SetUp is answered by the framework's own TearDown.
        TearDown();
        SetUp();
        StartWith(6, 4, Floor(test.slope), 2, 2);
        const Vector3 start = Position();
        Action(test.action, 1);
        Step(0.1f);
        EXPECT_FLOAT_EQ(Position().y, start.y + test.dy) << test.slope;
    }
}

TEST_F(PlayerActionTest, WalkingOffALedgeFalls)
{
    StartWith(6, 4, std::vector<int>(24, 0), 2, 2);
    // Grounded is set by hand on a map with no solid cell. One frame must notice that nothing is
    // underfoot and turn gravity back on.
    c_->grounded = true;
    Step(0.1f);
    EXPECT_FALSE(c_->grounded);
    EXPECT_FLOAT_EQ(player_->GetComponent<RigidBody>(RigidBody::kTypeId)->GetGravity().y, 500.0f);
}

// The player stands right above the floor and moves downwards at 50, so the frame sees ground
// during a fall. No contact message is sent; the action finds the floor by itself.
TEST_F(PlayerActionTest, FallingOntoGroundLands)
{
    StartWith(6, 4, Floor(), 2, 2);
    c_->jumping = true;
    player_->GetComponent<RigidBody>(RigidBody::kTypeId)->SetVelocity(Vector3(0.0f, 50.0f));
    Step(0.1f);
    EXPECT_TRUE(c_->grounded);
    EXPECT_FALSE(c_->jumping);
}

// 5 by 6: a ladder in column 2 from row 2 to row 4, floor on row 5.
static std::vector<int> Ladder()
{
    std::vector<int> cells(30, 0);
    for (int row = 2; row <= 4; ++row)
    {
        // With 5 cells to a row, these are cells 12, 17 and 22.
        cells[2 + row * 5] = 96;
    }
    for (int i = 25; i < 30; ++i)
    {
        cells[i] = 1;
    }
    return cells;
}

TEST_F(PlayerActionTest, ClimbsALadderToItsTopAndStandsThere)
{
    StartWith(5, 6, Ladder(), 2, 4);
    Action(CharacterController::kActionUp, 1);
    Step(0.05f);
    EXPECT_TRUE(c_->climbing);
    EXPECT_TRUE(Showing(CharacterController::kClimb));
    // Stops as soon as the climb ends; the limit of 20 steps keeps a climb that never ends from
    // hanging the test.
    for (int i = 0; i < 20 && c_->climbing; ++i)
    {
        Step(0.05f);
    }
    EXPECT_FALSE(c_->climbing);
    EXPECT_TRUE(c_->grounded);
    // The ladder's top cell is row 2, so standing on it means the centre of row 1, exactly and not
    // a little above or below.
    EXPECT_FLOAT_EQ(Position().x, CellCentre(2, 1).x);
    EXPECT_FLOAT_EQ(Position().y, CellCentre(2, 1).y);

    // DOWN on the top starts the descent.
    Action(CharacterController::kActionUp, 0);
    Action(CharacterController::kActionDown, 1);
    Step(0.05f);
    EXPECT_TRUE(c_->climbing);
    // A step of 0.05 seconds climbs down by 5. The descent starts although the player's own cell
    // is empty, because the ladder is in the cell below.
    EXPECT_FLOAT_EQ(Position().y, CellCentre(2, 1).y + 5.0f);
}

// Column 0 has no ladder, and UP alone must neither climb nor lift the player.
TEST_F(PlayerActionTest, UpAwayFromALadderDoesNotClimb)
{
    StartWith(5, 6, Ladder(), 0, 4);
    const Vector3 start = Position();
    Action(CharacterController::kActionUp, 1);
    Step(0.05f);
    EXPECT_FALSE(c_->climbing);
    EXPECT_FLOAT_EQ(Position().y, start.y);
}

// At the ladder's foot the ladder fills his cell, but under his feet is the floor: DOWN
// there leaves him standing, never climbing down into the floor.
TEST_F(PlayerActionTest, DownAtALaddersFootOnTheFloorDoesNotClimbIntoIt)
{
    StartWith(5, 6, Ladder(), 2, 4);
    c_->grounded = true;
    const Vector3 start = Position();
    Action(CharacterController::kActionDown, 1);
    // Several frames, since a wrong descent could also begin after the first one while DOWN stays
    // held.
    for (int i = 0; i < 5; ++i)
    {
        SCOPED_TRACE(i);
        Step(0.05f);
        EXPECT_FALSE(c_->climbing);
        EXPECT_FLOAT_EQ(Position().y, start.y);
    }
    EXPECT_TRUE(c_->grounded);
}

// DOWN alone would climb down; together with a side key it drops the player off the ladder. He is
// then in the air with normal gravity and the jump picture of that side.
TEST_F(PlayerActionTest, SideAndDownOnALadderLetsGo)
{
    StartWith(5, 6, Ladder(), 2, 3);
    c_->climbing = true;
    Action(CharacterController::kActionDown, 1);
    Action(CharacterController::kActionLeft, 1);
    Step(0.05f);
    EXPECT_FALSE(c_->climbing);
    EXPECT_FALSE(c_->grounded);
    EXPECT_TRUE(Showing(CharacterController::kJumpLeft));
    EXPECT_FLOAT_EQ(player_->GetComponent<RigidBody>(RigidBody::kTypeId)->GetGravity().y, 500.0f);
}

// The spot is two cells wide, columns 2 and 3 of row 2, with the player in the left one, so he
// hides facing right. Going in takes two stages: hiding is set by the Step, while fullyHidden and
// the invisible sprite wait for the end of the animation.
TEST_F(PlayerActionTest, HidesAndComesOutOfAHideSpot)
{
    std::vector<int> cells = Floor();
    cells[2 + 2 * 6] = 99;
    cells[3 + 2 * 6] = 99;
    StartWith(6, 4, cells, 2, 2);
    c_->grounded = true;
    Transform* transform = player_->GetComponent<Transform>(Transform::kTypeId);

    Action(CharacterController::kActionDown, 1);
    Step(0.1f);
    EXPECT_TRUE(c_->hiding);
    EXPECT_EQ(c_->facing, 1);
    EXPECT_TRUE(Showing(CharacterController::kHideRight));
    // The hide pictures are twice as wide as the normal 16, so scale and offset change together
    // and have to be restored together.
    EXPECT_FLOAT_EQ(transform->GetScale().x, 32.0f);
    EXPECT_FLOAT_EQ(PlayerSprite()->Offset.x, 10.0f);
    EXPECT_FLOAT_EQ(PlayerSprite()->Offset.y, -8.0f);

    // A second DOWN within half a second does nothing.
    Action(CharacterController::kActionDown, 0);
    Action(CharacterController::kActionDown, 1);
    Step(0.1f);
    EXPECT_TRUE(Showing(CharacterController::kHideRight));

    player_->Invoke("OnAnimationFinish");
    EXPECT_TRUE(c_->fullyHidden);
    EXPECT_FALSE(PlayerSprite()->Visible);
    player_->Invoke("OnPlayerAttemptCatch");
    EXPECT_EQ(log_.Count("OnPlayerCaught"), 0);

    // Five steps of 0.1 seconds take the time since hiding past the half second.
    for (int i = 0; i < 5; ++i)
    {
        Step(0.1f);
    }
    Action(CharacterController::kActionDown, 0);
    Action(CharacterController::kActionDown, 1);
    Step(0.1f);
    EXPECT_TRUE(Showing(CharacterController::kUnhideRight));
    EXPECT_TRUE(PlayerSprite()->Visible);
    // The character still counts as hiding while he comes out; only the end of that animation
    // clears it.
    EXPECT_TRUE(c_->hiding);

    player_->Invoke("OnAnimationFinish");
    EXPECT_FALSE(c_->hiding);
    EXPECT_FLOAT_EQ(transform->GetScale().x, 16.0f);
    EXPECT_TRUE(Showing(CharacterController::kIdleRight));
}

// Each of the three flags can block hiding by itself. In the third case the player is on the
// ground but still marked as jumping.
TEST_F(PlayerActionTest, NoHidingWhileAirborneOrWithJumpHeld)
{
    struct Case
    {
        const char* what;
        bool grounded;
        bool jumping;
        bool jumpHeld;
    };
    const Case cases[] = {
        {"falling", false, false, false},
        {"jumping", false, true, false},
        {"landed mid-jump", true, true, false},
        {"jump held on the ground", true, false, true},
    };
    std::vector<int> cells = Floor();
    cells[2 + 2 * 6] = 99;
    cells[3 + 2 * 6] = 99;
    StartWith(6, 4, cells, 2, 2);
    for (const Case& airborne : cases)
    {
        SCOPED_TRACE(airborne.what);
        // All three flags are set again for each case, since the Step before may have changed
        // them.
        c_->grounded = airborne.grounded;
        c_->jumping = airborne.jumping;
        c_->jumpHeld = airborne.jumpHeld;
        // A release and a press make a new DOWN for each case; a key that simply stayed down would
        // prove nothing.
        Action(CharacterController::kActionDown, 0);
        Action(CharacterController::kActionDown, 1);
        Step(0.1f);
        EXPECT_FALSE(c_->hiding);
        EXPECT_FALSE(Showing(CharacterController::kHideRight));
        EXPECT_FALSE(Showing(CharacterController::kHideLeft));
    }
    // The same press on the ground hides: the cases above failed for being airborne.
    c_->grounded = true;
    c_->jumping = false;
    c_->jumpHeld = false;
    // This last press uses the same map and cell, so the flags are the only difference from the
    // cases above.
    Action(CharacterController::kActionDown, 0);
    Action(CharacterController::kActionDown, 1);
    Step(0.1f);
    EXPECT_TRUE(c_->hiding);
}

TEST_F(PlayerActionTest, LeavingAHideSpotShowsTheCharacterAgain)
{
    // The spot is left without the unhide (a wall opening under it, a push): the character
    // must be seen again, and be catchable only because it is no longer hidden.
    struct Case
    {
        const char* label;
        bool fullyHiddenFirst;
    };
    const Case cases[] = {{"left while fully hidden", true}, {"left on the way in", false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        std::vector<int> cells = Floor();
        cells[2 + 2 * 6] = 99;
        cells[3 + 2 * 6] = 99;
        StartWith(6, 4, cells, 2, 2);
        c_->grounded = true;
        Action(CharacterController::kActionDown, 1);
        Step(0.1f);
        ASSERT_TRUE(c_->hiding);
        // The two cases differ in whether the sprite is already invisible when the player leaves
        // the spot; both must end visible and at the normal width.
        if (c.fullyHiddenFirst)
        {
            player_->Invoke("OnAnimationFinish");
            ASSERT_FALSE(PlayerSprite()->Visible);
        }

        // Carried off the spot into the air, where nothing replaces the hide animation.
        player_->GetComponent<Transform>(Transform::kTypeId)->SetPosition(CellCentre(5, 1));
        c_->grounded = false;
        Step(0.1f);
        EXPECT_FALSE(c_->hiding);
        EXPECT_TRUE(PlayerSprite()->Visible);
        EXPECT_FLOAT_EQ(player_->GetComponent<Transform>(Transform::kTypeId)->GetScale().x, 16.0f);
        // The hide animation ending now hides nobody.
        player_->Invoke("OnAnimationFinish");
        EXPECT_TRUE(PlayerSprite()->Visible);
        EXPECT_FALSE(c_->fullyHidden);

        player_->Invoke("OnPlayerAttemptCatch");
        EXPECT_EQ(log_.Count("OnPlayerCaught"), 1);
        TearDown();
        SetUp();
    }
}

// The second half of the spot is in column 1, to the player's left. He turns to -1 before hiding,
// so the picture matches the side on which the spot lies.
TEST_F(PlayerActionTest, TurnsTowardsTheHideSpotFirst)
{
    std::vector<int> cells = Floor();
    cells[2 + 2 * 6] = 99;
    cells[1 + 2 * 6] = 99;
    StartWith(6, 4, cells, 2, 2);
    c_->grounded = true;
    Action(CharacterController::kActionDown, 1);
    Step(0.1f);
    EXPECT_EQ(c_->facing, -1);
    EXPECT_TRUE(Showing(CharacterController::kHideLeft));
}

// The Brain is switched off and invulnerable is set, yet one Step has to catch the player. The
// catch switches the Brain on again, because the caught sequence runs in its action while the
// other brains are suspended.
TEST_F(PlayerActionTest, HazardCatchesEvenTheHiddenAndInvulnerable)
{
    std::vector<int> cells = Floor();
    cells[2 + 2 * 6] = 100;
    StartWith(6, 4, cells, 2, 2);
    c_->invulnerable = true;
    PlayerBrain()->SetActive(false);
    Step(0.1f);
    EXPECT_EQ(log_.Count("OnPlayerCaught"), 1);
    EXPECT_TRUE(c_->caught);
    EXPECT_EQ(log_.Count("OnSuspendBrains True"), 1);
    EXPECT_TRUE(PlayerBrain()->IsActive());
    // The player is thrown upwards and falls under stronger gravity, 750 instead of 500. Both
    // ghost flags let him pass through the world, and the depth of 20 changes his drawing order.
    EXPECT_FLOAT_EQ(Velocity().y, -300.0f);
    EXPECT_FLOAT_EQ(player_->GetComponent<RigidBody>(RigidBody::kTypeId)->GetGravity().y, 750.0f);
    TileCollider* collider = player_->GetComponent<TileCollider>(TileCollider::kTypeId);
    EXPECT_TRUE(collider->Ghost);
    EXPECT_TRUE(collider->StaticGhost);
    EXPECT_FLOAT_EQ(player_->GetComponent<ZDepth>(ZDepth::kTypeId)->Value, 20.0f);
    EXPECT_TRUE(Showing(CharacterController::kCaught));
    const float angle = player_->GetComponent<Transform>(Transform::kTypeId)->GetRotation();
    // The rotation is checked as a range because its exact value is not fixed; the small extra
    // allows for float rounding.
    EXPECT_GE(angle, 0.0f);
    EXPECT_LE(angle, 6.27f + 1e-4f);

    // The sequence runs once.
    Step(0.1f);
    EXPECT_EQ(log_.Count("OnSuspendBrains True"), 1);
}

// The goal tile asks each kind of win separately. Carrying the artifact wins the level, a boss
// level gives the boss win with or without it, and both together raise both events. A no-alarm
// level needs no artifact.
TEST_F(PlayerActionTest, GoalTileWinsByLevelKind)
{
    struct Case
    {
        bool carrying, boss, noAlarm;
        int win, bossWin, noAlarmWin;
    };
    const Case cases[] = {{false, false, false, 0, 0, 0}, {true, false, false, 1, 0, 0},
                          {false, true, false, 0, 1, 0},  {true, true, false, 1, 1, 0},
                          {false, false, true, 0, 0, 1}};
    for (const Case& test : cases)
    {
        TearDown();
        SetUp();
        std::vector<int> cells = Floor();
        cells[2 + 2 * 6] = 101;
        StartWith(6, 4, cells, 2, 2);
        int zoneReports = 0;
        // The action that came with the player has to go first, or it would report its own wins
        // beside those of FlagAction.
        PlayerBrain()->GetActions().Clear();
        PlayerBrain()->GetActions().Add(new FlagAction(player_->GetId(), test.boss, test.noAlarm, &zoneReports));
        c_->carryingArtifact = test.carrying;
        Step(0.1f);
        EXPECT_EQ(log_.Count("OnLevelWin"), test.win) << test.carrying << test.boss << test.noAlarm;
        EXPECT_EQ(log_.Count("OnBossWin"), test.bossWin) << test.carrying << test.boss << test.noAlarm;
        EXPECT_EQ(log_.Count("OnNoAlarmWin"), test.noAlarmWin) << test.carrying << test.boss << test.noAlarm;
        // The wins are counted before this second frame; it is here to show that the zone report
        // is not repeated.
        Step(0.1f);
        // The boss zone (x below 750 here) is reported once per action.
        EXPECT_EQ(zoneReports, test.boss ? 1 : 0);
    }
}

// Two lit frames give one report, since only a change is announced. Hiding then counts as dark
// although the light value is still 4.
TEST_F(PlayerActionTest, LightIsReportedOnChangeAndDarkWhileHiding)
{
    StartWith(6, 4, Floor(), 2, 2);
    SetLight(4);
    Step(0.1f);
    Step(0.1f);
    EXPECT_EQ(log_.Count("OnPlayerLightChange True"), 1);
    EXPECT_TRUE(c_->lit);
    // Set by hand, away from any hide spot, so only the flag can explain the change to dark.
    c_->hiding = true;
    Step(0.1f);
    EXPECT_EQ(log_.Count("OnPlayerLightChange False"), 1);
    EXPECT_FALSE(c_->lit);

    SetLight(5);
    // A value of 5 does not light the player, so the number of True reports stays at 1.
    Step(0.1f);
    EXPECT_EQ(log_.Count("OnPlayerLightChange True"), 1);
}

TEST_F(PlayerActionTest, PausedDoesNothingAndAGonePlayerEndsTheAction)
{
    StartWith(6, 4, Floor(), 2, 2);
    const Vector3 start = Position();
    // The key press after this still arrives, but the paused action does not turn it into a move.
    core_->GetEvents().SendWithArgs("OnPause", ArgList{Variant(true)});
    Action(CharacterController::kActionRight, 1);
    Step(0.1f);
    EXPECT_FLOAT_EQ(Position().x, start.x);

    // The key belongs to no object. The action has to look the player up on each Update and finish
    // when he is gone, instead of keeping a pointer.
    Morv::PlayerAIAction orphan(GSlotMapKey{12345u, 0u});
    EXPECT_EQ(orphan.Update(0.1f), GameAction::kFinished);
}

// A jump uses up jumpArmed, and only a frame with JUMP released arms it again. Without that,
// holding the key would make the player bounce on each landing.
TEST_F(PlayerActionTest, JumpsFromTheGroundOncePerPress)
{
    StartWith(6, 4, Floor(), 2, 2);
    c_->grounded = true;
    Action(CharacterController::kActionJump, 1);
    Step(0.1f);
    EXPECT_TRUE(c_->jumping);
    EXPECT_FALSE(c_->jumpArmed);
    // Still exactly -200 after a step of 0.1 seconds, because gravity is off while the jump rises.
    EXPECT_FLOAT_EQ(Velocity().y, -200.0f);
    // Landing with JUMP still held does not jump again.
    c_->jumping = false;
    c_->grounded = true;
    player_->GetComponent<RigidBody>(RigidBody::kTypeId)->SetVelocity(Vector3());
    Step(0.1f);
    EXPECT_FALSE(c_->jumping);
    Action(CharacterController::kActionJump, 0);
    // The release must be followed by a frame, so that the action sees the key up before the next
    // press.
    Step(0.1f);
    EXPECT_TRUE(c_->jumpArmed);
    Action(CharacterController::kActionJump, 1);
    Step(0.1f);
    EXPECT_TRUE(c_->jumping);
}

} // namespace PlayerTest
