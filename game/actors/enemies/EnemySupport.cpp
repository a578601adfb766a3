/*
 * Gives enemies two ways to meet the player: through a contact already made, or by searching for
 * his collider toward given points. Both recognise him by his object's name. The search borrows
 * its list from a shared spare through ColliderScratch, so its memory is reused.
 */
#include "game/actors/enemies/EnemySupport.h"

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

namespace
{

std::vector<TileCollider*>& SpareColliderList()
{
    static std::vector<TileCollider*> spare;
    return spare;
}

} // namespace

ColliderScratch::ColliderScratch()
{
    // Swapping leaves the spare empty while this list is in use, so a nested scratch starts with
    // an empty list of its own and cannot overwrite the outer one.
    list.swap(SpareColliderList());
    list.clear();
    // Room for a crowd from the start: the first search that meets several colliders may
    // come long after the level began.
    list.reserve(16);
}

ColliderScratch::~ColliderScratch()
{
    // Cleared before it goes back, so the spare keeps capacity but no collider pointers that could
    // outlive their objects.
    list.clear();
    SpareColliderList().swap(list);
}

TileCollider* FindPlayerToward(const TileCollider* collider, std::initializer_list<Vector3> points)
{
    if (!collider)
    {
        return nullptr;
    }
    ColliderScratch scratch;
    std::vector<TileCollider*>& found = scratch.list;
    for (const Vector3& point : points)
    {
        TileCollision::QueryColliders(collider, point, found);
    }
    TileCollider* player = nullptr;
    for (TileCollider* other : found)
    {
        if (PlayerOwnerOf(other))
        {
            player = other;
            break;
        }
    }
    // The collider itself is returned, not a place in the list, so the result does not depend on
    // the scratch that ends here.
    return player;
}

} // namespace Morv
