/*
 * Checks a spider that walks back and forth over a row of lava cells and stops about every ten
 * seconds to fire three lava balls. A test loads the cell row, makes the spider and steps time
 * with Think; walls and touches are handed to OnCollision by hand. The spider's action, reached
 * through its controller, holds direction, state, walk timer and shot count, and the checks read
 * these along with position and the balls in the world. The numbers rest on a walking speed of 15
 * units a second, which follows from the 150 units covered in ten seconds.
 */
#include "tests/game/actors/enemies/EnemyTestSupport.h"

#include "engine/world/base/ZDepth.h"
#include "engine/world/physics/RigidBody.h"
#include "engine/world/render/Sprite.h"
#include "game/actors/enemies/LavaBallController.h"
#include "game/actors/enemies/SpiderAIAction.h"
#include "game/actors/enemies/SpiderController.h"

#include <algorithm>
#include <cmath>

using namespace Tamrik;
using Morv::LavaBallController;
using Morv::SpiderAIAction;
using Morv::SpiderController;

namespace
{

// Shots are counted by the balls still in the world, so a ball has to outlast its burst, which
// takes about 3.5 seconds from first shot to last.
const char* const kBallPrototype = "<GameObject>\n"
                                   "  <Name>lavaball</Name>\n"
                                   "  <Transform />\n"
                                   "  <ZDepth><Value>0</Value></ZDepth>\n"
                                   "  <RigidBody />\n"
                                   "  <TileCollider />\n"
                                   "  <Brain />\n"
                                   "  <LavaBallController><Lifetime>30</Lifetime></LavaBallController>\n"
                                   "</GameObject>\n";

const float kFrame = 1.0f / 60.0f;

class SpiderTest : public EnemyTest::EnemyWorldTest
{
protected:
    // Two rows of 16-unit cells centred on the origin: the spider stands in the top row
    // (y -8) and walks over the bottom one (y 8), whose cells are given.
    void LoadRow(const std::vector<int>& row)
    {
        // Cells are stored row by row from the top: a free row of the same width comes first, then
        // the given one. A row of n cells spans x from -8n to 8n.
        std::vector<int> cells(row.size(), 0);
        cells.insert(cells.end(), row.begin(), row.end());
        LoadCollision(static_cast<int>(row.size()), 2, cells);
    }

    GameObject* MakeSpider(float x, float depth = 0.0f)
    {
        ZDepth* z = new ZDepth();
        z->Value = depth;
        return Make("spider", x, -8.0f,
                    {new Sprite(), z, new TileCollider(), new Brain(), new SpiderController()});
    }

    // Null when the spider has no Brain, so tests check it before use.
    static SpiderAIAction* ActionOf(GameObject* spider) { return Get<SpiderController>(spider)->GetAction(); }

    std::vector<GSlotMapKey> Balls() const
    {
        std::vector<GSlotMapKey> keys;
        objects_->FindObjectsWithComponent(LavaBallController::kTypeId, keys);
        return keys;
    }

    // Takes the contact by value, so the address handed to the handler stays good until Invoke
    // returns, even when the caller passes a temporary.
    static void Contact(GameObject* spider, Manifold contact)
    {
        spider->Invoke("OnCollision", ArgList{Variant(static_cast<const void*>(&contact))});
    }
};

TEST_F(SpiderTest, PatrolsTheHazardRowAndTurnsAtItsEnds)
{
    Start();
    // Hazard cells span x -48 to 48.
    LoadRow({0, 0, 1, 100, 100, 100, 100, 100, 100, 1, 0, 0});
    GameObject* spider = MakeSpider(0.0f);
    SpiderAIAction* action = ActionOf(spider);
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->GetDirection(), 1.0f);

    float lowest = 0.0f;
    float highest = 0.0f;
    int turns = 0;
    float direction = action->GetDirection();
    // Stops short of the tenth second, when the burst would begin and halt the walk.
    for (float t = 0.0f; t < 9.9f; t += kFrame)
    {
        Think(spider, kFrame);
        lowest = std::min(lowest, PositionOf(spider).x);
        highest = std::max(highest, PositionOf(spider).x);
        if (action->GetDirection() != direction)
        {
            direction = action->GetDirection();
            ++turns;
        }
    }
    // Turns once the cell under its front edge (8 to the side) is no longer lava.
    EXPECT_NEAR(highest, 40.0f, 0.5f);
    EXPECT_NEAR(lowest, -40.0f, 0.5f);
    // At 15 units a second 9.9 seconds give about 148 units: 40 to the right end, 80 to the left
    // end and some 28 back, which makes two turns.
    EXPECT_EQ(turns, 2);
    EXPECT_EQ(action->GetState(), SpiderAIAction::kWalking);
    EXPECT_EQ(Balls().size(), 0u);
}

