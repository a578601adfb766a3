/*
 * Builds the text of two line-based formats, with fields split by single blanks, and escapes text
 * for XML. Names are written as given, without quoting.
 */
#include "tools/common/DataFiles.h"

namespace Tools
{

std::string TileSetText(const std::string& texture, int tileWidth, int tileHeight,
                        const std::vector<std::pair<int, std::string>>& tileAnimations)
{
    std::string text = texture + "\n" + std::to_string(tileWidth) + " " + std::to_string(tileHeight) + "\n";
    for (const auto& entry : tileAnimations)
    {
        text += std::to_string(entry.first) + " " + entry.second + "\n";
    }
    return text;
}

std::string AnimationText(const std::string& tileSet, const std::vector<AnimFrame>& frames)
{
    // The frame count comes before the frames, so it must match the lines that follow.
    std::string text = tileSet + "\n" + std::to_string(frames.size()) + "\n";
    for (const AnimFrame& f : frames)
    {
        text += std::to_string(f.tile) + " " + std::to_string(f.milliseconds) + "\n";
    }
    return text;
}

std::string XmlEscape(const std::string& text)
{
    std::string out;
    for (char c : text)
    {
        // Each input character is handled once and the output is not scanned again, so the
        // ampersands of inserted entities are not escaped a second time.
        switch (c)
        {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '\'':
            out += "&apos;";
            break;
        default:
            out += c;
            break;
        }
    }
    return out;
}

} // namespace Tools
