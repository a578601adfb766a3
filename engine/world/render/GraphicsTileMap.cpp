#include "engine/world/render/Graphics.h"

#include "engine/world/tiles/TileMapLayers.h"

namespace Tamrik
{

void Graphics::OnTileMapLoaded()
{
    const ITileMapLayers* map = ITileMapLayers::GetLoaded();
    if (map == nullptr)
    {
        return;
    }
    // Copies: building a drawable must not be disturbed by the lists changing.
    const ITileMapLayers::LayerList graphicsLayers = map->GetGraphicsLayers();
    const ITileMapLayers::LayerList lightLayers = map->GetLightLayers();
    for (TileLayer* layer : graphicsLayers)
    {
        AddTileMapLayer(layer);
    }
    for (TileLayer* layer : lightLayers)
    {
        AddTileMapLayer(layer);
    }
}

} // namespace Tamrik
