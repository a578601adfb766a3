#pragma once

#include "engine/core/IComponent.h"
#include "engine/core/Vector3.h"

namespace Tamrik
{
struct Manifold;
}

namespace Morv
{

class BatAIAction;

// A bat hanging under the ceiling: its action swoops at the player, this component
// catches on contact, stops the bat at walls and the ceiling and freezes it at a capture.
class BatController : public Tamrik::IComponent
{
    TAMRIK_DECLARE_BINDINGS(BatController)

public:
    static constexpr Tamrik::TypeId kTypeId = Tamrik::MakeTypeId("BtCn");

    BatController() = default;
    ~BatController() override;

    // IComponent
    void Initialize(Tamrik::EngineCore* core) override;
    // Starts the bat's action and keeps the body's gravity for continues.
    void PostInitialize() override;
    void Uninitialize() override;
    Tamrik::TypeId GetId() const override { return kTypeId; }
    void Serialize(Tamrik::SerializerBase*) override {}
    Tamrik::IComponent* Clone() const override;

    // Bound handlers.
    void OnCollision(const Tamrik::Manifold* manifold);
    void OnPlayerCaught();
    void OnLevelContinued();

    const Tamrik::Vector3& GetSavedGravity() const { return savedGravity_; }
    // The bat's running action, or null once its brain no longer holds it.
    BatAIAction* GetAction() const;

private:
    Tamrik::EngineCore* core_ = nullptr;
    Tamrik::Vector3 savedGravity_;
    BatAIAction* action_ = nullptr; // owned by the brain
    bool subscribed_ = false;
};

} // namespace Morv
