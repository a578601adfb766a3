#pragma once

#include "engine/core/GSlotMapKey.h"
#include "engine/core/IComponent.h"
#include "engine/core/Vector3.h"
#include "engine/world/tiles/LightRaycaster.h"

namespace Tamrik
{

// Makes its object a light source of the level's light layer: a cone (or full circle)
// of a radius and brightness, optionally blocked by walls, switched, flickering or sweeping.
class LightEmitter : public IComponent
{
    TAMRIK_DECLARE_BINDINGS(LightEmitter)

public:
    static constexpr TypeId kTypeId = MakeTypeId("LEMt");

    LightEmitter() = default;
    ~LightEmitter() override;

    // IComponent
    // Takes the level's per-object overrides from the properties component.
    void Initialize(EngineCore* core) override;
    // Starts flickering when asked to (the owner needs a brain for that).
    void PostInitialize() override;
    void Uninitialize() override {}
    TypeId GetId() const override { return kTypeId; }
    void Serialize(SerializerBase* serializer) override;
    IComponent* Clone() const override;

    // A switch that turns on turns its lights off.
    void OnSwitchFlipped(GSlotMapKey switchKey, bool state);

    bool IsEnabled() const { return enabled_; }
    void SetEnabled(bool enabled) { enabled_ = enabled; }

    // What the ray caster needs of this light with its owner at position.
    LightCast CastFrom(const Vector3& position) const;

    Vector3 Offset;          // light origin relative to the owner's position
    float Brightness = 0.0f; // lowest light value as a fraction of ambient
    float Radius = 0.0f;     // world units
    float AngleSpread = 360.0f;
    float Angle = 0.0f; // degrees
    float Speed = 0.0f; // degrees per second of a sweep
    float BeginAngle = 0.0f;
    float EndAngle = 0.0f;
    int Direction = 0;   // +1, -1 or 0
    bool Raycast = true; // walls weaken the light
    bool Flicker = false;

private:
    bool enabled_ = true;
};

} // namespace Tamrik
