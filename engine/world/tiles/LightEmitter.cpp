/*
 * Keeps the settings of one light source and packs them into the LightCast that
 * LightRaycaster::Cast works from. Initialize lays the owner's properties over the member values,
 * and PostInitialize then reads Flicker, so it has to run second. The switch handler changes only
 * enabled_, which CastFrom does not consult: a caller that wants dark lights skipped must ask
 * IsEnabled itself.
 */
#include "engine/world/tiles/LightEmitter.h"

#include "engine/core/Brain.h"
#include "engine/core/GameObject.h"
#include "engine/core/PropertiesComponent.h"
#include "engine/core/SerializerBase.h"
#include "engine/world/WorldEvents.h"
#include "engine/world/tiles/LightActions.h"

namespace Tamrik
{

TAMRIK_DEFINE_BINDINGS(LightEmitter)

void LightEmitter::RegisterBindings(ClassBindings& table)
{
    IComponent::BindComponentBasics<LightEmitter>(table);
    table.Bind<LightEmitter>(Events::kOnSwitchFlipped, &LightEmitter::OnSwitchFlipped);
}

LightEmitter::~LightEmitter() = default;

void LightEmitter::Initialize(EngineCore* /*core*/)
{
    const PropertiesComponent* properties =
        owner_ ? owner_->GetComponent<PropertiesComponent>(PropertiesComponent::kTypeId) : nullptr;
    // Without an owner or properties every member, Offset included, keeps the value it had.
    if (!properties)
    {
        return;
    }
    // A placed object's offset comes from its cell alone: keys left out mean 0.
    float offsetX = 0.0f;
    float offsetY = 0.0f;
    properties->TryGetFloat("light-offset-x", offsetX);
    properties->TryGetFloat("light-offset-y", offsetY);
    // Offset is replaced whole, so z becomes 0 and only w survives.
    Offset = Vector3(offsetX, offsetY, 0.0f, Offset.w);
    // Brightness has no key here and stays as it was.
    properties->TryGetFloat("light-radius", Radius);
    properties->TryGetFloat("light-angle-spread", AngleSpread);
    properties->TryGetFloat("light-angle", Angle);
    properties->TryGetFloat("light-rotate-speed", Speed);
    properties->TryGetFloat("light-begin-angle", BeginAngle);
    properties->TryGetFloat("light-end-angle", EndAngle);
    properties->TryGetInt("light-rotate-direction", Direction);
    properties->TryGetBool("light-ray-casting", Raycast);
    properties->TryGetBool("light-flicker", Flicker);
}

void LightEmitter::PostInitialize()
{
    if (!Flicker || !owner_)
    {
        return;
    }
    Brain* brain = owner_->GetComponent<Brain>(Brain::kTypeId);
    // Without a brain nothing runs the action, and the light stays steady although Flicker is set.
    if (brain)
    {
        brain->GetActions().Add(new LightFlickerAction(owner_->GetId()));
    }
}

void LightEmitter::Serialize(SerializerBase* serializer)
{
    SerializeField(serializer, "Offset", Offset);
    SerializeField(serializer, "Brightness", Brightness);
    SerializeField(serializer, "Radius", Radius);
    SerializeField(serializer, "AngleSpread", AngleSpread);
    SerializeField(serializer, "Angle", Angle);
    SerializeField(serializer, "Speed", Speed);
    SerializeField(serializer, "BeginAngle", BeginAngle);
    SerializeField(serializer, "EndAngle", EndAngle);
    SerializeField(serializer, "Direction", Direction);
    SerializeField(serializer, "Raycast", Raycast);
    SerializeField(serializer, "Flicker", Flicker);
}

IComponent* LightEmitter::Clone() const
{
    return new LightEmitter(*this);
}

void LightEmitter::OnSwitchFlipped(GSlotMapKey /*switchKey*/, bool state)
{
    // Inverted: state true gives enabled_ false. The key is ignored, so any switch event delivered
    // here counts.
    enabled_ = !state;
}

LightCast LightEmitter::CastFrom(const Vector3& position) const
{
    LightCast cast;
    cast.position = position;
    cast.offsetX = Offset.x;
    cast.offsetY = Offset.y;
    cast.angle = Angle;
    cast.angleSpread = AngleSpread;
    cast.radius = Radius;
    // A floor on the level: with ambient 100 and brightness 0.25, the centre gets 25 instead of 0,
    // and samples beyond half the radius exceed it.
    cast.brightness = Brightness;
    cast.raycast = Raycast;
    return cast;
}

} // namespace Tamrik
