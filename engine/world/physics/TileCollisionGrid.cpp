/*
 * Copies a layer's tile values into a row-major array of cells, finds the cell under a point or
 * index, and collects the contacts of a frame. Beside the contact list stands a hash set of
 * collider pairs, which AddContact asks before it accepts a contact and fills afterwards.
 * TakeContacts hands the list out and empties the set with it, so the same pair can be recorded
 * again; ReturnRoom then brings the buffer back for reuse.
 */
#include "engine/world/physics/TileCollisionGrid.h"

#include "engine/world/tiles/TileLayer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

namespace Tamrik
{

namespace
{

// By code: the box test's faces, then the same turned round (-0 where a 0 was turned).
const float kNormals[8][2] = {{1.0f, 0.0f},   {0.0f, 1.0f},   {-1.0f, 0.0f}, {0.0f, -1.0f},
                              {-1.0f, -0.0f}, {-0.0f, -1.0f}, {1.0f, -0.0f}, {-0.0f, 1.0f}};

} // namespace

Vector3 TileContact::NormalOf(uint8_t code, float penetration)
{
    // The slope code is 8, one past the last row of kNormals, so it has to be answered before the
    // table is read.
    if (code == kSlopeNormal)
    {
        return Vector3(0.0f, penetration, 0.0f, 0.0f);
    }
    return Vector3(kNormals[code][0], kNormals[code][1], 0.0f, 0.0f);
}

TileCollisionGrid::TileCollisionGrid(const TileLayer& layer) : TileCollisionGrid(layer, CollisionGridFrame(layer)) {}

TileCollisionGrid::TileCollisionGrid(const TileLayer& layer, const CollisionGridFrame& frame)
    : columns_(frame.columns), rows_(frame.rows), origin_(frame.origin), worldToGrid_(frame.worldToGrid),
      gridToWorld_(frame.gridToWorld)
{
    cellCount_ = columns_ * rows_;
    cells_.resize(static_cast<size_t>(cellCount_));
    const int last = static_cast<int>(layer.tiles.size()) - 1;
    for (int r = 0; r < rows_; ++r)
    {
        for (int c = 0; c < columns_; ++c)
        {
            // The source index steps by the layer's own width, and cells past the end of its data
            // repeat the last tile: with width 10 and 25 tiles, column 7 of row 2 asks for 27 and
            // gets tile 24.
            cells_[static_cast<size_t>(c + r * columns_)].tileValue =
                layer.tiles[static_cast<size_t>(std::min(c + r * layer.width, last))];
        }
    }
    // The matrix scales and moves without turning, so a corner's x depends on its column
    // alone and its y on its row: one number a column and a row give every corner exactly.
    columnX_.resize(static_cast<size_t>(columns_));
    for (int c = 0; c < columns_; ++c)
    {
        columnX_[static_cast<size_t>(c)] = GridToWorld(Vector3(static_cast<float>(c), 0.0f, 1.0f, 0.0f)).x;
    }
    rowY_.resize(static_cast<size_t>(rows_));
    for (int r = 0; r < rows_; ++r)
    {
        rowY_[static_cast<size_t>(r)] = GridToWorld(Vector3(0.0f, static_cast<float>(r), 1.0f, 0.0f)).y;
    }
    cornerZ_ = GridToWorld(Vector3(0.0f, 0.0f, 1.0f, 0.0f)).z;
}

// Has to run before a frame takes its stamps, since it only makes sure that one for every cell is
// left. With 100 cells and 32-bit stamps it renumbers once nextOrder_ passes 4294967194. Covered
// cells are numbered from 0 in list order, so their relative order survives; uncovered cells keep
// their old numbers.
bool TileCollisionGrid::RestampIfSpent()
{
    // A frame stamps at most every cell once.
    if (nextOrder_ <= ~0u - static_cast<unsigned>(cellCount_) - 1u)
    {
        return false;
    }
    nextOrder_ = 0;
    for (const TileCollisionActiveCell& cell : active_)
    {
        cells_[static_cast<size_t>(cell.column + cell.row * columns_)].order = nextOrder_++;
    }
    return true;
}

int TileCollisionGrid::TileAtWorld(const Vector3& world) const
{
    const int index = LinearIndex(world);
    return index < 0 ? 0 : cells_[static_cast<size_t>(index)].tileValue;
}

TileCollisionCell* TileCollisionGrid::CellAt(int column, int row)
{
    // Column and row are checked separately, so nothing wraps here: in a grid 10 columns wide,
    // column 10 of row 0 is null, while LinearIndex would read it as column 0 of row 1.
    if (column < 0 || row < 0 || column >= columns_ || row >= rows_)
    {
        return nullptr;
    }
    return &cells_[static_cast<size_t>(column + row * columns_)];
}

const TileCollisionCell* TileCollisionGrid::CellAt(int column, int row) const
{
    // Casting const away changes nothing, as the other overload only reads the grid.
    return const_cast<TileCollisionGrid*>(this)->CellAt(column, row);
}

const TileCollisionCell* TileCollisionGrid::CellAtGrid(float gx, float gy) const
{
    // Written as a negated "inside" test so that NaN, which fails every comparison, is rejected
    // too. It must come before the casts, because -0.5 would truncate to column 0.
    if (!(gx >= 0.0f && gy >= 0.0f && gx < static_cast<float>(columns_) && gy < static_cast<float>(rows_)))
    {
        return nullptr;
    }
    return CellAt(static_cast<int>(gx), static_cast<int>(gy));
}

// Unchecked: column and row must lie inside the grid.
Vector3 TileCollisionGrid::CellCorner(int column, int row) const
{
    return Vector3(columnX_[static_cast<size_t>(column)], rowY_[static_cast<size_t>(row)], cornerZ_, 0.0f);
}

void TileCollisionGrid::CellBox(int column, int row, Vector3& boxMin, Vector3& boxMax) const
{
    const float size = static_cast<float>(cellSize_);
    boxMin = CellCorner(column, row);
    boxMax = Vector3(boxMin.x + size, boxMin.y + size, boxMin.z, 0.0f);
}

// Self fills the upper 32 bits of the key and other the lower. The shift folds high bits into the
// low ones that the mask keeps. The mask needs a table size that is a power of two, which
// GrowPairs ensures, and a table that is not empty.
size_t TileCollisionGrid::PairSlot(unsigned self, unsigned other) const
{
    uint64_t h = ((static_cast<uint64_t>(self) << 32) | other) * 0x9E3779B97F4A7C15ull;
    h ^= h >> 29;
    return static_cast<size_t>(h) & (pairs_.size() - 1);
}

bool TileCollisionGrid::HoldsPair(unsigned self, unsigned other) const
{
    if (heldPairs_ == 0)
    {
        return false; // also before the table has any room
    }
    // Either way round: the pair is held as (smaller, larger).
    if (other < self)
    {
        std::swap(self, other);
    }
    // Pairs are never removed singly, so the first slot without the current stamp proves the pair
    // absent. The table is kept at most half full, so such a slot exists and the loop ends.
    for (size_t i = PairSlot(self, other);; i = (i + 1) & (pairs_.size() - 1))
    {
        const HeldPair& slot = pairs_[i];
        if (slot.stamp != stamp_)
        {
            return false;
        }
        if (slot.self == self && slot.other == other)
        {
            return true;
        }
    }
}

// Checks neither for room nor for a duplicate; callers must have seen to both.
void TileCollisionGrid::HoldPair(unsigned self, unsigned other)
{
    if (other < self)
    {
        std::swap(self, other);
    }
    for (size_t i = PairSlot(self, other);; i = (i + 1) & (pairs_.size() - 1))
    {
        HeldPair& slot = pairs_[i];
        if (slot.stamp != stamp_)
        {
            slot.self = self;
            slot.other = other;
            slot.stamp = stamp_;
            ++heldPairs_;
            return;
        }
    }
}

void TileCollisionGrid::ResetPairs()
{
    // A new stamp empties the table without touching it; at wrap-around it is wiped.
    if (++stamp_ == 0)
    {
        std::fill(pairs_.begin(), pairs_.end(), HeldPair());
        // 0 is the stamp of a blank slot, so it can't serve as the current one.
        stamp_ = 1;
    }
    heldPairs_ = 0;
}

void TileCollisionGrid::ReserveContacts(size_t count, size_t pairs)
{
    contacts_.reserve(count);
    // Asking for 100 pairs with 64 slots gives 202 > 64, and GrowPairs then doubles from 128 until
    // it reaches 404 or more, which is 512.
    if (2 * (pairs + 1) > pairs_.size())
    {
        GrowPairs(pairs);
    }
}

void TileCollisionGrid::GrowPairs(size_t atLeast)
{
    // The pairs held now go into a table at least twice the size; contacts added without the
    // check were never held and stay out.
    std::vector<HeldPair> old;
    old.swap(pairs_);
    // Saved because stamp_ restarts at 1 for the new table, while the old slots can only be told
    // apart by the old stamp.
    const unsigned stamp = stamp_;
    size_t size = old.empty() ? 64 : 2 * old.size();
    while (size < 4 * (atLeast + 1))
    {
        size *= 2;
    }
    pairs_.assign(size, HeldPair());
    stamp_ = 1;
    heldPairs_ = 0;
    for (const HeldPair& held : old)
    {
        if (held.stamp == stamp && stamp != 0)
        {
            HoldPair(held.self, held.other);
        }
    }
}

void TileCollisionGrid::TakeContacts(std::vector<TileContact>& taken)
{
    // Cleared before the swap, so the grid receives an empty list with taken's capacity; the other
    // way round would drop the new contacts.
    taken.clear();
    taken.swap(contacts_);
    ResetPairs();
}

void TileCollisionGrid::ReturnRoom(std::vector<TileContact>& room)
{
    // A list that has already gathered contacts is left alone, so none are lost, and the larger of
    // the two buffers stays with the grid.
    if (contacts_.empty() && contacts_.capacity() < room.capacity())
    {
        room.clear();
        contacts_.swap(room);
    }
}

// Tile contacts all carry kNone as other, so through this check a collider keeps only its first
// tile contact until the list is taken.
bool TileCollisionGrid::AddContact(const TileContact& contact)
{
    // Counts the pair about to be added: 64 slots take 32 pairs, and the next call grows the table
    // to 128. An empty table grows here to 64.
    if (2 * (heldPairs_ + 1) > pairs_.size())
    {
        GrowPairs();
    }
    if (HoldsPair(contact.self, contact.other))
    {
        return false;
    }
    contacts_.push_back(contact);
    HoldPair(contact.self, contact.other);
    return true;
}

} // namespace Tamrik
