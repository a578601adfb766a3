/*
 * Tests the guard's controller and its action: patrol, sight, chase, alert, noise, catching and
 * landing. Most tests lay a floor on row 4, put a guard on row 3 and drive its action with Step,
 * then read position, facing, pending turn and alert state. Handlers are reached by name on the
 * object or through the event hub, and listener_ counts the sightings reported. Tests that loop
 * over cases destroy their objects and flush after each one, so that an earlier guard can't answer
 * for a later one.
 */
#include "tests/game/actors/enemies/GuardBotWorld.h"

#include "engine/core/Brain.h"
#include "engine/world/audio/Voicebox.h"
#include "engine/world/physics/RigidBody.h"
#include "engine/world/render/ParticleEmitter.h"
#include "engine/world/render/Sprite.h"
#include "engine/world/tiles/LightEmitter.h"
#include "game/actors/enemies/GuardAIAction.h"
#include "game/actors/enemies/GuardController.h"

#include <algorithm>
#include <cmath>
#include <limits>

using namespace Tamrik;
using Morv::GuardAIAction;
using Morv::GuardController;

namespace GuardBotTest
{

namespace
{

// Defaults chosen for easy sums: at a walk of 25 a quarter second moves the guard 6.25, and at a
// run of 50 a sixteenth moves it 3.125.
struct GuardSettings
{
    float lineOfSight = 100.0f;
    float walkSpeed = 25.0f;
    float runSpeed = 50.0f;
    float alertTime = 3.0f;
};

} // namespace

// Fixture that builds a complete guard and steps its action directly. Tile collision isn't running
// during a Step, so these helpers bring the collider boxes up to date themselves.
class GuardTest : public EnemyWorld
{
protected:
    // Guards stand on row 3, over the floor of row 4.
    const float kFloorY = CellY(3);

    GameObject* MakeGuard(float x, const GuardSettings& settings = GuardSettings(), int facing = 1,
                          std::vector<IComponent*> extra = {})
    {
        GuardController* controller = new GuardController();
        controller->LineOfSight = settings.lineOfSight;
        controller->WalkSpeed = settings.walkSpeed;
        controller->RunSpeed = settings.runSpeed;
        controller->AlertTime = settings.alertTime;
        // The settings and the facing go in before Make, which initialises the object, so the
        // controller starts up with them.
        controller->facing = facing;
        // The standard parts go behind the caller's own, so extra may bring a body, an effect or a
        // voice but should not repeat one of these.
        extra.insert(extra.end(),
                     {new TileCollider(), new Brain(), controller, new LightEmitter(), new Sprite()});
        GameObject* guard = Make("guard", x, kFloorY, extra);
        RefreshBoxes();
        return guard;
    }

    static GuardController* ControllerOf(GameObject* guard)
    {
        return guard->GetComponent<GuardController>(GuardController::kTypeId);
    }
    // Gives null when the controller has no brain to put an action in.
    static GuardAIAction* ActionOf(GameObject* guard) { return ControllerOf(guard)->GetAction(); }

