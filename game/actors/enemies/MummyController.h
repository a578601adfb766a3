#pragma once

#include "game/actors/enemies/MummyAiAction.h"
#include "game/actors/enemies/Walker.h"

namespace Tamrik
{
class EngineCore;
class MoveAction;
class Voicebox;
struct Manifold;
} // namespace Tamrik

namespace Morv
{

// Shuffles back and forth moaning; runs at the player it sees and catches it on contact;
// stands stunned after a chase, then turns around.
class MummyController : public PatrolledBy<MummyAiAction, &MummyAiAction::Wander>
{
    TAMRIK_DECLARE_BINDINGS(MummyController)

public:
    static constexpr Tamrik::TypeId kTypeId = Tamrik::MakeTypeId("MCON");

    enum Motion
    {
        kStunned = 0,
        kWalking = 1,
        kRunning = 2
    };

    MummyController() = default;
    ~MummyController() override;

    void Initialize(Tamrik::EngineCore* core) override;
    void Uninitialize() override;
    Tamrik::TypeId GetId() const override { return kTypeId; }
    void Serialize(Tamrik::SerializerBase* serializer) override;
    Tamrik::IComponent* Clone() const override;

    // Bound handlers.
    void OnNotGrounded();
    void OnCollision(const Tamrik::Manifold* manifold);
    void OnLevelContinued();

    // Sets the animation for facing and motion, and the move action's velocity.
    void ApplyMode();
    // Nothing while the previous sound still plays.
    void Moan();

    Tamrik::Voicebox* voice = nullptr;
    float RunTime = 0.0f; // kept in the action's timer; nothing reads it
    float StunnedTime = 0.0f;

protected:
    void ShowLook() override { ApplyMode(); }
};

} // namespace Morv
