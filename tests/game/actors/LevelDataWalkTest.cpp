// Walks through the levels: off the tops of ladders, into guards and alarm robots, and
// back to the checkpoint after a catch.
#include "tests/game/actors/LevelDataFixture.h"

#include <cmath>
#include <string>

namespace Morv
{

namespace LevelDataTest
{

TEST_P(WalkedLevel, FromTheTopOfEveryLadderThePlayerWalksOrJumpsOntoTheLedge)
{
    const std::string& id = GetParam();
    ASSERT_TRUE(Listed(id)) << id << " is not in the level list";
    int ledges = 0;
    PlayLevel(id);
    // Sizes, not the layer: every walk below loads the level again, and the layer with it.
    const int width = CollisionLayer().width;
    const int height = CollisionLayer().height;
    for (int column = 0; column < width; ++column)
    {
        for (int top = 1; top < height; ++top)
        {
            if (CellValue(column, top) != 96 || CellValue(column, top - 1) == 96)
            {
                continue;
            }
            for (int side : {-1, 1})
            {
                const int ledge = CellValue(column + side, top);
                if (ledge < 1 || ledge > 95 || CellValue(column + side, top - 1) != 0)
                {
                    continue;
                }
                ++ledges;
                for (bool jump : {false, true})
                {
                    SCOPED_TRACE(std::string(jump ? "jump " : "walk ") + (side < 0 ? "left" : "right") +
                                 " from the ladder top in column " + std::to_string(column));
                    PlayLevel(id);
                    MakePlayerUntouchable();
                    // The last tile of the climb, up to the top.
                    const Vector3 rung = CellCentre(column, top);
                    const Vector3 stand = CellCentre(column, top - 1);
                    Place(Player(), rung.x, rung.y);
                    Key(SDLK_UP, true);
                    ASSERT_TRUE(FramesUntil(60, [&] {
                        return Controller()->grounded && !Controller()->climbing &&
                               std::fabs(PositionOf(Player()).y - stand.y) < 0.01f;
                    })) << "never reached the top";
                    Key(SDLK_UP, false);
                    Frames(2);
                    const SDLKey way = side < 0 ? SDLK_LEFT : SDLK_RIGHT;
                    Key(way, true);
                    if (jump)
                    {
                        Key(SDLK_z, true);
                    }
                    Frames(jump ? 45 : 30);
                    Key(way, false);
                    Key(SDLK_z, false);
                    FramesUntil(120, [&] { return Controller()->grounded && !Controller()->jumping; });
                    Frames(2);
                    const Vector3 end = PositionOf(Player());
                    EXPECT_NEAR(stand.y, end.y, 0.5f) << "not standing on the ledge";
                    EXPECT_GE((end.x - stand.x) * side, 24.0f) << "did not get onto the ledge";
                }
            }
        }
    }
    EXPECT_GE(ledges, 1);
}

TEST_P(WalkedLevel, WalkingOrJumpingIntoAGuardLeavesHimOnHisFloor)
{
    const std::string& id = GetParam();
    ASSERT_TRUE(Listed(id)) << id << " is not in the level list";
    for (bool jump : {false, true})
    {
        SCOPED_TRACE(jump ? "jumping" : "walking");
        PlayLevel(id);
        if (Named("guard").empty())
        {
            return; // a level without the alarm may hold no guard
        }
        MakePlayerUntouchable();
        Frames(20); // the guard lands on his floor
        ASSERT_FALSE(Named("guard").empty());
        GameObject* guard = Named("guard")[0];
        const Vector3 start = PositionOf(guard);
        Place(Player(), start.x - 24.0f, start.y);
        Key(SDLK_RIGHT, true);
        for (int frame = 0; frame < 70; ++frame)
        {
            if (jump)
            {
                Key(SDLK_z, frame % 30 < 15);
            }
            core_->RunFrame();
            ASSERT_NEAR(start.y, PositionOf(guard).y, 1.0f) << "frame " << frame;
            ASSERT_GE(BodyOf(guard)->GetVelocity().y, 0.0f) << "frame " << frame;
        }
        Key(SDLK_RIGHT, false);
        Key(SDLK_z, false);
        EXPECT_GT(PositionOf(Player()).x, start.x) << "the guard's body stopped the player";
    }
}

TEST_F(LevelData, AnAlarmBotFliesThroughThePlayerWithoutShovingHim)
{
    PlayLevel(game_->GetLevelList()[0]);
    MakePlayerUntouchable();
    Frames(10);
    game_->SpawnAlarmBot();
    ASSERT_EQ(1u, Named("alarm-bot").size());
    GameObject* bot = Named("alarm-bot")[0];
    const Vector3 start = PositionOf(Player());
    // The bot keeps crossing the standing player, as its legs would take it.
    auto crossing = [&](int frame) {
        Place(bot, PositionOf(Player()).x - 6.0f + float(frame % 12), PositionOf(Player()).y + 2.0f);
    };
    for (int frame = 0; frame < 30; ++frame)
    {
        crossing(frame);
        core_->RunFrame();
    }
    EXPECT_NEAR(start.x, PositionOf(Player()).x, 0.01f) << "the bot shoved the player";
    EXPECT_FLOAT_EQ(0.0f, BodyOf(Player())->GetVelocity().x);

    for (int jump = 0; jump < 2; ++jump)
    {
        SCOPED_TRACE("jump " + std::to_string(jump));
        const float ground = PositionOf(Player()).y;
        float highest = ground;
        Key(SDLK_z, true);
        for (int frame = 0; frame < 40; ++frame)
        {
            crossing(frame);
            core_->RunFrame();
            highest = std::min(highest, PositionOf(Player()).y);
        }
        Key(SDLK_z, false);
        EXPECT_LT(highest, ground - 24.0f) << "the jump did not rise";
        FramesUntil(120, [&] { return Controller()->grounded && !Controller()->jumping; });
        Frames(5);
    }
    EXPECT_NEAR(start.x, PositionOf(Player()).x, 0.01f) << "the bot shoved the player";
}

// A player who keeps Right held while he is caught and while the level continues walks on
// the moment play comes back, as the keys reach the game: the continue once dropped every
// held key, and Right did nothing until it was let go and pressed again.
TEST_F(LevelData, AKeyHeldThroughACatchWalksOnAtOnceAfterTheContinue)
{
    const std::string id = game_->GetFirstLevelName();
    ASSERT_FALSE(id.empty());
    PlayLevel(id);
    ReadyForDrops();
    Frames(5);
    const Vector3 start = PositionOf(Player());
    Key(SDLK_RIGHT, true);
    Frames(10);
    ASSERT_GT(PositionOf(Player()).x, start.x + 2.0f) << "Right does not walk";
    core_->GetEvents().Send("OnPlayerCaught");
    ASSERT_TRUE(Controller()->caught);
    Frames(30);
    core_->GetEvents().Send("OnPlayerTurnOver");
    ASSERT_TRUE(FramesUntil(10, [&] { return Controller() && !Controller()->caught; }))
        << "the level never continued";
    Frames(1);
    const Vector3 back = PositionOf(Player());
    Frames(10);
    EXPECT_TRUE(Controller()->rightHeld);
    EXPECT_GT(PositionOf(Player()).x, back.x + 2.0f) << "the held key did nothing after the continue";
    Key(SDLK_RIGHT, false);
    Frames(2);
    EXPECT_FALSE(Controller()->rightHeld);
}

TEST_P(WalkedLevel, CaughtPastTheCheckpointThePlayerStartsAgainThere)
{
    const std::string& id = GetParam();
    ASSERT_TRUE(Listed(id)) << id << " is not in the level list";
    PlayLevel(id);
    Frames(5);
    GameObject* checkpoint = Named("checkpoint")[0];
    const Vector3 mark = PositionOf(checkpoint);
    // Walked through from a tile and a half before it.
    Place(Player(), mark.x - 24.0f, mark.y);
    Frames(2);
    Key(SDLK_RIGHT, true);
    Frames(50);
    Key(SDLK_RIGHT, false);
    ASSERT_GT(PositionOf(Player()).x, mark.x + 8.0f) << "the checkpoint stopped the player";

    core_->GetEvents().Send("OnPlayerCaught");
    ASSERT_TRUE(Controller()->caught);
    Frames(2);
    // What the end of the fail sound does, without waiting for it.
    core_->GetEvents().Send("OnPlayerTurnOver");
    ASSERT_TRUE(FramesUntil(10, [&] { return Controller() && !Controller()->caught; }))
        << "the level never continued";
    Frames(2);
    const Vector3 back = PositionOf(Player());
    EXPECT_NEAR(mark.x, back.x, 0.5f) << "not back at the checkpoint";
    EXPECT_NEAR(mark.y, back.y, 0.5f) << "not back at the checkpoint";
}

} // namespace LevelDataTest

} // namespace Morv
