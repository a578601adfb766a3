#pragma once

#include "engine/core/GameAction.h"

namespace Tamrik
{
class Transform;
}

namespace Morv
{

class EyeballController;

// An eyeball's flight: the body carries it sideways, this sets its height on a wave around
// the base height, and gives it up once the player is far away vertically. The base is the
// player's centre when it was sent, so the wave's lower half dips into the floor he stood
// on: eyeballs are ghosts to tiles, drawn in front of them.
class EyeballAIAction : public Tamrik::GameAction
{
public:
    static constexpr float kAmplitude = 24.0f;
    static constexpr float kWaveScale = 20.0f; // x units per radian
    static constexpr float kMaxPlayerDistance = 500.0f;

    // Takes the eyeball's components.
    explicit EyeballAIAction(const Tamrik::GSlotMapKey& owner);

    int Update(float dt) override;

private:
    Tamrik::Transform* transform_ = nullptr;
    EyeballController* controller_ = nullptr;
};

} // namespace Morv
