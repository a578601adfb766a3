#pragma once

#include "engine/core/Vector3.h"
#include "engine/world/physics/TileEntrants.h"

namespace Tamrik
{

class TileCollisionGrid;
struct TileContact;

// A covered cell as tile resolution reads it.
struct TileCellView
{
    int tileValue = 0;
    Vector3 corner;
    Vector3 boxMin;
    Vector3 boxMax;
};

// Tile collision's tile tests: a collider pushed out of a solid cell through its nearest
// face open to free space (unless that sends it on through the cell it came into), or
// lifted onto a slope, with the first tile contact of each collider a frame kept.
class TileResolution
{
public:
    // The cell's tile against one of its colliders.
    static void Resolve(TileCollisionGrid& grid, const TileCellView& cell, unsigned entrant,
                        TileEntrants& entrants);

    // The face of p that q overlaps least, in the box test's order (+x, +y, -x, -y), or -1
    // when they do not overlap (touching is apart, and so is NaN); the penetration along it.
    static int DeepestFace(float pMinX, float pMinY, float pMaxX, float pMaxY, float qMinX, float qMinY,
                           float qMaxX, float qMaxY, float& penetration);

private:
    static void ResolveSolid(TileCollisionGrid& grid, const TileCellView& cell, unsigned entrant,
                             TileEntrants& entrants);
    static void ResolveSlope(TileCollisionGrid& grid, const TileCellView& cell, unsigned entrant,
                             TileEntrants& entrants);
    // Keeps the first tile contact of each collider in a frame.
    static void AddTileContact(TileCollisionGrid& grid, const TileContact& contact, TileEntrants& entrants);
    // Moves an entrant's transform; its last centre is taken again at the frame's end.
    static void Move(unsigned entrant, const Vector3& position, TileEntrants& entrants);
};

} // namespace Tamrik
