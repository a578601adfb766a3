/*
 * Shifts a Transform directly by velocity times dt, without a physics body, and runs until the
 * object is gone unless it is one-shot.
 */
#include "engine/world/actions/MoveAction.h"

#include "engine/core/Vector3.h"
#include "engine/world/actions/ActionSupport.h"
#include "engine/world/base/Transform.h"

namespace Tamrik
{

MoveAction::MoveAction(const GSlotMapKey& owner) : MoveAction(0.0f, 0.0f, false, owner) {}

MoveAction::MoveAction(float velocityX_, float velocityY_, bool oneShot_, const GSlotMapKey& owner)
    : GameAction(owner), velocityX(velocityX_), velocityY(velocityY_), oneShot(oneShot_)
{
}

int MoveAction::Update(float dt)
{
    Transform* transform = FindActionTransform(FindActionObject(owner_));
    if (!transform)
    {
        return kFinished;
    }
    // Translate leaves w alone and adds nothing to z.
    transform->Translate(Vector3(velocityX * dt, velocityY * dt, 0.0f, 0.0f));
    // Tested after the move, so a one-shot action still takes its step: velocity 30 with dt 0.5
    // shifts the object by 15.
    if (oneShot)
    {
        return kFinished;
    }
    return kContinue;
}

} // namespace Tamrik
