// Loading the largest level of the shipped res tree (the largest file in
// res/scripts/levels, picked when the program starts) the way the game changes levels:
// the old map and its objects go, the new map, its objects and everything built from it
// come. The whole program runs on the null GL device, so the figure is our code's alone;
// the window still needs an X display. Target: at most 15 ms a load and no more than a few
// thousand allocations (the counters give the count of operator new calls of one load).
#include "engine/core/EngineCore.h"
#include "engine/core/GameObjectManager.h"
#include "engine/core/HiResTimer.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/handlers/UiNavigation.h"
#include "engine/world/render/GlDevice.h"
#include "engine/world/tiles/TileSystem.h"
#include "game/flow/GameSystem.h"
#include "game/flow/Options.h"
#include "game/program/Program.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <new>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

// Allocations of the loading thread only, while counting.
std::atomic<long> gAllocations{0};
long gFirstLoad = 0;
thread_local bool tCounting = false;

void* Allocate(size_t size)
{
    if (tCounting)
    {
        gAllocations.fetch_add(1, std::memory_order_relaxed);
    }
    if (void* p = std::malloc(size > 0 ? size : 1))
    {
        return p;
    }
    throw std::bad_alloc();
}

} // namespace

void* operator new(size_t size) { return Allocate(size); }
void* operator new[](size_t size) { return Allocate(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }
void operator delete[](void* p, size_t) noexcept { std::free(p); }

namespace
{

// The largest level file; of equal sizes the first by name, whatever order the folder
// lists them in.
std::string LargestLevel(const std::string& folder)
{
    std::string best;
    off_t bestSize = -1;
    DIR* dir = opendir(folder.c_str());
    if (dir == nullptr)
    {
        return best;
    }
    while (const dirent* entry = readdir(dir))
    {
        const std::string name = entry->d_name;
        if (name.size() < 5 || name.compare(name.size() - 4, 4, ".map") != 0)
        {
            continue;
        }
        struct stat info;
        if (stat((folder + "/" + name).c_str(), &info) != 0)
        {
            continue;
        }
        if (info.st_size > bestSize || (info.st_size == bestSize && name < best))
        {
            best = name;
            bestSize = info.st_size;
        }
    }
    closedir(dir);
    return best;
}

// The program, started once for all the runs of the benchmark.
struct Program
{
    Morv::ProgramSystems systems;
    Tamrik::NullGlDevice device;
    Tamrik::GlDevice* previous = nullptr;
    std::string level;
    std::string path;
    bool inList = false;
    std::string listLevel; // the largest of the game's level list
    std::string error;

    Program()
    {
        const char* display = std::getenv("DISPLAY");
        if (display == nullptr || display[0] == '\0')
        {
            error = "needs an X display for the window";
            return;
        }
        if (chdir(BRELLOMAR_SOURCE_DIR) != 0)
        {
            error = "no source tree";
            return;
        }
        level = LargestLevel("res/scripts/levels");
        if (level.empty())
        {
            error = "no level in res/scripts/levels";
            return;
        }
        path = "res/scripts/levels/" + level;
        if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_NOPARACHUTE) != 0)
        {
            error = "no video";
            return;
        }
        previous = Tamrik::GlDevice::Install(&device);
        // The menus' navigation pauses the thread each frame; that is no part of a load.
        Tamrik::UiNavigation::SetSleepFunction([](unsigned) {});
        Morv::BuildProgramTables();
        Morv::ProgramSetup setup;
        setup.options = Morv::Options{0, 0, false, false};
        systems = Morv::BuildProgram(std::move(setup));
        systems.core->Initialize();
        off_t listSize = -1;
        for (const std::string& id : systems.game->GetLevelList())
        {
            inList = inList || id == level;
            struct stat info;
            if (stat(("res/scripts/levels/" + id).c_str(), &info) == 0 && info.st_size > listSize)
            {
                listLevel = id;
                listSize = info.st_size;
            }
        }
    }

    ~Program()
    {
        if (systems.core != nullptr)
        {
            systems.core->Shutdown();
            delete systems.core;
            Tamrik::GlDevice::Install(previous == &device ? nullptr : previous);
        }
        if (SDL_WasInit(SDL_INIT_VIDEO) != 0)
        {
            SDL_Quit();
        }
    }

    // A level of the game's list is loaded the game's way, by the next frame; another one
    // (a demonstration level) as the game builds a level, then a frame.
    void Load() { Load(level, path, inList); }

    void Load(const std::string& level, const std::string& path, bool inList)
    {
        if (inList)
        {
            systems.game->SetCurrentLevel(level);
            systems.game->RequestLevelLoad();
        }
        else
        {
            systems.tiles->UnloadTileMap();
            systems.objects->DestroyAll();
            Tamrik::TileSystem::LoadTileMap(path);
            systems.core->InvokeOnSystems("OnLevelLoaded", Tamrik::EmptyArgs());
        }
        systems.core->RunFrame();
    }
};

Program* gProgram = nullptr;

void BM_LoadLargestLevel(benchmark::State& state)
{
    Program& program = *gProgram;
    if (!program.error.empty())
    {
        state.SkipWithError(program.error.c_str());
        return;
    }
    long counted = 0;
    for (auto _ : state)
    {
        gAllocations = 0;
        tCounting = true;
        program.Load();
        tCounting = false;
        counted += gAllocations.load();
    }
    state.counters["allocations"] =
        static_cast<double>(counted) / static_cast<double>(state.iterations() > 0 ? state.iterations() : 1);
    state.counters["first_load_allocations"] = static_cast<double>(gFirstLoad);
    state.counters["objects"] = static_cast<double>(program.systems.objects->GetObjects().GetObjectCount());
    struct stat info;
    state.counters["file_bytes"] = stat(program.path.c_str(), &info) == 0 ? static_cast<double>(info.st_size) : 0.0;
    state.SetLabel(program.level + (program.inList ? "" : " (not in the level list)"));
}
BENCHMARK(BM_LoadLargestLevel)->Unit(benchmark::kMillisecond);

// The largest level of the game's list, loaded the game's way (the HUD, the music and
// the level's broadcast with it).
void BM_LoadLargestListedLevel(benchmark::State& state)
{
    Program& program = *gProgram;
    if (!program.error.empty() || program.listLevel.empty())
    {
        state.SkipWithError(program.error.empty() ? "the level list is empty" : program.error.c_str());
        return;
    }
    const std::string path = "res/scripts/levels/" + program.listLevel;
    long counted = 0;
    for (auto _ : state)
    {
        gAllocations = 0;
        tCounting = true;
        program.Load(program.listLevel, path, true);
        tCounting = false;
        counted += gAllocations.load();
    }
    state.counters["allocations"] =
        static_cast<double>(counted) / static_cast<double>(state.iterations() > 0 ? state.iterations() : 1);
    state.counters["objects"] = static_cast<double>(program.systems.objects->GetObjects().GetObjectCount());
    state.SetLabel(program.listLevel);
}
BENCHMARK(BM_LoadLargestListedLevel)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    Program program;
    gProgram = &program;
    if (program.error.empty())
    {
        // The first load, as a player's first level: everything the level needs is read.
        gAllocations = 0;
        tCounting = true;
        program.Load();
        tCounting = false;
        gFirstLoad = gAllocations.load();
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    gProgram = nullptr;
    return 0;
}
