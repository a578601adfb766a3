#pragma once

#include "engine/core/IComponent.h"

namespace Morv
{

// A level object that lets one more guard out each time a full alert begins.
class DoorController : public Tamrik::IComponent
{
    TAMRIK_DECLARE_BINDINGS(DoorController)

public:
    static constexpr Tamrik::TypeId kTypeId = Tamrik::MakeTypeId("DoCt");

    DoorController() = default;
    ~DoorController() override;

    void Initialize(Tamrik::EngineCore* core) override;
    void Uninitialize() override;
    Tamrik::TypeId GetId() const override { return kTypeId; }
    void Serialize(Tamrik::SerializerBase*) override {}
    Tamrik::IComponent* Clone() const override;

    // Bound handlers.
    void OnFullAlert();
    void OnPause(bool) {}

private:
    Tamrik::EngineCore* core_ = nullptr;
    bool subscribed_ = false;
};

} // namespace Morv
