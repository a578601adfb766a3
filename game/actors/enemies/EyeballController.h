#pragma once

#include "engine/core/IComponent.h"

namespace Tamrik
{
struct Manifold;
}

namespace Morv
{

// A flying eye sent across the view by a spawner: waves around its base height, flies
// through walls, catches the player on contact and goes at a continue.
class EyeballController : public Tamrik::IComponent
{
    TAMRIK_DECLARE_BINDINGS(EyeballController)

public:
    static constexpr Tamrik::TypeId kTypeId = Tamrik::MakeTypeId("EyCn");

    EyeballController() = default;
    ~EyeballController() override;

    // IComponent
    void Initialize(Tamrik::EngineCore* core) override;
    // Starts the flight.
    void PostInitialize() override;
    void Uninitialize() override;
    Tamrik::TypeId GetId() const override { return kTypeId; }
    void Serialize(Tamrik::SerializerBase*) override {}
    Tamrik::IComponent* Clone() const override;

    // Bound handlers.
    void OnCollision(const Tamrik::Manifold* manifold);
    void OnPlayerCaught();
    void OnLevelContinued();

    float baseHeight = 0.0f; // the y the flight waves around

private:
    Tamrik::EngineCore* core_ = nullptr;
    bool subscribed_ = false;
};

} // namespace Morv
