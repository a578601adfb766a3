// Level file headers through the file system, as the level select reads them.

#include "game/flow/LevelInfo.h"
#include "tests/fuzz/FuzzSupport.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzSupport::WriteFile("res/scripts/levels/fuzz.map", data, size);
    static const std::vector<std::string> kList = {"level-1.map", "fuzz.map", "level-2.map"};
    std::unique_ptr<Morv::LevelInfo> info = Morv::ParseLevelHeader("fuzz.map", kList);
    if (info)
    {
        info->GetName();
        info->GetPreviousLevel();
        info->GetNextLevel();
    }
    return 0;
}