    // One step of the guard's action, as the brain gives it.
    int Step(GameObject* guard, float dt)
    {
        // Goes past the brain so that the test sees the action's result, and dt arrives as one
        // undivided step, which the exact positions in the tests depend on.
        int result = ActionOf(guard)->Update(dt);
        RefreshBoxes();
        return result;
    }
};

TEST_F(GuardTest, StartsItsActionInTheBrainAndTakesThePrototypeSettings)
{
    // The file gives no facing, so the 1 checked below is the controller's own default. The file
    // is written before Start, as the res tree requires.
    Write("res/objects/guard.gobj",
          "<Object><Name>guard</Name><Transform/><Brain/><GuardController>"
          "<WalkSpeed>20</WalkSpeed><RunSpeed>45</RunSpeed><MaxLightLevel>3</MaxLightLevel>"
          "<LineOfSight>120</LineOfSight><AlertTime>4</AlertTime></GuardController>"
          "</Object>");
    Start();
    GameObject* guard = objects_->CreateObject("guard.gobj");
    ASSERT_NE(guard, nullptr);
    GuardController* controller = ControllerOf(guard);
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(controller->GetId(), GuardController::kTypeId);
    EXPECT_FLOAT_EQ(controller->WalkSpeed, 20.0f);
    EXPECT_FLOAT_EQ(controller->RunSpeed, 45.0f);
    EXPECT_EQ(controller->MaxLightLevel, 3);
    EXPECT_FLOAT_EQ(controller->LineOfSight, 120.0f);
    EXPECT_FLOAT_EQ(controller->AlertTime, 4.0f);
    EXPECT_EQ(controller->facing, 1);
    EXPECT_FALSE(controller->alerted);
    Brain* brain = guard->GetComponent<Brain>(Brain::kTypeId);
    ASSERT_NE(brain, nullptr);
    ASSERT_NE(controller->GetAction(), nullptr);
    // Having an action is not enough: it has to be in the brain's list, or the brain would never
    // step it.
    EXPECT_TRUE(brain->GetActions().Contains(controller->GetAction()));
}

TEST_F(GuardTest, PatrolStopsAtALedgeWaitsASecondThenWalksBack)
{
    Start();
    // The floor ends after column 16 (x < 112).
    LoadCollision(Floor(0, 16));
    GameObject* guard = MakeGuard(60.0f);
    Sprite* sprite = guard->GetComponent<Sprite>(Sprite::kTypeId);
    // Probe 50 ahead at x 110: floor. Walks on.
    EXPECT_EQ(Step(guard, 0.25f), GameAction::kContinue);
    // 60 + 25 * 0.25 = 66.25. The probe from 60 reached 110, still over the floor that ends at
    // 112.
    EXPECT_FLOAT_EQ(PositionOf(guard).x, 66.25f);
    EXPECT_EQ(ActionOf(guard)->GetPendingTurn(), 0);
    // Probe at 116.25: no floor. It moved this step, then stops.
    Step(guard, 0.25f);
    EXPECT_FLOAT_EQ(PositionOf(guard).x, 72.5f);
    // The pending turn holds the facing to be taken up, here left, and is 0 when no turn is
    // waiting.
    EXPECT_EQ(ActionOf(guard)->GetPendingTurn(), -1);
    // The step that found the ledge already counts as the first quarter of the wait, so these
    // three complete the second. The guard stays put and its animation is held through all of
    // them.
    for (int i = 0; i < 3; ++i)
    {
        Step(guard, 0.25f);
        EXPECT_FLOAT_EQ(PositionOf(guard).x, 72.5f);
        EXPECT_TRUE(sprite->animationPaused);
    }
    // The fourth quarter second takes the turn; the next step walks left with the lamp.
    EXPECT_EQ(ControllerOf(guard)->facing, -1);
    Step(guard, 0.25f);
    // Back by one step of 6.25, from 72.5. The lamp's 180 degrees point left, along with the new
    // facing.
    EXPECT_FLOAT_EQ(PositionOf(guard).x, 66.25f);
    EXPECT_FALSE(sprite->animationPaused);
    EXPECT_FLOAT_EQ(guard->GetComponent<LightEmitter>(LightEmitter::kTypeId)->Angle, 180.0f);
}

TEST_F(GuardTest, WallsAheadTurnItAndOtherTilesDoNot)
{
    struct Case
    {
        int tile;
        int facing;
        bool turns;
    };
    // Values 1, 2 and 3 turn the guard, while 4, 96 and 99 let it walk on. The expected pending
    // turn is the opposite of the facing it started with.
    const Case cases[] = {{1, 1, true},   {2, 1, true},  {3, 1, true},  {4, 1, false},
                          {96, 1, false}, {1, -1, true}, {3, -1, true}, {99, -1, false}};
    Start();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "tile " << c.tile << " facing " << c.facing);
        std::vector<int> level = Floor();
        // The guard at x 8 (column 10) probes 50 ahead: column 13 or column 7.
        SetTile(level, c.facing == 1 ? 13 : 7, 3, c.tile);
        // The previous case's map is unloaded before the new grid goes in.
        tiles_->UnloadTileMap();
        LoadCollision(level);
        GameObject* guard = MakeGuard(CellX(10), GuardSettings(), c.facing);
        // The guard stands at x 8, so its probe is at 58 or -42, which fall in columns 13 and 7.
        // One short step is enough, since the pending turn is set as soon as the probe finds the
        // tile.
        Step(guard, 0.1f);
        EXPECT_EQ(ActionOf(guard)->GetPendingTurn(), c.turns ? -c.facing : 0);
        objects_->DestroyObject(guard);
        Flush();
    }
}

