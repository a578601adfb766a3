#include "game/actors/objects/LevelTiles.h"

#include "engine/world/tiles/TileLayer.h"
#include "engine/world/tiles/TileSystem.h"

using namespace Tamrik;

namespace Morv
{

int FirstCollisionTileWidth()
{
    const TileSystem* tiles = TileSystem::GetInstance();
    if (!tiles || tiles->GetCollisionLayers().empty() || !tiles->GetCollisionLayers().front())
    {
        return 0;
    }
    return tiles->GetCollisionLayers().front()->tileWidth;
}

} // namespace Morv