// With no lava under either edge each update turns the spider, so its steps of about a quarter
// unit cancel out and it stays near its place instead of wandering off.
TEST_F(SpiderTest, OffTheHazardRowItTurnsEveryUpdateAndStaysPut)
{
    Start();
    LoadRow({0, 0, 0, 0});
    GameObject* spider = MakeSpider(0.0f);
    SpiderAIAction* action = ActionOf(spider);
    ASSERT_NE(action, nullptr);
    for (int frame = 0; frame < 60; ++frame)
    {
        const float before = action->GetDirection();
        Think(spider, kFrame);
        EXPECT_EQ(action->GetDirection(), -before);
    }
    EXPECT_LT(std::fabs(PositionOf(spider).x), 1.0f);
}

TEST_F(SpiderTest, EveryTenSecondsItStandsStillAndFiresABurstOfThree)
{
    Write("res/prototypes/lavaball.gobj", kBallPrototype);
    Start();
    LoadRow(std::vector<int>(24, 100)); // x -192 to 192
    // The start is chosen by the walk: 150 units in ten seconds bring the spider to x = 0 when it
    // fires, far from both ends of the row, so no turn gets in the way.
    GameObject* spider = MakeSpider(-150.0f, 5.0f);
    SpiderAIAction* action = ActionOf(spider);
    Sprite* sprite = Get<Sprite>(spider);
    ASSERT_NE(action, nullptr);

    Think(spider, 9.95f);
    EXPECT_EQ(Balls().size(), 0u);
    EXPECT_FALSE(sprite->animationPaused);
    // The total is now 10.05 seconds, just past the walk timer, so exactly the first ball is out
    // and the sprite is paused.
    Think(spider, 0.1f);
    ASSERT_EQ(Balls().size(), 1u);
    EXPECT_TRUE(sprite->animationPaused);
    const Vector3 stand = PositionOf(spider);
    EXPECT_NEAR(stand.x, 0.0f, 0.5f);

    GameObject* ball = objects_->GetObject(action->GetLastShot());
    ASSERT_NE(ball, nullptr);
    EXPECT_FLOAT_EQ(PositionOf(ball).x, stand.x);
    EXPECT_FLOAT_EQ(PositionOf(ball).y, stand.y);
    // The ball starts at the spider's own position and depth, flies the way the spider walked, and
    // rises first, since negative y is up, until gravity brings it down.
    EXPECT_FLOAT_EQ(Get<RigidBody>(ball)->GetVelocity().x, 50.0f);
    EXPECT_FLOAT_EQ(Get<RigidBody>(ball)->GetVelocity().y, -130.0f);
    EXPECT_FLOAT_EQ(Get<RigidBody>(ball)->GetGravity().y, 200.0f);
    EXPECT_FLOAT_EQ(Get<ZDepth>(ball)->Value, 5.0f);

    // The second shot about 2 seconds after the first, the third 1.5 seconds later; the
    // spider stands still meanwhile.
    std::vector<float> shotTimes;
    size_t count = 1;
    float t = 0.0f;
    // The time limit ends the loop if a shot never comes; the size check after it then reports the
    // failure.
    while (count < 3 && t < 5.0f)
    {
        Think(spider, kFrame);
        t += kFrame;
        if (Balls().size() != count)
        {
            count = Balls().size();
            // Times count from just after the first shot, so the third is expected at 2 + 1.5 =
            // 3.5.
            shotTimes.push_back(t);
        }
        ASSERT_FLOAT_EQ(PositionOf(spider).x, stand.x);
    }
    ASSERT_EQ(shotTimes.size(), 2u);
    EXPECT_NEAR(shotTimes[0], 2.0f, 0.05f);
    EXPECT_NEAR(shotTimes[1], 3.5f, 0.08f);
    EXPECT_TRUE(sprite->animationPaused);

    // Then it walks on with a fresh walk timer.
    Think(spider, 0.1f);
    EXPECT_EQ(action->GetState(), SpiderAIAction::kWalking);
    EXPECT_FALSE(sprite->animationPaused);
    EXPECT_GT(PositionOf(spider).x, stand.x);
    // The timer runs down from ten, so a value above 9.8 this soon after the burst shows that it
    // was set anew.
    EXPECT_GT(action->GetWalkTimer(), 9.8f);
    EXPECT_EQ(action->GetShots(), 0);
}

