// The options file in the per-user data folder, then saved again and read back.

#include "game/flow/Options.h"
#include "tests/fuzz/FuzzSupport.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool ready = []
    {
        setenv("XDG_DATA_HOME", FuzzSupport::WorkFolder().c_str(), 1);
        return true;
    }();
    (void)ready;
    FuzzSupport::WriteFile("Brellomar/morv.opt", data, size);
    Morv::Options options;
    Morv::LoadOptions(options);
    // Whatever was read survives a save and a load.
    if (Morv::SaveOptions(options))
    {
        Morv::Options again;
        again.width = options.width + 1;
        Morv::LoadOptions(again);
        if (again.width != options.width || again.height != options.height ||
            again.fullscreen != options.fullscreen || again.mute != options.mute)
        {
            std::abort();
        }
    }
    return 0;
}
