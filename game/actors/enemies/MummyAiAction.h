#pragma once

#include "engine/core/GSlotMapKey.h"
#include "engine/core/GameAction.h"

namespace Tamrik
{
class GameObject;
}

namespace Morv
{

class MummyController;

// The mummy's behaviour: wandering and moaning, chasing the player it sees, stunned.
class MummyAiAction : public Tamrik::GameAction
{
public:
    enum State
    {
        kWander = 0,
        kChase = 1,
        kStunned = 3
    };

    // Its sight is a band from this far above its centre to this far below.
    static constexpr float kSightAbove = 6.0f;
    static constexpr float kSightBelow = 10.0f;

    MummyAiAction(const Tamrik::GSlotMapKey& mummy, float sight);

    int Update(float dt) override;

    // State entries.
    void Wander();
    void Chase(const Tamrik::GSlotMapKey& player, float seconds);
    void Stun(float seconds);
    void EndChase();

    void SetBlocked() { blocked_ = true; }

    // A wait of 5 to 20 seconds, in whole milliseconds, from u in [0, 1).
    static float MoanWait(double u);

    float GetSight() const { return sight_; }
    float GetTimer() const { return timer_; }
    float GetMoanTimer() const { return moanTimer_; }
    const Tamrik::GSlotMapKey& GetPlayer() const { return player_; }
    bool IsBlocked() const { return blocked_; }
    int GetState() const { return state_; }

private:
    MummyController* Controller(Tamrik::GameObject** mummy = nullptr) const;

    float sight_;
    float timer_ = 0.0f;
    float moanTimer_ = 0.0f;
    Tamrik::GSlotMapKey player_;
    bool blocked_ = false;
    int state_ = kWander;
    float probeX_ = 12.0f;
    float probeY_ = 19.0f;
};

} // namespace Morv
