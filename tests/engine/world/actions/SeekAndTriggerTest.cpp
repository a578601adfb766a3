#include "engine/core/ActionList.h"
#include "engine/core/Vector3.h"
#include "engine/world/actions/ActionBounds.h"
#include "engine/world/actions/SeekToTileAction.h"
#include "engine/world/actions/TileCollisionCheckAction.h"
#include "engine/world/physics/RigidBody.h"

#include "tests/engine/world/actions/ActionTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Tamrik;
using ActionTest::ArrivalListener;
using ActionTest::WorldTest;

namespace
{

// Counts its steps; stands behind a seek in the list.
class CountingAction : public GameAction
{
public:
    explicit CountingAction(int* steps) : steps_(steps) {}
    int Update(float) override
    {
        ++*steps_;
        return kContinue;
    }

private:
    int* steps_;
};

// Adds an action to its own list during the walk, then runs the given step.
class AddingAction : public GameAction
{
public:
    AddingAction(ActionList* list, GameAction* added, void (*then)(EngineCore*), EngineCore* core)
        : list_(list), added_(added), then_(then), core_(core)
    {
    }
    int Update(float) override
    {
        if (added_)
        {
            list_->Add(added_);
            added_ = nullptr;
            then_(core_);
        }
        return kContinue;
    }

private:
    ActionList* list_;
    GameAction* added_;
    void (*then_)(EngineCore*);
    EngineCore* core_;
};

} // namespace

class SeekAndTriggerTest : public WorldTest
{
protected:
    void SetUp() override
    {
        WorldTest::SetUp();
        Start();
        // 20 by 2 cells of 16 units centred on the origin: the lower corner of (10, 1) is (0, 0).
        LoadCollision(20, 2, {});
        core_->GetEvents().Subscribe("OnSeekActionTileReached", &arrivals_);
    }
    void TearDown() override
    {
        core_->GetEvents().Unsubscribe("OnSeekActionTileReached", &arrivals_);
        WorldTest::TearDown();
    }

    ArrivalListener arrivals_;
};

TEST_F(SeekAndTriggerTest, SeekEasesTowardTheTileCornerAnnouncesArrivalOnceAndBlocksTheList)
{
    RigidBody* body = new RigidBody();
    body->SetVelocity(Vector3(40.0f, 40.0f));
    GameObject* camera = Make("camera", -100.0f, 0.0f, {body});
    ActionList list;
    list.Add(new SeekToTileAction(nullptr, 10, 1, 1000.0f, 7, camera->GetId()));
    int behind = 0;
    list.Add(new CountingAction(&behind));

    list.Update(0.016f);
    EXPECT_NEAR(PositionOf(camera).x, -98.4f, 1e-4f); // 2 x 0.008 of 100 units
    EXPECT_FLOAT_EQ(PositionOf(camera).y, 0.0f);
    EXPECT_FLOAT_EQ(PositionOf(camera).w, 1.0f);
    EXPECT_FLOAT_EQ(body->GetVelocity().x, 0.0f); // the body is stopped on the first step
    EXPECT_EQ(behind, 0);
    EXPECT_TRUE(arrivals_.ids.empty());

    // Step until the remaining way is under 32 units: announced in that very step.
    int steps = 1;
    while (arrivals_.ids.empty() && steps < 1000)
    {
        const float before = -PositionOf(camera).x;
        list.Update(0.016f);
        ++steps;
        if (!arrivals_.ids.empty())
        {
            EXPECT_LT(before, 32.0f);
            EXPECT_GE(before / (1.0f - 0.016f), 32.0f); // not yet in the step before
        }
    }
    ASSERT_EQ(arrivals_.ids, std::vector<int>{7});

    // After arrival: a quarter of the rate, no second announcement, still blocking.
    const float remaining = -PositionOf(camera).x;
    list.Update(0.016f);
    EXPECT_NEAR(-PositionOf(camera).x, remaining * (1.0f - 0.004f), 1e-4f);
    for (int i = 0; i < 50; ++i)
    {
        list.Update(0.016f);
    }
    EXPECT_EQ(arrivals_.ids.size(), 1u);
    EXPECT_EQ(behind, 0);
    EXPECT_EQ(list.GetCount(), 2u);

    // Only its own id ends it; the action behind runs from that very frame on.
    core_->GetEvents().SendWithArgs("OnActionRemove", ArgList{Variant(8)});
    list.Update(0.016f);
    EXPECT_EQ(list.GetCount(), 2u);
    EXPECT_EQ(behind, 0);
    const Vector3 stopped = PositionOf(camera);
    core_->GetEvents().SendWithArgs("OnActionRemove", ArgList{Variant(7)});
    list.Update(0.016f);
    EXPECT_EQ(list.GetCount(), 1u);
    EXPECT_EQ(behind, 1);
    EXPECT_FLOAT_EQ(PositionOf(camera).x, stopped.x); // ended without another step
    EXPECT_FALSE(core_->GetEvents().HasListeners("OnActionRemove")); // unsubscribed at its end
}

