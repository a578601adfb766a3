#pragma once

#include "tools/common/LevelFile.h"

#include <functional>
#include <string>
#include <vector>

namespace Tools
{

// A layer drawn as rows of characters, row 0 first; every row has the same length.
class CharMap
{
public:
    explicit CharMap(std::vector<std::string> rows);

    int Width() const { return width_; }
    int Height() const { return height_; }
    // ' ' outside the map.
    char At(int x, int y) const;

private:
    std::vector<std::string> rows_;
    int width_ = 0;
    int height_ = 0;
};

// A layer of the map's size whose cell values come from the function.
LevelLayer MakeLayer(const std::string& kind, const std::string& name, const std::string& tileSet, float depth,
                     const CharMap& map, const std::function<int(int x, int y)>& value);

struct LevelSpec
{
    std::string fileName; // written to scripts/levels/
    LevelHeader header;
    std::vector<LevelLayer> layers;
};

LevelSpec DemoLevel();
// The game's levels are made in files of their own (LevelKit.h).

} // namespace Tools
