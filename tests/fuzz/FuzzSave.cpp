// The save file in the per-user data folder, read for each level of the list.

#include "game/flow/LevelInfoProvider.h"
#include "tests/fuzz/FuzzSupport.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const std::vector<std::string> kList = {"level-1.map", "level-2.map", "demo.map"};
    static const bool ready = []
    {
        setenv("XDG_DATA_HOME", FuzzSupport::WorkFolder().c_str(), 1);
        // The levels the save names, by their headers alone.
        FuzzSupport::WriteFile("res/scripts/levels/level-1.map",
                               "BEGIN\nlevel-name [[ One ]]\ncoin-count 3\narti-fact-count 1\nEND\n");
        FuzzSupport::WriteFile("res/scripts/levels/level-2.map",
                               "BEGIN\nlevel-name Two\nis-boss true\nEND\n");
        FuzzSupport::WriteFile("res/scripts/levels/demo.map", "BEGIN\nEND\n");
        return true;
    }();
    (void)ready;
    FuzzSupport::WriteFile("Brellomar/morv.sav", data, size);
    const unsigned int current = 1;
    Morv::LevelInfoProvider provider;
    provider.AttachLevelList(&kList, &current);
    for (const std::string& id : kList)
    {
        provider.Load(id);
        const Morv::ILevelInfo* info = provider.GetLevelInfo(id);
        if (info == nullptr)
        {
            std::abort(); // every level file is there
        }
        info->GetCoins();
        info->IsComplete();
    }
    // A level that has no file reads as none, whatever the save holds.
    provider.Load("not-there.map");
    if (provider.GetLevelInfo("not-there.map") != nullptr)
    {
        std::abort();
    }
    return 0;
}