// Only tile value 1 with a sideways part in the normal turns the spider. The turn takes effect
// inside the contact itself, so no Think is needed and no cells are loaded.
TEST_F(SpiderTest, WallsTurnItFloorsAndOtherContactsDoNot)
{
    Start();
    GameObject* spider = MakeSpider(0.0f);
    GameObject* player = MakeActor("player", 0.0f, -8.0f);
    SpiderAIAction* action = ActionOf(spider);
    ASSERT_NE(action, nullptr);

    struct Case
    {
        int tile;
        Vector3 normal;
    };
    // The first two rows have the right tile but a purely vertical normal, as from a floor or
    // ceiling; the others have a sideways normal but another tile value.
    const Case ignored[] = {{1, Vector3(0.0f, -1.0f)},
                            {1, Vector3(0.0f, 1.0f)},
                            {2, Vector3(1.0f, 0.0f)},
                            {100, Vector3(-1.0f, 0.0f)},
                            {0, Vector3(1.0f, 0.0f)}};
    for (const Case& c : ignored)
    {
        Contact(spider, TileContact(spider, c.tile, c.normal));
        EXPECT_EQ(action->GetDirection(), 1.0f) << c.tile;
    }
    Contact(spider, ObjectContact(spider, player));
    EXPECT_EQ(action->GetDirection(), 1.0f);
    EXPECT_EQ(Catches(player), 1);

    Contact(spider, TileContact(spider, 1, Vector3(-1.0f, 0.0f)));
    EXPECT_EQ(action->GetDirection(), -1.0f);
    // A slanted normal is enough. After both contacts the direction has the sign of the normal's
    // x: -1 gives -1, and 0.5 gives 1.
    Contact(spider, TileContact(spider, 1, Vector3(0.5f, -0.5f)));
    EXPECT_EQ(action->GetDirection(), 1.0f);
    spider->Invoke("OnCollision", ArgList{Variant(static_cast<const void*>(nullptr))});
}

TEST_F(SpiderTest, BurstFollowsTheLastWalkingDirection)
{
    Write("res/prototypes/lavaball.gobj", kBallPrototype);
    Start();
    LoadRow(std::vector<int>(24, 100));
    GameObject* spider = MakeSpider(150.0f);
    SpiderAIAction* action = ActionOf(spider);
    ASSERT_NE(action, nullptr);
    // The spider starts out facing right, so it is turned before the first step; it then walks
    // from 150 to about 0 and fires to the left.
    Contact(spider, TileContact(spider, 1, Vector3(-1.0f, 0.0f)));
    // One call covers the whole cycle: 10 seconds of walking, 3.5 until the third shot, and a
    // little to spare.
    Think(spider, 13.6f);
    const std::vector<GSlotMapKey> balls = Balls();
    ASSERT_EQ(balls.size(), 3u);
    for (const GSlotMapKey& key : balls)
    {
        EXPECT_FLOAT_EQ(Get<RigidBody>(objects_->GetObject(key))->GetVelocity().x, -50.0f);
    }
}

TEST_F(SpiderTest, MissingPartsNeverCrashAndABurstWithoutBallsStillEnds)
{
    Start();
    // No lava-ball prototype and no collision grid.
    GameObject* spider = MakeSpider(0.0f);
    SpiderAIAction* action = ActionOf(spider);
    ASSERT_NE(action, nullptr);
    // 14 seconds are more than the 13.5 of walk and burst. Shots that make no ball must still be
    // counted, or the burst would never end and the spider would stand forever.
    Think(spider, 14.0f);
    EXPECT_EQ(Balls().size(), 0u);
    EXPECT_EQ(action->GetState(), SpiderAIAction::kWalking);
    EXPECT_EQ(action->GetShots(), 0);
    // Neither 0 nor 2 is a valid direction. The action must still hold exactly 1 or -1 afterwards,
    // since the direction also sets the way it walks.
    action->Turn(0.0f);
    action->Turn(2.0f);
    EXPECT_TRUE(action->GetDirection() == 1.0f || action->GetDirection() == -1.0f);

    // Without a brain there is no action; without a sprite, depth or collider it still runs.
    GameObject* bare = Make("spider", 0.0f, 0.0f, {new SpiderController()});
    EXPECT_EQ(Get<SpiderController>(bare)->GetAction(), nullptr);
    Contact(bare, TileContact(bare, 1, Vector3(1.0f, 0.0f)));
    GameObject* brainOnly = Make("spider", 0.0f, 0.0f, {new Brain(), new SpiderController()});
    Think(brainOnly, 14.0f);
    Contact(brainOnly, TileContact(brainOnly, 1, Vector3(1.0f, 0.0f)));

    // The action finishes once its spider is gone.
    objects_->DestroyObject(spider->GetId());
    Flush();
}

} // namespace
