/*
 * Turns a trigger firing on one object into an event on the core's table. Initialize keeps the
 * core and reads the zone flag from the object's properties; when the trigger fires, that flag
 * goes out as the event's one argument, so listeners can tell the two kinds of boundary apart.
 */
#include "game/actors/objects/AlarmBoundaryComponent.h"

#include "engine/core/EngineCore.h"
#include "engine/core/EventTable.h"
#include "engine/core/GameObject.h"
#include "engine/core/PropertiesComponent.h"
#include "engine/core/SerializerBase.h"
#include "game/flow/GameEvents.h"

using namespace Tamrik;

namespace Morv
{

namespace
{
// One key serves both the object's property and the serialized field, so renaming it changes both.
const char* const kAlarmZoneKey = "alarm-boundary-alarm-zone";
}

TAMRIK_DEFINE_BINDINGS(AlarmBoundaryComponent)

void AlarmBoundaryComponent::RegisterBindings(ClassBindings& table)
{
    BindComponentBasics<AlarmBoundaryComponent>(table);
    table.Bind<AlarmBoundaryComponent>(Events::kOnTriggerTriggered, &AlarmBoundaryComponent::OnTriggerTriggered);
}

AlarmBoundaryComponent::~AlarmBoundaryComponent() = default;

void AlarmBoundaryComponent::Initialize(EngineCore* core)
{
    core_ = core;
    const PropertiesComponent* properties =
        owner_ ? owner_->GetComponent<PropertiesComponent>(PropertiesComponent::kTypeId) : nullptr;
    if (properties)
    {
        properties->TryGetBool(kAlarmZoneKey, alarmZone);
    }
}

void AlarmBoundaryComponent::Serialize(SerializerBase* serializer)
{
    SerializeField(serializer, kAlarmZoneKey, alarmZone);
}

IComponent* AlarmBoundaryComponent::Clone() const
{
    return new AlarmBoundaryComponent(*this);
}

void AlarmBoundaryComponent::OnTriggerTriggered()
{
    // The core is set in Initialize; a trigger before that sends nothing.
    if (core_)
    {
        core_->GetEvents().SendWithArgs(Events::kOnCrossedAlarmBoundary, ReusedArgs{Variant(alarmZone)});
    }
}

} // namespace Morv
