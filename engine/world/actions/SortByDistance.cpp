/*
 * Looks up each handle once, pairs it with its squared distance, sorts the pairs and rebuilds the
 * list from them.
 */
#include "engine/world/actions/SortByDistance.h"

#include "engine/world/actions/ActionSupport.h"
#include "engine/world/base/Transform.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace Tamrik
{

void SortByDistance(std::vector<GSlotMapKey>& keys, float x, float y)
{
    typedef std::pair<float, GSlotMapKey> Entry;
    std::vector<Entry> found;
    found.reserve(keys.size());
    for (const GSlotMapKey& key : keys)
    {
        Transform* transform = FindActionTransform(FindActionObject(key));
        if (!transform)
        {
            continue;
        }
        const float dx = transform->GetPosition().x - x;
        const float dy = transform->GetPosition().y - y;
        // Squares order the same way as distances, so no root is taken: offsets 3 and 4 give 25,
        // which sorts before 6 and 0 with 36.
        float distance = dx * dx + dy * dy;
        // A NaN would compare as equivalent to every number, which breaks the ordering the sort
        // relies on.
        if (std::isnan(distance))
        {
            distance = HUGE_VALF; // keeps the order strict; such an object sorts last
        }
        found.push_back(Entry(distance, key));
    }
    if (found.empty())
    {
        return;
    }
    std::stable_sort(found.begin(), found.end(),
                     [](const Entry& a, const Entry& b) { return a.first < b.first; });
    keys.clear();
    for (const Entry& entry : found)
    {
        keys.push_back(entry.second);
    }
}

} // namespace Tamrik
