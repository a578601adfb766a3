#pragma once

#include "engine/core/GameAction.h"

namespace Morv
{

// Made by a door: creates a guard from "guard.gobj" at the door's position as it is
// constructed, then finishes on its first step.
class SpawnGuardAction : public Tamrik::GameAction
{
public:
    static const char* const kGuardPrototype; // "guard.gobj"

    explicit SpawnGuardAction(const Tamrik::GSlotMapKey& door);

    int Update(float) override { return kFinished; }

    // The guard made, or none when it could not be made.
    Tamrik::GSlotMapKey GetGuard() const { return guard_; }

private:
    Tamrik::GSlotMapKey guard_;
};

} // namespace Morv
