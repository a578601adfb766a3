#pragma once

#include "engine/core/GameAction.h"

namespace Tamrik
{

// Steers its object's body toward a point, faster the farther away it is; physics does
// the moving. Ends once the object is within 0.01 on both axes, with the body stopped.
class EasedApproachAction : public GameAction
{
public:
    EasedApproachAction(float rate, float targetX, float targetY, const GSlotMapKey& owner);

    int Update(float dt) override;

private:
    float rate_;
    float targetX_;
    float targetY_;
};

} // namespace Tamrik
