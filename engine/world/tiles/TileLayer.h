#pragma once

#include "engine/core/Vector3.h"
#include "engine/core/Numbers.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace Tamrik
{

class RenderableTileMap;
class TokenReader;

// What a layer copies from its tile set.
struct TileSetMetrics
{
    int tileWidth = 0;
    int tileHeight = 0;
    int tileCount = 0;
};

// Finds a tile set by file name; answers false when none is loaded under it.
typedef std::function<bool(const std::string& name, TileSetMetrics& metrics)> TileSetLookup;

// The key/value pairs a level file attaches to one cell, in file order.
struct TileProperties
{
    typedef std::pair<std::string, std::string> Pair;

    int x = 0;
    int y = 0;
    std::vector<Pair> pairs; // a key may occur more than once
};

// One rectangular grid of tile values placed in the world, centred on its origin.
class TileLayer
{
public:
    // No single layer may hold more cells than this; a bigger one reads as empty.
    static const long long kMaxCells = 1LL << 24;

    TileLayer();

    // Reads one layer record; its type word was read by the caller. Stops at the end of
    // the input; cells that were not read hold 0.
    void Load(TokenReader& reader, const TileSetLookup& lookup);
    // Makes an in-memory layer (the light layer) with every cell tile count - 1.
    void Init(const std::string& tileSet, int columns, int rows, const TileSetLookup& lookup);
    // The same from metrics already looked up.
    void Init(const std::string& tileSet, int columns, int rows, const TileSetMetrics& metrics);

    Vector3 WorldToTile(const Vector3& world) const;
    Vector3 WorldToTileSized(const Vector3& world, int sizeX, int sizeY) const;
    Vector3 TileToWorld(int column, int row) const;
    Vector3 TileToWorldSized(int column, int row, int sizeX, int sizeY) const;
    // The value of the cell under a world point, each axis clamped to the layer.
    int TileAt(const Vector3& world) const;
    int TileAtSized(const Vector3& world, int sizeX, int sizeY) const;

    // The value at (column, row), 0 outside the layer.
    int GetTile(int column, int row) const;
    // Index of the cell at fractional tile coordinates, each axis truncated and clamped.
    // -1 for a layer without cells.
    int ClampedIndex(float tileX, float tileY) const;

    TileProperties& GetOrAddTileProperties(int x, int y);
    const TileProperties* FindTileProperties(int x, int y) const;
    bool HasTileProperties(int x, int y) const;

    // Reads "x y key value"; a value "[[" takes the tokens up to "]]" (or the end of the
    // input) joined by one blank, each "\n" in them made a line break.
    static void ReadTileProperty(TokenReader& reader, int& x, int& y, TileProperties::Pair& pair);
    // The text after a "[[" token, up to "]]" or the end of the input.
    static std::string ReadBracketedValue(TokenReader& reader);

    // Clamps a fractional tile coordinate to [0, count - 1] before it becomes an index;
    // NaN reads as 0.
    static int ClampCoordinate(float value, int count)
    {
        return count <= 1 ? 0 : TruncateWithin(value, 0, count - 1);
    }

    std::string tileSetName;
    RenderableTileMap* renderable; // stored by the graphics system; not owned
    Vector3 origin;
    int width;
    int height;
    int tileWidth;
    int tileHeight;
    int tileCount;
    float depth;
    std::vector<int> tiles; // row-major: (x, y) at x + y * width
    std::vector<TileProperties> tileProperties;
    std::string name;

private:
    void SetSize(int columns, int rows);
};

} // namespace Tamrik
