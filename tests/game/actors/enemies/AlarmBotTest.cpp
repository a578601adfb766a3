/*
 * Drives alarm bots through a small test world and checks how they chase, flee and vanish. A test
 * starts the world, loads a level, makes a player and a bot, then calls Update on the bot's action
 * by hand; the action picks a target tile and sets the velocity of the rigid body. The tests put
 * the bot where it should be by themselves instead of letting the velocity carry it. The
 * controller's fleeing flag, set by the end of the alert or directly by a test, turns the
 * direction round and lets the bot leave the level. Legs are random, so tests that depend on them
 * seed std::rand first.
 */
#include "tests/game/actors/enemies/GuardBotWorld.h"

#include "engine/core/Brain.h"
#include "engine/world/audio/Voicebox.h"
#include "engine/world/physics/RigidBody.h"
#include "game/actors/enemies/AlarmBotAIAction.h"
#include "game/actors/enemies/AlarmBotController.h"

#include <cstdlib>
#include <limits>

using namespace Tamrik;
using Morv::AlarmBotAIAction;
using Morv::AlarmBotController;

namespace GuardBotTest
{

// The helpers look the components up again on each call and keep no pointers, so they can be used
// on any bot that has not yet been flushed away.
class AlarmBotTest : public EnemyWorld
{
protected:
    GameObject* MakeBot(float x, float y, float easySpeed = 40.0f)
    {
        // The speed is set before Make assembles the object, so it is in place by the time the bot
        // first updates.
        AlarmBotController* controller = new AlarmBotController();
        controller->EasySpeed = easySpeed;
        return Make("alarm-bot", x, y, {new RigidBody(), new Brain(), controller, new TileCollider()});
    }

    static AlarmBotController* ControllerOf(GameObject* bot)
    {
        return bot->GetComponent<AlarmBotController>(AlarmBotController::kTypeId);
    }
    // Gives null when the bot has no brain or when the front action is of another type. Only the
    // front of the action list is looked at.
    static AlarmBotAIAction* ActionOf(GameObject* bot)
    {
        Brain* brain = bot->GetComponent<Brain>(Brain::kTypeId);
        return brain ? dynamic_cast<AlarmBotAIAction*>(brain->GetActions().GetFront()) : nullptr;
    }
    // Needs a bot with a rigid body. The bodiless bot in the last test is therefore judged by the
    // result of Update alone.
    static Vector3 VelocityOf(GameObject* bot)
    {
        return bot->GetComponent<RigidBody>(RigidBody::kTypeId)->Velocity;
    }

    // Puts the bot in the middle of a cell (tile coordinates, which may lie outside the level).
    void PlaceOnTile(GameObject* bot, int column, int row) { MoveTo(bot, CellX(column), CellY(row)); }

