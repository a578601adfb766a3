/*
 * Declares the action that keeps a dog's current state, the guard and player it is concerned with,
 * and the timer and flags its states share. DogController's event handlers switch states through
 * the entry methods, while Update is the frame step. The guard and the player are held as slot-map
 * keys, not pointers, so each has to be looked up again before use.
 */
#pragma once

#include "engine/core/GSlotMapKey.h"
#include "engine/core/GameAction.h"

namespace Tamrik
{
class GameObject;
class Vector3;
} // namespace Tamrik

namespace Morv
{

class DogController;

// The dog's behaviour: going to its guard, patrolling, chasing, barking, stunned.
class DogAIAction : public Tamrik::GameAction
{
public:
    enum State
    {
        kGoToGuard = 0,
        kPatrol = 1,
        kChase = 2,
        kBark = 3,
        kStunned = 4
    };

    // A second, smaller state kept in company_ beside state_, so the two values change
    // independently.
    enum Company
    {
        kApproaching = 0,
        kCatchingUp = 1,
        kWalkingAlong = 2,
        kWaiting = 3
    };

    DogAIAction(const Tamrik::GSlotMapKey& dog, float sight);

    int Update(float dt) override;

    // State entries.
    void Patrol();
    void GoToGuard(const Tamrik::GSlotMapKey& guard);
    void Chase(const Tamrik::GSlotMapKey& player);
    void BarkFor(float seconds);
    void StunFor(float seconds);
    void EndAlert();

    // Raised by DogController::OnCollision when a solid tile turns out to be a wall. It only sets
    // the flag and changes no state itself.
    void SetBlocked() { blocked_ = true; }

    float GetSight() const { return sight_; }
    float GetTimer() const { return timer_; }
    const Tamrik::GSlotMapKey& GetGuard() const { return guard_; }
    const Tamrik::GSlotMapKey& GetPlayer() const { return player_; }
    bool IsBlocked() const { return blocked_; }
    int GetState() const { return state_; }
    int GetCompany() const { return company_; }

private:
    // The out-parameter is optional: pass a pointer to receive the dog's object as well, or leave
    // it null when the controller is enough.
    DogController* Controller(Tamrik::GameObject** dog = nullptr) const;
    void UpdateGoToGuard(DogController& c, float dogX, const Tamrik::GSlotMapKey& seenPlayer);
    void UpdateChase(DogController& c, float dogX, float dogY);
    void UpdateBark(DogController& c, float dt, const Tamrik::Vector3& p);

    float sight_;
    float timer_ = 0.0f;
    Tamrik::GSlotMapKey guard_;
    Tamrik::GSlotMapKey player_;
    bool blocked_ = false;
    int state_ = kPatrol;
    float probeX_ = 10.0f;
    float probeY_ = 9.0f;
    int company_ = kApproaching;
};

} // namespace Morv
