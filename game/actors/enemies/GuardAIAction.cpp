#include "game/actors/enemies/GuardAIAction.h"

#include "engine/core/GameObject.h"
#include "engine/core/GameObjectManager.h"
#include "engine/world/base/Transform.h"
#include "engine/world/physics/CollisionTile.h"
#include "engine/world/physics/TileCollider.h"
#include "engine/world/physics/TileCollision.h"
#include "engine/world/render/Sprite.h"
#include "engine/world/tiles/LightEmitter.h"
#include "game/actors/GameComponentSupport.h"
#include "game/actors/enemies/GuardController.h"
#include "game/flow/GameEvents.h"
#include "game/flow/PlayerCharacter.h"

#include <vector>

using namespace Tamrik;

namespace Morv
{

namespace
{

// How far below its position a guard looks for the floor ahead, and how close it runs to
// an edge once it has seen the player.
const float kFloorProbeDepth = 9.0f;
const float kChaseProbeDistance = 9.0f;
const float kPatrolTurnDelay = 1.0f;
const float kAlertTurnDelay = 0.1f;

bool IsHiding(const GameObject& player)
{
    const IPlayerCharacter* character = PlayerCharacterOf(&player);
    return character && character->IsHiding();
}

} // namespace

GuardAIAction::GuardAIAction(const GSlotMapKey& guard) : GameAction(guard)
{
    seen_.reserve(16); // what the guard may see at once, from the start
}

int GuardAIAction::Update(float dt)
{
    GameObject* guard = GameObjectManager::Find(owner_);
    GuardController* c = guard ? guard->GetComponent<GuardController>(GuardController::kTypeId) : nullptr;
    Transform* transform = guard ? guard->GetComponent<Transform>(Transform::kTypeId) : nullptr;
    if (!c || !transform)
    {
        return kFinished;
    }
    const Vector3 p = transform->GetPosition();
    const float d = c->playerSeen ? kChaseProbeDistance : 0.5f * c->LineOfSight;

    if (c->alerted)
    {
        alertTimer_ -= dt;
        if (alertTimer_ <= 0.0f)
        {
            c->OnGuardAlertEnd();
        }
    }

    // A guard without its lamp still walks and looks.
    if (LightEmitter* lamp = guard->GetComponent<LightEmitter>(LightEmitter::kTypeId))
    {
        lamp->Angle = c->facing == -1 ? 180.0f : 0.0f;
    }

    // The floor and wall probes ahead, at P (before the move).
    TileCollider* collider = guard->GetComponent<TileCollider>(TileCollider::kTypeId);
    const int layer = collider ? collider->layerIndex : 0;
    const bool facesOneWay = c->facing == 1 || c->facing == -1;
    const float ahead = static_cast<float>(c->facing);
    auto blockedAt = [&](float distance)
    {
        return facesOneWay &&
               (TileCollision::GetTileAt(layer,
                                         Vector3(p.x + ahead * distance, p.y + kFloorProbeDepth, p.z)) == 0 ||
                CollisionTile::IsGround(TileCollision::GetTileAt(layer, Vector3(p.x + ahead * distance, p.y, p.z))));
    };
    const bool blocked = blockedAt(d);
    // An alerted guard runs right up to a ledge or a wall and no further: the sighting
    // that keeps it facing the player must not carry it over the edge.
    const bool heldAtEdge = c->alerted && (c->playerSeen ? blocked : blockedAt(kChaseProbeDistance));

    if (Sprite* sprite = guard->GetComponent<Sprite>(Sprite::kTypeId))
    {
        sprite->animationPaused = (pendingTurn_ != 0 && !c->alerted) || heldAtEdge;
        Animation* walk = c->facing == -1 ? c->walkLeft : c->walkRight;
        if (walk != sprite->GetAnimation())
        {
            sprite->SetAnimation(walk);
        }
    }

    if ((pendingTurn_ == 0 || c->alerted) && !heldAtEdge)
    {
        Vector3 moved = p;
        moved.x += (c->alerted ? c->RunSpeed : c->WalkSpeed) * dt * static_cast<float>(c->facing);
        transform->SetPosition(moved);
    }

    // A sighting leaves a "turn" to the facing the guard already has; that is no turn, and
    // must not keep the probes from running while the player stays in view.
    const bool turnPending = pendingTurn_ != 0 && pendingTurn_ != c->facing;
    if (!turnPending && blocked)
    {
        pendingTurn_ = -c->facing;
        turnTimer_ = c->alerted ? kAlertTurnDelay : kPatrolTurnDelay;
    }

    if (pendingTurn_ != 0)
    {
        turnTimer_ -= dt;
        if (turnTimer_ <= 0.0f)
        {
            c->facing = pendingTurn_;
            pendingTurn_ = 0;
        }
    }

    c->playerSeen = false;
    if (!collider)
    {
        return kContinue;
    }
    // Taken out while it is walked, so that nothing reached from here can change it.
    std::vector<TileCollider*> found;
    found.swap(seen_);
    found.clear();
    TileCollision::QueryColliders(
        collider, Vector3(p.x + static_cast<float>(c->facing) * c->LineOfSight, p.y, p.z), found);
    for (TileCollider* other : found)
    {
        GameObject* owner = other ? other->GetParent() : nullptr;
        if (!owner || !owner->GetComponent(kCharacterControllerTypeId))
        {
            continue;
        }
        const Transform* seen = owner->GetComponent<Transform>(Transform::kTypeId);
        if (seen && !IsHiding(*owner) && TileCollision::HasLineOfSight(seen->GetPosition(), p))
        {
            guard->Invoke(Events::kOnGuardAlert);
            alertTimer_ = c->AlertTime;
            c->playerSeen = true;
            turnTimer_ = 0.0f;
            pendingTurn_ = c->facing;
        }
        // Only the first one counts.
        break;
    }
    found.clear();
    seen_.swap(found);
    return kContinue;
}

} // namespace Morv
