/*
 * Works out the follower's place from the two current positions at each step, clamps it and writes
 * it back with z unchanged. It ends when either object or its Transform is gone.
 */
#include "engine/world/actions/FollowAction.h"

#include "engine/core/Vector3.h"
#include "engine/world/actions/ActionSupport.h"
#include "engine/world/base/Transform.h"

namespace Tamrik
{

FollowAction::FollowAction(const ActionBounds* bounds, float slack, const GSlotMapKey& target,
                           const GSlotMapKey& follower)
    : GameAction(follower), bounds_(bounds ? *bounds : ActionBounds()), slack_(slack), target_(target)
{
}

namespace
{

// The follower's coordinate that keeps the target within +-slack of it.
float Follow(float follower, float target, float slack)
{
    // With slack 10 and the follower at 0, a target at 25 gives a gap of 25 and the result 15; a
    // target at 8 leaves the follower at 0.
    const float gap = target - follower;
    if (gap > slack)
    {
        return target - slack;
    }
    if (gap < -slack)
    {
        return target + slack;
    }
    return follower;
}

} // namespace

int FollowAction::Update(float dt)
{
    Transform* follower = FindActionTransform(FindActionObject(owner_));
    Transform* target = FindActionTransform(FindActionObject(target_));
    if (!follower || !target)
    {
        return kFinished;
    }
    const Vector3& from = follower->GetPosition();
    const Vector3& to = target->GetPosition();
    Vector3 position(Follow(from.x, to.x, slack_), Follow(from.y, to.y, slack_), from.z, 1.0f);
    // Zero velocity makes the clamp test the new position itself, not a point one step beyond it.
    Vector3 velocity;
    ClampToBounds(&bounds_, velocity, position, dt);
    PlaceObject(*follower, position.x, position.y, position.z);
    return kContinue;
}

} // namespace Tamrik
