// Level files through the file system, loaded by the tile system with its level objects
// and unloaded. (Lighting is the frame's work, not the loader's, and would take most of
// each run.) Tile sets have the shipped files' tile sizes and counts, read
// from their ".ts" files and images without a texture.

#include "engine/core/EngineCore.h"
#include "engine/core/GameObjectManager.h"
#include "engine/core/ResourceManager.h"
#include "engine/world/WorldComponents.h"
#include "engine/world/physics/TileCollision.h"
#include "engine/world/render/PngImage.h"
#include "engine/world/render/TileSet.h"
#include "engine/world/tiles/TileSystem.h"
#include "tests/fuzz/FuzzSupport.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace
{

std::map<std::string, Tamrik::TileSetMetrics> gTileSets;

void ReadShippedTileSets()
{
    namespace fs = std::filesystem;
    const fs::path res = fs::path(BRELLOMAR_SOURCE_DIR) / "res";
    // Sorted, so that of two images of one name the same is taken on every machine.
    std::vector<fs::path> found;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(res / "images"))
    {
        found.push_back(entry.path());
    }
    std::sort(found.begin(), found.end());
    std::map<std::string, fs::path> images;
    for (const fs::path& path : found)
    {
        images.emplace(path.filename().string(), path);
    }
    for (const fs::directory_entry& entry : fs::directory_iterator(res / "tilesets"))
    {
        Tamrik::TileSet tileSet(entry.path().string());
        auto image = images.find(tileSet.GetTextureName());
        if (image == images.end())
        {
            continue;
        }
        std::ifstream file(image->second, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        Tamrik::PngImage png;
        if (!Tamrik::DecodePng(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), &png))
        {
            continue;
        }
        Tamrik::TileSetMetrics metrics;
        metrics.tileWidth = tileSet.GetTileWidth();
        metrics.tileHeight = tileSet.GetTileHeight();
        metrics.tileCount = metrics.tileWidth > 0 && metrics.tileHeight > 0
                                ? (png.width / metrics.tileWidth) * (png.height / metrics.tileHeight)
                                : 1;
        gTileSets[entry.path().filename().string()] = metrics;
    }
}

bool LookUp(const std::string& name, Tamrik::TileSetMetrics& metrics)
{
    auto found = gTileSets.find(name);
    if (found == gTileSets.end())
    {
        return false;
    }
    metrics = found->second;
    return true;
}

// Every palette key of the shipped levels names one of two small objects: a light and a
// crate with properties and a tile collider.
void WritePalette()
{
    std::ostringstream palette;
    palette << "<Palette><PTypes>";
    for (int key = 1; key <= 40; ++key)
    {
        palette << "<pair><key>" << key << "</key><value>" << (key % 2 ? "lamp.gobj" : "crate.gobj")
                << "</value></pair>";
    }
    palette << "</PTypes></Palette>";
    FuzzSupport::WriteFile("res/scripts/palettes/PrototypePalette.pal", palette.str());
    FuzzSupport::WriteFile("res/prototypes/lamp.gobj",
                           "<Object><Name>lamp</Name><Transform/><LightEmitter><Radius>40</Radius>"
                           "<AngleSpread>360</AngleSpread></LightEmitter></Object>");
    FuzzSupport::WriteFile(
        "res/prototypes/crate.gobj",
        "<Object><Name>crate</Name><Transform/><PropertiesComponent/><TileCollider/></Object>");
}

struct World
{
    Tamrik::EngineCore core;
    Tamrik::GameObjectManager* objects = nullptr;
    Tamrik::TileSystem* tiles = nullptr;

    World()
    {
        objects = new Tamrik::GameObjectManager();
        Tamrik::RegisterWorldComponents(*objects);
        core.AddSystem(objects);
        core.AddSystem(new Tamrik::ResourceManager());
        core.AddSystem(new Tamrik::TileCollision());
        tiles = new Tamrik::TileSystem();
        tiles->SetTileSetLookup(&LookUp);
        core.AddSystem(tiles);
        core.Initialize();
    }
    ~World() { core.Shutdown(); }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static World* world = []
    {
        FuzzSupport::WorkFolder();
        ReadShippedTileSets();
        WritePalette();
        return new World();
    }();
    FuzzSupport::WriteFile("res/scripts/levels/fuzz.map", data, size);
    Tamrik::TileSystem::LoadTileMap("res/scripts/levels/fuzz.map");
    Tamrik::TileSystem::RestoreSavedPositions();
    world->tiles->UnloadTileMap();
    world->objects->DestroyAll();
    return 0;
}
