#include "engine/world/physics/TileResolution.h"

#include "engine/world/base/Transform.h"
#include "engine/world/physics/CollisionTile.h"
#include "engine/world/physics/TileCollider.h"
#include "engine/world/physics/TileCollisionGrid.h"

#include <cmath>

namespace Tamrik
{

namespace
{

// The most a collider moves in a frame by itself (two cells); beyond it, it was put there.
const float kLongestStep = 32.0f;
// How far into a cell a collider that came from outside it may have been left.
const float kContactSlack = 1.0f;

bool IsFree(int value)
{
    return value == CollisionTile::kFree || value > CollisionTile::kLastBlocking;
}

float Dot3(const Vector3& a, const Vector3& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

Vector3 Normalized(float x, float y)
{
    Vector3 n(x, y, 0.0f, 0.0f);
    n.Normalize();
    return n;
}

// The slopes' normals, made once.
const Vector3& RisingRightNormal()
{
    static const Vector3 n = Normalized(-1.0f, -1.0f);
    return n;
}

const Vector3& RisingLeftNormal()
{
    static const Vector3 n = Normalized(1.0f, -1.0f);
    return n;
}

} // namespace

int TileResolution::DeepestFace(float pMinX, float pMinY, float pMaxX, float pMaxY, float qMinX, float qMinY,
                                float qMaxX, float qMaxY, float& penetration)
{
    const float d[4] = {qMinX - pMaxX, qMinY - pMaxY, pMinX - qMaxX, pMinY - qMaxY};
    if (!(d[0] < 0.0f && d[1] < 0.0f && d[2] < 0.0f && d[3] < 0.0f))
    {
        return -1;
    }
    int best = 0;
    for (int i = 1; i < 4; ++i)
    {
        if (d[i] > d[best])
        {
            best = i;
        }
    }
    penetration = -d[best];
    return best;
}

void TileResolution::AddTileContact(TileCollisionGrid& grid, const TileContact& contact, TileEntrants& e)
{
    if (e.tileFrame[contact.self] != e.frame)
    {
        e.tileFrame[contact.self] = e.frame;
        grid.AppendContact(contact);
    }
}

void TileResolution::Move(unsigned entrant, const Vector3& position, TileEntrants& e)
{
    e.transforms[entrant]->SetPosition(position);
    e.movedFrame[entrant] = e.frame;
}

void TileResolution::Resolve(TileCollisionGrid& grid, const TileCellView& cell, unsigned entrant,
                             TileEntrants& e)
{
    if (cell.tileValue == CollisionTile::kSolid)
    {
        ResolveSolid(grid, cell, entrant, e);
    }
    else if (CollisionTile::IsSlope(cell.tileValue))
    {
        ResolveSlope(grid, cell, entrant, e);
    }
}

void TileResolution::ResolveSolid(TileCollisionGrid& grid, const TileCellView& cell, unsigned entrant,
                                  TileEntrants& e)
{
    TileCollider& collider = *e.list[entrant].collider;
    TileContact contact;
    const int face =
        DeepestFace(cell.boxMin.x, cell.boxMin.y, cell.boxMax.x, cell.boxMax.y, collider.boxMin.x,
                    collider.boxMin.y, collider.boxMax.x, collider.boxMax.y, contact.penetration);
    if (face < 0)
    {
        return;
    }
    Transform* transform = e.transforms[entrant];
    if (collider.StaticGhost || !transform)
    {
        return;
    }
    contact.normal = static_cast<uint8_t>(face);
    contact.colliding = true;
    contact.tileValue = static_cast<uint8_t>(CollisionTile::kSolid);
    contact.self = entrant;

    const Vector3& corner = cell.corner;
    // Beyond the map is no way out: a collider pushed there would fall for ever. (A point
    // past a row's end still reads the next row, a wall in a walled level.)
    const auto open = [&grid](float x, float y)
    {
        const int index = grid.LinearIndex(Vector3(x, y, 1.0f));
        return index >= 0 && IsFree(grid.GetCells()[static_cast<size_t>(index)].tileValue);
    };
    // In the box test's order of faces: +x, +y, -x, -y.
    const bool free[4] = {open(corner.x + 24.0f, corner.y + 8.0f), open(corner.x + 8.0f, corner.y + 24.0f),
                          open(corner.x - 8.0f, corner.y + 8.0f), open(corner.x + 8.0f, corner.y - 8.0f)};
    // The collider leaves by the face it overlaps least among those open to free space. A
    // face shared with another solid cell lies inside the wall: a body landing across two
    // floor cells at two or three physics steps a frame overlaps each less sideways than
    // downwards, and pushed through those faces it would never be pushed at all.
    const float d[4] = {collider.boxMin.x - cell.boxMax.x, collider.boxMin.y - cell.boxMax.y,
                        cell.boxMin.x - collider.boxMax.x, cell.boxMin.y - collider.boxMax.y};
    int out = -1;
    for (int i = 0; i < 4; ++i)
    {
        if (free[i] && (out < 0 || d[i] > d[out]))
        {
            out = i;
        }
    }
    // Unless that face is the far side of the one it came in by since the last frame: a
    // body that sank more than half-way into a floor one cell thick would be sent on through
    // it. It goes back the way it came, or, with that way shut (a floor cell under a wall it
    // landed against), this cell holds it and its neighbours push it out.
    const Vector3& now = transform->GetPosition();
    const TileEntrants::LastCentre& last = e.lastCentres[entrant];
    // A collider moved further since (placed, or carried back to a checkpoint) came from
    // nowhere in particular.
    if (out >= 0 && last.known && std::fabs(now.x - last.x) <= kLongestStep &&
        std::fabs(now.y - last.y) <= kLongestStep)
    {
        const Vector3& half = collider.extents;
        const bool came[4] = {last.x - half.x >= cell.boxMax.x - kContactSlack,
                              last.y - half.y >= cell.boxMax.y - kContactSlack,
                              last.x + half.x <= cell.boxMin.x + kContactSlack,
                              last.y + half.y <= cell.boxMin.y + kContactSlack};
        if (came[(out + 2) % 4])
        {
            out = -1;
            for (int i = 0; i < 4; ++i)
            {
                if (free[i] && came[i] && (out < 0 || d[i] > d[out]))
                {
                    out = i;
                }
            }
        }
    }

    // Out to that face of the cell, not of the cell the centre is in: a centre that has
    // passed half-way into the cell would be sent on through it.
    Vector3 g = grid.WorldToGrid(transform->GetPosition());
    const Vector3 at = grid.WorldToGrid(cell.boxMin);
    const float column = std::round(at.x);
    const float row = std::round(at.y);
    const float size = static_cast<float>(TileCollisionGrid::kCellSize);
    const float ex = collider.extents.x / size;
    const float ey = collider.extents.y / size;
    switch (out)
    {
    case 0:
        g.x = column + 1.0f + ex;
        break;
    case 1:
        g.y = row + 1.0f + ey;
        break;
    case 2:
        g.x = column - ex;
        break;
    case 3:
        g.y = row - ey;
        break;
    default:
        contact.colliding = false; // walled in: held, not moved
        break;
    }
    if (out >= 0)
    {
        contact.normal = static_cast<uint8_t>(out);
        contact.penetration = -d[out];
    }
    const Vector3 p = grid.GridToWorld(g);
    Move(entrant, Vector3(p.x, p.y, p.z, 1.0f), e);
    AddTileContact(grid, contact, e);
}

void TileResolution::ResolveSlope(TileCollisionGrid& grid, const TileCellView& cell, unsigned entrant,
                                  TileEntrants& e)
{
    TileCollider& collider = *e.list[entrant].collider;
    const Transform* transform = e.transforms[entrant];
    if (collider.StaticGhost || !transform)
    {
        return;
    }
    const bool floorRisesRight = cell.tileValue == CollisionTile::kSlopeRisingRight;
    // Past the slope's high side the collider stands on the tile's top edge.
    if (floorRisesRight ? collider.boxMax.x > cell.boxMax.x : collider.boxMin.x < cell.boxMin.x)
    {
        const float h = cell.boxMin.y - collider.boxMax.y;
        if (h <= -2.0f)
        {
            const Vector3& p = transform->GetPosition();
            Move(entrant, Vector3(p.x, p.y + h, p.z, 1.0f), e);
        }
        return;
    }
    float d = 0.0f;
    if (floorRisesRight)
    {
        const Vector3& n = RisingRightNormal();
        const Vector3 onSlope(cell.boxMin.x, cell.boxMin.y + 16.0f, cell.boxMin.z, 0.0f);
        d = Dot3(n, Vector3(collider.boxMax.x - onSlope.x, collider.boxMax.y - onSlope.y,
                            collider.boxMax.z - onSlope.z));
    }
    else
    {
        // The collider's corner of smaller x and larger y, whatever its height.
        const Vector3& n = RisingLeftNormal();
        d = Dot3(n, Vector3(collider.boxMin.x - cell.boxMin.x, collider.boxMax.y - cell.boxMin.y,
                            collider.boxMin.z - cell.boxMin.z));
    }
    if (!(d < 0.0f))
    {
        return;
    }
    const float s = std::sqrt(2.0f * d * d);
    const Vector3& p = transform->GetPosition();
    Move(entrant, Vector3(p.x, p.y - s, p.z, 1.0f), e);
    TileContact contact;
    contact.colliding = true;
    contact.normal = TileContact::kSlopeNormal;
    contact.penetration = -s;
    contact.tileValue = static_cast<uint8_t>(cell.tileValue);
    contact.self = entrant;
    AddTileContact(grid, contact, e);
}

} // namespace Tamrik
