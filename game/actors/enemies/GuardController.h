#pragma once

#include "engine/core/IComponent.h"

namespace Tamrik
{
class Animation;
class EngineCore;
struct Manifold;
} // namespace Tamrik

namespace Morv
{

class GuardAIAction;

// The basic enemy: patrols a floor with its lamp, turns at ledges and walls, reports the
// player it sees ("OnPlayerSeen") and asks the player it touches to be caught.
class GuardController : public Tamrik::IComponent
{
    TAMRIK_DECLARE_BINDINGS(GuardController)

public:
    static constexpr Tamrik::TypeId kTypeId = Tamrik::MakeTypeId("GCON");

    GuardController() = default;
    ~GuardController() override;

    void Initialize(Tamrik::EngineCore* core) override;
    void PostInitialize() override;
    void Uninitialize() override;
    Tamrik::TypeId GetId() const override { return kTypeId; }
    void Serialize(Tamrik::SerializerBase* serializer) override;
    Tamrik::IComponent* Clone() const override;

    // Bound handlers.
    void OnGuardAlert();
    void OnGuardAlertEnd();
    void OnFullAlert() {}
    void OnLoudNoise(float x, float y);
    void OnCollision(const Tamrik::Manifold* manifold);
    void OnPause(bool paused) { paused_ = paused; }
    // Also the handler of "OnPlayerCaught": back to patrolling, facing right.
    void OnLevelContinued();
    void OnPlayerCaught() { OnLevelContinued(); }

    GuardAIAction* GetAction() const { return action; }
    Tamrik::Animation* GetWalkRight() const { return walkRight; }
    Tamrik::Animation* GetWalkLeft() const { return walkLeft; }
    Tamrik::EngineCore* GetCore() const { return core_; }

    GuardAIAction* action = nullptr; // owned by the brain
    int facing = 1;
    bool alerted = false;
    float WalkSpeed = 25.0f;
    float RunSpeed = 50.0f;
    int MaxLightLevel = 0; // kept with the settings; nothing reads it
    float LineOfSight = 0.0f;
    float AlertTime = 0.0f;
    bool playerSeen = false;
    Tamrik::Animation* walkRight = nullptr;
    Tamrik::Animation* walkLeft = nullptr;

private:
    Tamrik::EngineCore* core_ = nullptr;
    bool paused_ = false;
    bool subscribed_ = false;
};

} // namespace Morv
