#pragma once

#include <string>
#include <utility>
#include <vector>

namespace Tools
{

struct AnimFrame
{
    int tile;
    int milliseconds;
};

// The texts of a tile set (".ts") and an animation (".anim") file.
std::string TileSetText(const std::string& texture, int tileWidth, int tileHeight,
                        const std::vector<std::pair<int, std::string>>& tileAnimations = {});
std::string AnimationText(const std::string& tileSet, const std::vector<AnimFrame>& frames);

// Escapes the XML special characters of a text.
std::string XmlEscape(const std::string& text);

} // namespace Tools
