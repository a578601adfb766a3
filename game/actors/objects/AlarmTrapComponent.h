#pragma once

#include "engine/core/IComponent.h"

namespace Morv
{

// Raises a full alert at once when the trigger on its object fires.
class AlarmTrapComponent : public Tamrik::IComponent
{
    TAMRIK_DECLARE_BINDINGS(AlarmTrapComponent)

public:
    static constexpr Tamrik::TypeId kTypeId = Tamrik::MakeTypeId("AlTC");

    AlarmTrapComponent() = default;
    ~AlarmTrapComponent() override;

    void Initialize(Tamrik::EngineCore* core) override { core_ = core; }
    void Uninitialize() override {}
    Tamrik::TypeId GetId() const override { return kTypeId; }
    void Serialize(Tamrik::SerializerBase*) override {}
    Tamrik::IComponent* Clone() const override;

    // Sends "OnFullAlert".
    void OnTriggerTriggered();

private:
    Tamrik::EngineCore* core_ = nullptr;
};

} // namespace Morv
