#include "game/flow/AtomicFile.h"

#include <tinyxml.h>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace Morv
{

namespace
{

bool WriteAll(int fd, const std::string& contents)
{
    const char* data = contents.data();
    size_t left = contents.size();
    while (left > 0)
    {
        const ssize_t written = ::write(fd, data, left);
        if (written < 0)
        {
            if (errno == EINTR)
            {
                continue;
            }
            return false;
        }
        data += written;
        left -= static_cast<size_t>(written);
    }
    return true;
}

std::string FolderOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos)
    {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The rename itself lives in the folder; without this a power cut may forget it.
void SyncFolder(const std::string& folder)
{
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0)
    {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace

bool WriteFileAtomically(const std::string& path, const std::string& contents)
{
    if (path.empty() || path.back() == '/')
    {
        return false;
    }
    std::vector<char> name(path.begin(), path.end());
    const std::string suffix = ".tmp-XXXXXX";
    name.insert(name.end(), suffix.begin(), suffix.end());
    name.push_back('\0');

    const int fd = ::mkstemp(name.data());
    if (fd < 0)
    {
        return false;
    }
    bool ok = WriteAll(fd, contents) && ::fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    if (ok)
    {
        ok = ::rename(name.data(), path.c_str()) == 0;
    }
    if (!ok)
    {
        ::unlink(name.data());
        return false;
    }
    SyncFolder(FolderOf(path));
    return true;
}

bool SaveXmlAtomically(const TiXmlDocument& document, const std::string& path)
{
    TiXmlPrinter printer;
    document.Accept(&printer);
    return WriteFileAtomically(path, printer.Str());
}

} // namespace Morv
