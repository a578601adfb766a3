#pragma once

#include <set>
#include <string>
#include <utility>
#include <vector>

namespace Tamrik
{

// Depth-first walk of a resource folder that yields files only. The entries of each
// folder are visited sorted by name (byte order), so every machine walks a tree the same
// way; a folder is entered where it stands among its siblings. Entries whose name starts
// with '.' are skipped, folders and files alike. A folder reached a second time (through
// a link) is not walked again, so a link loop cannot trap the walk.
class ResFileIterator
{
public:
    explicit ResFileIterator(const std::string& root);

    bool IsDone() const { return done_; }
    // The folder of the current file with a trailing '/', starting with the root.
    const std::string& GetFolder() const { return folder_; }
    // The current file's leaf name.
    const std::string& GetName() const { return name_; }
    std::string GetPath() const { return folder_ + name_; }

    void Next();

private:
    struct Level
    {
        std::string folder; // with trailing '/'
        std::vector<std::string> names;
        size_t next = 0;
    };

    // Pushes the folder when it can be listed and was not walked before.
    void Enter(const std::string& path);

    std::vector<Level> stack_;
    std::set<std::pair<unsigned long long, unsigned long long>> entered_;
    std::string folder_;
    std::string name_;
    bool done_ = false;
};

} // namespace Tamrik
