// Tile set files through the file system, cut into frames without a texture.

#include "engine/world/render/TileSet.h"
#include "tests/fuzz/FuzzSupport.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzSupport::WriteFile("res/fuzz.ts", data, size);
    Tamrik::TileSet tileSet("res/fuzz.ts");
    tileSet.Resolve(nullptr, [](const std::string&) { return nullptr; });
    // Asks one index beyond each end: with 3 frames, -1 and 3 must be absent and 0 to 2 present.
    for (int index = -1; index <= tileSet.GetFrameCount(); ++index)
    {
        if (tileSet.HasFrame(index) != (index >= 0 && index < tileSet.GetFrameCount()))
        {
            std::abort();
        }
        // Called for absent indexes too, which must be survived.
        tileSet.GetFrame(index);
        tileSet.GetTileAnimation(index);
        // Bounds the run for large counts: with 1000 frames the last index asked is 65.
        if (index > 64)
        {
            break;
        }
    }
    tileSet.GetFrameWidth();
    tileSet.GetFrameHeight();
    return 0;
}
