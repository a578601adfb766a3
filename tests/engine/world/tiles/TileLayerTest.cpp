/*
 * Checks how a tile layer is read from text, created in memory and addressed by cell or world
 * position. The loading tests feed a record through a TokenReader with a stub tile set lookup,
 * then compare the fields, the cells and, for complete records, the word left in the reader.
 * Broken records must still give a layer whose sizes agree with its cell array. The remaining
 * tests build layers with Init and check the conversions between world and tile coordinates,
 * including positions far outside the layer.
 */
#include "engine/world/tiles/TileLayer.h"

#include "engine/core/TokenReader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <sstream>

using namespace Tamrik;

namespace
{

// Stands in for the loaded tile sets: it knows one name and leaves the metrics untouched for
// others. Width and height differ so that swapping them would show. The count is captured by value
// because the returned function outlives this call.
TileSetLookup SixteenLookup(int count = 20)
{
    return [count](const std::string& name, TileSetMetrics& metrics)
    {
        if (name != "tiles.ts")
        {
            return false;
        }
        metrics.tileWidth = 16;
        metrics.tileHeight = 8;
        metrics.tileCount = count;
        return true;
    };
}

} // namespace

TEST(TileLayerTest, LoadsRecordWithPropertiesAndGivesBackTheNextWord)
{
    // The order is name, tile set, depth, origin x y z, columns and rows, then the cells row by
    // row. Each property is column, row, key and value, with [[ ]] around a value of several words
    // or none. The doubled backslash puts a literal \n escape in the text, which loading must turn
    // into a line break.
    std::istringstream text("walls tiles.ts 10.5 100 50 2\n 3 2\n 1 2 3\n 4 5 6\n"
                            "BEGIN 1 0 light-radius 40\n 1 0 light-radius 50\n"
                            " 2 1 message [[ first \\nsecond ]]\n 0 1 empty [[ ]] END Graphics");
    TokenReader reader(text);
    TileLayer layer;
    layer.Load(reader, SixteenLookup());

    EXPECT_EQ("walls", layer.name);
    EXPECT_EQ("tiles.ts", layer.tileSetName);
    EXPECT_FLOAT_EQ(10.5f, layer.depth);
    EXPECT_FLOAT_EQ(100.0f, layer.origin.x);
    EXPECT_FLOAT_EQ(50.0f, layer.origin.y);
    EXPECT_FLOAT_EQ(2.0f, layer.origin.z);
    EXPECT_EQ(3, layer.width);
    EXPECT_EQ(2, layer.height);
    EXPECT_EQ(16, layer.tileWidth);
    EXPECT_EQ(8, layer.tileHeight);
    EXPECT_EQ(20, layer.tileCount);
    EXPECT_EQ((std::vector<int>{1, 2, 3, 4, 5, 6}), layer.tiles);
    // Cells are stored row by row: (2, 1) is index 2 + 1 * 3 = 5, which holds 6.
    EXPECT_EQ(6, layer.GetTile(2, 1));
    EXPECT_EQ(4, layer.GetTile(0, 1));

    // One entry per cell, pairs kept in file order (the repeated key too).
    ASSERT_EQ(3u, layer.tileProperties.size());
    const TileProperties* first = layer.FindTileProperties(1, 0);
    ASSERT_NE(nullptr, first);
    // Asserted rather than expected, because the lines below index both pairs.
    ASSERT_EQ(2u, first->pairs.size());
    EXPECT_EQ("40", first->pairs[0].second);
    EXPECT_EQ("50", first->pairs[1].second);
    const TileProperties* message = layer.FindTileProperties(2, 1);
    ASSERT_NE(nullptr, message);
    EXPECT_EQ("first \nsecond", message->pairs[0].second);
    EXPECT_EQ("", layer.FindTileProperties(0, 1)->pairs[0].second);
    EXPECT_FALSE(layer.HasTileProperties(0, 0));
    EXPECT_EQ(nullptr, layer.FindTileProperties(2, 0));

    // Loading must consume END and nothing after it, so that the caller can go on with the next
    // section.
    std::string next;
    ASSERT_TRUE(reader.NextToken(next));
    EXPECT_EQ("Graphics", next);
}

