/*
 * Gives the tile system two drawing functions by address, so their answers are fetched when it
 * calls them, not at connection time.
 */
#include "engine/world/WorldSystems.h"

#include "engine/world/render/Graphics.h"
#include "engine/world/render/RenderResources.h"
#include "engine/world/tiles/TileSystem.h"

namespace Tamrik
{

void ConnectTileSystemToDrawing(TileSystem& tiles)
{
    tiles.SetTileSetLookup(&RenderResources::LookUpTileSetMetrics);
    tiles.SetViewLookup(&Graphics::LookUpCameraView);
}

} // namespace Tamrik
