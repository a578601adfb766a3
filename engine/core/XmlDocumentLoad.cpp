#include "engine/core/XmlDocumentLoad.h"

#include "engine/platform/RefusedFile.h"

#include <tinyxml.h>

#include <sys/stat.h>

#include <algorithm>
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

bool Refused(const std::string& path, const std::string& reason)
{
    Platform::ReportRefusedFile(path, reason);
    return false;
}

} // namespace

bool ParseXmlDocument(TiXmlDocument& document, const char* data, std::size_t size, std::string* reason)
{
    std::string ignored;
    std::string& why = reason != nullptr ? *reason : ignored;
    try
    {
        document.Clear();
        if (data == nullptr || size == 0 || size > MaxXmlFileBytes)
        {
            why = size > MaxXmlFileBytes ? "larger than 16 MB" : "empty file";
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
            why = "elements nested deeper than 256";
            return false;
        }
        text.insert(text.end(), TerminatorBytes, '\0');
        const char* end = document.Parse(text.data(), nullptr, TIXML_DEFAULT_ENCODING);
        if (document.Error())
        {
            why = std::string("not well-formed XML (") + document.ErrorDesc() +
                  (document.ErrorRow() > 0 ? ", line " + std::to_string(document.ErrorRow()) : std::string()) + ")";
            document.Clear(); // no caller may see half a document
            return false;
        }
        // TinyXML stops without a word at text outside every element (a stray byte after the
        // declaration) and keeps only what came before it, which may be nothing at all.
        // Padding of NUL bytes or blanks after the last element is no text.
        const std::size_t stop = end != nullptr && end >= text.data()
                                     ? std::min(static_cast<std::size_t>(end - text.data()), length)
                                     : length;
        const auto isText = [](char c) { return c != '\0' && c != ' ' && c != '\t' && c != '\n'; };
        if (std::any_of(text.begin() + static_cast<std::ptrdiff_t>(stop),
                        text.begin() + static_cast<std::ptrdiff_t>(length), isText))
        {
            const auto line =
                std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(stop), '\n') + 1;
            why = "not well-formed XML (text outside the root element, line " + std::to_string(line) + ")";
            document.Clear();
            return false;
        }
        if (document.RootElement() == nullptr)
        {
            why = "no root element";
            document.Clear();
            return false;
        }
        return true;
    }
    catch (const std::exception&)
    {
        why = "no memory to read it";
        document.Clear();
        return false;
    }
}

bool LoadXmlDocument(TiXmlDocument& document, const std::string& path)
{
    document.Clear();
    struct stat info;
    if (path.empty() || stat(path.c_str(), &info) != 0)
    {
        return false;
    }
    if (!S_ISREG(info.st_mode) || static_cast<unsigned long long>(info.st_size) > MaxXmlFileBytes)
    {
        return Refused(path, S_ISREG(info.st_mode) ? "larger than 16 MB" : "not a regular file");
    }
    std::vector<char> bytes;
    try
    {
        std::ifstream file(path, std::ios::binary);
        if (!file)
        {
            return Refused(path, "cannot be read");
        }
        bytes.resize(static_cast<std::size_t>(info.st_size));
        file.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // A file that changed size since the stat is read as far as it goes.
        bytes.resize(static_cast<std::size_t>(file.gcount()));
    }
    catch (const std::exception&)
    {
        return Refused(path, "cannot be read");
    }
    document.SetValue(path); // as TinyXML's own loading names the document
    std::string reason;
    return ParseXmlDocument(document, bytes.data(), bytes.size(), &reason) || Refused(path, reason);
}

} // namespace Tamrik
