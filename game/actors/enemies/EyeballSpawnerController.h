#pragma once

#include "engine/core/IComponent.h"

namespace Morv
{

// Sends an eyeball across the view at the player's height each time its collision
// trigger fires, unless it is still cooling down from the last one.
class EyeballSpawnerController : public Tamrik::IComponent
{
    TAMRIK_DECLARE_BINDINGS(EyeballSpawnerController)

public:
    static constexpr Tamrik::TypeId kTypeId = Tamrik::MakeTypeId("EsCn");
    static const char* const kEyeballPrototype;
    static constexpr float kEdgeMargin = 48.0f; // how far beyond the view's edge it starts
    static constexpr float kSpeed = 80.0f;

    EyeballSpawnerController() = default;
    ~EyeballSpawnerController() override;

    // IComponent
    void Initialize(Tamrik::EngineCore*) override {}
    // Starts the cooldown's count-down.
    void PostInitialize() override;
    void Uninitialize() override {}
    Tamrik::TypeId GetId() const override { return kTypeId; }
    void Serialize(Tamrik::SerializerBase*) override {}
    Tamrik::IComponent* Clone() const override;

    // Bound handler.
    void OnTriggerTriggered();

    float cooldown = 0.0f; // seconds until the next eyeball may go
};

} // namespace Morv
