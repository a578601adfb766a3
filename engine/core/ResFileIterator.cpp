/*
 * Walks a folder tree depth first and stops at each regular file. Enter reads one folder whole,
 * sorts it and pushes it as a level; Next takes names from the top level and drops levels that are
 * used up. The constructor already advances to the first file, and an unreadable or empty root
 * leaves the iterator done.
 */
#include "engine/core/ResFileIterator.h"

#include <algorithm>
#include <dirent.h>
#include <sys/stat.h>
#include <sys/types.h>

namespace Tamrik
{

ResFileIterator::ResFileIterator(const std::string& root)
{
    std::string path = root;
    // "data//" becomes "data", while a lone "/" is kept.
    while (path.size() > 1 && path[path.size() - 1] == '/')
    {
        path.erase(path.size() - 1);
    }
    if (!path.empty())
    {
        Enter(path);
    }
    Next();
}

void ResFileIterator::Enter(const std::string& path)
{
    struct stat info;
    if (stat(path.c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
    {
        return;
    }
    std::pair<unsigned long long, unsigned long long> identity(static_cast<unsigned long long>(info.st_dev),
                                                               static_cast<unsigned long long>(info.st_ino));
    // Device and inode identify a folder whatever its path, so a link back to a parent cannot loop
    // and a folder reachable twice is walked once.
    if (!entered_.insert(identity).second)
    {
        return;
    }
    DIR* dir = opendir(path.c_str());
    if (!dir)
    {
        return;
    }
    Level level;
    level.folder = path + "/";
    while (dirent* entry = readdir(dir))
    {
        // Skips "." and ".." along with hidden entries.
        if (entry->d_name[0] != '.')
        {
            level.names.push_back(entry->d_name);
        }
    }
    closedir(dir);
    // std::string compares as unsigned bytes.
    std::sort(level.names.begin(), level.names.end());
    stack_.push_back(std::move(level));
}

void ResFileIterator::Next()
{
    while (!stack_.empty())
    {
        Level& level = stack_.back();
        if (level.next >= level.names.size())
        {
            stack_.pop_back();
            continue;
        }
        std::string name = level.names[level.next++];
        std::string path = level.folder + name;
        struct stat info;
        if (stat(path.c_str(), &info) != 0)
        {
            continue; // vanished, or a broken link
        }
        if (S_ISDIR(info.st_mode))
        {
            Enter(path); // may grow the stack; level is not used afterwards
            continue;
        }
        if (S_ISREG(info.st_mode))
        {
            folder_ = level.folder;
            name_ = name;
            return;
        }
    }
    done_ = true;
    folder_.clear();
    name_.clear();
}

} // namespace Tamrik
