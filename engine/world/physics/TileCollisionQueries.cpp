/*
 * Answers questions about the level from the one TileCollision instance without changing it. Tile
 * values and lines of sight are read from a grid's cells, nearby colliders from the boxes in the
 * registered list. With no instance, the answers are 0, nothing found and no sight.
 */
#include "engine/world/physics/TileCollision.h"

#include "engine/world/base/Transform.h"
#include "engine/world/physics/CollisionTile.h"
#include "engine/world/physics/TileCollider.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace Tamrik
{

int TileCollision::GetTileAt(int gridIndex, const Vector3& world)
{
    const TileCollision* system = GetInstance();
    const TileCollisionGrid* grid = system ? system->GetGrid(gridIndex) : nullptr;
    return grid ? grid->TileAtWorld(world) : 0;
}

// Appends to found without clearing it, so earlier entries stay. A null collider, or one without a
// transform, adds nothing.
void TileCollision::QueryColliders(const TileCollider* collider, const Vector3& point,
                                   std::vector<TileCollider*>& found)
{
    const Transform* transform = collider ? collider->GetTransform() : nullptr;
    const TileCollision* system = GetInstance();
    if (!system || !transform)
    {
        return;
    }
    const Vector3& p = transform->GetPosition();
    // Sorted, so the point may lie on either side: point (10, 5) and position (2, 9) span x 2 to
    // 10 and y 5 to 9.
    const float minX = std::min(point.x, p.x);
    const float maxX = std::max(point.x, p.x);
    const float minY = std::min(point.y, p.y);
    const float maxY = std::max(point.y, p.y);
    for (const auto& entry : system->colliders_)
    {
        const TileCollider* other = entry.second;
        if (other == collider)
        {
            continue;
        }
        if (other->boxMin.x <= maxX && other->boxMax.x >= minX && other->boxMin.y <= maxY &&
            other->boxMax.y >= minY)
        {
            found.push_back(entry.second);
        }
    }
}

bool TileCollision::HasLineOfSight(const Vector3& target, const Vector3& viewer)
{
    const TileCollision* system = GetInstance();
    const TileCollisionGrid* grid = system ? system->GetGrid(0) : nullptr;
    if (!grid)
    {
        return false;
    }
    const Vector3 a = grid->WorldToGrid(target);
    const Vector3 b = grid->WorldToGrid(viewer);
    const TileCollisionCell* goal = grid->CellAtGrid(a.x, a.y);
    if (!goal || !grid->CellAtGrid(b.x, b.y))
    {
        return false; // cells outside the grid are never read
    }
    const int targetX = static_cast<int>(a.x);
    const int targetY = static_cast<int>(a.y);
    int x = static_cast<int>(b.x);
    int y = static_cast<int>(b.y);
    // Two points in one cell see each other whatever the cell's value.
    if (x == targetX && y == targetY)
    {
        return true;
    }
    const float dx = a.x - b.x;
    const float dy = a.y - b.y;
    const int sx = dx >= 0.0f ? 1 : -1;
    const int sy = dy >= 0.0f ? 1 : -1;
    const float inf = std::numeric_limits<float>::infinity();
    // The length of line between two column borders, and below it between two row borders: for dx
    // 4 and dy 3 these are 1.25 and about 1.67. Infinity keeps the walk from ever stepping along
    // an axis it doesn't move on.
    const float tDeltaX = dx != 0.0f ? std::sqrt(1.0f + (dy / dx) * (dy / dx)) : inf;
    const float tDeltaY = dy != 0.0f ? std::sqrt((dx / dy) * (dx / dy) + 1.0f) : inf;
    // The distance to the first border in the walking direction: from 2.25 it is 0.75 going up and
    // 0.25 going down.
    const float toX = sx > 0 ? std::floor(b.x) + 1.0f - b.x : b.x - std::floor(b.x);
    const float toY = sy > 0 ? std::floor(b.y) + 1.0f - b.y : b.y - std::floor(b.y);
    float tMaxX = dx != 0.0f ? toX * tDeltaX : inf;
    float tMaxY = dy != 0.0f ? toY * tDeltaY : inf;
    // A straight walk needs exactly this many steps; rounding at cell corners must not
    // let it wander on.
    const int steps = std::abs(targetX - x) + std::abs(targetY - y);
    for (int i = 0; i < steps; ++i)
    {
        // A tie, where the line passes through a cell corner, steps in y first, so the cell beside
        // the corner in x is not tested.
        if (tMaxY > tMaxX)
        {
            x += sx;
            tMaxX += tDeltaX;
        }
        else
        {
            y += sy;
            tMaxY += tDeltaY;
        }
        const TileCollisionCell* cell = grid->CellAt(x, y);
        if (!cell)
        {
            break;
        }
        // Tested after the step, which spares the viewer's cell, and before the arrival check, so
        // a solid target blocks.
        if (cell->tileValue == CollisionTile::kSolid)
        {
            return false;
        }
        if (x == targetX && y == targetY)
        {
            return true;
        }
    }
    // Reached when rounding led the walk off the grid or past the target; the target's own cell
    // then decides.
    return goal->tileValue != CollisionTile::kSolid;
}

} // namespace Tamrik
