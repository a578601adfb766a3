#pragma once

#include "engine/core/GameAction.h"
#include "engine/core/Vector3.h"

namespace Tamrik
{
class GameObject;
}

namespace Morv
{

class CharacterController;

// Runs the player every logic step over its CharacterController's state: tile and light
// probes, ground, walking, ladders, jumps, whip swings, hide spots, hazard and goal tiles,
// and the caught sequence. Its steps are kept by concept: the frame, the probes, light,
// ground, tile events and the catch in PlayerAIAction.cpp; walking, ladders and jumps in
// PlayerAIActionMove.cpp; the whip in PlayerAIActionWhip.cpp; hide spots in
// PlayerAIActionHide.cpp.
class PlayerAIAction : public Tamrik::GameAction
{
public:
    explicit PlayerAIAction(const Tamrik::GSlotMapKey& player);
    ~PlayerAIAction() override;

    int Update(float dt) override;
    void OnEnd() override;

    // The game system's level flags; none without a game system.
    virtual bool IsBossLevel() const;
    virtual bool IsNoAlarmLevel() const;
    virtual void SetBossZoneEntered();

    // The point where the boss zone begins (smaller x is inside).
    static constexpr float kBossZoneX = 750.0f;

    bool IsCaughtStarted() const { return caughtStarted_; }
    bool IsBossZoneReported() const { return bossZoneReported_; }
    Tamrik::GSlotMapKey GetRope() const { return rope_; }
    Tamrik::GSlotMapKey GetWhipTarget() const { return whipTarget_; }
    float GetSwingTime() const { return swingTime_; }

private:
    CharacterController* Controller() const;
    void ProbeTiles(CharacterController& c);
    void StepLight(CharacterController& c);
    void StepGround(CharacterController& c);
    void StepIdle(CharacterController& c);
    void StepWalk(CharacterController& c, float dt);
    void StepClimb(CharacterController& c, float dt);
    void StepJump(CharacterController& c);
    void StepWhip(CharacterController& c, float dt);
    void StepHide(CharacterController& c, float dt);
    void StepTileEvents(CharacterController& c);
    void StepCaught(CharacterController& c);
    void EndSwing(CharacterController& c);
    void DestroyRope();
    // Adds a jump to the player's brain.
    void StartJump(CharacterController& c);

    Tamrik::GSlotMapKey controllerOwner_;
    Tamrik::Vector3 ropeEnd_;
    float swingPhase_ = 0.0f;
    float swingTime_ = 0.0f;
    int swingDirection_ = 1;
    float swingCentreAngle_ = 0.0f;
    Tamrik::GSlotMapKey rope_;
    Tamrik::GSlotMapKey whipTarget_;
    bool caughtStarted_ = false;
    bool bossZoneReported_ = false;
};

} // namespace Morv
