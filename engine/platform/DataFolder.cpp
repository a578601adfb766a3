/*
 * Finds the folder whose res directory the program reads and makes it the working directory.
 * ChangeToDataFolder passes the executable's path to FindDataFolder, which returns the first
 * candidate that holds res. An empty answer means either "already here" or "found nowhere", so the
 * working directory is tested once more at the end.
 */
#include "engine/platform/DataFolder.h"

#include <filesystem>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace Tamrik
{
namespace Platform
{

namespace
{

namespace fs = std::filesystem;

bool HoldsRes(const fs::path& folder)
{
    std::error_code error;
    // With an error code, a folder that cannot be examined answers false instead of throwing.
    return fs::is_directory(folder / "res", error);
}

} // namespace

std::string FindDataFolder(const std::string& executablePath, const std::string& installedDataFolder)
{
    if (HoldsRes("."))
    {
        return "";
    }
    std::vector<fs::path> candidates;
    if (!executablePath.empty())
    {
        const fs::path folder = fs::path(executablePath).parent_path();
        // For /opt/x/bin/game the three are /opt/x/share/brellomar, /opt/x/bin and /opt/x.
        candidates.push_back(folder / ".." / "share" / "brellomar");
        candidates.push_back(folder);
        candidates.push_back(folder / "..");
    }
    if (!installedDataFolder.empty())
    {
        candidates.push_back(installedDataFolder);
    }
    for (const fs::path& candidate : candidates)
    {
        std::error_code error;
        // The executable's path is a resolved one, so ".." may be taken lexically.
        const fs::path absolute = fs::absolute(candidate, error).lexically_normal();
        if (!error && HoldsRes(absolute))
        {
            std::string normal = absolute.string();
            // Normalising "/opt/x/bin/.." leaves "/opt/x/"; the size test keeps a bare "/" whole.
            if (normal.size() > 1 && normal.back() == '/')
            {
                normal.pop_back();
            }
            return normal;
        }
    }
    return "";
}

std::string GetExecutablePath()
{
    std::error_code error;
    const fs::path path = fs::read_symlink("/proc/self/exe", error);
    return error ? std::string() : path.string();
}

bool ChangeToDataFolder(const std::string& installedDataFolder)
{
    const std::string folder = FindDataFolder(GetExecutablePath(), installedDataFolder);
    if (!folder.empty() && chdir(folder.c_str()) != 0)
    {
        return false;
    }
    return HoldsRes(".");
}

} // namespace Platform
} // namespace Tamrik
