/*
 * Counts the spawner's cooldown down by the frame time and finishes once the spawner's object is
 * gone.
 */
#include "game/actors/enemies/EyeballSpawnerAIAction.h"

#include "engine/core/GameObject.h"
#include "engine/core/GameObjectManager.h"
#include "game/actors/enemies/EyeballSpawnerController.h"

namespace Morv
{

using namespace Tamrik;

EyeballSpawnerAIAction::EyeballSpawnerAIAction(const GSlotMapKey& owner) : GameAction(owner)
{
    if (GameObject* spawner = GameObjectManager::Find(owner))
    {
        controller_ = spawner->GetComponent<EyeballSpawnerController>(EyeballSpawnerController::kTypeId);
    }
}

int EyeballSpawnerAIAction::Update(float dt)
{
    if (!GameObjectManager::Find(owner_))
    {
        return kFinished;
    }
    if (controller_)
    {
        // Runs on below zero without a floor, which is harmless: OnTriggerTriggered only asks
        // whether the value is above zero.
        controller_->cooldown -= dt;
    }
    return kContinue;
}

} // namespace Morv