    // Checks the leg just started: along one axis, at EasySpeed, 1 to 10 tiles long, toward
    // (sign +1) or away from (sign -1) a player down and to the right.
    void ExpectLeg(GameObject* bot, int column, int row, int sign, float speed)
    {
        const Vector3 velocity = VelocityOf(bot);
        AlarmBotAIAction* action = ActionOf(bot);
        const bool alongX = velocity.x != 0.0f;
        // Exactly one axis may move: a diagonal velocity fails here, and so does a bot standing
        // still.
        EXPECT_TRUE(alongX != (velocity.y != 0.0f));
        EXPECT_FLOAT_EQ(alongX ? velocity.x : velocity.y, sign * speed);
        // The signed length in tiles along the moving axis. A chase from column 3 to target column
        // 9 gives 6; a flight from column 8 to column 5 gives -3, which the sign of -1 below turns
        // into 3. The other coordinate of the target must stay that of the start.
        const int length = alongX ? action->GetTargetX() - column : action->GetTargetY() - row;
        EXPECT_EQ(alongX ? action->GetTargetY() : action->GetTargetX(), alongX ? row : column);
        EXPECT_GE(length * sign, 1);
        EXPECT_LE(length * sign, 10);
    }
};

TEST_F(AlarmBotTest, ReadsItsSpeedsFromThePrototypeAndStartsItsActionAfterInitialising)
{
    Write("res/objects/alarm-bot.gobj", "<Object><Name>alarm-bot</Name><Transform/><RigidBody/><Brain/>"
                                        "<AlarmBotController><Speed>12</Speed><EasySpeed>48</EasySpeed>"
                                        "</AlarmBotController></Object>");
    // Has no Speed, so the 30 expected below is the controller's own default. It has no RigidBody
    // either, so Update must also manage without one.
    Write("res/objects/odd-bot.gobj", "<Object><Name>alarm-bot</Name><Transform/><Brain/>"
                                      "<AlarmBotController><EasySpeed>quick</EasySpeed></AlarmBotController>"
                                      "</Object>");
    Start();
    GameObject* bot = objects_->CreateObject("alarm-bot.gobj");
    ASSERT_NE(bot, nullptr);
    EXPECT_EQ(ControllerOf(bot)->GetId(), AlarmBotController::kTypeId);
    EXPECT_FLOAT_EQ(ControllerOf(bot)->Speed, 12.0f);
    EXPECT_FLOAT_EQ(ControllerOf(bot)->EasySpeed, 48.0f);
    EXPECT_FALSE(ControllerOf(bot)->fleeing);
    // Nothing has updated the bot yet, so the action must have been added while the object was
    // created.
    EXPECT_NE(ActionOf(bot), nullptr);

    // Text that is no number reads as 0; the bot then stands still, without harm.
    LoadCollision({});
    MakePlayer(0.0f, 0.0f);
    GameObject* odd = objects_->CreateObject("odd-bot.gobj");
    ASSERT_NE(odd, nullptr);
    EXPECT_FLOAT_EQ(ControllerOf(odd)->Speed, 30.0f);
    EXPECT_FLOAT_EQ(ControllerOf(odd)->EasySpeed, 0.0f);
    EXPECT_EQ(ActionOf(odd)->Update(0.1f), GameAction::kContinue);
}

TEST_F(AlarmBotTest, ChasesThePlayerInStraightLegsDuringAnAlert)
{
    Start();
    LoadCollision({});
    MakePlayer(CellX(15), CellY(5));
    // The player is 12 columns right and 4 rows down, so a leg along either axis has to be
    // positive. Forty seeds try many choices of axis and length, and the trace names the seed that
    // failed.
    for (unsigned seed = 1; seed <= 40; ++seed)
    {
        SCOPED_TRACE(seed);
        std::srand(seed);
        GameObject* bot = MakeBot(CellX(3), CellY(1));
        EXPECT_EQ(ActionOf(bot)->Update(0.1f), GameAction::kContinue);
        ExpectLeg(bot, 3, 1, 1, 40.0f);
        EXPECT_FALSE(ActionOf(bot)->IsLegPending());
        // Each seed gets a fresh bot; Flush completes the removal before the next one is made.
        objects_->DestroyObject(bot);
        Flush();
    }
}

TEST_F(AlarmBotTest, KeepsALegUntilItsTargetTileThenStartsTheNext)
{
    Start();
    LoadCollision({});
    // Far down and to the right, beyond what two legs can reach.
    MakePlayer(CellX(40), CellY(30));
    // The seed must give a leg of more than one tile, because the bot is moved one tile along it
    // below and has to be still on its way then.
    std::srand(7);
    GameObject* bot = MakeBot(CellX(0), CellY(0));
    AlarmBotAIAction* action = ActionOf(bot);
    action->Update(0.1f);
    const int targetX = action->GetTargetX();
    const int targetY = action->GetTargetY();
    const Vector3 velocity = VelocityOf(bot);
    // Someone else's change of the velocity is not undone on the way.
    bot->GetComponent<RigidBody>(RigidBody::kTypeId)->Velocity = Vector3(1.0f, 2.0f, 0.0f, 0.0f);
    // At 40 units a second, 0.4 seconds make 16 units, which is one tile. The saved velocity is
    // used, as the one in the body has just been overwritten.
    MoveTo(bot, CellX(0) + 0.4f * velocity.x, CellY(0) + 0.4f * velocity.y);
    action->Update(0.1f);
    EXPECT_EQ(action->GetTargetX(), targetX);
    EXPECT_EQ(action->GetTargetY(), targetY);
    EXPECT_FLOAT_EQ(VelocityOf(bot).x, 1.0f);

    // Arrival is judged by the tile the bot is on, so placing it there is enough to start the next
    // leg, again at full speed and toward the player.
    PlaceOnTile(bot, targetX, targetY);
    action->Update(0.1f);
    EXPECT_FALSE(action->GetTargetX() == targetX && action->GetTargetY() == targetY);
    ExpectLeg(bot, targetX, targetY, 1, 40.0f);
}

TEST_F(AlarmBotTest, FleesOnceTheAlertEndsAndStopsCatching)
{
    Start();
    LoadCollision({});
    GameObject* player = MakePlayer(CellX(15), CellY(5));
    GameObject* bot = MakeBot(CellX(8), CellY(2));
    // The first contact comes while the bot still chases and counts as a catch. The same contact
    // after the alert's end must leave the count at 1.
    ActionOf(bot)->Update(0.1f);
    Deliver(bot, Contact(player));
    EXPECT_EQ(PlayerOf(player)->catches, 1);

    core_->GetEvents().Send("OnFullAlertEnd");
    EXPECT_TRUE(ControllerOf(bot)->fleeing);
    Deliver(bot, Contact(player));
    EXPECT_EQ(PlayerOf(player)->catches, 1);
    for (unsigned seed = 1; seed <= 20; ++seed)
    {
        SCOPED_TRACE(seed);
        std::srand(seed);
        // Back in the middle each time, so that legs away from the player stay inside.
        PlaceOnTile(bot, 8, 2);
        ActionOf(bot)->Update(0.1f);
        ASSERT_TRUE(objects_->GetObject(bot->GetId()) != nullptr);
    }

    // A bot made after the alert ended chases until the next end.
    GameObject* late = MakeBot(CellX(8), CellY(2));
    // The flag belongs to each bot and is not taken from an earlier event, so this contact raises
    // the count to 2.
    EXPECT_FALSE(ControllerOf(late)->fleeing);
    Deliver(late, Contact(player));
    EXPECT_EQ(PlayerOf(player)->catches, 2);
}

TEST_F(AlarmBotTest, AFleeingLegPointsAwayFromThePlayer)
{
    Start();
    LoadCollision({});
    MakePlayer(CellX(15), CellY(5));
    for (unsigned seed = 1; seed <= 40; ++seed)
    {
        SCOPED_TRACE(seed);
        std::srand(seed);
        GameObject* bot = MakeBot(CellX(8), CellY(2));
        // Calls the handler directly, without the event hub, so only the direction of the leg is
        // under test.
        ControllerOf(bot)->OnFullAlertEnd();
        EXPECT_EQ(ActionOf(bot)->Update(0.1f), GameAction::kContinue);
        // Away from the player means left or up. A leg may end outside the level: from row 2, ten
        // tiles up is row -8.
        ExpectLeg(bot, 8, 2, -1, 40.0f);
        objects_->DestroyObject(bot);
        Flush();
    }
}

TEST_F(AlarmBotTest, AFleeingBotLeavesOnlyWellOutsideTheLevel)
{
    struct Case
    {
        float tileX;
        float tileY;
        bool leaves;
    };
    // The level is 20 by 6 tiles; fractional tiles truncate toward zero.
    const Case cases[] = {{-5.9f, 2.5f, false},  {-6.1f, 2.5f, true},   {25.9f, 2.5f, false},
                          {26.0f, 2.5f, true},   {10.5f, -5.5f, false}, {10.5f, -6.5f, true},
                          {10.5f, 11.9f, false}, {10.5f, 12.0f, true}};
    Start();
    LoadCollision({});
    MakePlayer(CellX(10), CellY(3));
    int destroyed = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.tileX << ", " << c.tileY);
        // World positions count from the middle of the level, 16 units to a tile: column -5.9 is
        // (-5.9 - 10) * 16 = -254.4.
        GameObject* bot = MakeBot((c.tileX - kWidth / 2) * 16.0f, (c.tileY - kHeight / 2) * 16.0f);
        // Kept because the bot pointer must not be used after the Flush below, while the key can
        // still be looked up.
        const GSlotMapKey key = bot->GetId();
        ControllerOf(bot)->fleeing = true;
        EXPECT_EQ(ActionOf(bot)->Update(0.1f), c.leaves ? GameAction::kFinished : GameAction::kContinue);
        destroyed += c.leaves ? 1 : 0;
        // The count covers only bots that left by themselves. Those the test destroys at the end
        // of a round must not raise it, or the next round would fail.
        EXPECT_EQ(listener_.botsDestroyed, destroyed);
        EXPECT_EQ(bot->IsAlive(), !c.leaves);
        objects_->DestroyObject(bot);
        Flush();
        EXPECT_EQ(objects_->GetObject(key), nullptr);
    }

    // A chasing bot far outside keeps chasing.
    GameObject* far = MakeBot(-2000.0f, 0.0f);
    // 2000 units are 125 tiles, so this bot is at column -115. Being outside ends only a fleeing
    // bot.
    EXPECT_EQ(ActionOf(far)->Update(0.1f), GameAction::kContinue);
    EXPECT_TRUE(far->IsAlive());
}

