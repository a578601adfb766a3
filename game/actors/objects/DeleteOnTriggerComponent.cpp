/*
 * Removes an object from the game in answer to the trigger event invoked on it.
 */
#include "game/actors/objects/DeleteOnTriggerComponent.h"

#include "engine/core/GameObjectManager.h"
#include "game/flow/GameEvents.h"

using namespace Tamrik;

namespace Morv
{

TAMRIK_DEFINE_BINDINGS(DeleteOnTriggerComponent)

void DeleteOnTriggerComponent::RegisterBindings(ClassBindings& table)
{
    BindComponentBasics<DeleteOnTriggerComponent>(table);
    table.Bind<DeleteOnTriggerComponent>(Events::kOnTriggerTriggered, &DeleteOnTriggerComponent::OnTriggerTriggered);
}

DeleteOnTriggerComponent::~DeleteOnTriggerComponent() = default;

IComponent* DeleteOnTriggerComponent::Clone() const
{
    return new DeleteOnTriggerComponent(*this);
}

void DeleteOnTriggerComponent::OnTriggerTriggered()
{
    GameObjectManager* objects = GameObjectManager::GetInstance();
    if (objects && owner_)
    {
        // This handler runs inside a call on the object itself, so destruction goes through the
        // manager; deleting it directly would pull the object from under its caller.
        objects->DestroyObject(owner_);
    }
}

} // namespace Morv
