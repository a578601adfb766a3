#pragma once

#include "engine/core/GSlotMapKey.h"
#include "game/actors/enemies/DogAIAction.h"
#include "game/actors/enemies/Walker.h"

namespace Tamrik
{
class EngineCore;
class MoveAction;
struct Manifold;
} // namespace Tamrik

namespace Morv
{

// A dog never catches: it patrols, keeps a guard company, and runs at the player it sees
// to bark, each bark a loud noise that turns the guards nearby. The whip stuns it.
class DogController : public PatrolledBy<DogAIAction, &DogAIAction::Patrol>
{
    TAMRIK_DECLARE_BINDINGS(DogController)

public:
    static constexpr Tamrik::TypeId kTypeId = Tamrik::MakeTypeId("DCON");

    enum Motion
    {
        kStanding = 0,
        kWalking = 1,
        kRunning = 2
    };

    DogController() = default;
    ~DogController() override;

    Tamrik::TypeId GetId() const override { return kTypeId; }
    void Serialize(Tamrik::SerializerBase* serializer) override;
    Tamrik::IComponent* Clone() const override;

    // Bound handlers.
    void OnPlayerVisible(const Tamrik::GSlotMapKey& player);
    void OnPlayerEscaped();
    void OnAlertEnd();
    void OnGuardFound(const Tamrik::GSlotMapKey& guard);
    void OnStun();
    void OnNotGrounded();
    void OnCollision(const Tamrik::Manifold* manifold);

    // Sets the animation for facing, motion and alert look, and the move action's velocity.
    void UpdateMotion();
    // One bark attempt: nothing while the previous bark still sounds.
    void Bark();
    void SetAlertEffect(bool active);

    Tamrik::EngineCore* GetCore() const { return core_; }

    bool alertLook = false;
    float BarkTime = 0.0f;
    float StunTime = 0.0f;

protected:
    void ShowLook() override { UpdateMotion(); }
};

} // namespace Morv