TEST_F(AlarmBotTest, ACaptureStopsItAndAContinueRemovesEveryBot)
{
    Start();
    LoadCollision({});
    MakePlayer(CellX(15), CellY(5));
    GameObject* chasing = MakeBot(CellX(2), CellY(2));
    GameObject* fleeing = MakeBot(CellX(4), CellY(2));
    ControllerOf(fleeing)->fleeing = true;
    // Both bots need a running leg first, or the zero velocities checked after the capture would
    // prove nothing.
    ActionOf(chasing)->Update(0.1f);
    ActionOf(fleeing)->Update(0.1f);
    core_->GetEvents().Send("OnPlayerCaught");
    for (GameObject* bot : {chasing, fleeing})
    {
        EXPECT_FLOAT_EQ(VelocityOf(bot).x, 0.0f);
        EXPECT_FLOAT_EQ(VelocityOf(bot).y, 0.0f);
    }
    // Taken before the continue, since the pointers are no longer valid once Flush has removed the
    // bots.
    const GSlotMapKey keys[] = {chasing->GetId(), fleeing->GetId()};
    core_->InvokeOnSystems("OnLevelContinued", EmptyArgs());
    Flush();
    for (const GSlotMapKey& key : keys)
    {
        EXPECT_EQ(objects_->GetObject(key), nullptr);
    }
    EXPECT_EQ(objects_->GetObjects().GetObjectCount(), 1u); // the player
    // Hub events after they are gone reach nobody.
    core_->GetEvents().Send("OnFullAlertEnd");
    core_->GetEvents().Send("OnPlayerCaught");
}

