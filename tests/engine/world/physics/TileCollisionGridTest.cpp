#include "engine/world/physics/TileCollisionGrid.h"

#include "engine/world/tiles/TileLayer.h"

#include <gtest/gtest.h>

#include <climits>

using namespace Tamrik;

namespace
{

// A layer as a level file cut short leaves it: its declared size, and fewer values.
TileLayer DeclaredLayer(int columns, int rows)
{
    TileLayer layer;
    layer.width = columns;
    layer.height = rows;
    layer.tiles.assign(4, 1);
    return layer;
}

} // namespace

// A layer the loader takes may still be far too big for a grid: 16 million cells asked
// for gigabytes of cells. Such a layer has a grid without cells.
TEST(TileCollisionGridTest, LayersBeyondTheCellBudgetGetAnEmptyGrid)
{
    struct Case
    {
        int columns;
        int rows;
        int cells;
    };
    const Case cases[] = {
        {2, 2, 4},       {1024, 1, 1024}, {1025, 1024, 0}, {4096, 4095, 0}, // within TileLayer::kMaxCells
        {INT_MAX, 2, 0},                                                    // the product does not fit an int
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.columns << " x " << c.rows);
        const TileLayer layer = DeclaredLayer(c.columns, c.rows);
        TileCollisionGrid grid(layer);
        EXPECT_EQ(c.cells, grid.GetCellCount());
        EXPECT_EQ(static_cast<size_t>(c.cells), grid.GetCells().size());
        EXPECT_EQ(c.cells > 0 ? 1 : 0, grid.TileAtWorld(Vector3(0.0f, 0.0f, 0.0f)));
        EXPECT_EQ(c.cells > 0, grid.CellAt(0, 0) != nullptr);
    }
}