TEST(TileLayerTest, WithoutPropertyBlockTheNextTokenIsGivenBack)
{
    // The loader has to read a token to see whether BEGIN follows, and here that token belongs to
    // the caller. The unknown tile set leaves the metrics at 0 but does not stop the cell from
    // being read.
    std::istringstream text("a missing.ts 0 0 0 0 1 1 7 Collision");
    TokenReader reader(text);
    TileLayer layer;
    layer.Load(reader, SixteenLookup());
    EXPECT_EQ(7, layer.GetTile(0, 0));
    EXPECT_EQ(0, layer.tileWidth); // tile set not loaded
    EXPECT_EQ(0, layer.tileCount);
    std::string next;
    reader.NextToken(next);
    EXPECT_EQ("Collision", next);
}

TEST(TileLayerTest, TruncatedRecordsEndAtTheEndOfInput)
{
    struct Case
    {
        const char* text;
        std::vector<int> tiles;
        size_t entries;
    };
    // Cells that were not read stay 0, and a word that is no number ends the values, so the 3 and
    // 4 after x are not stored. A property with a key but no value is dropped, while an unclosed
    // [[ value still makes an entry.
    const Case cases[] = {
        {"a tiles.ts 0 0 0 0 3 2 1 2 3", {1, 2, 3, 0, 0, 0}, 0},        // values cut short
        {"a tiles.ts 0 0 0 0 2 1 1 2 BEGIN 0 0 k v 1 0 k2", {1, 2}, 1}, // block never closed
        {"a tiles.ts 0 0 0 0 1 1 5 BEGIN 0 0 k [[ never closed", {5}, 1},
        {"a tiles.ts 0 0 0 0 2 2 1 x 3 4", {1, 0, 0, 0}, 0},  // a value that is no number
        {"a tiles.ts 0 0", {}, 0},                            // cut before the sizes
        {"a tiles.ts 0 0 0 0 -3 4 BEGIN 0 0 k v END", {}, 1}, // negative size: no cells
    };
    for (const Case& c : cases)
    {
        std::istringstream text(c.text);
        TokenReader reader(text);
        TileLayer layer;
        layer.Load(reader, SixteenLookup());
        EXPECT_EQ(c.tiles, layer.tiles) << c.text;
        EXPECT_EQ(c.entries, layer.tileProperties.size()) << c.text;
        // Holds for broken records too: keeping -3 by 4 as read would give a product of -12 with
        // no cells behind it.
        EXPECT_EQ(static_cast<size_t>(layer.width * layer.height), layer.tiles.size()) << c.text;
    }
    std::istringstream text("a tiles.ts 0 0 0 0 1 1 5 BEGIN 0 0 k [[ never \\nclosed");
    TokenReader reader(text);
    TileLayer layer;
    layer.Load(reader, SixteenLookup());
    // The text read before the input ended is kept, with its escape converted as in a closed
    // value.
    EXPECT_EQ("never \nclosed", layer.FindTileProperties(0, 0)->pairs[0].second);
}

TEST(TileLayerTest, HugeLayerReadsAsEmptyAndPassesItsValuesBy)
{
    // 100000 * 100000 is 10^10, more than a 32-bit int can hold. Both sizes must drop to 0
    // together, and lookups on the empty layer then return 0 instead of indexing the array.
    std::istringstream text("a tiles.ts 0 0 0 0 100000 100000 1 2 3 4");
    TokenReader reader(text);
    TileLayer layer;
    layer.Load(reader, SixteenLookup());
    EXPECT_EQ(0, layer.width);
    EXPECT_EQ(0, layer.height);
    EXPECT_TRUE(layer.tiles.empty());
    EXPECT_EQ(0, layer.TileAt(Vector3(0, 0, 1)));
    EXPECT_EQ(0, layer.GetTile(0, 0));
}

