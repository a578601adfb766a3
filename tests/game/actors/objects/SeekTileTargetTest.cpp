/*
 * Checks that a seek target brings the camera to its tile and is told only when its own seek
 * arrives. The fixture loads a 40 by 30 level with a camera and a player. A test then adds
 * targets, broadcasts the level load so that they find the camera, calls Seek and runs frames.
 * Arrivals are read both from the hub listener's ids and from the calls recorded on the target,
 * and the request id ties the two together.
 */
#include "engine/core/Brain.h"
#include "game/actors/objects/SeekTileTargetComponent.h"
#include "tests/game/actors/objects/SeekWorld.h"

using namespace Tamrik;
using Morv::SeekTileTargetComponent;

namespace
{

class SeekTileTargetTest : public SeekWorld::SeekWorldTest
{
protected:
    void SetUp() override
    {
        SeekWorldTest::SetUp();
        LoadLevel(40, 30, {}, {});
        camera_ = MakeCamera(0.0f, 0.0f);
        player_ = Make("player", 0.0f, 0.0f);
    }

    // A target standing in a cell, with properties and a recorder of its calls.
    GameObject* MakeTarget(int column, int row, const std::vector<std::pair<std::string, std::string>>& properties)
    {
        const Vector3 at = CellCentre(column, row);
        return MakeWithProperties("target", at.x, at.y, properties,
                                  {new SeekTileTargetComponent(), new SeekWorld::CallRecorder()});
    }
    static SeekTileTargetComponent* TargetOf(GameObject* object)
    {
        return object->GetComponent<SeekTileTargetComponent>(SeekTileTargetComponent::kTypeId);
    }
    static const std::vector<std::string>& CallsOf(GameObject* object)
    {
        // The object must carry a CallRecorder, as MakeTarget gives it. The result refers into
        // that component and is valid only as long as the component is.
        return object->GetComponent<SeekWorld::CallRecorder>(SeekWorld::CallRecorder::kTypeId)->calls;
    }
    void RunUntilReached(size_t count, int limit = 1200)
    {
        // The count covers every arrival since the test began, so after one arrival a count of 2
        // waits for one more. The frame limit turns a seek that never arrives into a failed check
        // instead of an endless loop.
        for (int frame = 0; frame < limit && hub_.reachedIds.size() < count; ++frame)
        {
            RunFrames(1);
        }
    }

