#include "game/actors/enemies/EnemySupport.h"

#include "engine/core/Brain.h"
#include "engine/core/GameAction.h"
#include "engine/core/GameObject.h"
#include "engine/world/physics/Manifold.h"
#include "engine/world/physics/TileCollider.h"
#include "engine/world/physics/TileCollision.h"
#include "game/actors/GameComponentSupport.h"
#include "game/flow/GameEvents.h"

namespace Morv
{

using namespace Tamrik;
using namespace Events;

GameObject* PlayerOwnerOf(const TileCollider* collider)
{
    GameObject* owner = collider ? collider->GetParent() : nullptr;
    return owner && owner->GetName() == kPlayerObjectName ? owner : nullptr;
}

bool AttemptCatchOnContact(const Manifold* manifold)
{
    GameObject* player = GetContactPlayer(manifold);
    if (!player)
    {
        return false;
    }
    player->Invoke(kOnPlayerAttemptCatch);
    return true;
}

TileCollider* FindPlayerToward(const TileCollider* collider, const std::vector<Vector3>& points)
{
    if (!collider)
    {
        return nullptr;
    }
    std::vector<TileCollider*> found;
    for (const Vector3& point : points)
    {
        TileCollision::QueryColliders(collider, point, found);
    }
    for (TileCollider* other : found)
    {
        if (PlayerOwnerOf(other))
        {
            return other;
        }
    }
    return nullptr;
}

bool AddToBrain(GameObject* object, GameAction* action)
{
    Brain* brain = object ? object->GetComponent<Brain>(Brain::kTypeId) : nullptr;
    if (!brain)
    {
        delete action;
        return false;
    }
    brain->GetActions().Add(action);
    return true;
}

} // namespace Morv