TEST(TileLayerTest, ConversionsAreCentredOnTheOrigin)
{
    TileLayer layer;
    TileSetMetrics metrics;
    metrics.tileWidth = 16;
    metrics.tileHeight = 16;
    metrics.tileCount = 4;
    layer.Init("tiles.ts", 3, 2, metrics);
    layer.origin = Vector3(100.0f, 50.0f, 0.0f, 0.0f);
    for (int i = 0; i < 6; ++i)
    {
        // Each cell holds its own index, so a value read back tells which cell was hit.
        layer.tiles[i] = i;
    }

    // The lower corner lies half the layer's size before the origin: 100 - 3 * 16 / 2 = 76 and 50
    // - 2 * 16 / 2 = 34.
    Vector3 corner = layer.TileToWorld(0, 0);
    EXPECT_FLOAT_EQ(76.0f, corner.x);
    EXPECT_FLOAT_EQ(34.0f, corner.y);
    EXPECT_FLOAT_EQ(1.0f, corner.z);
    EXPECT_FLOAT_EQ(0.0f, corner.w);
    Vector3 back = layer.WorldToTile(layer.TileToWorld(2, 1));
    EXPECT_FLOAT_EQ(2.0f, back.x);
    EXPECT_FLOAT_EQ(1.0f, back.y);
    // Whole numbers are tile corners, so the middle of a tile converts to a fraction.
    Vector3 centre = layer.WorldToTile(Vector3(76.0f + 8.0f, 34.0f + 8.0f, 5.0f, 7.0f));
    EXPECT_FLOAT_EQ(0.5f, centre.x);
    EXPECT_FLOAT_EQ(0.5f, centre.y);
    EXPECT_FLOAT_EQ(5.0f, centre.z); // passed through
    EXPECT_FLOAT_EQ(7.0f, centre.w);

    struct Case
    {
        float x, y;
        int value;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // Positions outside are clamped on each axis separately: (1000, 34) keeps row 0 and reads
    // column 2. In the first case 20 / 16 = 1.25 on both axes, giving cell 1 + 1 * 3 = 4. NaN
    // reads cell 0, and the infinities clamp like other far positions.
    const Case cases[] = {
        {76.0f + 20.0f, 34.0f + 20.0f, 4}, // column 1, row 1
        {76.0f - 8.0f, 34.0f + 20.0f, 3},  // before column 0: -0.5 reads column 0
        {1000.0f, 34.0f, 2},               // past the last column, row 0
        {0.0f, 0.0f, 0},                   // off the lower corner
        {1000.0f, 1000.0f, 5},             // off the far corner
        {nan, nan, 0},
        {inf, -inf, 2},
        {1e30f, 1e30f, 5},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.value, layer.TileAt(Vector3(c.x, c.y, 1.0f))) << c.x << "," << c.y;
    }
    // A cell far off the layer (a bad level property) converts without overflowing.
    EXPECT_FLOAT_EQ(17179869184.0f, layer.TileToWorld(1 << 30, 0).x);
    // 2^30 * 16 is 2^34, beyond a 32-bit int, so the product must not be taken in int. The
    // corner's 34 units vanish in float rounding at this size.
    EXPECT_FLOAT_EQ(-17179869184.0f, layer.TileToWorld(0, -(1 << 30)).y);
    // A finer reading grid: 4-unit cells over the same layer.
    EXPECT_FLOAT_EQ(1.0f, layer.WorldToTileSized(Vector3(80.0f, 34.0f, 0), 4, 4).x -
                              layer.WorldToTileSized(Vector3(76.0f, 34.0f, 0), 4, 4).x);
    // The given cell size also moves the lower corner: 100 - 3 * 64 / 2 = 4, so x is (36 - 4) / 64
    // = 0.5. With y at 1.25 this reads column 0, row 1, which holds 3.
    EXPECT_EQ(3, layer.TileAtSized(Vector3(36.0f, 54.0f, 0), 64, 16)); // (0.5, 1.25) in 64 by 16 cells
}

TEST(TileLayerTest, InitFillsWithTheLastTileAndLeavesTheNameEmpty)
{
    TileLayer layer;
    // With 16 tiles the last index is 15, the value expected in each of the 4 * 3 cells.
    layer.Init("tiles.ts", 4, 3, SixteenLookup(16));
    EXPECT_EQ(12u, layer.tiles.size());
    for (int value : layer.tiles)
    {
        EXPECT_EQ(15, value);
    }
    EXPECT_EQ("", layer.name);
    EXPECT_EQ("tiles.ts", layer.tileSetName);
    EXPECT_FLOAT_EQ(50.0f, layer.depth);
    EXPECT_FLOAT_EQ(1.0f, layer.origin.z);

    TileLayer none; // a tile set that is not loaded: no tile -1 is ever stored
    // A count of 0 would make the last tile 0 - 1, so the cells get 0 instead, and the layer still
    // has its four cells.
    none.Init("missing.ts", 2, 2, SixteenLookup());
    EXPECT_EQ((std::vector<int>{0, 0, 0, 0}), none.tiles);
}