TEST_F(SeekAndTriggerTest, SeekCancelledBeforeItStartsNeverRuns)
{
    // Its requester may cancel it in the same breath as it asks for it: before the seek is
    // in a list at all, or while its start waits for the end of the list's walk.
    struct Case
    {
        const char* label;
        bool addedDuringTheWalk;
    };
    const Case cases[] = {{"before it is added", false}, {"while its start is pending", true}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        GameObject* camera = Make("camera", -100.0f, 0.0f, {new RigidBody()});
        ActionList list;
        SeekToTileAction* seek = new SeekToTileAction(nullptr, 10, 1, 1000.0f, 7, camera->GetId());
        auto cancel = [](EngineCore* core)
        { core->GetEvents().SendWithArgs("OnActionRemove", ArgList{Variant(7)}); };
        if (c.addedDuringTheWalk)
        {
            list.Add(new AddingAction(&list, seek, cancel, core_.get()));
            list.Update(0.016f);
        }
        else
        {
            cancel(core_.get());
            list.Add(seek);
        }
        for (int i = 0; i < 10; ++i)
        {
            list.Update(0.016f);
        }
        EXPECT_FLOAT_EQ(PositionOf(camera).x, -100.0f);
        EXPECT_EQ(list.GetCount(), c.addedDuringTheWalk ? 1u : 0u);
        EXPECT_FALSE(core_->GetEvents().HasListeners("OnActionRemove"));
        list.Clear();
    }
}

TEST_F(SeekAndTriggerTest, SeekPinsAStartOutsideItsBoundsInTheFirstStep)
{
    GameObject* camera = Make("camera", -100.0f, 40.0f);
    const ActionBounds bounds(-60.0f, -20.0f, 60.0f, 20.0f);
    ActionList list;
    list.Add(new SeekToTileAction(&bounds, 10, 1, 1000.0f, 3, camera->GetId()));
    list.Update(0.016f);
    // Pinned to (-60, 20), then 0.016 of the way to (0, 0).
    EXPECT_NEAR(PositionOf(camera).x, -60.0f + 0.96f, 1e-4f);
    EXPECT_NEAR(PositionOf(camera).y, 20.0f - 0.32f, 1e-4f);
}

TEST_F(SeekAndTriggerTest, SeekEndsQuietlyWithoutItsObjectOrACollisionLayer)
{
    GameObject* camera = Make("camera", 0.0f, 0.0f);
    ActionList list;
    list.Add(new SeekToTileAction(nullptr, 10, 1, 1000.0f, 4, camera->GetId()));
    objects_->DestroyObject(camera->GetId());
    objects_->Update(0.0f);
    list.Update(0.016f);
    EXPECT_TRUE(list.IsEmpty());

    GameObject* other = Make("other", 0.0f, 0.0f);
    tiles_->UnloadTileMap();
    list.Add(new SeekToTileAction(nullptr, 10, 1, 1000.0f, 5, other->GetId()));
    list.Update(0.016f);
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_TRUE(arrivals_.ids.empty());
    EXPECT_FALSE(core_->GetEvents().HasListeners("OnActionRemove"));
}

TEST_F(SeekAndTriggerTest, TriggerCheckCallsOnceOnTheHazardTileAndEnds)
{
    // Row 0: a hide spot (99) at column 2, lava (100) at column 3.
    tiles_->UnloadTileMap();
    LoadCollision(4, 1, {0, 0, 99, 100});
    GameObject* ball = Make("ball", 8.0f, 0.0f, {new ActionTest::Recorder()}); // column 2
    ActionList list;
    list.Add(new TileCollisionCheckAction(ball->GetId()));
    list.Update(0.016f);
    list.Update(0.016f);
    EXPECT_EQ(list.GetCount(), 1u);
    EXPECT_TRUE(RecorderOf(ball)->calls.empty());

    TransformOf(ball)->SetPosition(Vector3(24.0f, 0.0f, 1.0f)); // column 3
    list.Update(0.016f);
    list.Update(0.016f);
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_EQ(RecorderOf(ball)->calls, std::vector<std::string>{"OnTriggerTriggered"});
}

TEST_F(SeekAndTriggerTest, TriggerCheckWaitsForAMapAndEndsWithoutItsObject)
{
    tiles_->UnloadTileMap();
    GameObject* ball = Make("ball", 24.0f, 0.0f, {new ActionTest::Recorder()});
    ActionList list;
    list.Add(new TileCollisionCheckAction(ball->GetId()));
    list.Update(0.016f);
    EXPECT_EQ(list.GetCount(), 1u); // no collision layer yet: keeps watching

    LoadCollision(4, 1, {0, 0, 99, 100});
    list.Update(0.016f);
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_EQ(RecorderOf(ball)->calls.size(), 1u);

    GameObject* formless = MakeBare("formless", {});
    list.Add(new TileCollisionCheckAction(formless->GetId()));
    list.Update(0.016f);
    EXPECT_TRUE(list.IsEmpty());
}
