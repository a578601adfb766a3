#pragma once

#include "game/actors/enemies/Walker.h"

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
// player it sees ("OnPlayerSeen") and asks the player it touches to be caught. Its action
// moves it along the floor itself, at WalkSpeed, or at RunSpeed while alerted.
class GuardController : public Patroller
{
    TAMRIK_DECLARE_BINDINGS(GuardController)

public:
    static constexpr Tamrik::TypeId kTypeId = Tamrik::MakeTypeId("GCON");

    GuardController() = default;
    ~GuardController() override;

    void Initialize(Tamrik::EngineCore* core) override;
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
    bool alerted = false;
    int MaxLightLevel = 0; // kept with the settings; nothing reads it
    float AlertTime = 0.0f;
    bool playerSeen = false;
    Tamrik::Animation* walkRight = nullptr;
    Tamrik::Animation* walkLeft = nullptr;

private:
    bool paused_ = false;
};

} // namespace Morv
