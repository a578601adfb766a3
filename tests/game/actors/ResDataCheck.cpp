/*
 * Checks that the assets named by the data files and the code exist, and returns the problems as
 * lines of text, empty when there are none. CheckResTree indexes the files below res, reads the
 * sound lists, and then looks up the names the code requires and those found inside the data
 * files. CheckSources works from the other side: it scans C++ text for asset names that are not
 * among the required ones. Both sort the files they find, so the order of the messages does not
 * depend on the file system.
 */
#include "tests/game/actors/ResDataCheck.h"

#include <tinyxml.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>

namespace ResData
{

namespace
{

namespace fs = std::filesystem;
using Tamrik::AssetKind;
using Tamrik::RequiredAsset;

// A whole text that reads as a file name of the res tree (paths only for fixed paths).
const std::regex kAssetName(
    R"(^[A-Za-z0-9_/.-]+\.(anim|gobj|ts|tm|png|bmp|xm|wav|scn|skn|fnt|cfg|mlg|map|lvls|pal|vert|frag|sndman)$)");

// Fields and cell properties whose value names a file even without a telling extension
// (an animation name may be a picture's name, a script any name).
const std::set<std::string> kFileKeys = {
    "Animation",
    "HighlightAnimation",
    "sprite-animation",
    "checkpoint-checked-anim",
    "switch-basic-on-anim",
    "switch-basic-off-anim",
    "mlg-activator-script",
    "mlg-activator-scene",
    "popup-template",
    "image",
};

std::string Lower(std::string text)
{
    // The lambda takes an unsigned char because std::tolower is undefined for negative values,
    // which a plain char can hold.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

// A key with "sound" anywhere in it counts, whatever its case, so a field such as OpenSound is
// checked without being listed; "background-music" is matched exactly.
bool IsSoundKey(const std::string& key)
{
    return Lower(key).find("sound") != std::string::npos || key == "background-music";
}

// The name must be longer than the extension, so a file called just ".ts" does not count. Case
// matters.
bool HasExtension(const std::string& name, const char* extension)
{
    const std::string e = extension;
    return name.size() > e.size() && name.compare(name.size() - e.size(), e.size(), e) == 0;
}

// Text of blanks alone gives an empty string, which CheckValue skips and ReadSoundLists takes as a
// missing name.
std::string Trim(const std::string& text)
{
    const size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
    {
        return std::string();
    }
    const size_t last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

// A file that cannot be opened reads as empty text, so an animation or tile set is then reported
// as empty.
std::string ReadText(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<std::string> Tokens(const std::string& text)
{
    std::istringstream in(text);
    std::vector<std::string> tokens;
    std::string token;
    while (in >> token)
    {
        tokens.push_back(token);
    }
    return tokens;
}

// Collects problems in problems_ instead of stopping at the first. Files are looked up by leaf
// name in files_ and sounds by list name in sounds_, so both must be filled before any check runs.
// An object is good for one Run, since nothing clears these containers.
class TreeCheck
{
public:
    explicit TreeCheck(const std::string& root) : root_(root) {}

    std::vector<std::string> Run(const std::vector<RequiredAsset>& required)
    {
        IndexFiles();
        ReadSoundLists();
        for (const RequiredAsset& asset : required)
        {
            CheckRequired(asset);
        }
        for (const auto& entry : files_)
        {
            // Where files share a name, only the first in path order is checked; IndexFiles has
            // already reported the clash.
            CheckFile(entry.first, entry.second.front());
        }
        return problems_;
    }

private:
    void IndexFiles()
    {
        const fs::path res = fs::path(root_) / "res";
        std::vector<fs::path> paths;
        std::error_code error;
        // With the error_code forms, a folder that cannot be opened ends the walk instead of
        // throwing. A missing res folder thus leaves paths empty and is reported below.
        for (fs::recursive_directory_iterator it(res, error), end; !error && it != end; it.increment(error))
        {
            if (it->is_regular_file())
            {
                paths.push_back(it->path());
            }
        }
        if (paths.empty())
        {
            problems_.push_back("no res tree at " + res.string());
        }
        // Listing order must not matter: the index and its messages are sorted.
        std::sort(paths.begin(), paths.end());
        for (const fs::path& path : paths)
        {
            // Keyed by the name without its folder, because that is how lookups ask for a file.
            // Two files of one name in different folders would therefore be ambiguous.
            files_[path.filename().string()].push_back(path);
        }
        for (const auto& entry : files_)
        {
            if (entry.second.size() > 1)
            {
                std::string where;
                for (const fs::path& path : entry.second)
                {
                    where += " " + fs::relative(path, root_).string();
                }
                problems_.push_back("two files named " + entry.first + ":" + where);
            }
        }
    }

    void ReadSoundLists()
    {
        for (const auto& entry : files_)
        {
            if (!HasExtension(entry.first, ".sndman"))
            {
                continue;
            }
            TiXmlDocument document;
            if (!document.LoadFile(entry.second.front().string().c_str()) || !document.RootElement())
            {
                problems_.push_back(entry.first + ": not a readable sound list");
                continue;
            }
            for (const TiXmlElement* sound = document.RootElement()->FirstChildElement(); sound;
                 sound = sound->NextSiblingElement())
            {
                const std::string name = ChildText(*sound, "Name");
                const std::string file = ChildText(*sound, "FileName");
                if (name.empty())
                {
                    continue;
                }
                // Recorded even if its file turns out to be missing, so one bad entry gives one
                // problem and not a further one for each place that plays the sound.
                sounds_.insert(name);
                // The sound system opens res/sound/ + the file name.
                if (file.empty() || !fs::is_regular_file(fs::path(root_) / "res" / "sound" / file))
                {
                    problems_.push_back(entry.first + ": the file of sound " + name + " is not res/sound/" +
                                        file);
                }
            }
        }
    }

    static std::string ChildText(const TiXmlElement& element, const char* name)
    {
        // An absent child, one without text and one holding only blanks all give an empty string.
        const TiXmlElement* child = element.FirstChildElement(name);
        return child && child->GetText() ? Trim(child->GetText()) : std::string();
    }

    void CheckRequired(const RequiredAsset& asset)
    {
        const std::string name = asset.name;
        const std::string code = fs::path(asset.source).filename().string();
        // A File may lie anywhere below res and is asked for by leaf name, a Path is taken from
        // the root with its folders, and a Sound must be named in a sound list.
        switch (asset.kind)
        {
        case AssetKind::File:
            RequireFile(name, "the code (" + code + ")");
            break;
        case AssetKind::Path:
            if (!fs::is_regular_file(fs::path(root_) / name))
            {
                problems_.push_back("the code (" + code + ") reads " + name + ", which is not there");
            }
            break;
        case AssetKind::Sound:
            RequireSound(name, "the code (" + code + ")");
            break;
        }
    }

    void RequireFile(const std::string& name, const std::string& from)
    {
        if (files_.find(name) == files_.end())
        {
            problems_.push_back(from + " asks for " + name + ", which is not in res");
        }
    }

    void RequireSound(const std::string& name, const std::string& from)
    {
        if (sounds_.find(name) == sounds_.end())
        {
            problems_.push_back(from + " plays " + name + ", which no sound list holds");
        }
    }

    // One named value of a data file: a field, a header key or a cell property.
    void CheckValue(const std::string& key, const std::string& value, const std::string& from)
    {
        if (value.empty() || value == "none" || value == "0")
        {
            return;
        }
        const std::string at = key.empty() ? from : from + " (" + key + ")";
        // The key decides first: under a sound key the value is a sound whatever it looks like.
        // Otherwise the key must be a file key or the value must be shaped like an asset name. So
        // "torch" under Animation asks for a file called torch, while "torch" under an unlisted
        // key such as Title is ignored.
        if (IsSoundKey(key))
        {
            RequireSound(value, at);
        }
        else if (kFileKeys.count(key) > 0 || std::regex_match(value, kAssetName))
        {
            // Modules and waves are played by their sound list name.
            if (HasExtension(value, ".xm") || HasExtension(value, ".wav"))
            {
                RequireSound(value, at);
            }
            else
            {
                RequireFile(value, at);
            }
        }
    }

    void CheckFile(const std::string& leaf, const fs::path& path)
    {
        // The extension picks the check. Kinds without a branch here, such as pictures and
        // shaders, are indexed but their contents are not read.
        static const char* const kXmlFiles[] = {".gobj", ".scn", ".skn",  ".cfg",
                                                ".fnt",  ".pal", ".lvls", ".mlg"};
        for (const char* extension : kXmlFiles)
        {
            if (HasExtension(leaf, extension))
            {
                CheckXml(leaf, path);
                return;
            }
        }
        if (HasExtension(leaf, ".anim"))
        {
            const std::vector<std::string> tokens = Tokens(ReadText(path));
            if (tokens.empty())
            {
                problems_.push_back(leaf + ": empty animation");
                return;
            }
            // "tile set" is no file key, so CheckValue only looks up a token shaped like an asset
            // name. The extension test below reports one that is not, and also an existing file of
            // the wrong kind.
            CheckValue("tile set", tokens[0], leaf);
            if (!HasExtension(tokens[0], ".ts"))
            {
                problems_.push_back(leaf + ": " + tokens[0] + " is not a tile set");
            }
        }
        else if (HasExtension(leaf, ".ts"))
        {
            const std::vector<std::string> tokens = Tokens(ReadText(path));
            if (tokens.empty())
            {
                problems_.push_back(leaf + ": empty tile set");
                return;
            }
            RequireFile(tokens[0], leaf + " (texture)");
            // Pairs of tile index and animation name follow the tile size.
            for (size_t i = 4; i < tokens.size(); i += 2)
            {
                // Token 0 is the texture, 1 and 2 the tile size, 3 the first tile index and 4 its
                // animation, so the token before each name is its index.
                RequireFile(tokens[i], leaf + " (tile " + tokens[i - 1] + ")");
            }
        }
        else if (HasExtension(leaf, ".map"))
        {
            CheckLevel(leaf, path);
        }
    }

    void CheckXml(const std::string& leaf, const fs::path& path)
    {
        TiXmlDocument document;
        if (!document.LoadFile(path.string().c_str()) || !document.RootElement())
        {
            problems_.push_back(leaf + ": not readable XML");
            return;
        }
        CheckElements(*document.RootElement(), leaf);
    }

    void CheckElements(const TiXmlElement& element, const std::string& from)
    {
        for (const TiXmlElement* child = element.FirstChildElement(); child;
             child = child->NextSiblingElement())
        {
            // Only an element without child elements is taken as a value, under its own name as
            // the key. Text standing beside child elements is passed over.
            if (child->FirstChildElement())
            {
                CheckElements(*child, from);
            }
            else if (child->GetText())
            {
                CheckValue(child->Value(), Trim(child->GetText()), from);
            }
        }
    }

    // Levels are tokens: the header's keys and values, the layers with their tile sets,
    // and blocks of cell properties (column, row, key, value; "[[ ... ]]" for texts).
    void CheckLevel(const std::string& leaf, const fs::path& path)
    {
        const std::vector<std::string> tokens = Tokens(ReadText(path));
        for (size_t i = 0; i < tokens.size(); ++i)
        {
            if (tokens[i] == "[[")
            {
                // Free text may hold words that look like keys or file names, so it is skipped
                // whole. The loop stops on "]]" and the for statement steps past it; a text never
                // closed runs to the end of the file.
                while (i < tokens.size() && tokens[i] != "]]")
                {
                    ++i;
                }
                continue;
            }
            const std::string& key = tokens[i];
            // A known key takes the next token as its value, and both are used up, so the value is
            // not judged again by itself. Other tokens go by shape alone, which is how tile sets
            // are found: in "Graphics ground ground.ts" only the last token is looked up.
            if (i + 1 < tokens.size() && tokens[i + 1] != "[[" &&
                (IsSoundKey(key) || kFileKeys.count(key) > 0))
            {
                CheckValue(key, tokens[i + 1], leaf);
                ++i;
            }
            else if (std::regex_match(key, kAssetName))
            {
                CheckValue(std::string(), key, leaf);
            }
        }
    }

    std::string root_;
    // Leaf name to the paths of the files that bear it, in path order; a list is never empty, so
    // front() is valid.
    std::map<std::string, std::vector<fs::path>> files_;
    // The names given in the sound lists, not the names of the wave or module files.
    std::set<std::string> sounds_;
    std::vector<std::string> problems_;
};

struct Literal
{
    // The line on which the literal opens, counted from 1.
    int line;
    std::string text;
};

// The string literals of a C++ text, outside comments and character literals, and the
// text with its comments blanked out (lines kept).
std::vector<Literal> ScanLiterals(const std::string& text, std::string& code)
{
    std::vector<Literal> literals;
    // Comments are blanked in place, so both texts keep the same length and line numbers. String
    // literals stay, because CheckSources looks for the opening quote of an argument.
    code = text;
    int line = 1;
    size_t i = 0;
    const size_t n = text.size();
    while (i < n)
    {
        const char c = text[i];
        if (c == '\n')
        {
            ++line;
            ++i;
        }
        else if (c == '/' && i + 1 < n && text[i + 1] == '/')
        {
            while (i < n && text[i] != '\n')
            {
                code[i++] = ' ';
            }
        }
        else if (c == '/' && i + 1 < n && text[i + 1] == '*')
        {
            while (i < n && !(text[i] == '*' && i + 1 < n && text[i + 1] == '/'))
            {
                if (text[i] == '\n')
                {
                    ++line;
                }
                else
                {
                    code[i] = ' ';
                }
                ++i;
            }
            if (i < n)
            {
                code[i] = ' ';
                code[i + 1] = ' ';
                i += 2;
            }
        }
        else if (c == '"' || c == '\'')
        {
            // Character literals take the same path so that a quote or a slash inside one does not
            // start a string or a comment; only strings are recorded.
            std::string value;
            size_t j = i + 1;
            while (j < n && text[j] != c && text[j] != '\n')
            {
                if (text[j] == '\\' && j + 1 < n)
                {
                    // The escaped character is taken together with its backslash, so an escaped
                    // quote does not end the literal. The backslash is dropped and nothing is
                    // translated: \n is kept as the letter n.
                    value += text[j + 1];
                    j += 2;
                    continue;
                }
                value += text[j++];
            }
            if (c == '"')
            {
                literals.push_back({line, value});
            }
            i = j + 1;
        }
        else
        {
            ++i;
        }
    }
    return literals;
}

} // namespace

std::vector<std::string> CheckResTree(const std::string& root, const std::vector<RequiredAsset>& required)
{
    return TreeCheck(root).Run(required);
}

// Holds the code to its own record: a literal shaped like an asset name must be among the required
// names, and a Play or FindSound call must not open with a literal. Whether the assets exist is
// left to CheckResTree.
std::vector<std::string> CheckSources(const std::string& root, const std::vector<std::string>& folders,
                                      const std::vector<RequiredAsset>& required)
{
    std::set<std::string> recorded;
    for (const RequiredAsset& asset : required)
    {
        // Names of all kinds share one set, so a literal passes whichever kind it was recorded as.
        recorded.insert(asset.name);
    }
    std::vector<fs::path> files;
    for (const std::string& folder : folders)
    {
        std::error_code error;
        for (fs::recursive_directory_iterator it(fs::path(root) / folder, error), end; !error && it != end;
             it.increment(error))
        {
            const std::string extension = it->path().extension().string();
            if (it->is_regular_file() && (extension == ".cpp" || extension == ".h"))
            {
                files.push_back(it->path());
            }
        }
    }
    std::sort(files.begin(), files.end());
    // Finding no code counts as a problem; otherwise a wrong root would pass with nothing checked.
    if (files.empty())
    {
        return {"no code below " + root};
    }

    // Matches PlaySound("hit") but not PlaySound(kHit). The search goes line by line, so the call
    // and its opening quote must stand on the same line.
    const std::regex playCall(R"(\b(Play\w*|FindSound)\s*\(\s*")");
    std::vector<std::string> problems;
    for (const fs::path& path : files)
    {
        const std::string name = fs::relative(path, root).string();
        std::string code;
        for (const Literal& literal : ScanLiterals(ReadText(path), code))
        {
            // The whole literal must read as a name: "hall.map" is checked, while a message such
            // as "cannot open hall.map" is not, because of its blanks.
            if (std::regex_match(literal.text, kAssetName) && recorded.count(literal.text) == 0)
            {
                problems.push_back(name + ":" + std::to_string(literal.line) + ": \"" + literal.text +
                                   "\" is not recorded; define it with RequireFile or RequirePath");
            }
        }
        // The blanked text is searched, so a call written in a comment does not count, and the
        // line numbers still fit the file.
        std::istringstream lines(code);
        std::string text;
        for (int line = 1; std::getline(lines, text); ++line)
        {
            if (std::regex_search(text, playCall))
            {
                problems.push_back(name + ":" + std::to_string(line) +
                                   ": a sound is played by a literal name; define it with RequireSound");
            }
        }
    }
    return problems;
}

} // namespace ResData
