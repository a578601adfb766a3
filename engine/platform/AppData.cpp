/*
 * Finds the user's data folder from the environment, joins path pieces and creates folder chains.
 * Finding the folder touches no disk, so the result may not exist until CreateDirectoryTree makes
 * it. An empty string means that no usable folder was found.
 */
#include "engine/platform/AppData.h"

#include <cerrno>
#include <cstdlib>
#include <sys/stat.h>
#include <sys/types.h>

namespace Tamrik
{
namespace Platform
{

namespace
{

std::string TrimTrailingSlashes(std::string path)
{
    // Stopping at one character keeps the root: "/a//" becomes "/a", but "//" becomes "/".
    while (path.size() > 1 && path[path.size() - 1] == '/')
    {
        path.erase(path.size() - 1);
    }
    return path;
}

// An absolute path that is more than the root, without its trailing '/'; "" otherwise.
std::string UsableBase(const char* value)
{
    if (!value || value[0] != '/')
    {
        return "";
    }
    std::string base = TrimTrailingSlashes(value);
    return base == "/" ? "" : base;
}

bool IsDirectory(const std::string& path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

} // namespace

std::string GetLocalAppDataFolder()
{
    std::string base = UsableBase(std::getenv("XDG_DATA_HOME"));
    if (!base.empty())
    {
        return base;
    }
    // A relative or root XDG_DATA_HOME counts as unset and leads here too.
    std::string home = UsableBase(std::getenv("HOME"));
    if (home.empty())
    {
        return "";
    }
    return home + "/.local/share";
}

std::string JoinPath(const std::string& base, const std::string& name)
{
    if (base.empty())
    {
        return name;
    }
    if (name.empty())
    {
        return base;
    }
    bool baseSlash = base[base.size() - 1] == '/';
    bool nameSlash = name[0] == '/';
    // One of the two slashes is dropped: "a/" and "/b" give "a/b".
    if (baseSlash && nameSlash)
    {
        return base + name.substr(1);
    }
    if (baseSlash || nameSlash)
    {
        return base + name;
    }
    return base + "/" + name;
}

bool CreateDirectoryTree(const std::string& path)
{
    std::string target = TrimTrailingSlashes(path);
    if (target.empty() || target == "/")
    {
        return false;
    }
    // Make every prefix that ends before a '/', then the folder itself.
    for (size_t slash = target.find('/', 1); slash != std::string::npos; slash = target.find('/', slash + 1))
    {
        if (target[slash - 1] == '/')
        {
            continue; // doubled separator
        }
        std::string prefix = target.substr(0, slash);
        // mkdir makes one level at a time, so parents come first: "/a/b" makes "/a" here and
        // "/a/b" after the loop. Existing folders keep their mode.
        if (mkdir(prefix.c_str(), 0700) != 0 && errno != EEXIST)
        {
            return false;
        }
    }
    if (mkdir(target.c_str(), 0700) != 0 && errno != EEXIST)
    {
        return false;
    }
    // EEXIST is also reported for a plain file of that name, so this confirms that a folder is
    // there.
    return IsDirectory(target);
}

} // namespace Platform
} // namespace Tamrik
