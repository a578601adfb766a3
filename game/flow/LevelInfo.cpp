/*
 * Turns the text header of a level file into a LevelInfo record. The header is read as key and
 * value pairs between BEGIN and END, and the level's place in the level list then gives its
 * neighbours. A file that cannot be found, opened or recognised is reported and yields null, while
 * a header that breaks off later still yields a record. The player's results are not touched here
 * and keep their defaults.
 */
#include "game/flow/LevelInfo.h"

#include "engine/core/ResourceManager.h"
#include "engine/core/StringUtils.h"
#include "engine/core/TokenReader.h"
#include "engine/platform/RefusedFile.h"

#include <climits>
#include <fstream>

using namespace Tamrik;

namespace Morv
{

namespace
{

// A value is one token, or the words between "[[" and "]]" joined by blanks. False
// when the file ends first.
bool ReadValue(TokenReader& reader, std::string& value)
{
    std::string token;
    if (!reader.NextToken(token))
    {
        return false;
    }
    if (token != "[[")
    {
        value = token;
        return true;
    }
    std::string joined;
    bool first = true;
    // Until the closing token every word is plain text, even "END". With nothing between the
    // brackets the value is empty.
    while (true)
    {
        std::string word;
        if (!reader.NextToken(word))
        {
            return false;
        }
        if (word == "]]")
        {
            break;
        }
        if (!first)
        {
            joined += ' ';
        }
        joined += word;
        first = false;
    }
    // The two characters backslash and n in the file become one real line break.
    value = ReplaceAll(joined, "\\n", "\n");
    return true;
}

// The leading decimal digits; capped rather than overflowing on absurd counts.
int LeadingNumber(const std::string& text)
{
    long long number = 0;
    for (char c : text)
    {
        if (c < '0' || c > '9')
        {
            break;
        }
        // The number is at most INT_MAX before this step, so the wider type cannot overflow. "12x"
        // gives 12; "-5" or "x" gives 0.
        number = number * 10 + (c - '0');
        if (number > INT_MAX)
        {
            return INT_MAX;
        }
    }
    return static_cast<int>(number);
}

bool IsTrue(const std::string& text)
{
    return text == "true" || text == "True";
}

} // namespace

std::unique_ptr<LevelInfo> ParseLevelHeaderFile(const std::string& id, const std::string& path,
                                                const std::vector<std::string>& levelList)
{
    if (path.empty())
    {
        Platform::ReportRefusedFile(id, "level in the level list but not under res");
        return nullptr;
    }
    std::ifstream file(path.c_str());
    if (!file)
    {
        Platform::ReportRefusedFile(path, "level cannot be opened");
        return nullptr;
    }
    TokenReader reader(file);
    std::string token;
    if (!reader.NextToken(token) || token != "BEGIN")
    {
        Platform::ReportRefusedFile(path, "level header not read: the file does not begin with BEGIN");
        return nullptr;
    }

    std::unique_ptr<LevelInfo> info(new LevelInfo());
    info->id = id;
    std::string key;
    while (reader.NextToken(key) && key != "END")
    {
        if (key.empty())
        {
            continue;
        }
        std::string value;
        // The value is read before the key is examined, so an unknown key still uses up its value
        // and the pairs stay in step.
        if (!ReadValue(reader, value))
        {
            break;
        }
        if (key == "level-name")
        {
            info->name = value;
        }
        else if (key == "level-summary")
        {
            info->summary = value;
        }
        else if (key == "coin-count")
        {
            info->coinCount = LeadingNumber(value);
        }
        else if (key == "arti-fact-count")
        {
            info->artifactCount = LeadingNumber(value);
        }
        else if (key == "is-boss")
        {
            info->boss = IsTrue(value);
        }
        else if (key == "no-alarm")
        {
            info->noAlarm = IsTrue(value);
        }
    }

    // With the list a, b, c, level b gets a and c, while a has an empty previous level. An id
    // missing from the list leaves both empty; for one listed twice, the last place counts.
    for (size_t i = 0; i < levelList.size(); ++i)
    {
        if (levelList[i] != id)
        {
            continue;
        }
        info->previousLevel = i > 0 ? levelList[i - 1] : std::string();
        info->nextLevel = i + 1 < levelList.size() ? levelList[i + 1] : std::string();
    }
    return info;
}

std::unique_ptr<LevelInfo> ParseLevelHeader(const std::string& id, const std::vector<std::string>& levelList)
{
    return ParseLevelHeaderFile(id, FindFile(id), levelList);
}

} // namespace Morv
