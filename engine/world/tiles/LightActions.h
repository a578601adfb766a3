#pragma once

#include "engine/core/GameAction.h"

namespace Tamrik
{

class LightEmitter;

// Sweeps the owner's light between its begin and end angles (or round and round when they
// are equal), turning the owner's picture with it.
class LightRotateAction : public GameAction
{
public:
    explicit LightRotateAction(const GSlotMapKey& owner) : GameAction(owner) {}
    int Update(float dt) override;
};

// Switches the owner's light on or off at random, with a chance of 30 % each frame.
class LightFlickerAction : public GameAction
{
public:
    explicit LightFlickerAction(const GSlotMapKey& owner) : GameAction(owner) {}
    int Update(float dt) override;
};

// Ramps the brightness of an object's light to a target over a duration.
class LightInterpolateAction : public GameAction
{
public:
    LightInterpolateAction(float duration, float targetBrightness, const GSlotMapKey& object);
    int Update(float dt) override;

private:
    float elapsed_ = 0.0f;
    float duration_;
    float startBrightness_ = 0.0f;
    float targetBrightness_;
};

// The light of a live object, or null.
LightEmitter* FindLightEmitter(const GSlotMapKey& object);

} // namespace Tamrik
