// The levels' hazard cells: what lies under lava and spikes.
#include "tests/game/actors/LevelDataFixture.h"

#include "engine/world/physics/CollisionTile.h"

namespace Morv
{

namespace LevelDataTest
{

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
    for (int y = 0; y < walls->height; ++y)
    {
        for (int x = 0; x < walls->width; ++x)
        {
            if (walls->tiles[size_t(x + y * walls->width)] != CollisionTile::kHazard)
            {
                continue;
            }
            const int below = y + 1 < walls->height ? walls->tiles[size_t(x + (y + 1) * walls->width)] : -1;
            EXPECT_TRUE(below == CollisionTile::kSolid || below == CollisionTile::kHazard)
                << "cell " << x << "," << y << " has " << below << " below it";
        }
    }
}

} // namespace LevelDataTest

} // namespace Morv
