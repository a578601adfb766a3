#pragma once

#include "engine/core/IComponent.h"

namespace Morv
{

// Queues its own object for destruction when the trigger on that object fires.
class DeleteOnTriggerComponent : public Tamrik::IComponent
{
    TAMRIK_DECLARE_BINDINGS(DeleteOnTriggerComponent)

public:
    static constexpr Tamrik::TypeId kTypeId = Tamrik::MakeTypeId("DOTC");

    DeleteOnTriggerComponent() = default;
    ~DeleteOnTriggerComponent() override;

    void Initialize(Tamrik::EngineCore* core) override { core_ = core; }
    void Uninitialize() override {}
    Tamrik::TypeId GetId() const override { return kTypeId; }
    void Serialize(Tamrik::SerializerBase*) override {}
    Tamrik::IComponent* Clone() const override;

    void OnTriggerTriggered();

private:
    Tamrik::EngineCore* core_ = nullptr;
};

} // namespace Morv
