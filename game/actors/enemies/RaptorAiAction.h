#pragma once

#include "engine/core/GameAction.h"

namespace Morv
{

// Turns its raptor back after a wall was hit.
class RaptorAiAction : public Tamrik::GameAction
{
public:
    explicit RaptorAiAction(const Tamrik::GSlotMapKey& raptor) : GameAction(raptor) {}

    int Update(float dt) override;

    bool wallHit = false;
};

} // namespace Morv
