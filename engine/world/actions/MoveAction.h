#pragma once

#include "engine/core/GameAction.h"

namespace Tamrik
{

// Moves its object by a velocity every step. Game code keeps the action and changes the
// velocity whenever it likes; a one-shot move steps once and ends.
class MoveAction : public GameAction
{
public:
    // Standing still, not one-shot.
    explicit MoveAction(const GSlotMapKey& owner);
    MoveAction(float velocityX, float velocityY, bool oneShot, const GSlotMapKey& owner);

    int Update(float dt) override;

    void SetVelocity(float x, float y)
    {
        velocityX = x;
        velocityY = y;
    }

    float velocityX;
    float velocityY;
    bool oneShot;
};

} // namespace Tamrik
