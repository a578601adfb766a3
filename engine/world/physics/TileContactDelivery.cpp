/*
 * Turns a frame's contacts into manifolds and calls the handlers of the objects concerned. Send
 * goes through the list in order, asks Listens whether a party's owner has anything to call, and
 * has Deliver make the call. Contacts, receivers and entrants share one numbering, so Reset must
 * have made room for every entrant before Send runs.
 */
#include "engine/world/physics/TileContactDelivery.h"

#include "engine/core/BoundCall.h"
#include "engine/core/GameObject.h"
#include "engine/world/physics/Manifold.h"
#include "engine/world/physics/TileCollider.h"
#include "engine/world/physics/TileCollisionGrid.h"

namespace Tamrik
{

void TileContactDelivery::Reset(size_t count)
{
    receivers_.assign(count, Receiver());
}

bool TileContactDelivery::Listens(unsigned entrant, const TileEntrants& entrants)
{
    // The cached answer holds only while the component change count is the one it was found under.
    // As this is compared for each contact, a change during Send is noticed too.
    const Receiver& receiver = receivers_[entrant];
    return receiver.known && receiver.changes == GameObject::GetComponentChanges()
               ? receiver.listens
               : FindListens(entrant, entrants);
}

bool TileContactDelivery::FindListens(unsigned entrant, const TileEntrants& entrants)
{
    Receiver& receiver = receivers_[entrant];
    TileCollider& collider = *entrants.list[entrant].collider;
    GameObject* owner = collider.GetParent();
    BoundCall& call = collider.GetContactCall();
    if (owner && !call.IsBound(owner))
    {
        call.Bind(owner);
    }
    // A call made by name counts as listening even with no targets bound. A collider without an
    // owner never listens.
    receiver.listens = owner && (call.GetTargetCount() > 0 || call.IsByName());
    receiver.changes = GameObject::GetComponentChanges();
    receiver.known = true;
    return receiver.listens;
}

void TileContactDelivery::Deliver(const TileContact& contact, unsigned self, unsigned other, uint8_t normal,
                                  const TileEntrants& entrants)
{
    // Lives only for this call, and the argument is a bare pointer to it, so a handler must copy
    // what it wants to keep.
    Manifold manifold;
    manifold.colliding = contact.colliding;
    manifold.normal = TileContact::NormalOf(normal, contact.penetration);
    manifold.penetration = contact.penetration;
    manifold.tileValue = contact.tileValue;
    manifold.self = entrants.list[self].collider;
    manifold.other = other == TileContact::kNone ? nullptr : entrants.list[other].collider;
    // One argument list for every call: building one a contact would allocate.
    collisionArgs_.resize(1);
    collisionArgs_[0] = Variant(static_cast<const void*>(&manifold));
    manifold.self->GetContactCall().Call(manifold.self->GetParent(), collisionArgs_);
}

size_t TileContactDelivery::Send(const std::vector<TileContact>& contacts, const TileEntrants& entrants)
{
    size_t sent = 0;
    // Owners without handlers are passed by: their calls would find nothing to call.
    for (const TileContact& contact : contacts)
    {
        if (Listens(contact.self, entrants))
        {
            Deliver(contact, contact.self, contact.other, contact.normal, entrants);
        }
        // Counts parties whether or not they listen: 3 collider pairs and 4 tile contacts give 10.
        ++sent;
        if (contact.other != TileContact::kNone)
        {
            if (Listens(contact.other, entrants))
            {
                // The other party gets the roles swapped and the normal turned: code 0 (+x)
                // becomes 4 (-x). This needs a code from 0 to 3, as a higher one would leave the
                // table.
                Deliver(contact, contact.other, contact.self,
                        static_cast<uint8_t>(contact.normal + TileContact::kTurned), entrants);
            }
            ++sent;
        }
    }
    return sent;
}

} // namespace Tamrik
