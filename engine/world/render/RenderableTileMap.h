#pragma once

#include "engine/world/render/Renderable.h"

#include <vector>

namespace Tamrik
{

class TileLayer;
class TileSet;

// The drawable of one tile layer: every tile a quad of fixed position in one vertex
// array, drawn with one call. Texture coordinates follow the layer's values (and the tile
// set's tile animations) at each draw; only the tiles in view are touched.
class RenderableTileMap : public Renderable
{
public:
    // Layers larger than this are not drawn (their arrays would take too much memory).
    static const int kMaxCells = 1 << 21;

    // The layer must outlive the renderable; the tile set may be none (nothing is drawn).
    RenderableTileMap(TileLayer* layer, TileSet* tileSet);
    ~RenderableTileMap() override;

    void Draw() override;
    void Update(float dt) override;
    int GetOrder() override { return 0; }

    TileLayer* GetLayer() const { return layer_; }
    TileSet* GetTileSet() const { return tileSet_; }
    // Draws with another tile set from now on (the positions stay); none keeps the current one.
    void SetTileSet(TileSet* tileSet);
    float GetClock() const { return clock_; }

    int GetColumns() const { return columns_; }
    int GetRows() const { return rows_; }
    const std::vector<float>& GetPositions() const { return positions_; }
    const std::vector<float>& GetTexCoords() const { return texCoords_; }
    const std::vector<float>& GetColors() const { return colors_; }

    // The tile value shown for a cell at the current clock (after its animation).
    int ShownTile(int index) const;

private:
    void SetQuad(int index, bool visible);
    void RefreshTile(int index);

    TileLayer* layer_;
    TileSet* tileSet_;
    float clock_;
    int columns_;
    int rows_;
    float left_;
    float top_;
    float tileWidth_;
    float tileHeight_;
    std::vector<float> positions_;
    std::vector<float> texCoords_;
    std::vector<float> colors_;
    std::vector<int> shown_; // value whose coordinates are in the array; kUnset / kHidden
    std::vector<int> firsts_;
    std::vector<int> counts_;
};

} // namespace Tamrik
