/*
 * Checks a statue that catches the player on touch until it has noticed one and a second has
 * passed, after which it is harmless for good. The sprite frame shows the stage: 0 while watching,
 * 1 while waking, 2 once triggered. Think drives the noticing, which depends on the player's
 * position, while touches are handed to OnCollision directly and work at any distance.
 */
#include "tests/game/actors/enemies/EnemyTestSupport.h"

#include "engine/world/render/Sprite.h"
#include "game/actors/enemies/StatueController.h"

using namespace Tamrik;
using Morv::StatueController;

namespace
{

class StatueTest : public EnemyTest::EnemyWorldTest
{
protected:
    GameObject* MakeStatue(float x, float y)
    {
        return Make("statue", x, y, {new Sprite(), new TileCollider(), new Brain(), new StatueController()});
    }

    // The contact is a local that lives until Invoke returns, which the handler needs, as it is
    // given only its address.
    void Touch(GameObject* statue, GameObject* other)
    {
        Manifold contact = ObjectContact(statue, other);
        statue->Invoke("OnCollision", ArgList{Variant(static_cast<const void*>(&contact))});
    }
};

TEST_F(StatueTest, NoticesAPlayerBesideItAndStopsCatchingASecondLater)
{
    Start();
    GameObject* statue = MakeStatue(0.0f, 0.0f);
    Sprite* sprite = Get<Sprite>(statue);
    EXPECT_TRUE(sprite->animationPaused);
    GameObject* player = MakeActor("player", 60.0f, 0.0f);

    // Before it has noticed anyone, a touch catches.
    Think(statue, 0.5f);
    EXPECT_EQ(sprite->GetFrame(), 0);
    Touch(statue, player);
    EXPECT_EQ(Catches(player), 1);

    // The box is 16 wide, so its near edge is at 20 - 8 = 12, inside the reach of 16.
    Place(player, 20.0f, 8.0f); // box reaches back to x 12
    Think(statue, 1.0f / 60.0f);
    EXPECT_EQ(sprite->GetFrame(), 1);
    // Waking: still harmful, even with the player gone again.
    Place(player, 200.0f, 0.0f);
    // Once begun, waking goes on without the player. 0.9 seconds are still short of the full
    // second, so the touch below counts as a second catch.
    Think(statue, 0.9f);
    EXPECT_EQ(sprite->GetFrame(), 1);
    Touch(statue, player);
    EXPECT_EQ(Catches(player), 2);
    EXPECT_FALSE(Get<StatueController>(statue)->IsTriggered());

    // 0.9 + 0.15 = 1.05 seconds since it noticed the player: the statue is triggered, and the
    // count of catches stays at 2 from here on.
    Think(statue, 0.15f);
    EXPECT_EQ(sprite->GetFrame(), 2);
    EXPECT_TRUE(Get<StatueController>(statue)->IsTriggered());
    Touch(statue, player);
    EXPECT_EQ(Catches(player), 2);
    // And it stays so through a continue.
    core_->InvokeOnSystems("OnLevelContinued", EmptyArgs());
    Think(statue, 1.0f);
    Touch(statue, player);
    EXPECT_EQ(Catches(player), 2);
    EXPECT_EQ(sprite->GetFrame(), 2);
}

TEST_F(StatueTest, WatchReachesSixteenToEachSideAndDown)
{
    struct Case
    {
        float x, y;
        bool noticed;
    };
    // The player's box is 16 wide: its centre 24 away still touches the 16 reach.
    const Case cases[] = {
        {-24.0f, 8.0f, true}, {24.0f, 8.0f, true},    {0.0f, 24.0f, true},  {-25.0f, 8.0f, false},
        {25.0f, 8.0f, false}, {0.0f, 25.0f, false},   {0.0f, -9.0f, false}, {0.0f, -20.0f, false},
    };
    Start();
    for (const Case& c : cases)
    {
        // A new statue for each row, because one that has noticed the player never goes back to
        // frame 0.
        GameObject* statue = MakeStatue(0.0f, 0.0f);
        GameObject* player = MakeActor("player", c.x, c.y);
        Think(statue, 1.0f / 60.0f);
        EXPECT_EQ(Get<Sprite>(statue)->GetFrame(), c.noticed ? 1 : 0) << c.x << ", " << c.y;
        objects_->DestroyObject(statue);
        objects_->DestroyObject(player);
        Flush();
    }
}

TEST_F(StatueTest, OnlyThePlayerIsNoticedOrCaught)
{
    Start();
    GameObject* statue = MakeStatue(0.0f, 0.0f);
    GameObject* guard = MakeActor("guard", 10.0f, 8.0f);
    // The guard is well within reach, and two seconds would be enough for the whole waking, so
    // frame 0 shows that it was ignored.
    Think(statue, 2.0f);
    EXPECT_EQ(Get<Sprite>(statue)->GetFrame(), 0);
    Touch(statue, guard);
    EXPECT_EQ(Catches(guard), 0);
    Manifold tile = TileContact(statue, 1, Vector3(0.0f, -1.0f));
    statue->Invoke("OnCollision", ArgList{Variant(static_cast<const void*>(&tile))});
    statue->Invoke("OnCollision", ArgList{Variant(static_cast<const void*>(nullptr))});
}

TEST_F(StatueTest, StatueWithoutItsPartsIsHarmless)
{
    Start();
    // Catching needs no brain: the controller alone handles the contact. Without one it also never
    // notices anybody, so it stays harmful.
    GameObject* noBrain = Make("statue", 0.0f, 0.0f, {new StatueController()});
    GameObject* player = MakeActor("player", 4.0f, 0.0f);
    Manifold contact = ObjectContact(noBrain, player);
    noBrain->Invoke("OnCollision", ArgList{Variant(static_cast<const void*>(&contact))});
    EXPECT_EQ(Catches(player), 1);

    GameObject* blind = Make("statue", 0.0f, 0.0f, {new Brain(), new StatueController()});
    // The player at x = 4 is still there, yet with no sprite or collider the statue is not
    // triggered, even after twice the waking time.
    Think(blind, 2.0f);
    EXPECT_FALSE(Get<StatueController>(blind)->IsTriggered());
}

} // namespace
