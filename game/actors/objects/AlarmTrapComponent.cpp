/*
 * Passes a trigger firing on its object on to the core's event table as a full alert, with no
 * arguments and no state of its own beyond the core pointer.
 */
#include "game/actors/objects/AlarmTrapComponent.h"

#include "engine/core/EngineCore.h"
#include "engine/core/EventTable.h"
#include "game/flow/GameEvents.h"

using namespace Tamrik;

namespace Morv
{

TAMRIK_DEFINE_BINDINGS(AlarmTrapComponent)

void AlarmTrapComponent::RegisterBindings(ClassBindings& table)
{
    BindComponentBasics<AlarmTrapComponent>(table);
    table.Bind<AlarmTrapComponent>(Events::kOnTriggerTriggered, &AlarmTrapComponent::OnTriggerTriggered);
}

AlarmTrapComponent::~AlarmTrapComponent() = default;

IComponent* AlarmTrapComponent::Clone() const
{
    return new AlarmTrapComponent(*this);
}

void AlarmTrapComponent::OnTriggerTriggered()
{
    // Until Initialize has supplied the core, a trigger does nothing.
    if (core_)
    {
        core_->GetEvents().Send(Events::kOnFullAlert);
    }
}

} // namespace Morv
