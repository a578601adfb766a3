#include "engine/core/XmlDocumentLoad.h"

#include <tinyxml.h>

#include <sys/stat.h>

#include <cstring>
#include <exception>
#include <fstream>
#include <vector>

namespace Tamrik
{

namespace
{

// More than the longest character TinyXML reads at once (four bytes of UTF-8).
constexpr std::size_t TerminatorBytes = 16;

// Whether elements nest deeper than MaxXmlDepth anywhere in the text. It errs towards
// deeper: every '<' that starts no end tag, comment, declaration or CDATA counts as an
// element, so text that TinyXML could only reject anyway may be refused here first.
bool NestsTooDeep(const std::vector<char>& text, std::size_t size)
{
    const auto skipPast = [&text, size](std::size_t from, const char* end) -> std::size_t
    {
        const std::size_t length = std::strlen(end);
        for (std::size_t i = from; i + length <= size; ++i)
        {
            if (std::memcmp(&text[i], end, length) == 0)
            {
                return i + length;
            }
        }
        return size;
    };
    int depth = 0;
    std::size_t i = 0;
    while (i < size)
    {
        if (text[i] != '<')
        {
            ++i;
            continue;
        }
        const char next = i + 1 < size ? text[i + 1] : '\0';
        if (next == '/')
        {
            depth = depth > 0 ? depth - 1 : 0;
            i = skipPast(i + 2, ">");
        }
        else if (next == '?')
        {
            i = skipPast(i + 2, "?>");
        }
        else if (next == '!')
        {
            const bool comment = i + 4 <= size && std::memcmp(&text[i], "<!--", 4) == 0;
            const bool data = i + 9 <= size && std::memcmp(&text[i], "<![CDATA[", 9) == 0;
            i = comment ? skipPast(i + 4, "-->") : data ? skipPast(i + 9, "]]>") : skipPast(i + 2, ">");
        }
        else
        {
            if (++depth > MaxXmlDepth)
            {
                return true;
            }
            // The tag runs to the first '>' outside quotes; "/>" closes it at once.
            char quote = '\0';
            char last = '\0';
            for (++i; i < size; ++i)
            {
                const char c = text[i];
                if (quote != '\0')
                {
                    quote = c == quote ? '\0' : quote;
                }
                else if (c == '"' || c == '\'')
                {
                    quote = c;
                }
                else if (c == '>')
                {
                    break;
                }
                last = c;
            }
            if (last == '/' && i < size)
            {
                --depth;
            }
            ++i;
        }
    }
    return false;
}

} // namespace

bool ParseXmlDocument(TiXmlDocument& document, const char* data, std::size_t size)
{
    try
    {
        document.Clear();
        if (data == nullptr || size > MaxXmlFileBytes)
        {
            return false;
        }
        std::vector<char> text;
        text.reserve(size + TerminatorBytes);
        for (std::size_t i = 0; i < size; ++i)
        {
            if (data[i] == '\r')
            {
                text.push_back('\n');
                if (i + 1 < size && data[i + 1] == '\n')
                {
                    ++i;
                }
            }
            else
            {
                text.push_back(data[i]);
            }
        }
        const std::size_t length = text.size();
        if (NestsTooDeep(text, length))
        {
            return false;
        }
        text.insert(text.end(), TerminatorBytes, '\0');
        document.Parse(text.data(), nullptr, TIXML_DEFAULT_ENCODING);
        if (document.Error())
        {
            document.Clear(); // no caller may see half a document
            return false;
        }
        return true;
    }
    catch (const std::exception&)
    {
        document.Clear();
        return false;
    }
}

bool LoadXmlDocument(TiXmlDocument& document, const std::string& path)
{
    document.Clear();
    struct stat info;
    if (path.empty() || stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode) ||
        static_cast<unsigned long long>(info.st_size) > MaxXmlFileBytes)
    {
        return false;
    }
    std::vector<char> bytes;
    try
    {
        std::ifstream file(path, std::ios::binary);
        if (!file)
        {
            return false;
        }
        bytes.resize(static_cast<std::size_t>(info.st_size));
        file.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // A file that changed size since the stat is read as far as it goes.
        bytes.resize(static_cast<std::size_t>(file.gcount()));
    }
    catch (const std::exception&)
    {
        return false;
    }
    document.SetValue(path); // as TinyXML's own loading names the document
    return ParseXmlDocument(document, bytes.data(), bytes.size());
}

} // namespace Tamrik
