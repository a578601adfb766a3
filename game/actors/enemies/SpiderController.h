#pragma once

#include "engine/core/IComponent.h"

namespace Tamrik
{
struct Manifold;
}

namespace Morv
{

class SpiderAIAction;

// A spider patrolling a row of hazard tiles: its action walks and spits lava; this
// component catches the player on contact and turns the spider at walls.
class SpiderController : public Tamrik::IComponent
{
    TAMRIK_DECLARE_BINDINGS(SpiderController)

public:
    static constexpr Tamrik::TypeId kTypeId = Tamrik::MakeTypeId("SpCn");

    SpiderController() = default;
    ~SpiderController() override;

    // IComponent
    void Initialize(Tamrik::EngineCore*) override {}
    // Starts the spider's action.
    void PostInitialize() override;
    void Uninitialize() override { action_ = nullptr; }
    Tamrik::TypeId GetId() const override { return kTypeId; }
    void Serialize(Tamrik::SerializerBase*) override {}
    Tamrik::IComponent* Clone() const override;

    // Bound handler.
    void OnCollision(const Tamrik::Manifold* manifold);

    // The spider's running action, or null once its brain no longer holds it.
    SpiderAIAction* GetAction() const;

private:
    SpiderAIAction* action_ = nullptr; // owned by the brain
};

} // namespace Morv
