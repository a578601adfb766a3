/*
 * Checks that rows of characters form a rectangle and turns such a map into a level layer, asking
 * the caller's function for the number of each cell.
 */
#include "tools/make_levels/Levels.h"

#include <stdexcept>

namespace Tools
{

// The first row sets the width for all; an empty list gives a map of 0 by 0.
CharMap::CharMap(std::vector<std::string> rows) : rows_(std::move(rows))
{
    height_ = static_cast<int>(rows_.size());
    width_ = rows_.empty() ? 0 : static_cast<int>(rows_.front().size());
    for (size_t y = 0; y < rows_.size(); ++y)
    {
        if (static_cast<int>(rows_[y].size()) != width_)
        {
            throw std::invalid_argument("map row " + std::to_string(y) + " is " + std::to_string(rows_[y].size()) +
                                        " wide, not " + std::to_string(width_));
        }
    }
}

char CharMap::At(int x, int y) const
{
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
    {
        return ' ';
    }
    return rows_[static_cast<size_t>(y)][static_cast<size_t>(x)];
}

LevelLayer MakeLayer(const std::string& kind, const std::string& name, const std::string& tileSet, float depth,
                     const CharMap& map, const std::function<int(int x, int y)>& value)
{
    LevelLayer layer;
    layer.kind = kind;
    layer.name = name;
    layer.tileSet = tileSet;
    layer.depth = depth;
    layer.width = map.Width();
    layer.height = map.Height();
    for (int y = 0; y < map.Height(); ++y)
    {
        for (int x = 0; x < map.Width(); ++x)
        {
            // Appended row by row, so cell (x, y) lands at y * width + x: in a map 10 wide, (3, 2)
            // is entry 23.
            layer.tiles.push_back(value(x, y));
        }
    }
    return layer;
}

} // namespace Tools
