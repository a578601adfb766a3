#pragma once

#include "engine/core/GameAction.h"
#include "engine/world/actions/ActionBounds.h"

namespace Tamrik
{

// Keeps a target within a dead zone of its follower: on each axis the follower moves only
// when the target is more than the slack away, and then just far enough, clamped to the
// bounds. Never ends on its own.
class FollowAction : public GameAction
{
public:
    // Mind the order: the TARGET (the object followed) comes before the FOLLOWER, which is
    // the action's owner and the one that moves. A camera that follows the player passes
    // (bounds, distance, player key, camera key), whatever order its caller lists them in.
    FollowAction(const ActionBounds* bounds, float slack, const GSlotMapKey& target,
                 const GSlotMapKey& follower);

    int Update(float dt) override;

    const GSlotMapKey& GetTarget() const { return target_; }
    const ActionBounds& GetBounds() const { return bounds_; }
    float GetSlack() const { return slack_; }

private:
    ActionBounds bounds_;
    float slack_;
    GSlotMapKey target_;
};

} // namespace Tamrik
