#pragma once

#include "engine/core/GSlotMapKey.h"

#include <vector>

namespace Tamrik
{

// Keeps, in place, only the handles of live objects with a Transform, nearest to (x, y)
// first; equal distances keep their order. A list in which none qualifies is left as it is.
void SortByDistance(std::vector<GSlotMapKey>& keys, float x, float y);

} // namespace Tamrik
