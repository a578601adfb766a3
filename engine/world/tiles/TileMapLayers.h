#pragma once

#include <vector>

namespace Tamrik
{

class TileLayer;

// The layers of the loaded map that drawing makes its drawables of when "OnTileMapLoaded"
// comes: drawing reads them here rather than knowing the tile system.
class ITileMapLayers
{
public:
    typedef std::vector<TileLayer*> LayerList;

    // In file order.
    virtual const LayerList& GetGraphicsLayers() const = 0;
    // The one light layer built for the map, or none.
    virtual const LayerList& GetLightLayers() const = 0;

    // The tile system's layers; null while there is no tile system.
    static const ITileMapLayers* GetLoaded();

protected:
    ~ITileMapLayers() = default;
};

} // namespace Tamrik
