/*
 * Looks one step ahead, at position plus velocity times dt, and corrects both vectors in place
 * when that point lies beyond an edge.
 */
#include "engine/world/actions/ActionBounds.h"

#include "engine/core/Vector3.h"

namespace Tamrik
{

void ClampToBounds(const ActionBounds* bounds, Vector3& velocity, Vector3& position, float dt)
{
    if (!bounds || !bounds->present)
    {
        return;
    }
    if (bounds->minX > position.x + velocity.x * dt)
    {
        velocity.x = 0.0f;
        position.x = bounds->minX;
    }
    if (bounds->minY > position.y + velocity.y * dt)
    {
        velocity.y = 0.0f;
        position.y = bounds->minY;
    }
    // Runs on the values the min tests left. With maxX 100, x 95, velocity 10 and dt 1 the step
    // would reach 105, so x becomes 100 and the velocity 0.
    if (bounds->maxX < position.x + velocity.x * dt)
    {
        velocity.x = 0.0f;
        position.x = bounds->maxX;
    }
    if (bounds->maxY < position.y + velocity.y * dt)
    {
        velocity.y = 0.0f;
        position.y = bounds->maxY;
    }
}

} // namespace Tamrik
