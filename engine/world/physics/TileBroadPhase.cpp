#include "engine/world/physics/TileBroadPhase.h"

#include "engine/world/base/Transform.h"
#include "engine/world/physics/CollisionSimd.h"
#include "engine/world/physics/TileCollider.h"
#include "engine/world/physics/TileCollisionGrid.h"
#include "engine/world/render/DebugDraw.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace Tamrik
{

namespace
{

// A grid coordinate truncated toward zero, clamped in float first to [-1, count] so that
// NaN and huge values never become integers.
int TruncateCoordinate(float value, int count)
{
    if (std::isnan(value) || value < -1.0f)
    {
        return -1;
    }
    if (value > static_cast<float>(count))
    {
        return count;
    }
    return static_cast<int>(value);
}

// Whether no cell of the rectangle comes before the one in process (stamped `order`) in the
// list of covered cells (a pair's contacts go out once, from the first cell the two share).
inline bool IsFirstSharedCell(const TileCollisionCell* cells, int columns, int c0, int c1, int r0, int r1,
                              unsigned order)
{
    for (int r = r0; r <= r1; ++r)
    {
        const TileCollisionCell* row = cells + static_cast<size_t>(r * columns);
        for (int c = c0; c <= c1; ++c)
        {
            if (row[c].order < order)
            {
                return false;
            }
        }
    }
    return true;
}

// The same from a collider's own record, for a rectangle inside its cells, two by two at
// the most.
inline bool IsFirstSharedCell(const TileEntrants::PairRecord& own, int c0, int c1, int r0, int r1,
                              unsigned order)
{
    for (int r = r0; r <= r1; ++r)
    {
        for (int c = c0; c <= c1; ++c)
        {
            if (own.order[(c - own.c0) + 2 * (r - own.r0)] < order)
            {
                return false;
            }
        }
    }
    return true;
}

// Pairs that share more cells than this are kept once by the grid's table instead:
// walking their shared cells in every one of them would grow with the square.
const long long kScannedCells = 4;

// The pair tests of one cell's colliders (`in`, their places in the entrant list), a
// before b in the cell's order. Each overlapping pair goes out once, from the first covered
// cell the two share (the grid's table keeps the first for pairs that share many).
void TestCellPairs(TileCollisionGrid& grid, const TileCollisionCell* cells, int columns, unsigned order,
                   const unsigned* in, unsigned count, const TileEntrants::PairRecord* records)
{
    for (unsigned i = 0; i < count; ++i)
    {
        const TileEntrants::PairRecord& a = records[in[i]];
        const CollisionSimd::PairTest test(a.box);
        for (unsigned j = i + 1; j < count; ++j)
        {
            const TileEntrants::PairRecord& b = records[in[j]];
            // Most pairs in a cell are apart. Overlapping is all four below 0 (NaN is
            // apart), as the box test of b against a has it.
            float d[4];
            if (!test.Overlaps(b.box, d))
            {
                continue;
            }
            const int c0 = std::max(a.c0, b.c0);
            const int c1 = std::min(a.c1, b.c1);
            const int r0 = std::max(a.r0, b.r0);
            const int r1 = std::min(a.r1, b.r1);
            const long long shared = static_cast<long long>(c1 - c0 + 1) * (r1 - r0 + 1);
            const bool scanned = shared <= kScannedCells;
            if (scanned && shared != 1)
            {
                // The shared cells are among each one's own: a record that holds their
                // stamps answers without the grid.
                const bool first = a.SmallSpan()   ? IsFirstSharedCell(a, c0, c1, r0, r1, order)
                                   : b.SmallSpan() ? IsFirstSharedCell(b, c0, c1, r0, r1, order)
                                                   : IsFirstSharedCell(cells, columns, c0, c1, r0, r1, order);
                if (!first)
                {
                    continue; // sent from an earlier cell
                }
            }
            // One record for both directions: a's, then b's with the normal turned.
            int best = 0;
            for (int f = 1; f < 4; ++f)
            {
                if (d[f] > d[best])
                {
                    best = f;
                }
            }
            TileContact pair;
            pair.normal = static_cast<uint8_t>(best);
            pair.penetration = -d[best];
            pair.colliding = true;
            pair.self = in[i];
            pair.other = in[j];
            if (scanned)
            {
                grid.AppendContact(pair);
            }
            else
            {
                grid.AddContact(pair);
            }
        }
    }
}

} // namespace

const char* TileBroadPhase::PairTestKind()
{
    return CollisionSimd::BoxTestKind();
}

void TileBroadPhase::Rebuild(const ColliderList& colliders, GridList& grids, TileEntrants& e)
{
    // Handle order, as the map has it; a collider listed under a second handle is walked
    // once, under the first.
    // Every list here keeps its room: colliders come and go in play (an object destroyed
    // makes the next frame rebuild), and that must not allocate. Two lists by entrant that
    // are made anew below lend theirs for the while: the registered in the order of their
    // colliders, and the marks of those listed before under another handle.
    const size_t count = colliders.size();
    std::vector<unsigned>& order = e.movedFrame;
    std::vector<unsigned>& repeated = e.tileFrame;
    order.resize(count);
    for (size_t i = 0; i < count; ++i)
    {
        order[i] = static_cast<unsigned>(i);
    }
    std::sort(order.begin(), order.end(),
              [&colliders](unsigned a, unsigned b)
              {
                  const TileCollider* x = colliders[a].second;
                  const TileCollider* y = colliders[b].second;
                  return x != y ? std::less<const TileCollider*>()(x, y) : a < b;
              });
    repeated.assign(count, 0u);
    size_t kept = count;
    for (size_t k = 1; k < count; ++k)
    {
        if (colliders[order[k]].second == colliders[order[k - 1]].second)
        {
            repeated[order[k]] = 1u;
            --kept;
        }
    }

    // Both lists are in handle order: one walk pairs each old entrant with its new place.
    const unsigned kGone = ~0u;
    remap_.assign(e.list.size(), kGone);
    // Last frame's cells by the new places, made in the frame's own list (it is written
    // anew each frame) and then swapped in.
    e.spans.assign(kept, TileEntrants::Span());
    size_t c = 0;
    unsigned place = 0;
    for (size_t o = 0; o < e.list.size(); ++o)
    {
        while (c < count && colliders[c].first < e.list[o].key)
        {
            place += repeated[c] ? 0u : 1u;
            ++c;
        }
        if (c < count && colliders[c].first == e.list[o].key && !repeated[c])
        {
            remap_[o] = place;
            if (o < e.lastSpans.size())
            {
                e.spans[place] = e.lastSpans[o];
            }
        }
    }
    e.list.clear();
    for (size_t i = 0; i < count; ++i)
    {
        if (!repeated[i])
        {
            TileEntrants::Entrant entrant;
            entrant.key = colliders[i].first;
            entrant.collider = colliders[i].second;
            e.list.push_back(entrant);
        }
    }
    // The cells' colliders by their new places; those gone leave.
    for (auto& grid : grids)
    {
        std::vector<unsigned>& members = grid->GetMembers();
        size_t kept = 0;
        for (TileCollisionActiveCell& cell : grid->GetActiveCells())
        {
            const unsigned first = static_cast<unsigned>(kept);
            for (unsigned i = cell.first; i < cell.first + cell.count; ++i)
            {
                const unsigned to = members[i] < remap_.size() ? remap_[members[i]] : kGone;
                if (to != kGone)
                {
                    members[kept++] = to;
                }
            }
            cell.first = first;
            cell.count = static_cast<unsigned>(kept) - first;
        }
        members.resize(kept);
    }
    e.lastSpans.swap(e.spans);
    e.records.assign(e.list.size(), TileEntrants::PairRecord());
    e.spans.assign(e.list.size(), TileEntrants::Span());
    e.tileFrame.assign(e.list.size(), 0u);
    e.transforms.assign(e.list.size(), nullptr);
    e.lastCentres.assign(e.list.size(), TileEntrants::LastCentre());
    e.movedFrame.assign(e.list.size(), 0u);
    fullPass_ = true;
}

void TileBroadPhase::Reserve(size_t count, GridList& grids, TileEntrants& e)
{
    // The lists a frame walks take their room as colliders are made, not in play: one
    // entry a collider, a few cells each (a 16-unit box covers up to four).
    TakeRoom(e.list, count);
    TakeRoom(e.spans, count);
    TakeRoom(e.lastSpans, count);
    TakeRoom(e.records, count);
    TakeRoom(e.tileFrame, count);
    TakeRoom(e.transforms, count);
    TakeRoom(e.lastCentres, count);
    TakeRoom(e.movedFrame, count);
    TakeRoom(remap_, count);
    TakeRoom(moved_, count);
    // A grid lists each of its cells once at most.
    size_t cells = 0;
    for (auto& grid : grids)
    {
        cells = std::max(cells, static_cast<size_t>(grid->GetCellCount()));
    }
    TakeRoom(newCells_, 4 * count, cells);
    TakeRoom(nextMembers_, 4 * count);
    for (auto& grid : grids)
    {
        TakeRoom(grid->GetActiveCells(), 4 * count, static_cast<size_t>(grid->GetCellCount()));
        TakeRoom(grid->GetMembers(), 4 * count);
        // A record a pair of colliders in contact or a collider on a tile: about one a
        // collider. Pairs that share more than four cells are few: the check's table
        // starts small.
        if (grid->GetContacts().capacity() < count)
        {
            grid->ReserveContacts(std::max(count, 2 * grid->GetContacts().capacity()), count / 16 + 16);
        }
    }
}

void TileBroadPhase::ForgetCells(TileEntrants& e)
{
    fullPass_ = true;
    for (TileEntrants::Span& span : e.lastSpans)
    {
        span = TileEntrants::Span();
    }
}

void TileBroadPhase::Gather(const GridList& grids, TileEntrants& e, bool drawing)
{
    // One visit to each collider and its transform: what the frame reads of them goes into
    // the lists by entrant. Its centre as it stands is the next frame's last centre unless
    // tile processing moves it; this frame's tests read the one kept from the last.
    // The colliders and transforms lie all over the heap: those a few places on are asked
    // for ahead (the transforms as last frame found them), so that the waits overlap.
    using CollisionSimd::kAhead;
    for (size_t i = 0; i < e.list.size(); ++i)
    {
        if (i + kAhead < e.list.size())
        {
            CollisionSimd::Prefetch(e.list[i + kAhead].collider, 2);
            CollisionSimd::Prefetch(e.transforms[i + kAhead]);
        }
        TileCollider& collider = *e.list[i].collider;
        Transform* transform = collider.GetTransform();
        e.transforms[i] = transform;
        if (transform)
        {
            const Vector3& p = transform->GetPosition();
            const Vector3& half = collider.extents;
            collider.boxMin = Vector3(p.x - half.x, p.y - half.y, p.z - half.z, 0.0f);
            collider.boxMax = Vector3(p.x + half.x, p.y + half.y, p.z + half.z, 0.0f);
            TileEntrants::LastCentre& last = e.lastCentres[i];
            last.x = collider.lastCentre.x;
            last.y = collider.lastCentre.y;
            last.known = collider.hasLastCentre;
            collider.lastCentre = p;
            collider.hasLastCentre = true;
        }
        if (drawing)
        {
            DebugDraw::DrawBox(collider.boxMin, collider.boxMax, kTileDebugDepth, 0.0f);
        }
        TileEntrants::Box box;
        box.minX = collider.boxMin.x;
        box.minY = collider.boxMin.y;
        box.maxX = collider.boxMax.x;
        box.maxY = collider.boxMax.y;
        const int index = collider.layerIndex;
        const TileCollisionGrid* grid = index >= 0 && index < static_cast<int>(grids.size())
                                            ? grids[static_cast<size_t>(index)].get()
                                            : nullptr;
        const TileEntrants::Span span = grid ? FindSpan(*grid, index, box) : TileEntrants::Span();
        e.spans[i] = span;
        TileEntrants::PairRecord& record = e.records[i];
        record.box[0] = box.minX;
        record.box[1] = box.minY;
        record.box[2] = box.maxX;
        record.box[3] = box.maxY;
        record.c0 = span.c0;
        record.c1 = span.c1;
        record.r0 = span.r0;
        record.r1 = span.r1;
    }
}

TileEntrants::Span TileBroadPhase::FindSpan(const TileCollisionGrid& grid, int gridIndex,
                                            const TileEntrants::Box& box) const
{
    float lowX = 0.0f;
    float lowY = 0.0f;
    float highX = 0.0f;
    float highY = 0.0f;
    grid.WorldToGridXY(box.minX, box.minY, lowX, lowY);
    grid.WorldToGridXY(box.maxX, box.maxY, highX, highY);
    const Vector3 low(lowX, lowY);
    const Vector3 high(highX, highY);
    TileEntrants::Span span;
    if (std::isnan(low.x) || std::isnan(low.y) || std::isnan(high.x) || std::isnan(high.y))
    {
        return span;
    }
    const int columns = grid.GetColumns();
    const int rows = grid.GetRows();
    span.grid = gridIndex;
    span.c0 = std::max(TruncateCoordinate(low.x, columns), 0);
    span.c1 = std::min(TruncateCoordinate(high.x, columns), columns - 1);
    span.r0 = std::max(TruncateCoordinate(low.y, rows), 0);
    span.r1 = std::min(TruncateCoordinate(high.y, rows), rows - 1);
    return span;
}

namespace
{

bool SameCells(const TileEntrants::Span& a, const TileEntrants::Span& b)
{
    return a.grid == b.grid && a.c0 == b.c0 && a.c1 == b.c1 && a.r0 == b.r0 && a.r1 == b.r1;
}

// Calls visit(c, r) for each cell of `span` (in this grid) that `other` does not hold,
// row by row.
template <typename Visit>
void ForCellsNotIn(const TileEntrants::Span& span, const TileEntrants::Span& other, int gridIndex,
                   Visit visit)
{
    if (span.grid != gridIndex)
    {
        return;
    }
    for (int r = span.r0; r <= span.r1; ++r)
    {
        for (int c = span.c0; c <= span.c1; ++c)
        {
            if (!other.Holds(gridIndex, c, r))
            {
                visit(c, r);
            }
        }
    }
}

} // namespace

void TileBroadPhase::ListCells(TileCollisionGrid& grid, int gridIndex, TileEntrants& e)
{
    std::vector<TileCollisionCell>& cells = grid.GetCells();
    const int columns = grid.GetColumns();
    std::vector<TileCollisionActiveCell>& active = grid.GetActiveCells();
    // Most colliders cover the cells they covered last frame, and those cells keep their
    // colliders as they were: only the colliders that left cells or came to others are
    // walked, in handle order. A cell they touch is marked (touched this frame); after the
    // entrant list was made again every covered cell is, as colliders gone left them.
    const bool restamped = grid.RestampIfSpent();
    if (fullPass_)
    {
        for (const TileCollisionActiveCell& cell : active)
        {
            TileCollisionCell& at = cells[static_cast<size_t>(cell.column + cell.row * columns)];
            at.touched = e.frame;
            at.arrivals = 0;
        }
    }
    moved_.clear();
    for (size_t i = 0; i < e.list.size(); ++i)
    {
        const TileEntrants::Span& span = e.spans[i];
        const TileEntrants::Span& last = e.lastSpans[i];
        if ((span.grid == gridIndex || last.grid == gridIndex) && !SameCells(span, last))
        {
            moved_.push_back(static_cast<unsigned>(i));
        }
    }
    // The cells no collider covered last frame, in the order of the colliders and then of
    // the cells row by row, and how many colliders arrive in each cell.
    newCells_.clear();
    const auto touch = [&cells, columns, &e](int c, int r) -> TileCollisionCell&
    {
        TileCollisionCell& cell = cells[static_cast<size_t>(c + r * columns)];
        if (cell.touched != e.frame)
        {
            cell.touched = e.frame;
            cell.arrivals = 0;
        }
        return cell;
    };
    for (unsigned i : moved_)
    {
        ForCellsNotIn(e.lastSpans[i], e.spans[i], gridIndex, touch);
        ForCellsNotIn(e.spans[i], e.lastSpans[i], gridIndex,
                      [this, &touch, columns](int c, int r)
                      {
                          TileCollisionCell& cell = touch(c, r);
                          if (cell.arrivals++ == 0 && cell.active < 0)
                          {
                              newCells_.push_back(c + r * columns);
                          }
                      });
    }

    // The member lists. A cell nothing touched keeps its colliders as they were; a touched
    // one keeps those still there, in their order, then has room for the arrivals, whose
    // count becomes the place the next arrival is written to, and leaves the list when it
    // has no collider left. The new cells follow.
    const std::vector<unsigned>& members = grid.GetMembers();
    nextMembers_.clear();
    size_t kept = 0;
    const auto place =
        [this, &kept](TileCollisionActiveCell& cell, TileCollisionCell& at, unsigned first, bool touched)
    {
        at.active = static_cast<int>(kept);
        if (touched)
        {
            const unsigned arriving = at.arrivals;
            at.arrivals = static_cast<unsigned>(nextMembers_.size());
            nextMembers_.resize(nextMembers_.size() + arriving);
        }
        cell.first = first;
        cell.count = static_cast<unsigned>(nextMembers_.size()) - first;
    };
    for (size_t k = 0; k < active.size(); ++k)
    {
        TileCollisionActiveCell cell = active[k];
        TileCollisionCell& at = cells[static_cast<size_t>(cell.column + cell.row * columns)];
        const unsigned first = static_cast<unsigned>(nextMembers_.size());
        const bool touched = at.touched == e.frame;
        if (!touched)
        {
            nextMembers_.insert(nextMembers_.end(), members.begin() + cell.first,
                                members.begin() + cell.first + cell.count);
        }
        else
        {
            for (unsigned m = cell.first; m < cell.first + cell.count; ++m)
            {
                const unsigned entrant = members[m];
                if (e.spans[entrant].Holds(gridIndex, cell.column, cell.row))
                {
                    nextMembers_.push_back(entrant);
                }
            }
            if (nextMembers_.size() == first && at.arrivals == 0)
            {
                at.active = -1;
                continue;
            }
        }
        place(cell, at, first, touched);
        active[kept++] = cell;
    }
    active.resize(kept);
    for (int index : newCells_)
    {
        TileCollisionActiveCell cell;
        cell.column = index % columns;
        cell.row = index / columns;
        TileCollisionCell& at = cells[static_cast<size_t>(index)];
        at.order = grid.TakeOrder();
        place(cell, at, static_cast<unsigned>(nextMembers_.size()), true);
        active.push_back(cell);
        ++kept;
    }
    // The arrivals, in handle order.
    for (unsigned i : moved_)
    {
        ForCellsNotIn(e.spans[i], e.lastSpans[i], gridIndex,
                      [this, &cells, columns, i](int c, int r)
                      { nextMembers_[cells[static_cast<size_t>(c + r * columns)].arrivals++] = i; });
    }
    grid.GetMembers().swap(nextMembers_);

    // The stamps of its cells in each record whose cells changed; in every record after the
    // entrant list was made again or the cells were stamped anew.
    const auto stamp = [&e, &cells, columns, gridIndex](unsigned i)
    {
        TileEntrants::PairRecord& record = e.records[i];
        if (e.spans[i].grid != gridIndex || !record.SmallSpan())
        {
            return;
        }
        for (int r = record.r0; r <= record.r1; ++r)
        {
            for (int c = record.c0; c <= record.c1; ++c)
            {
                record.order[(c - record.c0) + 2 * (r - record.r0)] =
                    cells[static_cast<size_t>(c + r * columns)].order;
            }
        }
    };
    if (fullPass_ || restamped)
    {
        for (size_t i = 0; i < e.list.size(); ++i)
        {
            stamp(static_cast<unsigned>(i));
        }
    }
    else
    {
        for (unsigned i : moved_)
        {
            stamp(i);
        }
    }
}

void TileBroadPhase::TestPairs(TileCollisionGrid& grid, size_t k, const TileEntrants& e) const
{
    const TileCollisionActiveCell& at = grid.GetActiveCells()[k];
    if (at.count < 2)
    {
        return;
    }
    const std::vector<TileCollisionCell>& cells = grid.GetCells();
    const int columns = grid.GetColumns();
    const unsigned order = cells[static_cast<size_t>(at.column + at.row * columns)].order;
    TestCellPairs(grid, cells.data(), columns, order, grid.GetMembers().data() + at.first, at.count,
                  e.records.data());
}

void TileBroadPhase::EndFrame(TileEntrants& e)
{
    fullPass_ = false;
    e.lastSpans.swap(e.spans);
    // Before any handler can remove a collider from the list.
    for (size_t i = 0; i < e.list.size(); ++i)
    {
        if (e.movedFrame[i] == e.frame)
        {
            e.list[i].collider->lastCentre = e.transforms[i]->GetPosition();
        }
    }
}

} // namespace Tamrik
