/*
 * Works out the size of a layer's collision grid and the pair of matrices that convert between
 * world and grid points, each undoing the other.
 */
#include "engine/world/tiles/CollisionGridFrame.h"

#include "engine/world/tiles/TileLayer.h"

#include <algorithm>

namespace Tamrik
{

CollisionGridFrame::CollisionGridFrame(const TileLayer& layer)
    : columns(std::max(layer.width, 0)), rows(std::max(layer.height, 0)), origin(layer.origin)
{
    // Widened before multiplying, so the cell count of a large layer cannot overflow int.
    if (layer.tiles.empty() || static_cast<long long>(columns) * rows > kMaxCells)
    {
        columns = 0;
        rows = 0;
    }
    const float size = static_cast<float>(kCellSize);
    Matrix3 translation;
    translation.m[0][2] = static_cast<float>(columns) * 0.5f - origin.x;
    translation.m[1][2] = static_cast<float>(rows) * 0.5f - origin.y;
    Matrix3 scale;
    scale.m[0][0] = 1.0f / size;
    scale.m[1][1] = 1.0f / size;
    // Scales first, then shifts: with 10 columns and origin.x 0, world x 32 becomes 2, then 7;
    // gridToWorld shifts back to 2 and scales to 32.
    worldToGrid = Matrix3::Multiply(translation, scale);
    Matrix3 back;
    back.m[0][2] = origin.x - static_cast<float>(columns) * 0.5f;
    back.m[1][2] = origin.y - static_cast<float>(rows) * 0.5f;
    Matrix3 grow;
    grow.m[0][0] = size;
    grow.m[1][1] = size;
    gridToWorld = Matrix3::Multiply(grow, back);
}

Vector3 CollisionGridFrame::GridToWorld(float gx, float gy) const
{
    // The third component is 1 so that the translation takes effect.
    return Matrix3::Transform(gridToWorld, Vector3(gx, gy, 1.0f, 0.0f));
}

Vector3 CollisionGridFrame::WorldToGrid(const Vector3& world) const
{
    return Matrix3::Transform(worldToGrid, Vector3(world.x, world.y, 1.0f, 0.0f));
}

} // namespace Tamrik