TEST_F(AlarmBotTest, MissingPlayerLevelBodyOrBrainNeverCrash)
{
    Start();
    // No level and no player yet: it waits.
    GameObject* bot = MakeBot(0.0f, 0.0f);
    EXPECT_EQ(ActionOf(bot)->Update(0.1f), GameAction::kContinue);
    LoadCollision({});
    EXPECT_EQ(ActionOf(bot)->Update(0.1f), GameAction::kContinue);
    EXPECT_FLOAT_EQ(VelocityOf(bot).x, 0.0f);
    // A player appearing later is found.
    GameObject* player = MakePlayer(CellX(18), CellY(0));
    EXPECT_EQ(ActionOf(bot)->Update(0.1f), GameAction::kContinue);
    // The action looks for the player again on later updates and keeps the id it finds, so the
    // order in which bot and player appear does not matter.
    EXPECT_EQ(ActionOf(bot)->GetPlayer(), player->GetId());
    EXPECT_FALSE(VelocityOf(bot).x == 0.0f && VelocityOf(bot).y == 0.0f);

    // Without a body or a brain; at absurd positions.
    GameObject* bodiless = Make("alarm-bot", 0.0f, 0.0f, {new Brain(), new AlarmBotController()});
    EXPECT_EQ(ActionOf(bodiless)->Update(0.1f), GameAction::kContinue);
    GameObject* brainless = Make("alarm-bot", 0.0f, 0.0f, {new Voicebox(), new AlarmBotController()});
    EXPECT_EQ(ActionOf(brainless), nullptr);
    // First a contact that has no other object, then a collision whose argument is itself null.
    Deliver(brainless, Contact(nullptr, 1));
    brainless->Invoke("OnCollision", ArgList{Variant(static_cast<const void*>(nullptr))});
    const float inf = std::numeric_limits<float>::infinity();
    // Values with no usable tile: converting NaN, an infinity or 3.0e38 to an int is undefined in
    // C++. The bots flee so that the test for leaving the level runs too. No result is expected,
    // only that the update returns.
    const float odd[] = {std::numeric_limits<float>::quiet_NaN(), inf, -inf, 3.0e38f};
    for (float value : odd)
    {
        GameObject* lost = MakeBot(value, value, value);
        ControllerOf(lost)->fleeing = true;
        ActionOf(lost)->Update(0.1f);
        objects_->DestroyObject(lost);
        Flush();
    }

    // The owner gone: the action finishes quietly.
    AlarmBotAIAction orphan(bot->GetId());
    objects_->DestroyObject(bot);
    Flush();
    EXPECT_EQ(orphan.Update(0.1f), GameAction::kFinished);
}

} // namespace GuardBotTest
