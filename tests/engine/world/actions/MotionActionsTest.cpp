/*
 * Checks the actions that move objects, along with the bounds clamp and the distance sort, by
 * feeding them known numbers and reading back the result. The clamp is plain arithmetic and runs
 * without a world, while the rest work on objects in a started one. There an action is stepped by
 * hand or through an action list, and its answer tells whether it wants another step. Actions are
 * given keys, not pointers, so several tests destroy an object first and then expect the action to
 * end.
 */
#include "engine/core/ActionList.h"
#include "engine/core/Vector3.h"
#include "engine/world/actions/ActionBounds.h"
#include "engine/world/actions/EasedApproachAction.h"
#include "engine/world/actions/FollowAction.h"
#include "engine/world/actions/MoveAction.h"
#include "engine/world/actions/SortByDistance.h"
#include "engine/world/actions/WarpToAction.h"
#include "engine/world/physics/RigidBody.h"

#include "tests/engine/world/actions/ActionTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

using namespace Tamrik;
using ActionTest::WorldTest;

namespace
{

// Copies of the step answers that the checks can take by reference.
constexpr int kContinue = GameAction::kContinue;
constexpr int kFinished = GameAction::kFinished;

} // namespace

TEST(ClampToBoundsTest, PinsWhatWouldCrossAnEdgeAndStopsThatAxis)
{
    const ActionBounds bounds(0.0f, 0.0f, 100.0f, 50.0f);
    struct Case
    {
        const char* what;
        float vx, vy, px, py, dt;
        float wantVx, wantVy, wantPx, wantPy;
    };
    // The clamp looks ahead by velocity times dt but does not make the move itself. In the first
    // row 1 - 100 * 0.02 = -1 lies past the left edge, so x is pinned to 0 and its velocity
    // zeroed. In the last row 1 - 50 * 0.02 lands on 0 exactly, which is not a crossing, so
    // position 1 and velocity -50 both stay.
    const Case cases[] = {
        {"left edge crossed", -100.0f, 0.0f, 1.0f, 10.0f, 0.02f, 0.0f, 0.0f, 0.0f, 10.0f},
        {"stays inside", -10.0f, 5.0f, 50.0f, 10.0f, 0.02f, -10.0f, 5.0f, 50.0f, 10.0f},
        {"top edge crossed", 0.0f, -100.0f, 10.0f, 1.0f, 0.1f, 0.0f, 0.0f, 10.0f, 0.0f},
        {"right and bottom crossed", 100.0f, 100.0f, 99.0f, 49.0f, 0.1f, 0.0f, 0.0f, 100.0f, 50.0f},
        {"already outside, standing", 0.0f, 0.0f, -20.0f, 80.0f, 0.016f, 0.0f, 0.0f, 0.0f, 50.0f},
        {"landing exactly on the edge", -50.0f, 0.0f, 1.0f, 10.0f, 0.02f, -50.0f, 0.0f, 1.0f, 10.0f},
    };
    for (const Case& c : cases)
    {
        // The odd z values 7 and 3 are markers: the clamp works on x and y only, and a changed z
        // would show up below.
        Vector3 velocity(c.vx, c.vy, 7.0f, 0.0f);
        Vector3 position(c.px, c.py, 3.0f, 1.0f);
        ClampToBounds(&bounds, velocity, position, c.dt);
        EXPECT_FLOAT_EQ(velocity.x, c.wantVx) << c.what;
        EXPECT_FLOAT_EQ(velocity.y, c.wantVy) << c.what;
        EXPECT_FLOAT_EQ(position.x, c.wantPx) << c.what;
        EXPECT_FLOAT_EQ(position.y, c.wantPy) << c.what;
        EXPECT_FLOAT_EQ(velocity.z, 7.0f) << c.what;
        EXPECT_FLOAT_EQ(position.z, 3.0f) << c.what;
    }
}

TEST(ClampToBoundsTest, AbsentBoundsChangeNothing)
{
    ActionBounds absent(0.0f, 0.0f, 10.0f, 10.0f);
    absent.present = false;
    // The vector's type is spelled out because nullptr and a pointer have no common type to deduce
    // from bare braces. The position below is outside the bounds and moving further out, so any
    // clamping would be noticed.
    for (const ActionBounds* bounds : std::vector<const ActionBounds*>{nullptr, &absent})
    {
        Vector3 velocity(-100.0f, 100.0f);
        Vector3 position(-5.0f, 50.0f);
        ClampToBounds(bounds, velocity, position, 1.0f);
        EXPECT_FLOAT_EQ(velocity.x, -100.0f);
        EXPECT_FLOAT_EQ(position.x, -5.0f);
        EXPECT_FLOAT_EQ(position.y, 50.0f);
    }
}

