#pragma once

#include <string>
#include <utility>
#include <vector>

namespace Tools
{

// One key and value attached to a single cell of a layer.
struct CellProperty
{
    int x;
    int y;
    std::string key;
    std::string value;
};

// One layer record of a level file: a grid of width x height values, row 0 first.
struct LevelLayer
{
    std::string kind; // "Graphics", "Collision" or "GameObject"
    std::string name;
    std::string tileSet;
    float depth = 0.0f;
    float originX = 0.0f;
    float originY = 0.0f;
    float originZ = 1.0f;
    int width = 0;
    int height = 0;
    std::vector<int> tiles; // x + y * width
    std::vector<CellProperty> properties;
};

typedef std::vector<std::pair<std::string, std::string>> LevelHeader;

// The text of a level file: one header, then the layers in order (a header after a
// layer without properties would be read as that layer's property block, so the
// header goes first). A value that is
// not a single plain word is written between "[[" and "]]", its line breaks as \n.
// Throws std::invalid_argument for what the format cannot carry (a key that is not
// one word, a word "[[" or "]]" inside a value, a grid of the wrong size).
std::string LevelText(const LevelHeader& header, const std::vector<LevelLayer>& layers);

// A value as the level reader takes it back: one token, or "[[ ... ]]".
std::string LevelValueText(const std::string& value);

} // namespace Tools
