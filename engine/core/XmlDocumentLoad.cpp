#include "engine/core/XmlDocumentLoad.h"

#include <tinyxml.h>

#include <sys/stat.h>

#include <exception>

namespace Tamrik
{

bool LoadXmlDocument(TiXmlDocument& document, const std::string& path)
{
    struct stat info;
    if (path.empty() || stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return false;
    try
    {
        return document.LoadFile(path);
    }
    catch (const std::exception&)
    {
        document.Clear();
        return false;
    }
}

} // namespace Tamrik
