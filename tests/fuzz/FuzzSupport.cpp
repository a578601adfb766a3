/*
 * Gives fuzz targets a private folder to work in, files inside it, and the program's binding
 * tables. WorkFolder makes the folder and enters it on the first call; both WriteFile forms and
 * CopyFromRes go through it, so their relative target paths land there. When the folder can't be
 * made or a file can't be opened or written, the process aborts rather than run on the wrong
 * input.
 */
#include "tests/fuzz/FuzzSupport.h"

#include "engine/core/CoreBindings.h"
#include "engine/ui/UiBindings.h"
#include "engine/ui/UiRegistration.h"
#include "engine/world/WorldBindings.h"
#include "game/actors/ActorBindings.h"
#include "game/flow/GameBindings.h"
#include "game/flow/scenes/SceneHandlers.h"

#include <cstdio>
#include <cstdlib>
#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

namespace FuzzSupport
{

namespace
{

// Empty until the folder is made and entered, which is how WorkFolder knows to act just once.
std::string gFolder;

// Gives 0 even when the removal fails, because nftw stops at any other value.
int RemoveEntry(const char* path, const struct stat*, int, struct FTW*)
{
    std::remove(path);
    return 0;
}

void RemoveFolder()
{
    if (!gFolder.empty())
    {
        // Leave the folder before removing it, so nothing still points inside.
        if (chdir("/tmp") == 0)
        {
            // FTW_DEPTH hands over a folder after its contents, as only an empty one can be
            // removed; FTW_PHYS keeps the walk from following symbolic links out of the tree.
            nftw(gFolder.c_str(), RemoveEntry, 16, FTW_DEPTH | FTW_PHYS);
        }
    }
}

void MakeParents(const std::string& path)
{
    for (std::size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1))
    {
        // "res/ui/a.skn" makes "res", then "res/ui". The result is ignored, since mkdir also fails
        // for a folder that exists already; a real failure shows when the file is opened.
        mkdir(path.substr(0, slash).c_str(), 0700);
    }
}

} // namespace

const std::string& WorkFolder()
{
    if (gFolder.empty())
    {
        // Memory-backed when there is such a file system: a disk file rewritten for
        // every input would make the disk the bottleneck.
        struct stat shm;
        const bool memory =
            stat("/dev/shm", &shm) == 0 && S_ISDIR(shm.st_mode) && access("/dev/shm", W_OK) == 0;
        char pattern[64];
        std::snprintf(pattern, sizeof pattern, "%s/brellomar-fuzz-XXXXXX", memory ? "/dev/shm" : "/tmp");
        // mkdtemp writes the chosen name over the X's, so pattern holds the real path from here
        // on.
        if (mkdtemp(pattern) == nullptr || chdir(pattern) != 0)
        {
            std::perror("fuzz work folder");
            std::abort();
        }
        gFolder = pattern;
        mkdir("res", 0700);
        std::atexit(RemoveFolder);
    }
    return gFolder;
}

void WriteFile(const std::string& path, const std::uint8_t* data, std::size_t size)
{
    WorkFolder();
    MakeParents(path);
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
    {
        std::perror(path.c_str());
        std::abort();
    }
    // Empty input skips fwrite and leaves an empty file.
    if (size > 0 && std::fwrite(data, 1, size, file) != size)
    {
        std::abort();
    }
    std::fclose(file);
}

void WriteFile(const std::string& path, const std::string& text)
{
    WriteFile(path, reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
}

void CopyFromRes(const std::string& resPath, const std::string& path)
{
    const std::string source = std::string(BRELLOMAR_SOURCE_DIR) + "/res/" + resPath;
    std::FILE* file = std::fopen(source.c_str(), "rb");
    if (file == nullptr)
    {
        std::perror(source.c_str());
        std::abort();
    }
    std::string content;
    char buffer[4096];
    std::size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0)
    {
        content.append(buffer, got);
    }
    std::fclose(file);
    WriteFile(path, content);
}

void BuildBindingsOnce()
{
    static bool built = false;
    if (built)
    {
        return;
    }
    built = true;
    Tamrik::BuildCoreBindingTables();
    Tamrik::BuildWorldBindingTables();
    Tamrik::BuildUiBindingTables();
    Morv::BuildGameFlowBindingTables();
    Morv::BuildGameSceneBindingTables();
    Morv::BuildActorBindingTables();
    Tamrik::RegisterUiBuilders();
    Morv::RegisterGameSceneHandlers();
}

} // namespace FuzzSupport
