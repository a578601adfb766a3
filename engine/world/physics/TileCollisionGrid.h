#pragma once

#include "engine/core/GSlotMapKey.h"
#include "engine/core/Matrix3.h"
#include "engine/core/Vector3.h"
#include "engine/world/physics/Manifold.h"

#include <cstddef>
#include <vector>

namespace Tamrik
{

class TileCollisionGrid;
class TileLayer;

// One 16-unit cell of a collision grid, with the colliders that cover it.
struct TileCollisionCell
{
    int tileValue = 0;
    Vector3 corner;                     // its world corner, rewritten as colliders register
    std::vector<GSlotMapKey> current;   // colliders in the cell, in order of arrival
    std::vector<GSlotMapKey> previous;  // the current list after the last processing
    std::vector<GSlotMapKey> confirmed; // registered this frame and already current
    bool active = false;                // touched by a collider this frame
    bool listed = false;                // on the grid's active list
    Vector3 boxMin;
    Vector3 boxMax;
    TileCollisionCell* nextActive = nullptr;
    TileCollisionCell* previousActive = nullptr;
    TileCollisionGrid* grid = nullptr;
};

// The cells of one collision layer at a fixed 16 units, with the list of cells that
// colliders touch and the contacts found this frame.
class TileCollisionGrid
{
public:
    static const int kCellSize = 16;
    // A cell costs far more than a layer's tile value, so a layer the tile loader takes
    // (up to TileLayer::kMaxCells) could ask for gigabytes here. A bigger layer gets a
    // grid without cells, as a layer too big to load reads as empty.
    static const long long kMaxCells = 1LL << 20;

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

    // Puts a cell at the tail of the active list unless it is on it.
    void Activate(TileCollisionCell& cell);
    // Takes a cell off the active list; answers the cell after it.
    TileCollisionCell* Deactivate(TileCollisionCell& cell);
    TileCollisionCell* GetActiveHead() const { return activeHead_; }
    int GetActiveCount() const { return activeCount_; }

    // A cell leaving the active list gives the room of its lists to the next cell that
    // joins it, so colliders moving across the grid allocate nothing once warm.
    void Recycle(TileCollisionCell& cell);
    void Equip(TileCollisionCell& cell);

    // Whether the manifold list holds one from self to other.
    bool HoldsPair(const TileCollider* self, const TileCollider* other) const;
    // Keeps the first manifold for each pair of self and other; answers whether it did.
    bool AddManifold(const Manifold& manifold);
    const std::vector<Manifold>& GetManifolds() const { return manifolds_; }
    // Hands the list over (taken's old entries are dropped, its room stays with the grid).
    void TakeManifolds(std::vector<Manifold>& taken);

    int GetColumns() const { return columns_; }
    int GetRows() const { return rows_; }
    int GetCellCount() const { return cellCount_; }
    const Vector3& GetOrigin() const { return origin_; }
    const Matrix3& GetWorldToGrid() const { return worldToGrid_; }
    const Matrix3& GetGridToWorld() const { return gridToWorld_; }
    std::vector<TileCollisionCell>& GetCells() { return cells_; }

private:
    int cellSize_ = kCellSize;
    int columns_ = 0;
    int rows_ = 0;
    int cellCount_ = 0;
    Vector3 origin_;
    std::vector<TileCollisionCell> cells_;
    int activeCount_ = 0;
    TileCollisionCell* activeHead_ = nullptr;
    TileCollisionCell* activeTail_ = nullptr;
    Matrix3 worldToGrid_;
    Matrix3 gridToWorld_;
    // The pairs of self and other held in the manifold list, for the check that keeps the
    // first of each: open addressing, a slot is in use when it carries the current stamp.
    struct HeldPair
    {
        const TileCollider* self = nullptr;
        const TileCollider* other = nullptr;
        unsigned stamp = 0;
    };
    size_t PairSlot(const TileCollider* self, const TileCollider* other) const;
    void HoldPair(const TileCollider* self, const TileCollider* other);
    void ResetPairs();
    // More room, with the list's pairs entered again.
    void GrowPairs();

    std::vector<Manifold> manifolds_;
    std::vector<HeldPair> pairs_;
    unsigned stamp_ = 0;
    size_t heldPairs_ = 0;
    std::vector<std::vector<GSlotMapKey>> spareLists_;
    static constexpr int kSpareCells = 256;
    static constexpr size_t kSpareListRoom = 8;
};

} // namespace Tamrik
