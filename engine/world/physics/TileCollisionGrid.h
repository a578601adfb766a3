#pragma once

#include "engine/core/Matrix3.h"
#include "engine/core/Vector3.h"
#include "engine/world/tiles/CollisionGridFrame.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace Tamrik
{

class TileLayer;

// One 16-unit cell of a collision grid.
struct TileCollisionCell
{
    int tileValue = 0;
    int active = -1;       // its place in this frame's list of cells that colliders cover, or -1
    unsigned touched = 0;  // the frame that last changed its colliders
    unsigned arrivals = 0; // while the list is made: colliders new to it, then where they go
    // Grows along the list of covered cells: the stamp it took when it came to be covered,
    // which it keeps while it stays (a cell's place moves when one before it leaves).
    unsigned order = 0;
};

// A cell that colliders cover, in the order cells first came to be covered (a cell keeps
// its place while it stays covered). Its colliders are a run of the grid's member list.
struct TileCollisionActiveCell
{
    int column = 0;
    int row = 0;
    unsigned first = 0; // the run in the member list
    unsigned count = 0;
};

// One contact found this frame, as the grid keeps it until it is sent: the parties are
// indices into the collision system's list of colliders, the normal one of its codes. A
// contact between two colliders goes to both, self first.
struct TileContact
{
    static const unsigned kNone = ~0u; // no other party: a tile contact
    // The normal codes: the box test's faces +x, +y, -x, -y (0 to 3), the same turned round
    // as the other party receives them (code + kTurned), and a slope's push (kSlopeNormal),
    // whose normal's y is its penetration.
    static const uint8_t kTurned = 4;
    static const uint8_t kSlopeNormal = 8;

    // The normal a party receives for a code.
    static Vector3 NormalOf(uint8_t code, float penetration);

    unsigned self = 0;
    unsigned other = kNone;
    float penetration = 0.0f;
    uint8_t normal = 0;
    uint8_t tileValue = 0; // the blocking tile's value; 0 between colliders
    bool colliding = false;
};

// The cells of one collision layer at a fixed 16 units, with the list of cells that
// colliders touch and the contacts found this frame.
class TileCollisionGrid
{
public:
    static const int kCellSize = CollisionGridFrame::kCellSize;
    static const long long kMaxCells = CollisionGridFrame::kMaxCells;

    // Cells, columns, rows and transforms as CollisionGridFrame lays them out for the layer.
    explicit TileCollisionGrid(const TileLayer& layer);
    TileCollisionGrid(const TileCollisionGrid&) = delete;
    TileCollisionGrid& operator=(const TileCollisionGrid&) = delete;

    // (x, y) in world units to grid units and back; the origin counts in cells here.
    Vector3 WorldToGrid(const Vector3& world) const
    {
        return Matrix3::Transform(worldToGrid_, Vector3(world.x, world.y, 1.0f, 0.0f));
    }
    Vector3 GridToWorld(const Vector3& grid) const
    {
        return Matrix3::Transform(gridToWorld_, Vector3(grid.x, grid.y, 1.0f, 0.0f));
    }
    // Only the x and y of WorldToGrid, to the bit: the rows of the matrix that make them.
    void WorldToGridXY(float x, float y, float& gx, float& gy) const
    {
        const float(&m)[4][4] = worldToGrid_.m;
        gx = m[0][0] * x + m[0][1] * y + m[0][2] * 1.0f + m[0][3] * 0.0f;
        gy = m[1][0] * x + m[1][1] * y + m[1][2] * 1.0f + m[1][3] * 0.0f;
    }

    // The cell index of a world point through the row-major index, checked against the
    // whole grid only (a point past a row's end reads the next row); -1 outside.
    int LinearIndex(const Vector3& world) const
    {
        const Vector3 g = WorldToGrid(world);
        if (std::isnan(g.x) || std::isnan(g.y))
        {
            return -1;
        }
        // Clamped while a float, wide enough to keep the row wrap of points just past an edge.
        const float limit = 1073741824.0f;
        const long long column = static_cast<long long>(std::max(-limit, std::min(g.x, limit)));
        const long long row = static_cast<long long>(std::max(-limit, std::min(g.y, limit)));
        const long long index = row * columns_ + column;
        return (index >= 0 && index < cellCount_) ? static_cast<int>(index) : -1;
    }
    // That cell's value, 0 outside.
    int TileAtWorld(const Vector3& world) const;
    // The cell at a column and row, null outside.
    TileCollisionCell* CellAt(int column, int row);
    const TileCollisionCell* CellAt(int column, int row) const;
    // The cell under a grid-unit point, null outside.
    const TileCollisionCell* CellAtGrid(float gx, float gy) const;

    // The world corner (smallest x and y) of a cell, and its box; the same numbers the
    // grid-to-world matrix gives.
    Vector3 CellCorner(int column, int row) const;
    void CellBox(int column, int row, Vector3& boxMin, Vector3& boxMax) const;

    // The cells colliders cover, in their order, and the colliders of each (indices into
    // the collision system's list of colliders, in their order of arrival in the cell).
    // Written by the collision system each frame.
    std::vector<TileCollisionActiveCell>& GetActiveCells() { return active_; }
    std::vector<unsigned>& GetMembers() { return members_; }
    int GetActiveCount() const { return static_cast<int>(active_.size()); }
    // The stamp for the next cell that comes to be covered; when the stamps would run out
    // the covered cells are stamped again by their places, and this answers true once.
    unsigned TakeOrder() { return nextOrder_++; }
    bool RestampIfSpent();
    unsigned GetNextOrder() const { return nextOrder_; }
    // For the tests of the stamps running out, which takes billions of newly covered cells.
    void SetNextOrder(unsigned next) { nextOrder_ = next; }

    // Whether the contact list holds one between the two (either way round).
    bool HoldsPair(unsigned self, unsigned other) const;
    // Keeps the first contact for each pair, whichever of the two is self; answers
    // whether it did.
    bool AddContact(const TileContact& contact);
    const std::vector<TileContact>& GetContacts() const { return contacts_; }
    // Adds without the check, for a caller that keeps the first of each pair itself.
    void AppendContact(const TileContact& contact) { contacts_.push_back(contact); }
    // Room for that many contacts a frame and that many pairs kept by the check, taken as
    // colliders are made rather than in play.
    void ReserveContacts(size_t count, size_t pairs);
    // Hands the list over (taken's old entries are dropped, its room stays with the grid).
    void TakeContacts(std::vector<TileContact>& taken);
    // Takes a taken list's room back when the grid's list is empty and has less.
    void ReturnRoom(std::vector<TileContact>& room);

    int GetColumns() const { return columns_; }
    int GetRows() const { return rows_; }
    int GetCellCount() const { return cellCount_; }
    const Vector3& GetOrigin() const { return origin_; }
    const Matrix3& GetWorldToGrid() const { return worldToGrid_; }
    const Matrix3& GetGridToWorld() const { return gridToWorld_; }
    std::vector<TileCollisionCell>& GetCells() { return cells_; }

private:
    TileCollisionGrid(const TileLayer& layer, const CollisionGridFrame& frame);

    int cellSize_ = kCellSize;
    int columns_ = 0;
    int rows_ = 0;
    int cellCount_ = 0;
    Vector3 origin_;
    std::vector<TileCollisionCell> cells_;
    // The world x of each column's and y of each row's corner, and the corners' z.
    std::vector<float> columnX_;
    std::vector<float> rowY_;
    float cornerZ_ = 0.0f;
    std::vector<TileCollisionActiveCell> active_;
    std::vector<unsigned> members_;
    unsigned nextOrder_ = 0;
    Matrix3 worldToGrid_;
    Matrix3 gridToWorld_;
    // The pairs of self and other held in the contact list, for the check that keeps the
    // first of each: open addressing, a slot is in use when it carries the current stamp.
    struct HeldPair
    {
        unsigned self = 0;
        unsigned other = 0;
        unsigned stamp = 0;
    };
    size_t PairSlot(unsigned self, unsigned other) const;
    void HoldPair(unsigned self, unsigned other);
    void ResetPairs();
    // More room (for at least that many held pairs), with the pairs held entered again.
    void GrowPairs(size_t atLeast = 0);

    std::vector<TileContact> contacts_;
    std::vector<HeldPair> pairs_;
    unsigned stamp_ = 0;
    size_t heldPairs_ = 0;
};

} // namespace Tamrik
