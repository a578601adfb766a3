#pragma once

#include "engine/core/IComponent.h"

namespace Tamrik
{
struct Manifold;
}

namespace Morv
{

// A thrown ball of lava: catches the player, splashes on solid ground, dims its light over
// its life and goes away when that ends, when it falls back into lava or at a continue.
class LavaBallController : public Tamrik::IComponent
{
    TAMRIK_DECLARE_BINDINGS(LavaBallController)

public:
    static constexpr Tamrik::TypeId kTypeId = Tamrik::MakeTypeId("LBLL");

    LavaBallController() = default;
    ~LavaBallController() override;

    // IComponent
    void Initialize(Tamrik::EngineCore* core) override;
    // Pauses the sprite and starts the light ramp, the end of life and the lava check timer.
    void PostInitialize() override;
    void Uninitialize() override;
    Tamrik::TypeId GetId() const override { return kTypeId; }
    void Serialize(Tamrik::SerializerBase* serializer) override;
    Tamrik::IComponent* Clone() const override;

    // Bound handlers.
    void OnCollision(const Tamrik::Manifold* manifold);
    void OnTimerComplete();
    void OnAnimationFinish();
    void OnLevelContinued();
    void OnPlayerCaught();

    float Lifetime = 0.0f; // seconds of life and of the light ramp

private:
    void StopMoving();
    void QueueDestruction();

    Tamrik::EngineCore* core_ = nullptr;
    bool subscribed_ = false;
};

} // namespace Morv
