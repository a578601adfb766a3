// The world library's folders stand on each other as CONVENTIONS.md's table of world
// folders says: no file includes a folder above its own, and drawing reads the tile map
// only through its layers.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace
{

const std::string kWorld = "engine/world/";

// What a file of a world folder may include of the world, by prefix after engine/world/;
// the files beside the folders (registration, bindings, connections) may include it all.
struct Floor
{
    const char* folder;
    std::vector<const char*> mayInclude;
};

const std::vector<Floor>& Floors()
{
    static const std::vector<Floor> floors = {
        {"base/", {"base/", "WorldEvents.h"}},
        {"tiles/", {"tiles/", "base/", "WorldEvents.h"}},
        {"audio/", {"audio/", "base/", "WorldEvents.h"}},
        {"render/", {"render/", "base/", "WorldEvents.h", "tiles/TileLayer.h", "tiles/TileMapLayers.h"}},
        {"physics/", {"physics/", "base/", "WorldEvents.h", "tiles/", "render/DebugDraw.h"}},
        {"actions/", {"actions/", "base/", "WorldEvents.h", "tiles/", "audio/", "render/", "physics/"}},
        {"demo/", {"demo/", "base/", "WorldEvents.h", "tiles/", "audio/", "render/", "physics/", "actions/"}},
    };
    return floors;
}

bool StartsWith(const std::string& text, const std::string& prefix)
{
    return text.compare(0, prefix.size(), prefix) == 0;
}

// The first include of a world file (its path from the repository's root) that its floor
// does not allow, with its line; empty when every include may stand.
std::string FirstForbiddenInclude(const std::string& file, const std::string& text)
{
    if (!StartsWith(file, kWorld))
    {
        return "";
    }
    const std::string own = file.substr(kWorld.size());
    const Floor* floor = nullptr;
    for (const Floor& candidate : Floors())
    {
        floor = StartsWith(own, candidate.folder) ? &candidate : floor;
    }
    if (floor == nullptr && own.find('/') != std::string::npos)
    {
        return "a world folder the table does not know";
    }
    std::istringstream lines(text);
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number)
    {
        const size_t hash = line.find_first_not_of(" \t");
        if (hash == std::string::npos || line[hash] != '#')
        {
            continue;
        }
        const size_t word = line.find_first_not_of(" \t", hash + 1);
        const size_t open = line.find('"');
        const size_t close = open == std::string::npos ? open : line.find('"', open + 1);
        if (word == std::string::npos || line.compare(word, 7, "include") != 0 || close == std::string::npos)
        {
            continue; // not an include of ours: angle brackets are the system's
        }
        const std::string target = line.substr(open + 1, close - open - 1);
        const std::string where = "line " + std::to_string(number) + ": " + target;
        if (StartsWith(target, "engine/ui/") || StartsWith(target, "game/") || StartsWith(target, "tests/"))
        {
            return where; // the world stands on the core alone
        }
        if (!StartsWith(target, kWorld) || floor == nullptr)
        {
            continue;
        }
        const std::string inWorld = target.substr(kWorld.size());
        bool allowed = false;
        for (const char* prefix : floor->mayInclude)
        {
            allowed = allowed || StartsWith(inWorld, prefix);
        }
        if (!allowed)
        {
            return where;
        }
    }
    return "";
}

TEST(WorldFloors, NoWorldFileIncludesAFolderAboveItsOwn)
{
    const char* root = std::getenv("BRELLOMAR_SOURCE_DIR");
    const std::filesystem::path repository(root ? root : ".");
    ASSERT_TRUE(std::filesystem::is_directory(repository / kWorld)) << "run from the repository's root";
    int files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(repository / kWorld))
    {
        const std::string extension = entry.path().extension().string();
        if (!entry.is_regular_file() || (extension != ".h" && extension != ".cpp"))
        {
            continue;
        }
        const std::string file = std::filesystem::relative(entry.path(), repository).generic_string();
        std::ifstream in(entry.path(), std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        EXPECT_EQ("", FirstForbiddenInclude(file, text.str())) << file;
        ++files;
    }
    EXPECT_GT(files, 100);
}

TEST(WorldFloors, RefusesAnIncludeThatRunsBackUp)
{
    struct Case
    {
        const char* file;
        const char* text;
        bool refused;
    };
    const Case cases[] = {
        // Tiles ask drawing for nothing by include; drawing reads layers, not the tile system.
        {"engine/world/tiles/TileSystem.cpp", "#include \"engine/world/render/Graphics.h\"\n", true},
        {"engine/world/tiles/TileSystem.cpp", "  #  include \"engine/world/render/TileSet.h\"\n", true},
        {"engine/world/render/GraphicsTileMap.cpp", "#include \"engine/world/tiles/TileSystem.h\"\n", true},
        {"engine/world/render/GraphicsTileMap.cpp", "#include \"engine/world/tiles/TileMapLayers.h\"\n",
         false},
        {"engine/world/render/RenderableTileMap.cpp", "#include \"engine/world/tiles/TileLayer.h\"\n", false},
        // The ground includes nothing above it, and the rooms of one floor not each other.
        {"engine/world/base/Transform.h", "#include \"engine/world/render/Sprite.h\"\n", true},
        {"engine/world/base/ZDepth.cpp", "#include \"engine/world/WorldEvents.h\"\n", false},
        {"engine/world/audio/SoundSystem.cpp", "#include \"engine/world/tiles/TileLayer.h\"\n", true},
        {"engine/world/physics/Physics.cpp", "#include \"engine/world/render/DebugDraw.h\"\n", false},
        {"engine/world/physics/Physics.cpp", "#include \"engine/world/render/Sprite.h\"\n", true},
        {"engine/world/physics/Physics.cpp", "#include \"engine/world/actions/MoveAction.h\"\n", true},
        {"engine/world/actions/MoveAction.cpp", "#include \"engine/world/demo/Health.h\"\n", true},
        {"engine/world/demo/Health.cpp", "#include \"engine/world/WorldComponents.h\"\n", true},
        {"engine/world/demo/MouseBehavior.cpp", "#include \"engine/world/render/Camera.h\"\n", false},
        // The files beside the folders may include all of the world, but nothing above it.
        {"engine/world/WorldComponents.cpp", "#include \"engine/world/demo/Health.h\"\n", false},
        {"engine/world/WorldComponents.cpp", "#include \"game/actors/GameComponents.h\"\n", true},
        {"engine/world/tiles/TileLayer.cpp", "#include \"engine/ui/UiSystem.h\"\n", true},
        {"engine/world/newroom/Thing.cpp", "#include \"engine/core/Vector3.h\"\n", true},
        // Only quoted includes are ours; comments and the system's headers are not read.
        {"engine/world/tiles/TileLayer.cpp",
         "// #include \"engine/world/render/TileSet.h\"\n#include <vector>\n", false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.file) + " with " + c.text);
        EXPECT_EQ(c.refused, !FirstForbiddenInclude(c.file, c.text).empty());
    }
    EXPECT_EQ("line 2: engine/world/render/Camera.h",
              FirstForbiddenInclude("engine/world/tiles/TileSystem.cpp",
                                    "#include \"engine/world/tiles/TileSystem.h\"\n"
                                    "#include \"engine/world/render/Camera.h\"\n"));
}

} // namespace
