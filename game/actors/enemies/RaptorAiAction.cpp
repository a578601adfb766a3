/*
 * Polls the flag that the raptor's collision handler sets and turns the raptor at most once per
 * update, however many wall contacts came in between; it finishes once the raptor is gone.
 */
#include "game/actors/enemies/RaptorAiAction.h"

#include "engine/core/GameObject.h"
#include "engine/core/GameObjectManager.h"
#include "game/actors/enemies/RaptorController.h"

using namespace Tamrik;

namespace Morv
{

int RaptorAiAction::Update(float)
{
    GameObject* raptor = GameObjectManager::Find(owner_);
    if (!raptor)
    {
        return kFinished;
    }
    if (wallHit)
    {
        if (RaptorController* controller = raptor->GetComponent<RaptorController>(RaptorController::kTypeId))
        {
            controller->TurnAround();
        }
    }
    wallHit = false;
    return kContinue;
}

} // namespace Morv
