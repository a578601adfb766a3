#pragma once

#include "engine/core/GSlotMapKey.h"

#include <algorithm>
#include <cstddef>
#include <vector>

namespace Tamrik
{

class TileCollider;
class Transform;

// The registered colliders as tile collision's frame walks them, each once, in handle
// order (an entrant is a place in these lists), with what the frame keeps of each: the
// broad phase writes the boxes, spans and transforms, tile resolution moves the colliders
// and stamps their tile contacts, and delivery reads the colliders back.
struct TileEntrants
{
    struct Entrant
    {
        GSlotMapKey key;
        TileCollider* collider = nullptr;
    };
    // The collider's box this frame.
    struct Box
    {
        float minX = 0.0f;
        float minY = 0.0f;
        float maxX = 0.0f;
        float maxY = 0.0f;
    };
    // What a cell's pair tests read of a collider, in one place: its box (min x, min y,
    // max x, max y, the box test's lane order), the cells it covers, and, when they are no
    // more than two by two, the order of each of them among the covered cells (row by row
    // from (c0, r0)), which says whether a cell is the first the collider shares with another.
    // (No initial values: the pair tests copy records into a list on the stack, which must
    // cost nothing to make; PairRecord() is all zeros.)
    struct PairRecord
    {
        float box[4];
        int c0;
        int c1;
        int r0;
        int r1;
        unsigned order[4];
        bool SmallSpan() const { return c1 - c0 <= 1 && r1 - r0 <= 1; }
    };
    // The cells of a grid an entrant's box covers this frame (or covered last frame).
    struct Span
    {
        int grid = -1; // none
        int c0 = 0;
        int c1 = -1;
        int r0 = 0;
        int r1 = -1;
        bool Holds(int g, int c, int r) const
        {
            return grid == g && c >= c0 && c <= c1 && r >= r0 && r <= r1;
        }
    };
    // Where a collider's centre was left last frame.
    struct LastCentre
    {
        float x = 0.0f;
        float y = 0.0f;
        bool known = false;
    };

    size_t Count() const { return list.size(); }

    std::vector<Entrant> list;
    // By entrant: this frame's pair record and cells, last frame's cells, and the frame of
    // its last tile contact.
    std::vector<PairRecord> records;
    std::vector<Span> spans;
    std::vector<Span> lastSpans;
    std::vector<unsigned> tileFrame;
    // By entrant, for the frame: its transform (found once a frame, no handler runs until
    // the contacts go out), where its centre was left last frame, and the frame tile
    // resolution last moved it.
    std::vector<Transform*> transforms;
    std::vector<LastCentre> lastCentres;
    std::vector<unsigned> movedFrame;
    // The frame, which stamps the cells and the tile contacts; never 0.
    unsigned frame = 0;
};

// The depth tile collision draws its debug boxes at.
const float kTileDebugDepth = 100.0f;

// Room for n in a list, grown at least twice over so that colliders made one by one copy
// little, but never past what the list can hold.
template <typename T> void TakeRoom(std::vector<T>& list, size_t n, size_t most = ~size_t(0))
{
    n = std::min(n, most);
    if (list.capacity() < n)
    {
        list.reserve(std::min(std::max(n, 2 * list.capacity()), most));
    }
}

} // namespace Tamrik
