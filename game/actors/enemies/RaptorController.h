#pragma once

#include "engine/core/GSlotMapKey.h"
#include "game/actors/enemies/Walker.h"

namespace Tamrik
{
class MoveAction;
struct Manifold;
} // namespace Tamrik

namespace Morv
{

class RaptorAiAction;

// A raptor: leaps out with a cry, then runs at a steady speed, turning back at walls, and
// asks the player it touches to be caught.
class RaptorController : public Walker
{
    TAMRIK_DECLARE_BINDINGS(RaptorController)

public:
    static constexpr Tamrik::TypeId kTypeId = Tamrik::MakeTypeId("RPCN");

    RaptorController() = default;
    ~RaptorController() override;

    void Initialize(Tamrik::EngineCore* core) override;
    void PostInitialize() override;
    void Uninitialize() override;
    Tamrik::TypeId GetId() const override { return kTypeId; }
    void Serialize(Tamrik::SerializerBase* serializer) override;
    Tamrik::IComponent* Clone() const override;

    // Bound handlers.
    void OnCollision(const Tamrik::Manifold* manifold);
    void OnPlayerCaught();
    void OnLevelContinued();
    // The start of a leap.
    void OnNotGrounded();

    // Animation by facing and grounded, scale from its tile set, and the run's velocity.
    void ApplyAnimation();
    // Turns round and shows it.
    void TurnAround();

    RaptorAiAction* turn = nullptr; // owned by the brain
    Tamrik::GSlotMapKey spawner;
    // Set once it has been counted back into a grass and is on its way out.
    bool returned = false;
};

} // namespace Morv
