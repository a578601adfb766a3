#pragma once

#include "engine/core/IComponent.h"

namespace Tamrik
{
struct Manifold;
}

namespace Morv
{

// A statue catches the player on contact until its watch action has woken it.
class StatueController : public Tamrik::IComponent
{
    TAMRIK_DECLARE_BINDINGS(StatueController)

public:
    static constexpr Tamrik::TypeId kTypeId = Tamrik::MakeTypeId("StCn");

    StatueController() = default;
    ~StatueController() override;

    // IComponent
    void Initialize(Tamrik::EngineCore*) override {}
    // Starts the watch and makes the statue harmful.
    void PostInitialize() override;
    void Uninitialize() override {}
    Tamrik::TypeId GetId() const override { return kTypeId; }
    void Serialize(Tamrik::SerializerBase*) override {}
    Tamrik::IComponent* Clone() const override;

    // Bound handler.
    void OnCollision(const Tamrik::Manifold* manifold);

    bool IsTriggered() const { return triggered_; }
    void SetTriggered(bool triggered) { triggered_ = triggered; }

private:
    bool triggered_ = false;
};

} // namespace Morv
