#pragma once

#include "engine/core/IComponent.h"

namespace Morv
{

// Tells the game system that the player crossed into (or out of) an alarm zone when the
// trigger on its object fires.
class AlarmBoundaryComponent : public Tamrik::IComponent
{
    TAMRIK_DECLARE_BINDINGS(AlarmBoundaryComponent)

public:
    static constexpr Tamrik::TypeId kTypeId = Tamrik::MakeTypeId("AlBC");

    AlarmBoundaryComponent() = default;
    ~AlarmBoundaryComponent() override;

    void Initialize(Tamrik::EngineCore* core) override;
    void Uninitialize() override {}
    Tamrik::TypeId GetId() const override { return kTypeId; }
    void Serialize(Tamrik::SerializerBase* serializer) override;
    Tamrik::IComponent* Clone() const override;

    // Sends "OnCrossedAlarmBoundary"(alarm zone).
    void OnTriggerTriggered();

    bool alarmZone = true;

private:
    Tamrik::EngineCore* core_ = nullptr;
};

} // namespace Morv
