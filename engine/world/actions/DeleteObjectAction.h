#pragma once

#include "engine/core/GameAction.h"

namespace Tamrik
{

// Queues an object for destruction once a delay has run out.
class DeleteObjectAction : public GameAction
{
public:
    DeleteObjectAction(float delay, const GSlotMapKey& owner, const GSlotMapKey& victim);

    int Update(float dt) override;

    float GetDelay() const { return delay_; }

private:
    float delay_;
    GSlotMapKey victim_;
};

} // namespace Tamrik
