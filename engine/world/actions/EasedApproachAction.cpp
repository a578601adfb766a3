/*
 * Sets its object's velocity to the negated offset from the target times the rate, worked out
 * afresh from the current position at each step.
 */
#include "engine/world/actions/EasedApproachAction.h"

#include "engine/core/GameObject.h"
#include "engine/core/Vector3.h"
#include "engine/world/actions/ActionSupport.h"
#include "engine/world/base/Transform.h"
#include "engine/world/physics/RigidBody.h"

#include <cmath>

namespace Tamrik
{

EasedApproachAction::EasedApproachAction(float rate, float targetX, float targetY, const GSlotMapKey& owner)
    : GameAction(owner), rate_(rate), targetX_(targetX), targetY_(targetY)
{
}

int EasedApproachAction::Update(float)
{
    GameObject* object = FindActionObject(owner_);
    Transform* transform = FindActionTransform(object);
    RigidBody* body = object ? object->GetComponent<RigidBody>(RigidBody::kTypeId) : nullptr;
    // Without a Transform or a body there is nothing to steer, so the action ends.
    if (!transform || !body)
    {
        return kFinished;
    }
    const float dx = transform->GetPosition().x - targetX_;
    const float dy = transform->GetPosition().y - targetY_;
    if (std::fabs(dx) < 0.01f && std::fabs(dy) < 0.01f)
    {
        body->SetVelocity(Vector3());
        return kFinished;
    }
    // With rate 2 and the object 10 to the right of the target, velocity x is -20; at a distance
    // of 1 it is -2.
    body->SetVelocity(Vector3(-rate_ * dx, -rate_ * dy, 0.0f, 0.0f));
    return kContinue;
}

} // namespace Tamrik