// None of these tests writes a resource file, so the world can start during set-up.
class MotionActionsTest : public WorldTest
{
protected:
    void SetUp() override
    {
        WorldTest::SetUp();
        Start();
    }
};

TEST_F(MotionActionsTest, FollowKeepsTheTargetInsideTheSlackAndMovesOnlyTheFollower)
{
    GameObject* camera = Make("camera", 0.0f, 0.0f);
    GameObject* player = Make("player", 10.0f, -10.0f);
    // Target first, follower (the owner) last.
    FollowAction follow(nullptr, 16.0f, player->GetId(), camera->GetId());
    EXPECT_EQ(follow.GetOwner(), camera->GetId());

    EXPECT_EQ(follow.Update(0.016f), kContinue);
    EXPECT_FLOAT_EQ(PositionOf(camera).x, 0.0f); // 10 units: inside the dead zone
    EXPECT_FLOAT_EQ(PositionOf(camera).y, 0.0f);

    // Each axis is handled on its own: the follower moves just far enough to leave the target 16
    // units away, so x becomes 20 - 16 = 4 and y becomes -30 + 16 = -14.
    TransformOf(player)->SetPosition(Vector3(20.0f, -30.0f, 1.0f));
    EXPECT_EQ(follow.Update(0.016f), kContinue);
    EXPECT_FLOAT_EQ(PositionOf(camera).x, 4.0f);   // 20 right: 4 units after it
    EXPECT_FLOAT_EQ(PositionOf(camera).y, -14.0f); // 30 up: 14 units after it
    EXPECT_FLOAT_EQ(PositionOf(camera).w, 1.0f);
    EXPECT_FLOAT_EQ(TransformOf(camera)->GetPreviousPosition().x, 0.0f);
    EXPECT_FLOAT_EQ(PositionOf(player).x, 20.0f); // the target never moves
    EXPECT_FLOAT_EQ(PositionOf(player).y, -30.0f);
}

TEST_F(MotionActionsTest, FollowIsClampedToItsBoundsAndEndsWhenEitherObjectGoes)
{
    GameObject* camera = Make("camera", 0.0f, 0.0f);
    GameObject* player = Make("player", 200.0f, 0.0f);
    const ActionBounds bounds(-50.0f, -50.0f, 50.0f, 50.0f);
    ActionList list;
    FollowAction* follow = new FollowAction(&bounds, 16.0f, player->GetId(), camera->GetId());
    list.Add(follow);
    // Following alone would put the camera at 200 - 16 = 184, so the right edge at 50 decides.
    list.Update(0.016f);
    EXPECT_FLOAT_EQ(PositionOf(camera).x, 50.0f); // would be 184
    EXPECT_FLOAT_EQ(PositionOf(camera).y, 0.0f);

    objects_->DestroyObject(player->GetId());
    // Destroying only marks the object; the manager's update completes the removal, and no time
    // needs to pass for it.
    objects_->Update(0.0f);
    list.Update(0.016f);
    EXPECT_TRUE(list.IsEmpty());
}

TEST_F(MotionActionsTest, MoveStepsByItsVelocityAndOneShotEnds)
{
    GameObject* dog = Make("dog", 5.0f, 5.0f);
    MoveAction move(dog->GetId());
    // Built without a velocity the action stands still, yet it keeps running so that a velocity
    // can be set later.
    EXPECT_EQ(move.Update(0.5f), kContinue);
    EXPECT_FLOAT_EQ(PositionOf(dog).x, 5.0f);
    move.SetVelocity(10.0f, -4.0f);
    // Half a second at (10, -4) adds (5, -2) to (5, 5). The previous position must still hold the
    // place before this step.
    EXPECT_EQ(move.Update(0.5f), kContinue);
    EXPECT_FLOAT_EQ(PositionOf(dog).x, 10.0f);
    EXPECT_FLOAT_EQ(PositionOf(dog).y, 3.0f);
    EXPECT_FLOAT_EQ(TransformOf(dog)->GetPreviousPosition().x, 5.0f);

    // The one-shot flag ends the action after a single step, but that step still moves the object:
    // 10 + 2 * 1 = 12.
    MoveAction once(2.0f, 0.0f, true, dog->GetId());
    EXPECT_EQ(once.Update(1.0f), kFinished);
    EXPECT_FLOAT_EQ(PositionOf(dog).x, 12.0f);

    objects_->DestroyObject(dog->GetId());
    objects_->Update(0.0f);
    EXPECT_EQ(move.Update(0.5f), kFinished);
}

