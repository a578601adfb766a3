#pragma once

#include "engine/core/GameAction.h"

namespace Tamrik
{
class Sprite;
class TileCollider;
class Transform;
} // namespace Tamrik

namespace Morv
{

class StatueController;

// Watches just beside and below the statue; once it sees the player it shows frame 1,
// and a second later frame 2, when the statue stops catching.
class StatueAIAction : public Tamrik::GameAction
{
public:
    enum State
    {
        kWatching = 0,
        kWaking = 1,
        kDone = 2,
    };

    // How far to each side, and down, it watches for the player.
    static constexpr float kWatchReach = 16.0f;

    // Takes the statue's components and pauses its sprite on frame 0.
    explicit StatueAIAction(const Tamrik::GSlotMapKey& owner);

    int Update(float dt) override;

    int GetState() const { return state_; }
    float GetTimer() const { return timer_; }

private:
    void ShowFrame(int frame);

    Tamrik::Transform* transform_ = nullptr;
    Tamrik::TileCollider* collider_ = nullptr;
    Tamrik::Sprite* sprite_ = nullptr;
    StatueController* controller_ = nullptr;
    int state_ = kWatching;
    float timer_ = 1.0f;
};

} // namespace Morv
