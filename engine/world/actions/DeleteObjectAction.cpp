#include "engine/world/actions/DeleteObjectAction.h"

#include "engine/core/GameObjectManager.h"

namespace Tamrik
{

DeleteObjectAction::DeleteObjectAction(float delay, const GSlotMapKey& owner, const GSlotMapKey& victim)
    : GameAction(owner), delay_(delay), victim_(victim)
{
}

int DeleteObjectAction::Update(float dt)
{
    delay_ -= dt;
    if (delay_ > 0.0f)
    {
        return kContinue;
    }
    // A victim that is already gone is ignored by the manager.
    if (GameObjectManager* objects = GameObjectManager::GetInstance())
    {
        objects->DestroyObject(victim_);
    }
    return kFinished;
}

} // namespace Tamrik
