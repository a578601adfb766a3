#pragma once

#include "engine/core/Variant.h"
#include "engine/world/physics/TileEntrants.h"

#include <cstdint>
#include <vector>

namespace Tamrik
{

struct TileContact;

// Tile collision's contact delivery: each contact to its parties as a Manifold through
// "OnCollision" (a's, then b's with the normal turned), passing by owners with no handler.
class TileContactDelivery
{
public:
    // Forgets what it knew of each entrant's owner (the entrant list was made again), and
    // keeps room for that many.
    void Reset(size_t count);
    void Reserve(size_t count) { TakeRoom(receivers_, count); }

    // Every contact to its parties, in order; answers how many deliveries that was (the
    // owners passed by count too).
    size_t Send(const std::vector<TileContact>& contacts, const TileEntrants& entrants);

private:
    // Whether the entrant's owner has handlers of its contacts, found again after any
    // object's components changed.
    bool Listens(unsigned entrant, const TileEntrants& entrants);
    bool FindListens(unsigned entrant, const TileEntrants& entrants);
    // One party's delivery: self receives, with that normal code.
    void Deliver(const TileContact& contact, unsigned self, unsigned other, uint8_t normal,
                 const TileEntrants& entrants);

    // By entrant: whether its owner listens to its contacts, as found when the count of
    // component changes was `changes`.
    struct Receiver
    {
        unsigned changes = 0;
        bool known = false;
        bool listens = false;
    };
    std::vector<Receiver> receivers_;
    ArgList collisionArgs_;
};

} // namespace Tamrik
