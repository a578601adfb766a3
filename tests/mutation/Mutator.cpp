#include "tests/mutation/Mutator.h"

#include <algorithm>
#include <cctype>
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

std::string DamageText(const std::string& text, bool binary, Random& random, std::string& what)
{
    const size_t kind = binary ? 2 : random.Below(4);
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
    if (kind == 2 && !binary)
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
    damage.file = files[seed % files.size()];
    Random random(seed);
    const std::string path = resDir + "/" + damage.file;
    std::string text;
    {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream all;
        all << in.rdbuf();
        text = all.str();
    }
    const std::string damaged = DamageText(text, IsBinary(damage.file), random, damage.what);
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
