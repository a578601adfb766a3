#pragma once

#include "engine/core/GameAction.h"

namespace Tamrik
{
class Animation;
class Sprite;
class Transform;
} // namespace Tamrik

namespace Morv
{

// Walks a spider to and fro over a row of hazard tiles; every 10 seconds it stands still
// and spits a burst of three lava balls in its walking direction.
class SpiderAIAction : public Tamrik::GameAction
{
public:
    enum State
    {
        kWalking = 0,
        kDeciding = 1,
        kReloading = 2,
    };

    static const char* const kLavaBallPrototype;
    static constexpr float kSpeed = 15.0f;
    static constexpr float kWalkTime = 10.0f;
    static constexpr int kBurstShots = 3;
    // Each lava ball leaves at this speed (forward, up) and falls under this gravity.
    static constexpr float kShotSpeedX = 50.0f;
    static constexpr float kShotSpeedY = -130.0f;
    static constexpr float kShotGravity = 200.0f;

    // Takes the spider's components and its two walking animations.
    explicit SpiderAIAction(const Tamrik::GSlotMapKey& owner);

    int Update(float dt) override;

    // Faces +1 (right) or -1 (left); any other value is ignored.
    void Turn(float direction);

    int GetState() const { return state_; }
    float GetDirection() const { return direction_; }
    int GetShots() const { return shots_; }
    float GetWalkTimer() const { return walkTimer_; }
    const Tamrik::GSlotMapKey& GetLastShot() const { return lastShot_; }

private:
    void Walk(float dt);
    void Shoot();

    Tamrik::Transform* transform_ = nullptr;
    Tamrik::Sprite* sprite_ = nullptr;
    Tamrik::GSlotMapKey lastShot_;
    Tamrik::Animation* rightAnimation_ = nullptr;
    Tamrik::Animation* leftAnimation_ = nullptr;
    int state_ = kWalking;
    float direction_ = 1.0f;
    float reloadTimer_ = 0.0f;
    float walkTimer_ = kWalkTime;
    int shots_ = 0;
};

} // namespace Morv
