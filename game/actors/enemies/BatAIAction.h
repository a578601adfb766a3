#pragma once

#include "engine/core/GameAction.h"

namespace Tamrik
{
class RigidBody;
class Sprite;
class TileCollider;
class Transform;
} // namespace Tamrik

namespace Morv
{

class BatController;

// Rests under the ceiling, then swoops down at a player passing below and rides its
// upward gravity back up; rests 2 seconds after each landing.
class BatAIAction : public Tamrik::GameAction
{
public:
    enum State
    {
        kResting = 0,
        kFlying = 1,
    };

    // Where it looks for a player to swoop at: to each side, and down from its perch; a
    // player closer below than the least drop is left alone.
    static constexpr float kSearchReach = 48.0f;
    static constexpr float kSearchDepth = 100.0f;
    static constexpr float kMinDrop = 16.0f;

    // Takes the bat's components.
    explicit BatAIAction(const Tamrik::GSlotMapKey& owner);

    int Update(float dt) override;

    int GetState() const { return state_; }
    void SetState(int state) { state_ = state; }
    float GetRestTimer() const { return restTimer_; }

private:
    void Rest(float dt);
    void Fly();
    void ShowAnimation(const char* name);

    Tamrik::Transform* transform_ = nullptr;
    Tamrik::RigidBody* body_ = nullptr;
    Tamrik::TileCollider* collider_ = nullptr;
    Tamrik::Sprite* sprite_ = nullptr;
    BatController* controller_ = nullptr;
    int state_ = kResting;
    float restTimer_ = 0.0f;
};

// Gives the sprite the named animation from its start, when that animation is loaded.
void ShowBatAnimation(Tamrik::Sprite* sprite, const char* name);

} // namespace Morv
