#include "tests/mutation/Mutator.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace Mutation
{

namespace fs = std::filesystem;

namespace
{

// The numbers that have hung, crashed or overflowed something before.
const char* const kNumbers[] = {"nan",         "-nan", "inf", "-inf", "2147483647", "-2147483648", "2147483648",
                                "99999999999", "1e38", "-1e38", "1e-38", "-1",      "0",           "-99999"};

bool IsBinary(const std::string& path)
{
    const std::string ext = fs::path(path).extension().string();
    return ext == ".png" || ext == ".wav" || ext == ".xm" || ext == ".bmp";
}

bool IsDigit(char c)
{
    return std::isdigit(static_cast<unsigned char>(c)) != 0;
}

// Runs of digits (with a sign and a fraction when they have one): [begin, end) pairs.
std::vector<std::pair<size_t, size_t>> Numbers(const std::string& text)
{
    std::vector<std::pair<size_t, size_t>> found;
    for (size_t i = 0; i < text.size();)
    {
        if (!IsDigit(text[i]))
        {
            ++i;
            continue;
        }
        size_t begin = i;
        if (begin > 0 && text[begin - 1] == '-')
        {
            --begin;
        }
        while (i < text.size() && IsDigit(text[i]))
        {
            ++i;
        }
        if (i + 1 < text.size() && text[i] == '.' && IsDigit(text[i + 1]))
        {
            for (++i; i < text.size() && IsDigit(text[i]); ++i)
            {
            }
        }
        found.push_back({begin, i});
    }
    return found;
}

// Elements of an XML text as [begin, end) of their whole text, start tag to end tag.
std::vector<std::pair<size_t, size_t>> Elements(const std::string& text)
{
    std::vector<std::pair<size_t, size_t>> found;
    for (size_t i = text.find('<'); i != std::string::npos; i = text.find('<', i + 1))
    {
        if (i + 1 >= text.size() || !std::isalpha(static_cast<unsigned char>(text[i + 1])))
        {
            continue;
        }
        size_t nameEnd = i + 1;
        while (nameEnd < text.size() && (std::isalnum(static_cast<unsigned char>(text[nameEnd])) ||
                                         text[nameEnd] == '-' || text[nameEnd] == '_'))
        {
            ++nameEnd;
        }
        const std::string name = text.substr(i + 1, nameEnd - i - 1);
        const size_t close = text.find('>', nameEnd);
        if (close == std::string::npos)
        {
            break;
        }
        if (text[close - 1] == '/')
        {
            found.push_back({i, close + 1});
            continue;
        }
        // The matching end tag, counting elements of the same name inside.
        int depth = 1;
        size_t at = close + 1;
        while (depth > 0)
        {
            const size_t open = text.find("<" + name, at);
            const size_t end = text.find("</" + name + ">", at);
            if (end == std::string::npos)
            {
                break;
            }
            if (open != std::string::npos && open < end)
            {
                const char after = open + 1 + name.size() < text.size() ? text[open + 1 + name.size()] : '\0';
                if (after == '>' || after == ' ')
                {
                    ++depth;
                }
                at = open + 1;
                continue;
            }
            --depth;
            at = end + name.size() + 3;
        }
        if (depth == 0)
        {
            found.push_back({i, at});
        }
    }
    return found;
}

std::vector<std::pair<size_t, size_t>> Lines(const std::string& text)
{
    std::vector<std::pair<size_t, size_t>> found;
    for (size_t begin = 0; begin < text.size();)
    {
        size_t end = text.find('\n', begin);
        end = end == std::string::npos ? text.size() : end + 1;
        found.push_back({begin, end});
        begin = end;
    }
    return found;
}

std::string Cut(const std::string& text, Random& random, std::string& what)
{
    const size_t length = random.Below(text.size());
    what = "cut to " + std::to_string(length) + " of " + std::to_string(text.size()) + " bytes";
    return text.substr(0, length);
}

// A file whose copy or write stopped a few bytes short.
std::string CutEnd(const std::string& text, Random& random, std::string& what)
{
    const size_t length = text.size() - std::min(text.size(), 1 + random.Below(16));
    what = "cut to " + std::to_string(length) + " of " + std::to_string(text.size()) + " bytes";
    return text.substr(0, length);
}

// Bytes a slip of an editor leaves behind, among them the ones XML gives a meaning.
const char kStrayBytes[] = {'x', '#', '&', '<', '>', '"', '/', '\x01', '\xff', ' '};

// One byte more: in XML just after a tag (the declaration's among them), elsewhere at the
// start of a line.
std::string Stray(const std::string& text, Random& random, std::string& what)
{
    const bool xml = text.find('<') != std::string::npos;
    std::vector<size_t> places;
    for (size_t i = 0; i < text.size(); ++i)
    {
        if (xml ? text[i] == '>' : (i == 0 || text[i - 1] == '\n'))
        {
            places.push_back(xml ? i + 1 : i);
        }
    }
    if (places.empty())
    {
        places.push_back(0);
    }
    const size_t at = places[random.Below(places.size())];
    const char byte = kStrayBytes[random.Below(sizeof kStrayBytes)];
    char code[8];
    std::snprintf(code, sizeof code, "%02x", static_cast<unsigned char>(byte));
    what = "byte 0x" + std::string(code) + " put in at byte " + std::to_string(at);
    return text.substr(0, at) + byte + text.substr(at);
}

bool IsBoolWord(const std::string& word)
{
    std::string lower;
    for (char c : word)
    {
        lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return lower == "true" || lower == "false";
}

// What people write for a yes or a no.
const char* const kWords[] = {"yes", "no", "1", "0", "on", "", "TRUE", "False"};

// The text of an element that holds true or false, as another word: [begin, end) of each.
std::vector<std::pair<size_t, size_t>> BoolTexts(const std::string& text)
{
    std::vector<std::pair<size_t, size_t>> found;
    for (size_t i = text.find('>'); i != std::string::npos; i = text.find('>', i + 1))
    {
        const size_t end = text.find('<', i + 1);
        if (end == std::string::npos)
        {
            break;
        }
        if (IsBoolWord(text.substr(i + 1, end - i - 1)))
        {
            found.push_back({i + 1, end});
        }
    }
    return found;
}

} // namespace

uint64_t Random::Next()
{
    // splitmix64
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

std::vector<std::string> ListFiles(const std::string& resDir)
{
    std::vector<std::string> files;
    std::error_code error;
    for (fs::recursive_directory_iterator it(resDir, error), end; !error && it != end; it.increment(error))
    {
        if (it->is_regular_file() && it->path().filename() != "README.md")
        {
            files.push_back(fs::relative(it->path(), resDir).generic_string());
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

std::string DamageText(const std::string& text, bool binary, Random& random, std::string& what, uint64_t turn)
{
    if (binary)
    {
        const uint64_t cut = turn > 0 ? (turn - 1) % 2 : random.Below(2);
        return cut == 0 ? Cut(text, random, what) : CutEnd(text, random, what);
    }
    // 0 and 1 a number, 2 a piece dropped, 3 a cut, 4 a few bytes off the end, 5 a stray
    // byte, 6 a yes or no in other words; a kind the text gives no place for is a cut.
    const size_t kind = turn > 0 ? static_cast<size_t>((turn - 1) % 7) : random.Below(7);
    if (kind == 4)
    {
        return CutEnd(text, random, what);
    }
    if (kind == 5)
    {
        return Stray(text, random, what);
    }
    if (kind == 6)
    {
        const auto words = BoolTexts(text);
        if (!words.empty())
        {
            // In turn, the words in the file's order: a file's first yes or no (often the
            // one that matters most) is met first.
            const auto word = words[turn > 0 ? static_cast<size_t>((turn - 1) / 7 % words.size())
                                             : random.Below(words.size())];
            const std::string value = kWords[random.Below(sizeof kWords / sizeof kWords[0])];
            what = "word " + text.substr(word.first, word.second - word.first) + " at byte " +
                   std::to_string(word.first) + " made \"" + value + "\"";
            return text.substr(0, word.first) + value + text.substr(word.second);
        }
    }
    if (kind <= 1)
    {
        const auto numbers = Numbers(text);
        if (!numbers.empty())
        {
            const auto number = numbers[random.Below(numbers.size())];
            const std::string value = kNumbers[random.Below(sizeof kNumbers / sizeof kNumbers[0])];
            const std::string old = text.substr(number.first, number.second - number.first);
            std::ostringstream line;
            line << "number " << old << " at byte " << number.first << " made " << value;
            what = line.str();
            return text.substr(0, number.first) + value + text.substr(number.second);
        }
    }
    if (kind == 2)
    {
        const bool xml = text.find('<') != std::string::npos;
        const auto parts = xml ? Elements(text) : Lines(text);
        if (!parts.empty())
        {
            const auto part = parts[random.Below(parts.size())];
            std::string first = text.substr(part.first, std::min<size_t>(part.second - part.first, 40));
            std::replace(first.begin(), first.end(), '\n', ' ');
            what = std::string(xml ? "element" : "line") + " at byte " + std::to_string(part.first) +
                   " dropped (\"" + first + "\")";
            return text.substr(0, part.first) + text.substr(part.second);
        }
    }
    return Cut(text, random, what);
}

bool DamageTree(const std::string& resDir, uint64_t seed, Damage& damage)
{
    const std::vector<std::string> files = ListFiles(resDir);
    if (files.empty())
    {
        damage.what = "no files below " + resDir;
        return false;
    }
    // Seeds in a row take the files in turn, so as many seeds as files reach every one.
    return DamageFile(resDir, files[seed % files.size()], seed, damage);
}

bool DamageFile(const std::string& resDir, const std::string& file, uint64_t seed, Damage& damage)
{
    damage.file = file;
    // The file's name goes into the draw, so seed 1 damages each file its own way.
    uint64_t name = 1469598103934665603ull;
    for (char c : file)
    {
        name = (name ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    }
    Random random(seed ^ name);
    // Seeds in a row take the kinds in turn, from a place of the file's own.
    const std::string path = resDir + "/" + damage.file;
    if (!fs::is_regular_file(path))
    {
        damage.what = "no file " + path;
        return false;
    }
    std::string text;
    {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream all;
        all << in.rdbuf();
        text = all.str();
    }
    const std::string damaged = DamageText(text, IsBinary(damage.file), random, damage.what, seed + name % 7);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << damaged;
    if (!out)
    {
        damage.what = "cannot write " + path;
        return false;
    }
    return true;
}

} // namespace Mutation
