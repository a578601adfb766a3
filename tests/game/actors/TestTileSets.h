#pragma once

#include "engine/world/tiles/TileSystem.h"

#include <string>

namespace ActorTest
{

// The tile system's tile-set look-up for levels made in tests: "tiles16.ts" has 128
// tiles of 16 by 16 units, and no picture is needed.
inline bool TestTileSets(const std::string& name, Tamrik::TileSetMetrics& metrics)
{
    if (name != "tiles16.ts")
    {
        return false;
    }
    metrics.tileWidth = 16;
    metrics.tileHeight = 16;
    metrics.tileCount = 128;
    return true;
}

} // namespace ActorTest
