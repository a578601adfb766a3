#pragma once

#include "engine/core/GSlotMapKey.h"
#include "engine/world/physics/TileEntrants.h"

#include <memory>
#include <utility>
#include <vector>

namespace Tamrik
{

class TileCollider;
class TileCollisionGrid;

// Tile collision's broad phase: the entrant list, each entrant's box and the cells it
// covers this frame, each covered cell's colliders, and the pairs of a cell's colliders
// whose boxes overlap, each pair once, from the first cell the two share.
class TileBroadPhase
{
public:
    typedef std::vector<std::pair<GSlotMapKey, TileCollider*>> ColliderList;
    typedef std::vector<std::unique_ptr<TileCollisionGrid>> GridList;

    // Which box test the pair tests were built with: "sse2" or "scalar".
    static const char* PairTestKind();

    // The registered colliders (in handle order) as the entrant list, each once; carries
    // last frame's cells over, and takes the entrants gone out of the cells.
    void Rebuild(const ColliderList& colliders, GridList& grids, TileEntrants& entrants);
    // Room for that many colliders in the lists a frame walks, taken as colliders are made
    // rather than in play.
    void Reserve(size_t count, GridList& grids, TileEntrants& entrants);
    // New grids start with no collider in any cell.
    void ForgetCells(TileEntrants& entrants);

    // One visit to each collider and its transform: its box and its cells this frame; the
    // boxes are drawn when debug drawing takes shapes.
    void Gather(const GridList& grids, TileEntrants& entrants, bool drawing);
    // This frame's cells and their colliders: those still there in their order, then those
    // that came, in handle order; cells still covered keep their place, new ones follow.
    void ListCells(TileCollisionGrid& grid, int gridIndex, TileEntrants& entrants);
    // The overlapping pairs of the k-th covered cell's colliders into the grid's contacts.
    void TestPairs(TileCollisionGrid& grid, size_t k, const TileEntrants& entrants) const;
    // This frame's cells become the last frame's, and the centres tile resolution moved
    // are where the colliders were left.
    void EndFrame(TileEntrants& entrants);

private:
    TileEntrants::Span FindSpan(const TileCollisionGrid& grid, int gridIndex,
                                const TileEntrants::Box& box) const;

    // The entrants whose cells changed this frame.
    std::vector<unsigned> moved_;
    // The next frame walks every covered cell: the entrant list or the grids were made
    // again.
    bool fullPass_ = true;
    // Kept from frame to frame for their room.
    std::vector<int> newCells_;
    std::vector<unsigned> nextMembers_;
    std::vector<unsigned> remap_;
};

} // namespace Tamrik