TEST_F(GuardTest, SeesAPlayerAheadInItsLineOfSightUnlessHiddenOrBehindAWall)
{
    struct Case
    {
        const char* what;
        float playerOffset;
        int tileBetween;
        bool hiding;
        bool seen;
    };
    // Compare with the patrol test: a slope (2) turns a walking guard but does not block its view,
    // and only the solid tile (1) does both. The offset of 130 lies outside the sight of 100.
    const Case cases[] = {
        {"ahead in reach", 60.0f, 0, false, true},   {"behind", -60.0f, 0, false, false},
        {"beyond reach", 130.0f, 0, false, false},   {"hiding", 60.0f, 0, true, false},
        {"behind a wall", 60.0f, 1, false, false},   {"behind a slope", 60.0f, 2, false, true},
        {"behind a ladder", 60.0f, 96, false, true},
    };
    Start();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        std::vector<int> level = Floor();
        // Between the guard (column 7) and a player 60 ahead (column 10/11).
        SetTile(level, 9, 3, c.tileBetween);
        tiles_->UnloadTileMap();
        LoadCollision(level);
        // The listener lives through all the cases, so its count starts again for each.
        listener_.seen = 0;
        // With both speeds at 0 the guard stays at x -40, and the distance to the player is
        // exactly the case's offset.
        GuardSettings still;
        still.walkSpeed = 0.0f;
        still.runSpeed = 0.0f;
        GameObject* guard = MakeGuard(CellX(7), still);
        GameObject* player = MakePlayer(CellX(7) + c.playerOffset, kFloorY);
        // Set before the step, because the look happens inside it.
        PlayerOf(player)->hiding = c.hiding;
        RefreshBoxes();
        Step(guard, 0.1f);
        EXPECT_EQ(ControllerOf(guard)->alerted, c.seen);
        EXPECT_EQ(ControllerOf(guard)->playerSeen, c.seen);
        EXPECT_EQ(listener_.seen, c.seen ? 1 : 0);
        objects_->DestroyObject(guard);
        objects_->DestroyObject(player);
        Flush();
    }
}

TEST_F(GuardTest, EachSightingRestartsTheAlertButReportsOnlyTheFirst)
{
    Start();
    LoadCollision(Floor());
    GuardSettings still;
    still.walkSpeed = 0.0f;
    still.runSpeed = 0.0f;
    still.alertTime = 3.0f;
    GameObject* guard = MakeGuard(CellX(7), still);
    GameObject* player = MakePlayer(CellX(7) + 60.0f, kFloorY);
    RefreshBoxes();
    Step(guard, 0.5f);
    ASSERT_TRUE(ControllerOf(guard)->alerted);
    Step(guard, 1.0f); // seen again, one second later
    // From here the guard can't see the player, so the alert runs down from the last sighting.
    PlayerOf(player)->hiding = true;
    Step(guard, 1.0f);
    Step(guard, 1.0f);
    Step(guard, 0.875f);
    // 1 + 1 + 0.875 = 2.875 seconds since the last sighting, under the limit of 3. Counted from
    // the first sighting it would be 3.875 and the alert would already be over, so this shows that
    // the second sighting restarted it.
    EXPECT_TRUE(ControllerOf(guard)->alerted);
    // Brings the time to 3.125 seconds, past the limit.
    Step(guard, 0.25f);
    EXPECT_FALSE(ControllerOf(guard)->alerted);
    EXPECT_EQ(listener_.seen, 1);
}

TEST_F(GuardTest, AnAlertedGuardRunsAndTurnsAtAWallAfterATenthWithoutStopping)
{
    Start();
    std::vector<int> level = Floor();
    SetTile(level, 17, 3, 1);
    LoadCollision(level);
    GuardSettings settings;
    // Long enough that the alert can't run out while the guard is on its way to the wall.
    settings.alertTime = 10.0f;
    GameObject* guard = MakeGuard(CellX(8), settings);
    GameObject* player = MakePlayer(CellX(12), kFloorY);
    RefreshBoxes();
    // A sixteenth of a second is exact in binary, so the positions add up without rounding errors.
    Step(guard, 0.0625f);
    ASSERT_TRUE(ControllerOf(guard)->alerted);
    // The player has to be hidden once the alert is on: a guard that still sees him stops at the
    // wall and does not turn.
    PlayerOf(player)->hiding = true;
    float x = PositionOf(guard).x;
    int steps = 0;
    // The limit of 100 steps keeps a guard that never finds the wall from looping for ever; the
    // assertion after the loop then fails.
    while (ActionOf(guard)->GetPendingTurn() != -1 && steps < 100)
    {
        Step(guard, 0.0625f);
        EXPECT_FLOAT_EQ(PositionOf(guard).x, x + 50.0f * 0.0625f); // running speed
        x = PositionOf(guard).x;
        ++steps;
    }
    ASSERT_EQ(ActionOf(guard)->GetPendingTurn(), -1);
    // Finding the wall sets only the pending turn; the facing changes later.
    EXPECT_EQ(ControllerOf(guard)->facing, 1);
    // Still running while the turn waits; it turns in the step that passes the tenth.
    Step(guard, 0.0625f);
    EXPECT_FLOAT_EQ(PositionOf(guard).x, x + 50.0f * 0.0625f);
    // The step that found the wall and this one make 0.125 seconds, past the tenth. The move is
    // still to the right, so the turn takes effect after it.
    EXPECT_EQ(ControllerOf(guard)->facing, -1);
    EXPECT_FALSE(guard->GetComponent<Sprite>(Sprite::kTypeId)->animationPaused);
}

