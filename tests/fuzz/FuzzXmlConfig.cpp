// Configuration documents through the file system, read with every typed reader.

#include "engine/core/XmlConfig.h"
#include "engine/world/tiles/TileSystem.h"
#include "tests/fuzz/FuzzSupport.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzSupport::WriteFile("res/config/Fuzz.cfg", data, size);
    Tamrik::XmlConfig config;
    config.Open("res/config/Fuzz.cfg");
    // Keys of the shipped configuration files, and one that none has.
    static const char* const kKeys[] = {"MaxChannels",      "max-timestep",  "timestep",           "Scale",
                                        "use-framebuffers", "initial-scene", "light-raycast-step", "missing"};
    for (const char* key : kKeys)
    {
        float f = 0.0f;
        int i = 0;
        bool b = false;
        std::string s;
        Tamrik::ReadFloatElement(config, key, f);
        Tamrik::ReadIntElement(config, key, i);
        Tamrik::ReadBoolElement(config, key, b);
        Tamrik::ReadStringElement(config, key, s);
    }
    // A system that takes a document whole.
    Tamrik::TileSystem tiles;
    tiles.ApplyConfig(config);
    return 0;
}
