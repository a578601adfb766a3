/*
 * Turns a level's header and layers into text made of words separated by blanks and line breaks.
 * LevelText writes the header block, then for each layer its names, depth and origin, size, tile
 * grid and, if there are any, its cell properties. Keys pass CheckKey and values pass
 * LevelValueText, so that none can break the word structure. Input that fails a check throws
 * std::invalid_argument, and no partial text is returned.
 */
#include "tools/common/LevelFile.h"

#include <iomanip>
#include <sstream>
#include <stdexcept>

namespace Tools
{

namespace
{

bool IsPlainWord(const std::string& text)
{
    // An empty text would vanish between blanks, and "[[" would read as the start of a bracketed
    // value.
    if (text.empty() || text == "[[")
    {
        return false;
    }
    for (char c : text)
    {
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r')
        {
            return false;
        }
    }
    return true;
}

void CheckKey(const std::string& key)
{
    // END closes a block, so it cannot serve as a key.
    if (!IsPlainWord(key) || key == "END")
    {
        throw std::invalid_argument("level key is not one word: \"" + key + "\"");
    }
}

std::string Number(float value)
{
    std::ostringstream text;
    // Keeps the decimal point a dot whatever the global locale is. The stream's default of six
    // significant digits applies.
    text.imbue(std::locale::classic());
    text << value;
    return text.str();
}

} // namespace

// A single word is returned as it is; other values are wrapped, so "a b" becomes "[[ a b ]]" and
// an empty one "[[ ]]".
std::string LevelValueText(const std::string& value)
{
    if (IsPlainWord(value))
    {
        return value;
    }
    // Within brackets this pair stands for a line break, so a literal one could not be told apart.
    if (value.find("\\n") != std::string::npos)
    {
        throw std::invalid_argument("level value holds a backslash and n: \"" + value + "\"");
    }
    // Words are separated by single blanks; line breaks stay inside their word as \n.
    std::string out = "[[";
    std::string word;
    auto flush = [&]() {
        // As a word of its own this would close the value early; inside a longer word it is
        // accepted.
        if (word == "]]")
        {
            throw std::invalid_argument("level value holds the word ]]: \"" + value + "\"");
        }
        out += " " + word;
        word.clear();
    };
    for (size_t i = 0; i < value.size(); ++i)
    {
        const char c = value[i];
        if (c == ' ')
        {
            // An empty word here means a leading or doubled blank, which single separators could
            // not preserve.
            if (word.empty())
            {
                throw std::invalid_argument("level value has a blank that is not between two words: \"" +
                                            value + "\"");
            }
            flush();
        }
        else if (c == '\n')
        {
            word += "\\n";
        }
        else if (c == '\t' || c == '\r')
        {
            throw std::invalid_argument("level value holds a tab or carriage return: \"" + value + "\"");
        }
        else
        {
            word += c;
        }
    }
    if (!word.empty())
    {
        flush();
    }
    else if (!value.empty())
    {
        throw std::invalid_argument("level value ends with a blank: \"" + value + "\"");
    }
    return out + " ]]";
}

std::string LevelText(const LevelHeader& header, const std::vector<LevelLayer>& layers)
{
    std::string text = "BEGIN\n";
    for (const auto& pair : header)
    {
        CheckKey(pair.first);
        text += pair.first + " " + LevelValueText(pair.second) + "\n";
    }
    text += "END\n";

    for (const LevelLayer& layer : layers)
    {
        if (!IsPlainWord(layer.kind) || !IsPlainWord(layer.name) || !IsPlainWord(layer.tileSet))
        {
            throw std::invalid_argument("layer kind, name or tile set is not one word: " + layer.name);
        }
        // The sign is tested first, so the casts cannot wrap, and the product is formed in size_t.
        if (layer.width <= 0 || layer.height <= 0 ||
            layer.tiles.size() != static_cast<size_t>(layer.width) * static_cast<size_t>(layer.height))
        {
            throw std::invalid_argument("layer grid does not match its size: " + layer.name);
        }
        text += "\n" + layer.kind + " " + layer.name + " " + layer.tileSet + "\n";
        text += Number(layer.depth) + " " + Number(layer.originX) + " " + Number(layer.originY) + " " +
                Number(layer.originZ) + "\n";
        text += std::to_string(layer.width) + " " + std::to_string(layer.height) + "\n";
        for (int y = 0; y < layer.height; ++y)
        {
            std::ostringstream row;
            for (int x = 0; x < layer.width; ++x)
            {
                // Tiles are stored row by row. Shorter numbers are padded on the left to three
                // characters; longer ones widen the column.
                row << (x == 0 ? "" : " ") << std::setw(3) << layer.tiles[static_cast<size_t>(x + y * layer.width)];
            }
            text += row.str() + "\n";
        }
        if (!layer.properties.empty())
        {
            text += "BEGIN\n";
            for (const CellProperty& p : layer.properties)
            {
                if (p.x < 0 || p.y < 0 || p.x >= layer.width || p.y >= layer.height)
                {
                    throw std::invalid_argument("cell property outside its layer: " + p.key);
                }
                CheckKey(p.key);
                text += std::to_string(p.x) + " " + std::to_string(p.y) + " " + p.key + " " +
                        LevelValueText(p.value) + "\n";
            }
            text += "END\n";
        }
    }
    return text;
}

} // namespace Tools
