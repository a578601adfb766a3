/*
 * Compares the tile value at its object's position with a target value once per step and invokes
 * an event on the object when the two match. It gives up when the object or its Transform is gone.
 */
#include "engine/world/actions/TileCollisionCheckAction.h"

#include "engine/core/GameObject.h"
#include "engine/world/actions/ActionSupport.h"
#include "engine/world/base/Transform.h"
#include "engine/world/tiles/TileLayer.h"
#include "engine/world/tiles/TileSystem.h"

namespace Tamrik
{

TAMRIK_DEFINE_BINDINGS(TileCollisionCheckAction)

void TileCollisionCheckAction::RegisterBindings(ClassBindings&) {}

TileCollisionCheckAction::TileCollisionCheckAction(const GSlotMapKey& owner) : GameAction(owner) {}

int TileCollisionCheckAction::Update(float)
{
    GameObject* object = FindActionObject(owner_);
    Transform* transform = FindActionTransform(object);
    if (!transform)
    {
        return kFinished;
    }
    TileSystem* tiles = TileSystem::GetInstance();
    const TileLayer* layer = tiles ? tiles->GetFirstCollisionLayer() : nullptr;
    // A missing layer is a reason to wait, since one may be loaded later, unlike the missing
    // Transform above.
    if (!layer)
    {
        return kContinue;
    }
    if (layer->TileAt(transform->GetPosition()) != targetValue_)
    {
        return kContinue;
    }
    object->Invoke(eventName_);
    if (finishOnHit_)
    {
        return kFinished;
    }
    return kContinue;
}

} // namespace Tamrik