TEST_F(GuardTest, AChasingGuardStopsAtALedgeOrAWallUntilItLosesSight)
{
    // The player stands beyond the end of the floor, or beyond a slope, in plain view.
    // The edge is at x 112; probing 9 ahead, the guard may come to about x 103.
    struct Case
    {
        const char* label;
        int lastFloorColumn;
        int slopeColumn; // -1: none
    };
    // Both obstacles begin at x 112, the end of column 16, so the same limits on the position hold
    // for either case.
    const Case cases[] = {{"ledge", 16, -1}, {"slope", kWidth - 1, 17}};
    Start();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        std::vector<int> level = Floor(0, c.lastFloorColumn);
        if (c.slopeColumn >= 0)
        {
            SetTile(level, c.slopeColumn, 3, 2);
        }
        tiles_->UnloadTileMap();
        LoadCollision(level);
        GuardSettings settings;
        // The whole chase takes a little over three seconds, so the alert must outlast it.
        settings.alertTime = 10.0f;
        GameObject* guard = MakeGuard(60.0f, settings);
        // The player is 90 ahead, inside the sight of 100. Nothing here steps physics, so he stays
        // in place even where there is no floor under him.
        GameObject* player = MakePlayer(150.0f, kFloorY);
        RefreshBoxes();

        float furthest = PositionOf(guard).x;
        // Running freely for three seconds the guard would cover 150 and reach 210. It needs about
        // 52 frames to get to 103, so the rest of the time shows that it holds there.
        for (int frame = 0; frame < 180; ++frame) // three seconds
        {
            Step(guard, 1.0f / 60.0f);
            // The furthest point is kept as well as the final one, so that overshooting the edge
            // and coming back would be noticed.
            furthest = std::max(furthest, PositionOf(guard).x);
        }
        EXPECT_TRUE(ControllerOf(guard)->alerted);
        EXPECT_EQ(ControllerOf(guard)->facing, 1); // still facing the player it sees
        EXPECT_GE(furthest, 100.0f);               // right up to the edge
        EXPECT_LE(furthest, 104.0f);
        EXPECT_TRUE(guard->GetComponent<Sprite>(Sprite::kTypeId)->animationPaused);

        // Out of sight, it turns after a tenth and runs back.
        PlayerOf(player)->hiding = true;
        // Twelve frames are 0.2 seconds: a tenth before the turn and about a tenth of running, up
        // to 5 units, where the check below asks for more than 1.
        for (int frame = 0; frame < 12; ++frame)
        {
            Step(guard, 1.0f / 60.0f);
        }
        EXPECT_EQ(ControllerOf(guard)->facing, -1);
        EXPECT_LT(PositionOf(guard).x, furthest - 1.0f);
        EXPECT_FALSE(guard->GetComponent<Sprite>(Sprite::kTypeId)->animationPaused);
        objects_->DestroyObject(guard);
        objects_->DestroyObject(player);
        Flush();
    }
}

