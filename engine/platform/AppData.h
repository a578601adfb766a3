#pragma once

#include <string>

namespace Tamrik
{
namespace Platform
{

// The per-user folder for local application data: $XDG_DATA_HOME when it is set and
// absolute, else $HOME/.local/share when HOME is absolute; "" when neither gives a
// usable base (the file-system root itself is never one). No trailing '/'.
std::string GetLocalAppDataFolder();

// base + '/' + name, with no doubled '/' between them.
std::string JoinPath(const std::string& base, const std::string& name);

// Creates the folder and any missing parents, each with mode 0700. True when the folder
// exists afterwards. An empty path or the root is refused, so a missing base never
// leads to folders at the top of the file system.
bool CreateDirectoryTree(const std::string& path);

} // namespace Platform
} // namespace Tamrik
