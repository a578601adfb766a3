/*
 * Chains the lookups an action needs, from handle to object to Transform, and passes null along so
 * that a caller can test just the last result.
 */
#include "engine/world/actions/ActionSupport.h"

#include "engine/core/GameObject.h"
#include "engine/core/GameObjectManager.h"
#include "engine/core/Vector3.h"
#include "engine/world/base/Transform.h"

namespace Tamrik
{

GameObject* FindActionObject(const GSlotMapKey& key)
{
    GameObjectManager* objects = GameObjectManager::GetInstance();
    return objects ? objects->GetObject(key) : nullptr;
}

Transform* FindActionTransform(GameObject* object)
{
    // Accepts null, so the result of FindActionObject can be handed straight in.
    return object ? object->GetComponent<Transform>(Transform::kTypeId) : nullptr;
}

void PlaceObject(Transform& transform, float x, float y, float z)
{
    transform.SetPosition(Vector3(x, y, z, 1.0f));
}

} // namespace Tamrik