TEST_F(GuardTest, AlertShowsTheEffectAndCatchOrContinueResetsTheGuard)
{
    Start();
    LoadCollision(Floor());
    ParticleEmitter* effect = new ParticleEmitter();
    // Switched off first, so that an active effect can only come from the alert.
    effect->Active = false;
    // Its surprise sound needs no running sound system.
    GameObject* guard = MakeGuard(CellX(7), GuardSettings(), -1, {effect, new Voicebox()});
    guard->Invoke("OnGuardAlert");
    EXPECT_TRUE(ControllerOf(guard)->alerted);
    EXPECT_TRUE(effect->Active);
    EXPECT_EQ(listener_.seen, 1);
    guard->Invoke("OnGuardAlert");
    // A guard that is already alerted reports no second sighting.
    EXPECT_EQ(listener_.seen, 1);

    core_->GetEvents().Send("OnPlayerCaught");
    EXPECT_FALSE(ControllerOf(guard)->alerted);
    EXPECT_FALSE(effect->Active);
    // The guard was made facing left, so 1 shows that the catch reset its facing too.
    EXPECT_EQ(ControllerOf(guard)->facing, 1);

    guard->Invoke("OnGuardAlert");
    // The catch has already set the facing to 1, so it is turned away again to give the continue
    // something to reset.
    ControllerOf(guard)->facing = -1;
    core_->InvokeOnSystems("OnLevelContinued", EmptyArgs());
    EXPECT_FALSE(ControllerOf(guard)->alerted);
    EXPECT_FALSE(effect->Active);
    EXPECT_EQ(ControllerOf(guard)->facing, 1);
}

TEST_F(GuardTest, TurnsTowardALoudNoiseOnlyWhenItIsNearAndLevel)
{
    struct Case
    {
        float dx;
        float dy;
        int facing;
    };
    // Facing starts at 1 except for the noise to the right.
    const Case cases[] = {{-300.0f, 10.0f, -1},
                          {-600.0f, 0.0f, 1},
                          {-300.0f, 20.0f, 1},
                          {-500.0f, -16.0f, -1},
                          {200.0f, 0.0f, 1}};
    Start();
    GameObject* guard = MakeGuard(0.0f);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.dx << ", " << c.dy);
        // The guard starts facing away from the noise, so a turn shows as a changed facing and an
        // ignored noise as an unchanged one.
        ControllerOf(guard)->facing = c.dx > 0.0f ? -1 : 1;
        // The event carries a place in the world, not an offset. The guard stands at x 0, so dx
        // serves as x directly, while the height needs kFloorY added.
        core_->GetEvents().SendWithArgs("OnLoudNoise", ArgList{Variant(c.dx), Variant(kFloorY + c.dy)});
        EXPECT_EQ(ControllerOf(guard)->facing, c.facing);
    }
}

TEST_F(GuardTest, TouchingThePlayerAsksForACatchAndNothingElseDoes)
{
    Start();
    LoadCollision(Floor());
    GameObject* guard = MakeGuard(0.0f);
    GameObject* player = MakePlayer(8.0f, kFloorY);
    GameObject* dog = Make("dog", 8.0f, kFloorY, {new TileCollider()});
    // The dog has a collider but no player component, and the second contact is a tile with no
    // other object. Neither may ask for a catch.
    Deliver(guard, Contact(dog));
    Deliver(guard, Contact(nullptr, 100));
    EXPECT_EQ(PlayerOf(player)->catches, 0);
    Deliver(guard, Contact(player));
    EXPECT_EQ(PlayerOf(player)->catches, 1);
    // A null contact must be ignored.
    guard->Invoke("OnCollision", ArgList{Variant(static_cast<const void*>(nullptr))});

    // And as tile collision delivers it, from two overlapping colliders.
    RefreshBoxes();
    for (int frame = 0; frame < 3; ++frame)
    {
        collision_->Update(1.0f / 60.0f);
    }
    // One catch came from the hand-made contact, so more than one means that real collision
    // delivered at least one too.
    EXPECT_GT(PlayerOf(player)->catches, 1);
}

