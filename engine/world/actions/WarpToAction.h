#pragma once

#include "engine/core/GameAction.h"

namespace Tamrik
{

// Puts its object at a point in its next step, then ends.
class WarpToAction : public GameAction
{
public:
    WarpToAction(float x, float y, const GSlotMapKey& owner);

    int Update(float dt) override;

    // A warp that has not stepped yet can be sent elsewhere instead of queueing another.
    void SetTarget(float x, float y)
    {
        x_ = x;
        y_ = y;
    }
    float GetX() const { return x_; }
    float GetY() const { return y_; }

private:
    float x_;
    float y_;
};

} // namespace Tamrik
