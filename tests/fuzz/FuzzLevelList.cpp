// The level list through the file system, as the game system reads it at start-up.

#include "game/flow/GameSystem.h"
#include "tests/fuzz/FuzzSupport.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzSupport::WriteFile("res/scripts/levels/fuzz.lvls", data, size);
    Morv::GameSystem game;
    game.ReadLevelList("res/scripts/levels/fuzz.lvls");
    for (const std::string& id : game.GetLevelList())
    {
        game.SetCurrentLevel(id);
    }
    return 0;
}
