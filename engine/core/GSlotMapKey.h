#pragma once

#include <cstdint>

namespace Tamrik
{

// Handle of a game object: a serial id that is never reused plus the slot it lives in.
struct GSlotMapKey
{
    static constexpr unsigned kNone = 0xFFFFFFFFu;

    unsigned id = kNone;
    unsigned index = kNone;

    GSlotMapKey() = default;
    GSlotMapKey(unsigned id_, unsigned index_) : id(id_), index(index_) {}

    bool IsNone() const { return id == kNone; }

    bool operator==(const GSlotMapKey& o) const { return id == o.id && index == o.index; }
    bool operator!=(const GSlotMapKey& o) const { return !(*this == o); }
    // Maps keyed by handle order by id, then by slot.
    bool operator<(const GSlotMapKey& o) const { return id != o.id ? id < o.id : index < o.index; }
};

} // namespace Tamrik
