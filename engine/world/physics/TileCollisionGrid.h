#pragma once

#include "engine/core/Matrix3.h"
#include "engine/core/Vector3.h"
#include "engine/world/tiles/CollisionGridFrame.h"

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
    int active = -1;      // its place in this frame's list of cells that colliders cover, or -1
    unsigned touched = 0; // the frame that last listed it
    unsigned arrivals = 0; // while the list is made: colliders new to it, then where they go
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
    Vector3 WorldToGrid(const Vector3& world) const;
    Vector3 GridToWorld(const Vector3& grid) const;

    // The cell index of a world point through the row-major index, checked against the
    // whole grid only (a point past a row's end reads the next row); -1 outside.
    int LinearIndex(const Vector3& world) const;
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