    GameObject* camera_ = nullptr;
    GameObject* player_ = nullptr;
};

TEST_F(SeekTileTargetTest, SendsTheCameraToItsTilePlusOffsets)
{
    // Column 22, row 14 shifted by (0, 2): the seek aims at the lower corner of (22, 16).
    GameObject* target = MakeTarget(22, 14, {{"seek-tile-y-offset", "2"}});
    BroadcastLevelLoaded();
    EXPECT_EQ(TargetOf(target)->GetCamera(), camera_->GetId());
    ASSERT_TRUE(TargetOf(target)->Seek());
    const int id = TargetOf(target)->GetRequestId();
    EXPECT_GT(id, 0);

    RunUntilReached(1);
    ASSERT_EQ(hub_.reachedIds, std::vector<int>{id});
    EXPECT_EQ(CallsOf(target), std::vector<std::string>{"OnSeekTileReached"});

    // The arrival may be reported before the camera has settled, so its position is compared only
    // after many more frames. The call count below shows that the arrival is not repeated
    // meanwhile.
    RunFrames(3000);
    const Vector3 corner = Collision()->TileToWorld(22, 16);
    EXPECT_NEAR(PositionOf(camera_).x, corner.x, 0.5f);
    EXPECT_NEAR(PositionOf(camera_).y, corner.y, 0.5f);
    EXPECT_EQ(CallsOf(target).size(), 1u);

    TargetOf(target)->CancelSeek();
    EXPECT_EQ(TargetOf(target)->GetRequestId(), 0);
    RunFrames(2);
    EXPECT_NEAR(PositionOf(camera_).x, 0.0f, 30.0f); // the follow has it again
}

TEST_F(SeekTileTargetTest, OnlyTheTargetWhoseSeekArrivesIsTold)
{
    GameObject* first = MakeTarget(24, 15, {});
    GameObject* second = MakeTarget(16, 15, {});
    BroadcastLevelLoaded();
    // Both seeks are requested before a frame runs, so the second has to queue behind the first.
    ASSERT_TRUE(TargetOf(first)->Seek());
    ASSERT_TRUE(TargetOf(second)->Seek());
    EXPECT_NE(TargetOf(first)->GetRequestId(), TargetOf(second)->GetRequestId());

    RunUntilReached(1);
    EXPECT_EQ(hub_.reachedIds, std::vector<int>{TargetOf(first)->GetRequestId()});
    EXPECT_EQ(CallsOf(first).size(), 1u);
    EXPECT_TRUE(CallsOf(second).empty());

    // The second seek waits behind the first until that one is cancelled.
    TargetOf(first)->CancelSeek();
    RunUntilReached(2);
    ASSERT_EQ(hub_.reachedIds.size(), 2u);
    EXPECT_EQ(hub_.reachedIds[1], TargetOf(second)->GetRequestId());
    EXPECT_EQ(CallsOf(first).size(), 1u);
    EXPECT_EQ(CallsOf(second).size(), 1u);
}

TEST_F(SeekTileTargetTest, ReachedMessageCanBeRenamed)
{
    // CallRecorder binds only OnSeekTileReached and OnWallShown, so the new name must be one of
    // these to be recorded.
    GameObject* target = MakeTarget(22, 15, {{"seek-tile-reached-msg", "OnWallShown"}});
    BroadcastLevelLoaded();
    ASSERT_TRUE(TargetOf(target)->Seek());
    RunUntilReached(1);
    EXPECT_EQ(CallsOf(target), std::vector<std::string>{"OnWallShown"});
}

TEST_F(SeekTileTargetTest, SettingsFallBackWhenKeysAreAbsent)
{
    SeekTileTargetComponent prototype;
    prototype.XOffset = 4;
    prototype.ReachedMessage = "OnWallShown";
    IComponent* copy = prototype.Clone();
    EXPECT_EQ(static_cast<SeekTileTargetComponent*>(copy)->XOffset, 4);
    // Placed with properties that lack the keys: the fall-backs win over the prototype.
    GameObject* target = MakeWithProperties("target", 0.0f, 0.0f, {{"other", "1"}}, {copy});
    // The unrelated key matters: MakeWithProperties turns an empty list into null, and the
    // prototype's values would then stay.
    EXPECT_EQ(TargetOf(target)->XOffset, 0);
    EXPECT_EQ(TargetOf(target)->ReachedMessage, "OnSeekTileReached");
    // Without properties the prototype's values stay.
    GameObject* bare = Make("target", 0.0f, 0.0f, {prototype.Clone()});
    EXPECT_EQ(TargetOf(bare)->XOffset, 4);
}

TEST_F(SeekTileTargetTest, WithoutACameraNoSeekStarts)
{
    objects_->DestroyObject(camera_);
    objects_->Update(0.0f);
    GameObject* target = MakeTarget(22, 15, {});
    BroadcastLevelLoaded();
    EXPECT_TRUE(TargetOf(target)->GetCamera().IsNone());
    EXPECT_FALSE(TargetOf(target)->Seek());
    // Seek gives out an id even when it fails, so a positive id does not prove that a seek is
    // running; the return value tells.
    EXPECT_GT(TargetOf(target)->GetRequestId(), 0);
    RunFrames(100);
    EXPECT_TRUE(hub_.reachedIds.empty());
    EXPECT_TRUE(CallsOf(target).empty());
}

TEST_F(SeekTileTargetTest, ArrivalOfAnotherSeekIsIgnored)
{
    GameObject* target = MakeTarget(22, 15, {});
    BroadcastLevelLoaded();
    ASSERT_TRUE(TargetOf(target)->Seek());
    // The events are sent by hand, one with an id just above the pending one and one with 0, the
    // id a target has after CancelSeek.
    core_->GetEvents().SendWithArgs("OnSeekActionTileReached", ArgList{Variant(TargetOf(target)->GetRequestId() + 1)});
    core_->GetEvents().SendWithArgs("OnSeekActionTileReached", ArgList{Variant(0)});
    EXPECT_TRUE(CallsOf(target).empty());
}

} // namespace
