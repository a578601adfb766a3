#pragma once

#include "engine/core/GSlotMapKey.h"
#include "engine/core/IComponent.h"

namespace Morv
{

// Ties a torch's light, flame and brain together: only a full, unmoving circle of light
// keeps its flame, and a switch that turns on puts the flame out.
class TorchComponent : public Tamrik::IComponent
{
    TAMRIK_DECLARE_BINDINGS(TorchComponent)

public:
    static constexpr Tamrik::TypeId kTypeId = Tamrik::MakeTypeId("ToCp");

    TorchComponent() = default;
    ~TorchComponent() override;

    void Initialize(Tamrik::EngineCore*) override {}
    // Hides the flame of narrow or sweeping lights and starts the light's sweep.
    void PostInitialize() override;
    void Uninitialize() override {}
    Tamrik::TypeId GetId() const override { return kTypeId; }
    void Serialize(Tamrik::SerializerBase*) override {}
    Tamrik::IComponent* Clone() const override;

    void OnSwitchFlipped(Tamrik::GSlotMapKey source, bool state);
};

} // namespace Morv
