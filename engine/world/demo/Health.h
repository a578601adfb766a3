#pragma once

#include "engine/core/IComponent.h"

namespace Tamrik
{

// A maximum and a current health; every object starts at its maximum.
class Health : public IComponent
{
    TAMRIK_DECLARE_BINDINGS(Health)

public:
    static constexpr TypeId kTypeId = MakeTypeId("Hlth");

    Health() = default;
    ~Health() override;

    // IComponent
    // Current_Health := Max_Health, whatever the file said.
    void Initialize(EngineCore* core) override;
    void Uninitialize() override {}
    TypeId GetId() const override { return kTypeId; }
    void Serialize(SerializerBase* serializer) override;
    IComponent* Clone() const override;

    int Max_Health = 0;
    int Current_Health = 0;

private:
    EngineCore* core_ = nullptr;
};

} // namespace Tamrik
