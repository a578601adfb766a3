/*
 * Checks the actions that wait out a delay and then act once: deleting an object, calling a
 * timer's owner, and spawning an object from a prototype file. Steps are chosen so that one falls
 * short of the delay and a later one uses it up, with the state checked on both sides. Recording
 * components on the objects show which calls arrived and how often. The spawn tests must write the
 * prototype before the world starts, so they start it themselves.
 */
#include "engine/core/ActionList.h"
#include "engine/core/Vector3.h"
#include "engine/world/actions/DeleteObjectAction.h"
#include "engine/world/actions/SpawnObjectAction.h"
#include "engine/world/actions/TimerAction.h"
#include "engine/world/audio/Voicebox.h"
#include "engine/world/base/ZDepth.h"

#include "tests/engine/world/actions/ActionTestSupport.h"

#include <gtest/gtest.h>

using namespace Tamrik;
using ActionTest::Recorder;
using ActionTest::WorldTest;

namespace
{

// Copies of the step answers that the checks can take by reference.
constexpr int kContinue = GameAction::kContinue;
constexpr int kFinished = GameAction::kFinished;

} // namespace

class TimedActionsTest : public WorldTest
{
protected:
    void SetUp() override
    {
        WorldTest::SetUp();
        Start();
    }
};

TEST_F(TimedActionsTest, DeleteQueuesTheVictimWhenTheDelayRunsOut)
{
    GameObject* owner = Make("owner", 0.0f, 0.0f);
    GameObject* now = Make("now", 0.0f, 0.0f);
    GameObject* later = Make("later", 0.0f, 0.0f);
    // Kept because the pointer must not be used once the manager's update has removed the object;
    // the key can still be looked up and then gives null.
    const GSlotMapKey laterKey = later->GetId();

    // With no delay the first step already acts: the victim stops being alive at once, before the
    // manager's update.
    DeleteObjectAction immediate(0.0f, owner->GetId(), now->GetId());
    EXPECT_EQ(immediate.Update(0.016f), kFinished);
    EXPECT_FALSE(now->IsAlive());

    DeleteObjectAction delayed(0.5f, owner->GetId(), laterKey);
    EXPECT_EQ(delayed.Update(0.3f), kContinue);
    EXPECT_TRUE(later->IsAlive());
    EXPECT_EQ(delayed.Update(0.2f), kFinished); // exactly run out
    objects_->Update(0.0f);
    EXPECT_EQ(objects_->GetObject(laterKey), nullptr);

    // A victim that is already gone is simply finished with.
    DeleteObjectAction again(0.0f, owner->GetId(), laterKey);
    EXPECT_EQ(again.Update(0.016f), kFinished);
    EXPECT_TRUE(owner->IsAlive());
}

TEST_F(TimedActionsTest, TimerCallsItsObjectOnceWhenItRunsOut)
{
    GameObject* ball = Make("ball", 0.0f, 0.0f, {new Recorder()});
    ActionList list;
    list.Add(new TimerAction(1.0f, ball->GetId()));
    // Of 1.0 second 0.4 is left after this step; the second step uses it up and makes the call.
    // The third is there to show that no second call follows.
    list.Update(0.6f);
    EXPECT_TRUE(RecorderOf(ball)->calls.empty());
    list.Update(0.6f);
    list.Update(0.6f);
    EXPECT_EQ(RecorderOf(ball)->calls, std::vector<std::string>{"OnTimerComplete"});
    EXPECT_TRUE(list.IsEmpty());

    // A vanished owner: the call is skipped, the timer still finishes.
    TimerAction orphan(0.0f, GSlotMapKey(999, 3));
    EXPECT_EQ(orphan.Update(0.016f), kFinished);
}

// The world is not started during set-up, because the prototype has to be on disk by then and one
// test needs it to be absent.
class SpawnActionTest : public WorldTest
{
protected:
    void WriteBall()
    {
        Write("res/objects/lavaball.gobj", "<Object><Name>ball</Name><Transform/><ZDepth/><Voicebox/>"
                                           "<Recorder/></Object>");
    }
};

TEST_F(SpawnActionTest, SpawnsTheBallAtItsPositionAndDepthAndTellsTheOwner)
{
    WriteBall();
    Start();
    GameObject* spawner = Make("spawner", 0.0f, 0.0f, {new Recorder()});
    ActionList list;
    list.Add(new SpawnObjectAction(Vector3(40.0f, -12.0f, 1.0f), 0.5f, 3.0f, "lavaballpop", spawner->GetId()));
    // The delay of 0.5 still has 0.2 left, so the spawner is the only object so far.
    list.Update(0.3f);
    EXPECT_TRUE(RecorderOf(spawner)->calls.empty());
    EXPECT_EQ(objects_->GetObjects().GetObjectCount(), 1u);

    list.Update(0.3f);
    EXPECT_TRUE(list.IsEmpty());
    // An assertion that stops the test, since the next line reads the first element. The ball is
    // then looked up by the key its owner was handed, which shows that the key belongs to the new
    // object.
    ASSERT_EQ(RecorderOf(spawner)->spawned.size(), 1u);
    GameObject* ball = objects_->GetObject(RecorderOf(spawner)->spawned[0]);
    ASSERT_NE(ball, nullptr);
    EXPECT_TRUE(ball->IsInitialized());
    EXPECT_EQ(ball->GetName(), "ball");
    EXPECT_EQ(ball->GetPrototype(), "lavaball.gobj");
    EXPECT_FLOAT_EQ(PositionOf(ball).x, 40.0f);
    EXPECT_FLOAT_EQ(PositionOf(ball).y, -12.0f);
    EXPECT_FLOAT_EQ(PositionOf(ball).w, 1.0f);
    EXPECT_FLOAT_EQ(ball->GetComponent<ZDepth>(ZDepth::kTypeId)->Value, 3.0f);
    // The old depth (the prototype gives none: 0) is seen before the change, the new after.
    EXPECT_EQ(RecorderOf(ball)->calls, (std::vector<std::string>{"OnZDepthChanging 0", "OnZDepthChanged 3"}));
    // No sound system here: nothing is heard, and nothing breaks.
    EXPECT_FALSE(ball->GetComponent<Voicebox>(Voicebox::kTypeId)->HasChannels());
}

TEST_F(SpawnActionTest, WithoutThePrototypeNothingIsSpawnedAndTheActionEnds)
{
    Start();
    GameObject* spawner = Make("spawner", 0.0f, 0.0f, {new Recorder()});
    ActionList list;
    list.Add(new SpawnObjectAction(Vector3(1.0f, 2.0f, 1.0f), 0.0f, 3.0f, "lavaballpop", spawner->GetId()));
    list.Update(0.016f);
    EXPECT_TRUE(list.IsEmpty());
    // The one object counted is the spawner itself, and its empty call list shows that it is not
    // told of a failed spawn.
    EXPECT_EQ(objects_->GetObjects().GetObjectCount(), 1u);
    EXPECT_TRUE(RecorderOf(spawner)->calls.empty());
}

TEST_F(SpawnActionTest, AGoneOwnerStillGetsItsBallAndTheActionEnds)
{
    WriteBall();
    Start();
    SpawnObjectAction spawn(Vector3(1.0f, 2.0f, 1.0f), 0.0f, 0.0f, "", GSlotMapKey(999, 0));
    EXPECT_EQ(spawn.Update(0.016f), kFinished);
    // No spawner was made here, so the one object is the ball: a missing owner only means there is
    // nobody to tell.
    EXPECT_EQ(objects_->GetObjects().GetObjectCount(), 1u);
}
