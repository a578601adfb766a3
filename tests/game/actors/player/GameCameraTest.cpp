/*
 * Checks how the camera controller picks a player, keeps the view on the map and shares the camera
 * between following and seeking. Loading a level makes it choose its target and put a follow
 * action in the camera's Brain; a capture empties that Brain and a continue fills it again. A seek
 * goes in front of the follow and holds the camera until its id is removed. The expected positions
 * come from 16-unit tiles, a map centred on the origin, a view of 256 by 224 and a dead zone of
 * 30.
 */
#include "engine/core/Brain.h"
#include "engine/world/actions/FollowAction.h"
#include "engine/world/actions/SeekToTileAction.h"
#include "engine/world/render/Camera.h"
#include "game/actors/player/GameCameraController.h"
#include "tests/game/actors/objects/SeekWorld.h"

using namespace Tamrik;
using Morv::GameCameraController;

namespace
{

class GameCameraTest : public SeekWorld::SeekWorldTest
{
protected:
    GameCameraController* ControllerOf(GameObject* camera)
    {
        return camera->GetComponent<GameCameraController>(GameCameraController::kTypeId);
    }
    Brain* BrainOf(GameObject* object) { return object->GetComponent<Brain>(Brain::kTypeId); }
    // Moves the player in one jump, so the camera's next frame shows its whole reaction.
    void MovePlayer(GameObject* player, float x, float y)
    {
        player->GetComponent<Transform>(Transform::kTypeId)->SetPosition(Vector3(x, y, 1.0f, 1.0f));
    }
};

// The range is half the map less half the view. For 40 by 30 tiles that is 320 - 128 = 192 across
// and 240 - 112 = 128 down. For 10 columns it is 80 - 128 = -48, so the minimum lies above the
// maximum and is left that way.
TEST_F(GameCameraTest, BoundsKeepTheViewOnTheMap)
{
    struct Case
    {
        int columns, rows;
        float minX, minY, maxX, maxY;
    } cases[] = {
        {40, 30, -192.0f, -128.0f, 192.0f, 128.0f},
        // Narrower than the view: the range is empty and the follow's clamp decides.
        {10, 30, 48.0f, -128.0f, -48.0f, 128.0f},
    };
    for (const Case& c : cases)
    {
        tiles_->UnloadTileMap();
        LoadLevel(c.columns, c.rows, {}, {});
        GameObject* camera = MakeCamera(0.0f, 0.0f);
        GameCameraController* controller = ControllerOf(camera);
        controller->ComputeBounds();
        const ActionBounds& bounds = controller->GetBounds();
        EXPECT_TRUE(bounds.present);
        EXPECT_FLOAT_EQ(bounds.minX, c.minX);
        EXPECT_FLOAT_EQ(bounds.minY, c.minY);
        EXPECT_FLOAT_EQ(bounds.maxX, c.maxX);
        EXPECT_FLOAT_EQ(bounds.maxY, c.maxY);
        objects_->DestroyObject(camera);
        // Finishes the removal, so that the next case does not start with two cameras.
        objects_->Update(0.0f);
    }
}

TEST_F(GameCameraTest, FollowsThePlayerWithinTheMap)
{
    LoadLevel(40, 30, {}, {});
    GameObject* camera = MakeCamera(0.0f, 0.0f);
    GameObject* player = Make("player", 10.0f, 0.0f);
    BroadcastLevelLoaded();
    EXPECT_EQ(ControllerOf(camera)->GetTarget(), player->GetId());
    ASSERT_EQ(BrainOf(camera)->GetActions().GetCount(), 1u);

    RunFrames(1);
    EXPECT_FLOAT_EQ(PositionOf(camera).x, 0.0f); // inside the dead zone

    // The camera moves just far enough to bring the player to the edge of the dead zone: 100 - 30
    // = 70 and -50 + 30 = -20.
    MovePlayer(player, 100.0f, -50.0f);
    RunFrames(1);
    EXPECT_FLOAT_EQ(PositionOf(camera).x, 70.0f);
    EXPECT_FLOAT_EQ(PositionOf(camera).y, -20.0f);
    // The follower moves, never the player.
    EXPECT_FLOAT_EQ(PositionOf(player).x, 100.0f);
    EXPECT_FLOAT_EQ(PositionOf(player).y, -50.0f);

    // Following would give 970 on both axes, so the bounds decide.
    MovePlayer(player, 1000.0f, 1000.0f);
    RunFrames(1);
    EXPECT_FLOAT_EQ(PositionOf(camera).x, 192.0f);
    EXPECT_FLOAT_EQ(PositionOf(camera).y, 128.0f);
}

// The level is announced twice. The first time there is no player and no follow is added; the
// second time the player made first wins, and the camera goes to 70 rather than -70.
TEST_F(GameCameraTest, FollowsTheFirstPlayerAndNothingWithoutOne)
{
    LoadLevel(40, 30, {}, {});
    GameObject* camera = MakeCamera(0.0f, 0.0f);
    BroadcastLevelLoaded();
    EXPECT_TRUE(BrainOf(camera)->GetActions().IsEmpty());

    GameObject* first = Make("player", 100.0f, 0.0f);
    Make("player", -100.0f, 0.0f);
    BroadcastLevelLoaded();
    EXPECT_EQ(ControllerOf(camera)->GetTarget(), first->GetId());
    RunFrames(1);
    EXPECT_FLOAT_EQ(PositionOf(camera).x, 70.0f);
}

// After the capture the camera stays put however far the player moves. The continue has to add the
// follow again, and one frame brings the camera to 150 - 30 = 120.
TEST_F(GameCameraTest, StopsOnCaptureAndFollowsAgainAfterContinue)
{
    LoadLevel(40, 30, {}, {});
    GameObject* camera = MakeCamera(0.0f, 0.0f);
    GameObject* player = Make("player", 0.0f, 0.0f);
    BroadcastLevelLoaded();

    core_->GetEvents().Send("OnPlayerCaught");
    EXPECT_TRUE(BrainOf(camera)->GetActions().IsEmpty());
    MovePlayer(player, 150.0f, 0.0f);
    RunFrames(3);
    EXPECT_FLOAT_EQ(PositionOf(camera).x, 0.0f);

    core_->InvokeOnSystems("OnLevelContinued", EmptyArgs());
    RunFrames(1);
    EXPECT_FLOAT_EQ(PositionOf(camera).x, 120.0f);
}

TEST_F(GameCameraTest, SeekReachesATileAndTheFollowTakesTheCameraBack)
{
    LoadLevel(40, 30, {}, {});
    GameObject* camera = MakeCamera(0.0f, 0.0f);
    GameObject* player = Make("player", 0.0f, 0.0f);
    BroadcastLevelLoaded();

    // Column 30, row 15: lower corner (160, 0), farther from the player than the dead zone
    // and the arrival distance together.
    core_->GetEvents().SendWithArgs("OnSuspendGameplay", ArgList{Variant(true)});
    ControllerOf(camera)->SeekToTile(30, 15, 77);
    // Gameplay is suspended, yet the camera's Brain has to be active or the seek would never move.
    EXPECT_TRUE(BrainOf(camera)->IsActive());
    // The follow stays in the list behind the seek, which is why it can take over later without
    // being added again.
    ASSERT_EQ(BrainOf(camera)->GetActions().GetCount(), 2u);
    EXPECT_NE(dynamic_cast<SeekToTileAction*>(BrainOf(camera)->GetActions().GetFront()), nullptr);

    // The frame limit turns a seek that never arrives into a failed check instead of an endless
    // loop.
    for (int frame = 0; frame < 600 && hub_.reachedIds.empty(); ++frame)
    {
        RunFrames(1);
    }
    ASSERT_EQ(hub_.reachedIds, std::vector<int>{77});
    EXPECT_GT(PositionOf(camera).x, 128.0f);
    // The seek keeps its place after arriving, so these frames must neither repeat the
    // announcement nor let the follow pull the camera back.
    RunFrames(30);
    EXPECT_EQ(hub_.reachedIds.size(), 1u); // announced once
    EXPECT_FLOAT_EQ(PositionOf(player).x, 0.0f);

    core_->GetEvents().SendWithArgs("OnActionRemove", ArgList{Variant(77)});
    RunFrames(2);
    EXPECT_EQ(BrainOf(camera)->GetActions().GetCount(), 1u);
    // The camera returns from the right and stops 30 short of the player at 0.
    EXPECT_FLOAT_EQ(PositionOf(camera).x, 30.0f);
}

// Target choice, seek and capture all run here on an object with nothing to carry them out; they
// must pass without moving it. With a view of zero the bound is half the map, 40 * 16 / 2 = 320.
TEST_F(GameCameraTest, CameraWithoutBrainOrBodyIsLeftAlone)
{
    LoadLevel(40, 30, {}, {});
    GameObject* camera = Make("camera", 0.0f, 0.0f, {new GameCameraController()});
    Make("player", 200.0f, 0.0f);
    BroadcastLevelLoaded();
    GameCameraController* controller = ControllerOf(camera);
    controller->SeekToTile(1, 1, 5);
    core_->GetEvents().Send("OnPlayerCaught");
    RunFrames(2);
    EXPECT_FLOAT_EQ(PositionOf(camera).x, 0.0f);
    // Without a Camera the view counts as empty.
    EXPECT_FLOAT_EQ(controller->GetBounds().maxX, 320.0f);
}

} // namespace