TEST_F(MotionActionsTest, WarpPlacesOnceWithZOneAndEndsWithoutAnObject)
{
    GameObject* cursor = Make("cursor", 5.0f, 5.0f);
    // Starting from z 9 shows that the warp writes z as 1 instead of keeping the old value.
    TransformOf(cursor)->SetPosition(Vector3(5.0f, 5.0f, 9.0f));
    WarpToAction warp(30.0f, -40.0f, cursor->GetId());
    EXPECT_EQ(warp.Update(0.0f), kFinished);
    EXPECT_FLOAT_EQ(PositionOf(cursor).x, 30.0f);
    EXPECT_FLOAT_EQ(PositionOf(cursor).y, -40.0f);
    EXPECT_FLOAT_EQ(PositionOf(cursor).z, 1.0f);
    EXPECT_FLOAT_EQ(PositionOf(cursor).w, 1.0f);

    // This key names no object in the world, so the action has nothing to place and must still
    // finish.
    WarpToAction stale(1.0f, 1.0f, GSlotMapKey(999, 0));
    EXPECT_EQ(stale.Update(0.0f), kFinished);
}

TEST_F(MotionActionsTest, EasedApproachSteersTheBodyAndStopsItOnArrival)
{
    RigidBody* body = new RigidBody();
    GameObject* eye = Make("eye", 10.0f, -20.0f, {body});
    EasedApproachAction approach(3.0f, 0.0f, 0.0f, eye->GetId());
    // The velocity is the remaining way times the rate of 3: (0 - 10) * 3 = -30 and (0 + 20) * 3 =
    // 60. The step time does not enter into it.
    EXPECT_EQ(approach.Update(0.016f), kContinue);
    EXPECT_FLOAT_EQ(body->GetVelocity().x, -30.0f);
    EXPECT_FLOAT_EQ(body->GetVelocity().y, 60.0f);
    EXPECT_FLOAT_EQ(PositionOf(eye).x, 10.0f); // physics does the moving

    // An offset of 0.005 on each axis counts as arrived. The body still carries the velocity from
    // the step above, so the action has to zero it or the object would drift on past the target.
    TransformOf(eye)->SetPosition(Vector3(0.005f, -0.005f, 1.0f));
    EXPECT_EQ(approach.Update(0.016f), kFinished);
    EXPECT_FLOAT_EQ(body->GetVelocity().x, 0.0f);
    EXPECT_FLOAT_EQ(body->GetVelocity().y, 0.0f);

    // The approach acts only through a rigid body, so without one it ends on the first step.
    GameObject* bodiless = Make("bodiless", 10.0f, 0.0f);
    EXPECT_EQ(EasedApproachAction(3.0f, 0.0f, 0.0f, bodiless->GetId()).Update(0.016f), kFinished);
}

TEST_F(MotionActionsTest, SortByDistanceKeepsLiveObjectsWithTransformsNearestFirst)
{
    const GSlotMapKey far = Make("far", 5.0f, 0.0f)->GetId();     // 5
    const GSlotMapKey nearA = Make("nearA", 0.0f, 2.0f)->GetId(); // 2
    const GSlotMapKey nearB = Make("nearB", -2.0f, 0.0f)->GetId(); // 2
    const GSlotMapKey lost = Make("lost", 0.5f, 0.0f)->GetId();
    const GSlotMapKey formless = MakeBare("formless", {})->GetId();
    GameObject* odd = Make("odd", 0.0f, 0.0f);
    // Comparisons with NaN are false, which breaks the ordering a standard sort requires, so such
    // a distance needs a defined place in the order.
    TransformOf(odd)->SetPosition(Vector3(std::numeric_limits<float>::quiet_NaN(), 0.0f, 1.0f));
    const GSlotMapKey nan = odd->GetId();
    // At 0.5 units this object would sort first if its stale key were not dropped.
    objects_->DestroyObject(lost);
    objects_->Update(0.0f);

    struct Case
    {
        const char* what;
        std::vector<GSlotMapKey> keys;
        std::vector<GSlotMapKey> want;
    };
    // Distances are measured from (0, 0). Equal distances keep their input order, which is why the
    // tie is tried both ways. When no key can be placed, the list comes back untouched instead of
    // empty.
    const std::vector<Case> cases = {
        {"three distances, the tie keeps its order", {far, nearA, nearB}, {nearA, nearB, far}},
        {"the tie the other way round", {nearB, far, nearA}, {nearB, nearA, far}},
        {"stale and transformless keys are dropped", {lost, far, formless, nearA, GSlotMapKey()}, {nearA, far}},
        {"only stale keys: left as it was", {lost, GSlotMapKey(), formless}, {lost, GSlotMapKey(), formless}},
        {"an unplaceable position sorts last", {nan, far, nearA}, {nearA, far, nan}},
        {"empty", {}, {}},
    };
    for (const Case& c : cases)
    {
        std::vector<GSlotMapKey> keys = c.keys;
        SortByDistance(keys, 0.0f, 0.0f);
        EXPECT_TRUE(keys == c.want) << c.what;
    }
}
