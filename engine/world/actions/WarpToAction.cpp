/*
 * Sets the position once and finishes whether or not a Transform was found; z becomes 1 instead of
 * keeping its value.
 */
#include "engine/world/actions/WarpToAction.h"

#include "engine/world/actions/ActionSupport.h"
#include "engine/world/base/Transform.h"

namespace Tamrik
{

WarpToAction::WarpToAction(float x, float y, const GSlotMapKey& owner) : GameAction(owner), x_(x), y_(y) {}

int WarpToAction::Update(float)
{
    Transform* transform = FindActionTransform(FindActionObject(owner_));
    if (transform)
    {
        PlaceObject(*transform, x_, y_, 1.0f);
    }
    return kFinished;
}

} // namespace Tamrik
