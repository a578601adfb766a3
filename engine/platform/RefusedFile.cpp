#include "engine/platform/RefusedFile.h"

#include <cstdio>
#include <set>
#include <unistd.h>

namespace Tamrik::Platform
{

namespace
{

// Made on first use and never destroyed: loaders may still refuse files while the
// program's statics die.
std::set<std::string>& Reported()
{
    static std::set<std::string>* reported = new std::set<std::string>();
    return *reported;
}

// Relative names are taken from the working directory, so that a file is one file however
// it was named, and two folders' files of one name are two.
std::string KeyOf(const std::string& path)
{
    if (!path.empty() && path[0] == '/')
    {
        return path;
    }
    char folder[4096];
    if (::getcwd(folder, sizeof folder) == nullptr)
    {
        return path;
    }
    return std::string(folder) + "/" + path;
}

} // namespace

bool ReportRefusedFile(const std::string& path, const std::string& reason)
{
    if (!Reported().insert(KeyOf(path)).second)
    {
        return false;
    }
    std::fprintf(stderr, "brellomar: %s: %s\n", path.c_str(), reason.c_str());
    return true;
}

} // namespace Tamrik::Platform
