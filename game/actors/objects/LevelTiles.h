#pragma once

namespace Morv
{

// The tile width of the level's first collision layer, by which level objects measure
// their sizes and offsets; 0 without a loaded level.
int FirstCollisionTileWidth();

} // namespace Morv
