/*
 * Does all its work in the constructor and keeps the new guard's key, so GetGuard can be asked
 * before the action has been stepped. The key keeps its default when the door can't be found or no
 * guard is created.
 */
#include "game/actors/enemies/SpawnGuardAction.h"

#include "engine/core/AssetNames.h"
#include "engine/core/GameObject.h"
#include "engine/core/GameObjectManager.h"
#include "engine/world/base/Transform.h"

using namespace Tamrik;

namespace Morv
{

const char* const SpawnGuardAction::kGuardPrototype = RequireFile("guard.gobj");

SpawnGuardAction::SpawnGuardAction(const GSlotMapKey& door) : GameAction(door)
{
    GameObjectManager* manager = GameObjectManager::GetInstance();
    GameObject* doorObject = manager ? manager->GetObject(door) : nullptr;
    if (!doorObject)
    {
        return;
    }
    // The door was found through the manager, so manager can't be null here.
    GameObject* guard = manager->CreateObject(kGuardPrototype, true);
    if (!guard)
    {
        return;
    }
    guard_ = guard->GetId();
    const Transform* at = doorObject->GetComponent<Transform>(Transform::kTypeId);
    Transform* transform = guard->GetComponent<Transform>(Transform::kTypeId);
    if (at && transform)
    {
        transform->SetPosition(at->GetPosition());
    }
}

} // namespace Morv
