/*
 * Drives lights over time: one action sweeps the angle, one switches the light on and off at
 * random, one fades the brightness. Each update finds the light again through the owner's key and
 * ends the action once the light is gone, so no pointer is kept between updates.
 */
#include "engine/world/tiles/LightActions.h"

#include "engine/core/GameObject.h"
#include "engine/core/GameObjectManager.h"
#include "engine/world/base/Transform.h"
#include "engine/world/tiles/LightEmitter.h"
#include "engine/world/tiles/LightRaycaster.h"

#include <cstdlib>

namespace Tamrik
{

namespace
{

GameObject* FindObject(const GSlotMapKey& key)
{
    return GameObjectManager::Find(key);
}

} // namespace

LightEmitter* FindLightEmitter(const GSlotMapKey& object)
{
    GameObject* found = FindObject(object);
    return found ? found->GetComponent<LightEmitter>(LightEmitter::kTypeId) : nullptr;
}

int LightRotateAction::Update(float dt)
{
    GameObject* object = FindObject(owner_);
    LightEmitter* light = object ? object->GetComponent<LightEmitter>(LightEmitter::kTypeId) : nullptr;
    Transform* transform = object ? object->GetComponent<Transform>(Transform::kTypeId) : nullptr;
    if (!light || !transform)
    {
        return kFinished;
    }
    if (!light->IsEnabled())
    {
        return kContinue; // the sweep holds still while the light is off
    }
    float a = light->Angle + light->Speed * static_cast<float>(light->Direction) * dt;
    // Equal limits mean free rotation. Otherwise the light swings between them: at 88 with speed
    // 60, direction 1, dt 0.1 and an end of 90, it reaches 94, is set to 90 and turns round.
    if (light->EndAngle != light->BeginAngle)
    {
        if (a > light->EndAngle)
        {
            light->Direction = -light->Direction;
            a = light->EndAngle;
        }
        if (a < light->BeginAngle)
        {
            light->Direction = -light->Direction;
            a = light->BeginAngle;
        }
    }
    // Crossing the full circle restarts at the other end and drops the excess, so 361 becomes 0,
    // not 1.
    if (a > 360.0f)
    {
        a = 0.0f;
    }
    else if (a < 0.0f)
    {
        a = 360.0f;
    }
    light->Angle = a;
    transform->SetRotation(LightRaycaster::DegreesToRadians(a));
    return kContinue;
}

int LightFlickerAction::Update(float /*dt*/)
{
    LightEmitter* light = FindLightEmitter(owner_);
    if (!light)
    {
        return kFinished;
    }
    // Toggles in about 30 percent of updates whatever dt is, so the flicker rate follows the
    // update rate.
    if (std::rand() % 500 < 150)
    {
        light->SetEnabled(!light->IsEnabled());
    }
    return kContinue;
}

LightInterpolateAction::LightInterpolateAction(float duration, float targetBrightness,
                                               const GSlotMapKey& object)
    : GameAction(object), duration_(duration), targetBrightness_(targetBrightness)
{
    const LightEmitter* light = FindLightEmitter(object);
    // Taken once, here: the fade starts from the brightness at construction, not at the first
    // update.
    startBrightness_ = light ? light->Brightness : 0.0f;
}

int LightInterpolateAction::Update(float dt)
{
    // Looked up by handle each time: the light's object may be gone by now.
    LightEmitter* light = FindLightEmitter(owner_);
    if (!light)
    {
        return kFinished;
    }
    elapsed_ += dt;
    // Ends exactly on the target, and keeps a duration of 0 away from the division below.
    if (elapsed_ >= duration_)
    {
        light->Brightness = targetBrightness_;
        return kFinished;
    }
    // With start 0.2, target 1 and duration 2, an elapsed time of 0.5 gives 0.4.
    light->Brightness = startBrightness_ + (targetBrightness_ - startBrightness_) * elapsed_ / duration_;
    return kContinue;
}

} // namespace Tamrik
