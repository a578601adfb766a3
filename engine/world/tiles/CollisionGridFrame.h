#pragma once

#include "engine/core/Matrix3.h"
#include "engine/core/Vector3.h"

namespace Tamrik
{

class TileLayer;

// Where the collision grid made from a collision layer lies in the world: cells of a fixed
// 16 units whatever the layer's tile size, the layer's columns and rows, and the layer's
// origin counted in cells. The layer's own TileToWorld counts the origin in world units and
// uses its tile size, so the two agree only for 16-unit tiles centred on 0. Tile collision
// builds its grids on this frame and the tile system places level objects with it, so that
// objects stand on the cells that collision, tile look-ups and line of sight read.
struct CollisionGridFrame
{
    static const int kCellSize = 16;
    // A grid's cell costs far more than a layer's tile value, so a layer the tile loader
    // takes (up to TileLayer::kMaxCells) could ask for gigabytes there. A bigger layer, or
    // one without tiles, gets a grid of no cells, as a layer too big to load reads as empty.
    static const long long kMaxCells = 1LL << 20;

    explicit CollisionGridFrame(const TileLayer& layer);

    // The world point of grid point (gx, gy), and back: (x, y, 1, 0).
    Vector3 GridToWorld(float gx, float gy) const;
    Vector3 WorldToGrid(const Vector3& world) const;

    int columns = 0;
    int rows = 0;
    Vector3 origin;
    Matrix3 worldToGrid; // g = W p: gx = x / 16 + columns / 2 - origin.x
    Matrix3 gridToWorld; // p = G g: x = 16 (gx + origin.x - columns / 2)
};

} // namespace Tamrik
