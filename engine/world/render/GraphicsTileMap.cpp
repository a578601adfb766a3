#include "engine/world/render/Graphics.h"

#include "engine/world/tiles/TileSystem.h"

namespace Tamrik
{

void Graphics::OnTileMapLoaded()
{
    TileSystem* tiles = TileSystem::GetInstance();
    if (tiles == nullptr)
    {
        return;
    }
    // Copies: building a drawable must not be disturbed by the lists changing.
    const TileSystem::LayerList graphicsLayers = tiles->GetGraphicsLayers();
    const TileSystem::LayerList lightLayers = tiles->GetLightLayers();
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
