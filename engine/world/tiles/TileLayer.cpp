/*
 * Keeps a rectangular grid of tile values, fills it from a level record or with one uniform value,
 * and converts between world points and cells. Load and Init both size the grid through SetSize,
 * which leaves tiles with width * height values, and the lookups index it on that footing. World
 * queries go through WorldToTileSized and then ClampedIndex, while GetTile tests its bounds
 * instead of clamping. Cell properties sit in a separate list searched by coordinates, so they
 * need not lie inside the grid.
 */
#include "engine/world/tiles/TileLayer.h"

#include "engine/core/StringUtils.h"
#include "engine/core/TokenReader.h"

#include <algorithm>

namespace Tamrik
{

TileLayer::TileLayer()
    : renderable(nullptr), origin(0.0f, 0.0f, 0.0f, 0.0f), width(0), height(0), tileWidth(0), tileHeight(0),
      tileCount(0), depth(0.0f)
{
}

void TileLayer::SetSize(int columns, int rows)
{
    // Bad sizes make an empty layer rather than a huge or negative array.
    long long cells = static_cast<long long>(columns) * static_cast<long long>(rows);
    // Two negative sizes give a positive product, so the signs are tested on their own as well as
    // the product.
    if (columns <= 0 || rows <= 0 || cells > kMaxCells)
    {
        columns = 0;
        rows = 0;
        cells = 0;
    }
    width = columns;
    height = rows;
    // assign, not resize: values of an earlier grid must not survive into the new one.
    tiles.assign(static_cast<size_t>(cells), 0);
}

void TileLayer::Load(TokenReader& reader, const TileSetLookup& lookup)
{
    // These reads follow the order of the record, so moving one shifts the meaning of everything
    // after it.
    reader.NextToken(name);
    reader.NextToken(tileSetName);
    reader.ReadFloat(depth);
    reader.ReadFloat(origin.x);
    reader.ReadFloat(origin.y);
    reader.ReadFloat(origin.z);

    int columns = 0;
    int rows = 0;
    reader.ReadInt(columns);
    reader.ReadInt(rows);
    SetSize(columns, rows);

    TileSetMetrics metrics;
    // A failed lookup leaves the tile sizes and count as they were, which is 0 in a new layer.
    if (lookup && lookup(tileSetName, metrics))
    {
        tileWidth = metrics.tileWidth;
        tileHeight = metrics.tileHeight;
        tileCount = metrics.tileCount;
    }

    // SetSize changed only its own copies, so columns and rows still hold the file's numbers; that
    // tells a layer too big to hold from one with bad sizes.
    if (width > 0)
    {
        for (size_t i = 0; i < tiles.size(); ++i)
        {
            if (!reader.ReadInt(tiles[i]))
            {
                tiles[i] = 0; // the end of the input: the rest stays 0
                break;
            }
        }
    }
    else if (columns > 0 && rows > 0)
    {
        // Too big to hold: pass its values by so the next record still reads correctly.
        long long count = static_cast<long long>(columns) * static_cast<long long>(rows);
        int skipped = 0;
        for (long long i = 0; i < count && reader.ReadInt(skipped); ++i)
        {
        }
    }

    std::string token;
    if (!reader.NextToken(token))
    {
        return;
    }
    // The property block is optional: any other word belongs to what follows the layer and goes
    // back to the reader.
    if (token != "BEGIN")
    {
        reader.PushBack(token);
        return;
    }
    while (reader.NextToken(token) && token != "END")
    {
        // The token just tested against END is really the x of a property line, so
        // ReadTileProperty must get it again.
        reader.PushBack(token);
        int x = 0;
        int y = 0;
        TileProperties::Pair pair;
        ReadTileProperty(reader, x, y, pair);
        if (pair.first.empty())
        {
            break; // cut off by the end of the input
        }
        // Several lines for one cell collect in a single entry, in file order.
        GetOrAddTileProperties(x, y).pairs.push_back(pair);
    }
}

void TileLayer::Init(const std::string& tileSet, int columns, int rows, const TileSetLookup& lookup)
{
    TileSetMetrics metrics;
    if (lookup)
    {
        lookup(tileSet, metrics);
    }
    Init(tileSet, columns, rows, metrics);
}

void TileLayer::Init(const std::string& tileSet, int columns, int rows, const TileSetMetrics& metrics)
{
    tileSetName = tileSet;
    depth = 50.0f;
    origin = Vector3(0.0f, 0.0f, 1.0f, 0.0f);
    tileWidth = metrics.tileWidth;
    tileHeight = metrics.tileHeight;
    tileCount = metrics.tileCount;
    // Must come before the fill, which covers only cells that exist. With a tile count of 16 each
    // cell becomes 15.
    SetSize(columns, rows);
    // A tile set of no tiles would give -1, which indexes no tile.
    std::fill(tiles.begin(), tiles.end(), std::max(tileCount - 1, 0));
}

Vector3 TileLayer::WorldToTile(const Vector3& world) const
{
    return WorldToTileSized(world, tileWidth, tileHeight);
}

// Adding half the grid puts the origin at its middle: with width 10, tiles of 32 and origin 0,
// world x 0 gives 5.0 and x -160 gives 0.0. The result is neither truncated nor clamped, so it can
// lie off the layer.
Vector3 TileLayer::WorldToTileSized(const Vector3& world, int sizeX, int sizeY) const
{
    return Vector3((world.x - origin.x) / static_cast<float>(sizeX) + static_cast<float>(width) * 0.5f,
                   (world.y - origin.y) / static_cast<float>(sizeY) + static_cast<float>(height) * 0.5f,
                   world.z, world.w);
}

Vector3 TileLayer::TileToWorld(int column, int row) const
{
    return TileToWorldSized(column, row, tileWidth, tileHeight);
}

// Gives the low corner of the cell, not its centre: with width 10, tiles of 32 and origin 0,
// column 0 gives -160 and column 5 gives 0.
Vector3 TileLayer::TileToWorldSized(int column, int row, int sizeX, int sizeY) const
{
    // The integer products in 64 bits: a cell far off the layer (bad data) must not overflow.
    const long long x = static_cast<long long>(column) * sizeX;
    const long long y = static_cast<long long>(row) * sizeY;
    const long long w = static_cast<long long>(width) * sizeX;
    const long long h = static_cast<long long>(height) * sizeY;
    return Vector3(static_cast<float>(x) - static_cast<float>(w) * 0.5f + origin.x,
                   static_cast<float>(y) - static_cast<float>(h) * 0.5f + origin.y, 1.0f, 0.0f);
}

int TileLayer::ClampedIndex(float tileX, float tileY) const
{
    if (tiles.empty())
    {
        return -1;
    }
    // Both parts are in range once there are cells: in a 10 by 5 layer, (12.7, 2.9) gives 9 + 2 *
    // 10 = 29.
    return ClampCoordinate(tileX, width) + ClampCoordinate(tileY, height) * width;
}

int TileLayer::TileAt(const Vector3& world) const
{
    return TileAtSized(world, tileWidth, tileHeight);
}

int TileLayer::TileAtSized(const Vector3& world, int sizeX, int sizeY) const
{
    Vector3 t = WorldToTileSized(world, sizeX, sizeY);
    int index = ClampedIndex(t.x, t.y);
    return index < 0 ? 0 : tiles[static_cast<size_t>(index)];
}

int TileLayer::GetTile(int column, int row) const
{
    // Each axis needs its own test: in a layer 10 wide, column 10 would otherwise read the first
    // cell of the next row.
    if (column < 0 || row < 0 || column >= width || row >= height)
    {
        return 0;
    }
    return tiles[static_cast<size_t>(column + row * width)];
}

// The reference points into a vector, so a later call that adds an entry can invalidate it; Load
// uses it at once.
TileProperties& TileLayer::GetOrAddTileProperties(int x, int y)
{
    for (TileProperties& entry : tileProperties)
    {
        if (entry.x == x && entry.y == y)
        {
            return entry;
        }
    }
    TileProperties entry;
    entry.x = x;
    entry.y = y;
    tileProperties.push_back(entry);
    return tileProperties.back();
}

const TileProperties* TileLayer::FindTileProperties(int x, int y) const
{
    for (const TileProperties& entry : tileProperties)
    {
        if (entry.x == x && entry.y == y)
        {
            return &entry;
        }
    }
    return nullptr;
}

bool TileLayer::HasTileProperties(int x, int y) const
{
    return FindTileProperties(x, y) != nullptr;
}

std::string TileLayer::ReadBracketedValue(TokenReader& reader)
{
    std::string joined;
    std::string token;
    bool first = true;
    // The closing token is consumed but not joined, which leaves the reader at whatever follows
    // the value.
    while (reader.NextToken(token) && token != "]]")
    {
        if (!first)
        {
            joined += ' ';
        }
        joined += ReplaceAll(token, "\\n", "\n");
        first = false;
    }
    return joined;
}

void TileLayer::ReadTileProperty(TokenReader& reader, int& x, int& y, TileProperties::Pair& pair)
{
    reader.ReadInt(x);
    reader.ReadInt(y);
    std::string key;
    std::string value;
    if (!reader.NextToken(key) || !reader.NextToken(value))
    {
        pair = TileProperties::Pair(); // an empty key tells the line was cut off
        return;
    }
    if (value == "[[")
    {
        value = ReadBracketedValue(reader);
    }
    pair = TileProperties::Pair(key, value);
}

} // namespace Tamrik
