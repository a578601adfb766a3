// The levels' hazard cells: what lies under lava and spikes.
#include "tests/game/actors/LevelDataFixture.h"

#include "engine/world/physics/CollisionTile.h"

#include <string>
#include <vector>

namespace Morv
{

namespace LevelDataTest
{

namespace
{

// The hazard cells of the layer with neither solid ground nor another hazard cell below
// them (below the last row lies nothing), "column,row has value below" each.
std::vector<std::string> HazardsOverOpenCells(const TileLayer& walls)
{
    std::vector<std::string> open;
    for (int y = 0; y < walls.height; ++y)
    {
        for (int x = 0; x < walls.width; ++x)
        {
            if (walls.tiles[size_t(x + y * walls.width)] != CollisionTile::kHazard)
            {
                continue;
            }
            const int below = y + 1 < walls.height ? walls.tiles[size_t(x + (y + 1) * walls.width)] : -1;
            if (below != CollisionTile::kSolid && below != CollisionTile::kHazard)
            {
                open.push_back(std::to_string(x) + "," + std::to_string(y) + " has " + std::to_string(below) +
                               " below");
            }
        }
    }
    return open;
}

// A layer of 16-unit cells, row 0 first.
TileLayer Layer(int width, int height, const std::vector<int>& tiles)
{
    TileSetMetrics metrics;
    metrics.tileWidth = 16;
    metrics.tileHeight = 16;
    metrics.tileCount = 128;
    TileLayer layer;
    layer.Init("tiles.ts", width, height, metrics);
    layer.tiles = tiles;
    return layer;
}

} // namespace

// A lava ball's lava check starts a second after its throw, about when it falls back, so
// one that sinks through a hazard cell before then must meet solid ground or lava below,
// not fall on out of the map (as it did through the open cells under a bridge's pits).
TEST_P(EachLevel, EveryHazardCellHasGroundOrHazardBelowIt)
{
    PlayLevel(GetParam());
    const TileLayer* walls =
        tiles_->GetCollisionLayers().empty() ? nullptr : tiles_->GetCollisionLayers().front();
    ASSERT_NE(nullptr, walls);
    ASSERT_EQ(size_t(walls->width) * size_t(walls->height), walls->tiles.size());
    EXPECT_EQ(std::vector<std::string>(), HazardsOverOpenCells(*walls));
}

// The check on small layers made for it: a hazard cell over an open cell, a ladder, a
// slope or the map's lower edge is found, one over rock or more hazard is not.
TEST(LevelDataCheck, AHazardCellOverAnythingButRockOrHazardIsFound)
{
    const int hazard = CollisionTile::kHazard;
    struct Case
    {
        const char* what;
        int below;
        bool found;
    };
    const Case cases[] = {
        {"rock", CollisionTile::kSolid, false},
        {"more hazard", hazard, false},
        {"an open cell", 0, true},
        {"a ladder", CollisionTile::kLadder, true},
        {"a slope", CollisionTile::kSlopeRisingRight, true},
        {"a hide spot", CollisionTile::kHideSpot, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const TileLayer layer = Layer(1, 3, {hazard, c.below, CollisionTile::kSolid});
        EXPECT_EQ(c.found, !HazardsOverOpenCells(layer).empty());
    }
    // Where it lies: the one hazard cell over an open cell among others over rock, and one
    // on the last row, over nothing.
    EXPECT_EQ((std::vector<std::string>{"2,0 has 0 below", "1,2 has -1 below"}),
              HazardsOverOpenCells(Layer(3, 3, {hazard, hazard, hazard, //
                                               1, hazard, 0,            //
                                               1, hazard, 1})));
}

} // namespace LevelDataTest

} // namespace Morv
