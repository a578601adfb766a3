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

// Whether no cell of the rectangle comes before the active one in the list of covered
// cells (a pair's contacts go out once, from the first cell the two share).
inline bool IsFirstSharedCell(const TileCollisionCell* cells, int columns, int c0, int c1, int r0, int r1,
                              int active)
{
    for (int r = r0; r <= r1; ++r)
    {
        const TileCollisionCell* row = cells + static_cast<size_t>(r * columns);
        for (int c = c0; c <= c1; ++c)
        {
            if (row[c].active < active)
            {
                return false;
            }
        }
    }
    return true;
}

// A collider of the cell in process as its pair tests read it: its box, in the box test's
// lane order, and the cells it covers.
struct CellMember
{
    float box[4]; // min x, min y, max x, max y
    int c0;
    int c1;
    int r0;
    int r1;
    unsigned entrant;
};

// Pairs that share more cells than this are kept once by the grid's table instead:
// walking their shared cells in every one of them would grow with the square.
const long long kScannedCells = 4;

// The pair tests of one cell's colliders, a before b in the cell's order; `member(i)`
// gives the i-th. Each overlapping pair goes out once, from the first covered cell the two
// share (the grid's table keeps the first for pairs that share many).
template <typename Member>
void TestCellPairs(TileCollisionGrid& grid, const TileCollisionCell* cells, int columns, int active,
                   unsigned count, const Member& member)
{
    for (unsigned i = 0; i < count; ++i)
    {
        const CellMember a = member(i); // a copy: the next member may be read into the same place
        const CollisionSimd::PairTest test(a.box);
        for (unsigned j = i + 1; j < count; ++j)
        {
            const CellMember& b = member(j);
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
            if (scanned && shared != 1 && !IsFirstSharedCell(cells, columns, c0, c1, r0, r1, active))
            {
                continue; // sent from an earlier cell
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
            pair.self = a.entrant;
            pair.other = b.entrant;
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
    e.boxes.assign(e.list.size(), TileEntrants::Box());
    e.spans.assign(e.list.size(), TileEntrants::Span());
    e.tileFrame.assign(e.list.size(), 0u);
    e.transforms.assign(e.list.size(), nullptr);
    e.lastCentres.assign(e.list.size(), TileEntrants::LastCentre());
    e.movedFrame.assign(e.list.size(), 0u);
}

void TileBroadPhase::Reserve(size_t count, GridList& grids, TileEntrants& e)
{
    // The lists a frame walks take their room as colliders are made, not in play: one
    // entry a collider, a few cells each (a 16-unit box covers up to four).
    TakeRoom(e.list, count);
    TakeRoom(e.spans, count);
    TakeRoom(e.lastSpans, count);
    TakeRoom(e.boxes, count);
    TakeRoom(e.tileFrame, count);
    TakeRoom(e.transforms, count);
    TakeRoom(e.lastCentres, count);
    TakeRoom(e.movedFrame, count);
    TakeRoom(remap_, count);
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
    for (TileEntrants::Span& span : e.lastSpans)
    {
        span = TileEntrants::Span();
    }
}

void TileBroadPhase::Gather(const GridList& grids, TileEntrants& e)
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
        DebugDraw::DrawBox(collider.boxMin, collider.boxMax, kTileDebugDepth, 0.0f);
        TileEntrants::Box& box = e.boxes[i];
        box.minX = collider.boxMin.x;
        box.minY = collider.boxMin.y;
        box.maxX = collider.boxMax.x;
        box.maxY = collider.boxMax.y;
        const int index = collider.layerIndex;
        const TileCollisionGrid* grid = index >= 0 && index < static_cast<int>(grids.size())
                                            ? grids[static_cast<size_t>(index)].get()
                                            : nullptr;
        e.spans[i] = grid ? FindSpan(*grid, index, box) : TileEntrants::Span();
    }
}

TileEntrants::Span TileBroadPhase::FindSpan(const TileCollisionGrid& grid, int gridIndex,
                                            const TileEntrants::Box& box) const
{
    const Vector3 low = grid.WorldToGrid(Vector3(box.minX, box.minY));
    const Vector3 high = grid.WorldToGrid(Vector3(box.maxX, box.maxY));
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

void TileBroadPhase::ListCells(TileCollisionGrid& grid, int gridIndex, const TileEntrants& e)
{
    std::vector<TileCollisionCell>& cells = grid.GetCells();
    const int columns = grid.GetColumns();
    // The cells no collider covered last frame, in the order of the colliders and then of
    // the cells row by row, and how many colliders arrive in each cell.
    newCells_.clear();
    for (size_t i = 0; i < e.list.size(); ++i)
    {
        const TileEntrants::Span& span = e.spans[i];
        if (span.grid != gridIndex)
        {
            continue;
        }
        const TileEntrants::Span& last = e.lastSpans[i];
        for (int r = span.r0; r <= span.r1; ++r)
        {
            for (int c = span.c0; c <= span.c1; ++c)
            {
                TileCollisionCell& cell = cells[static_cast<size_t>(c + r * columns)];
                if (cell.touched != e.frame)
                {
                    cell.touched = e.frame;
                    cell.arrivals = 0;
                    if (cell.active < 0)
                    {
                        newCells_.push_back(c + r * columns);
                    }
                }
                if (!last.Holds(gridIndex, c, r))
                {
                    ++cell.arrivals;
                }
            }
        }
    }

    // Covered cells keep their place; the rest leave, and the new ones follow. The runs of
    // those kept still point into last frame's member list until it is made again below.
    std::vector<TileCollisionActiveCell>& active = grid.GetActiveCells();
    size_t stayed = 0;
    for (const TileCollisionActiveCell& cell : active)
    {
        TileCollisionCell& at = cells[static_cast<size_t>(cell.column + cell.row * columns)];
        if (at.touched == e.frame)
        {
            active[stayed++] = cell;
        }
        else
        {
            at.active = -1;
        }
    }
    active.resize(stayed);
    for (int index : newCells_)
    {
        TileCollisionActiveCell cell;
        cell.column = index % columns;
        cell.row = index / columns;
        cell.count = 0;
        active.push_back(cell);
    }

    // The member lists: those that stayed, in their order, then room for the arrivals,
    // whose count becomes the place the next arrival is written to.
    const std::vector<unsigned>& members = grid.GetMembers();
    nextMembers_.clear();
    for (size_t k = 0; k < active.size(); ++k)
    {
        TileCollisionActiveCell& cell = active[k];
        TileCollisionCell& at = cells[static_cast<size_t>(cell.column + cell.row * columns)];
        at.active = static_cast<int>(k);
        const unsigned first = static_cast<unsigned>(nextMembers_.size());
        if (k < stayed)
        {
            for (unsigned m = cell.first; m < cell.first + cell.count; ++m)
            {
                const unsigned entrant = members[m];
                if (e.spans[entrant].Holds(gridIndex, cell.column, cell.row))
                {
                    nextMembers_.push_back(entrant);
                }
            }
        }
        const unsigned arriving = at.arrivals;
        at.arrivals = static_cast<unsigned>(nextMembers_.size());
        nextMembers_.resize(nextMembers_.size() + arriving);
        cell.first = first;
        cell.count = static_cast<unsigned>(nextMembers_.size()) - first;
    }
    // The arrivals, in handle order.
    for (size_t i = 0; i < e.list.size(); ++i)
    {
        const TileEntrants::Span& span = e.spans[i];
        if (span.grid != gridIndex)
        {
            continue;
        }
        const TileEntrants::Span& last = e.lastSpans[i];
        for (int r = span.r0; r <= span.r1; ++r)
        {
            for (int c = span.c0; c <= span.c1; ++c)
            {
                if (!last.Holds(gridIndex, c, r))
                {
                    nextMembers_[cells[static_cast<size_t>(c + r * columns)].arrivals++] =
                        static_cast<unsigned>(i);
                }
            }
        }
    }
    grid.GetMembers().swap(nextMembers_);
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
    const unsigned* in = grid.GetMembers().data() + at.first;
    const auto read = [&e, in](unsigned i, CellMember& m)
    {
        const unsigned entrant = in[i];
        const TileEntrants::Box& box = e.boxes[entrant];
        const TileEntrants::Span& span = e.spans[entrant];
        m.box[0] = box.minX;
        m.box[1] = box.minY;
        m.box[2] = box.maxX;
        m.box[3] = box.maxY;
        m.c0 = span.c0;
        m.c1 = span.c1;
        m.r0 = span.r0;
        m.r1 = span.r1;
        m.entrant = entrant;
    };
    // A cell's colliders are read once into this list for its pair tests, which would
    // otherwise go back to the by-entrant lists, all over them, for every pair. A crowd
    // too big for it is read in place.
    const unsigned kGathered = 64;
    if (at.count <= kGathered)
    {
        CellMember gathered[kGathered];
        for (unsigned i = 0; i < at.count; ++i)
        {
            read(i, gathered[i]);
        }
        TestCellPairs(grid, cells.data(), columns, static_cast<int>(k), at.count,
                      [&gathered](unsigned i) -> const CellMember& { return gathered[i]; });
    }
    else
    {
        CellMember one;
        TestCellPairs(grid, cells.data(), columns, static_cast<int>(k), at.count,
                      [&read, &one](unsigned i) -> const CellMember&
                      {
                          read(i, one);
                          return one;
                      });
    }
}

void TileBroadPhase::EndFrame(TileEntrants& e)
{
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
