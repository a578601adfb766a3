#pragma once

namespace Tamrik
{

class TileSystem;

// Hands the tile system what it asks of drawing, which tiles do not include: the sizes of
// the loaded tile sets by name, and where the current camera looks (only the lights near
// its view are cast).
void ConnectTileSystemToDrawing(TileSystem& tiles);

} // namespace Tamrik
