#include "engine/core/XmlDocumentLoad.h"

#include <tinyxml.h>

#include <sys/stat.h>

#include <exception>
#include <fstream>
#include <vector>

namespace Tamrik
{

namespace
{

// More than the longest character TinyXML reads at once (four bytes of UTF-8).
constexpr std::size_t TerminatorBytes = 16;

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
