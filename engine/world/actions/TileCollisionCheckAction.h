#pragma once

#include "engine/core/GameAction.h"
#include "engine/world/WorldEvents.h"
#include "engine/world/physics/CollisionTile.h"

#include <string>

namespace Tamrik
{

// Watches the tile of the first collision layer under its object and calls
// "OnTriggerTriggered" by name on the object when it holds the trigger value (100),
// then ends. Keeps watching while no collision layer is loaded.
class TileCollisionCheckAction : public GameAction
{
    TAMRIK_DECLARE_BINDINGS(TileCollisionCheckAction)

public:
    static const int kTriggerValue = CollisionTile::kHazard;

    explicit TileCollisionCheckAction(const GSlotMapKey& owner);

    int Update(float dt) override;

    int GetTargetValue() const { return targetValue_; }
    const char* GetEventName() const { return eventName_; }
    bool FinishesOnHit() const { return finishOnHit_; }

private:
    int targetValue_ = kTriggerValue;
    const char* eventName_ = Events::kOnTriggerTriggered; // no string to make: one is made for every lava ball
    bool finishOnHit_ = true;
};

} // namespace Tamrik
