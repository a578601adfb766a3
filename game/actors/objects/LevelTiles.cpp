/*
 * Looks the width up afresh on each call, giving 0 when the tile system or its collision layer is
 * absent.
 */
#include "game/actors/objects/LevelTiles.h"

#include "engine/world/tiles/TileLayer.h"
#include "engine/world/tiles/TileSystem.h"

using namespace Tamrik;

namespace Morv
{

int FirstCollisionTileWidth()
{
    const TileSystem* tiles = TileSystem::GetInstance();
    const TileLayer* layer = tiles ? tiles->GetFirstCollisionLayer() : nullptr;
    return layer ? layer->tileWidth : 0;
}

} // namespace Morv
