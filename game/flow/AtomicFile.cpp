/*
 * Saves a file in steps whose order carries the guarantee: clear leftovers, write and flush a
 * uniquely named sibling, close it, rename it, then flush the folder. XML documents are printed to
 * memory first and take the same path. Two writes to one path must not overlap, because each
 * begins by removing the other's temporary files.
 */
#include "game/flow/AtomicFile.h"

#include <tinyxml.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <dirent.h>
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
        // A write may accept only part of the data: if 4 of 10 bytes go out, the loop continues
        // with the other 6. An interrupted call is simply repeated.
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

// Gives "saves" for "saves/a.xml", "." for "a.xml" and "/" for "/a.xml".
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

constexpr char kTemporarySuffix[] = ".tmp-";
constexpr size_t kTemporaryNameChars = 6; // the XXXXXX that mkstemp fills in

std::string LeafOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool IsTemporaryOf(const std::string& name, const std::string& leaf)
{
    const std::string prefix = leaf + kTemporarySuffix;
    // The exact length protects similar names: for "a.xml", "a.xml.tmp-Ab12Cd" matches but
    // "a.xml.tmp-old" does not.
    if (name.size() != prefix.size() + kTemporaryNameChars || name.compare(0, prefix.size(), prefix) != 0)
    {
        return false;
    }
    for (size_t i = prefix.size(); i < name.size(); ++i)
    {
        if (!std::isalnum(static_cast<unsigned char>(name[i])))
        {
            return false;
        }
    }
    return true;
}

// A kill between creating the temporary file and the rename leaves it behind; left alone,
// such files pile up until the disk is full.
void RemoveLeftoverTemporaries(const std::string& path)
{
    const std::string folder = FolderOf(path);
    const std::string leaf = LeafOf(path);
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr)
    {
        return;
    }
    // Names are gathered first and deleted after the folder is closed, so the listing does not
    // change while it is being read.
    std::vector<std::string> leftovers;
    while (const dirent* entry = ::readdir(dir))
    {
        if (IsTemporaryOf(entry->d_name, leaf))
        {
            leftovers.push_back(folder + "/" + entry->d_name);
        }
    }
    ::closedir(dir);
    for (const std::string& leftover : leftovers)
    {
        struct stat info;
        // lstat does not follow links, so a link or folder that happens to bear such a name stays.
        if (::lstat(leftover.c_str(), &info) == 0 && S_ISREG(info.st_mode))
        {
            ::unlink(leftover.c_str());
        }
    }
}

} // namespace

bool WriteFileAtomically(const std::string& path, const std::string& contents)
{
    if (path.empty() || path.back() == '/')
    {
        return false;
    }
    RemoveLeftoverTemporaries(path);
    // mkstemp writes the chosen name into its argument, so it needs a writable, null-terminated
    // buffer.
    std::vector<char> name(path.begin(), path.end());
    const std::string suffix = std::string(kTemporarySuffix) + std::string(kTemporaryNameChars, 'X');
    name.insert(name.end(), suffix.begin(), suffix.end());
    name.push_back('\0');

    const int fd = ::mkstemp(name.data());
    if (fd < 0)
    {
        return false;
    }
    bool ok = WriteAll(fd, contents) && ::fsync(fd) == 0;
    // The close stands first so that it runs even after a failed write; its own failure counts
    // too.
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