TEST_F(GuardTest, LandingOnSolidFloorStopsItsFallForGood)
{
    struct Case
    {
        const char* what;
        int tile;
        float normalY;
        float velocityY;
        bool lands;
    };
    // Each row after the first changes one condition of landing. It takes a solid tile, a normal
    // pointing up and a downward speed; y grows downward, so 40 is falling and -40 is rising.
    const Case cases[] = {{"falling onto floor", 1, -1.0f, 40.0f, true},
                          {"rising into a ceiling", 1, -1.0f, -40.0f, false},
                          {"against a wall", 1, 0.0f, 40.0f, false},
                          {"onto a slope", 2, -1.0f, 40.0f, false}};
    Start();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        RigidBody* body = new RigidBody();
        GameObject* guard = MakeGuard(0.0f, GuardSettings(), 1, {body});
        // Set after MakeGuard, so that initialising the guard can't alter the values. The sideways
        // 5 shows that landing clears x as well as y.
        body->Velocity = Vector3(5.0f, c.velocityY, 0.0f, 0.0f);
        body->Gravity = Vector3(0.0f, 300.0f, 0.0f, 0.0f);
        Deliver(guard, Contact(nullptr, c.tile, Vector3(0.0f, c.normalY, 0.0f, 0.0f)));
        if (c.lands)
        {
            EXPECT_FLOAT_EQ(body->Velocity.x, 0.0f);
            EXPECT_FLOAT_EQ(body->Velocity.y, 0.0f);
            // With gravity gone nothing starts the fall again, which is what makes the landing
            // last.
            EXPECT_FLOAT_EQ(body->Gravity.y, 0.0f);
            // Landing also lifts the guard by 0.05, just clear of the floor.
            EXPECT_FLOAT_EQ(PositionOf(guard).y, kFloorY - 0.05f);
        }
        else
        {
            // In the other cases the fall goes on: speed, gravity and height keep the values they
            // had before the contact.
            EXPECT_FLOAT_EQ(body->Velocity.y, c.velocityY);
            EXPECT_FLOAT_EQ(body->Gravity.y, 300.0f);
            EXPECT_FLOAT_EQ(PositionOf(guard).y, kFloorY);
        }
        objects_->DestroyObject(guard);
        Flush();
    }
}

TEST_F(GuardTest, IncompleteGuardsAndBadSettingsNeverCrash)
{
    Start();
    LoadCollision(Floor());
    MakePlayer(CellX(9), CellY(3));
    // No brain, transform or neighbours: the handlers do nothing harmful.
    GameObject* bare = new GameObject();
    // Built by hand because Make would add a Transform.
    bare->AddComponent(new GuardController());
    objects_->InitializeObject(bare);
    EXPECT_EQ(ControllerOf(bare)->GetAction(), nullptr);
    core_->GetEvents().SendWithArgs("OnLoudNoise", ArgList{Variant(0.0f), Variant(0.0f)});
    bare->Invoke("OnGuardAlert");
    Deliver(bare, Contact(nullptr, 1, Vector3(0.0f, -1.0f, 0.0f, 0.0f)));

    // A brain but no transform: the action ends.
    GameObject* lost = new GameObject();
    lost->AddComponent(new Brain());
    lost->AddComponent(new GuardController());
    objects_->InitializeObject(lost);
    ASSERT_NE(ControllerOf(lost)->GetAction(), nullptr);
    // Without a transform there is nothing to move, so the action reports that it is done instead
    // of continuing.
    EXPECT_EQ(ControllerOf(lost)->GetAction()->Update(0.1f), GameAction::kFinished);

    // No lamp, no sprite, no collider: walks, cannot look.
    GuardController* plain = new GuardController();
    // The player is 32 ahead, well within this reach, so the missing alert below comes from the
    // missing parts and not from distance.
    plain->LineOfSight = 100.0f;
    GameObject* walker = Make("guard", CellX(7), CellY(3), {new Brain(), plain});
    EXPECT_EQ(plain->GetAction()->Update(0.1f), GameAction::kContinue);
    // The walking speed was not set here: 2.5 in a tenth of a second is the controller's own
    // default of 25.
    EXPECT_FLOAT_EQ(PositionOf(walker).x, CellX(7) + 2.5f);
    EXPECT_FALSE(plain->alerted);

    // Absurd settings read from a prototype.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float settings[] = {nan, -100.0f, 1.0e30f, std::numeric_limits<float>::infinity()};
    // Each value goes into sight, walking speed and alert time at once. No result is expected of
    // these guards; the steps only have to come to an end.
    for (float value : settings)
    {
        GuardSettings odd;
        odd.lineOfSight = value;
        odd.walkSpeed = value;
        odd.alertTime = value;
        GameObject* guard = MakeGuard(CellX(7), odd);
        for (int i = 0; i < 5; ++i)
        {
            Step(guard, 0.1f);
        }
        objects_->DestroyObject(guard);
        Flush();
    }

    // Hub events after the guards are gone reach nobody.
    objects_->DestroyAll();
    // The flush carries out the queued destruction before the events go out, so a guard still
    // listed as a listener would be called after its deletion.
    Flush();
    core_->GetEvents().Send("OnPlayerCaught");
    core_->GetEvents().SendWithArgs("OnLoudNoise", ArgList{Variant(0.0f), Variant(0.0f)});
}

} // namespace GuardBotTest
