// Skin files through the file system.

#include "engine/ui/UiSkin.h"
#include "tests/fuzz/FuzzSupport.h"

#include <cstddef>
#include <cstdint>

// Each input goes through the whole read and then the lookups below.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzSupport::WriteFile("res/ui/fuzz.skn", data, size);
    Tamrik::Skin skin;
    skin.ReadPath("res/ui/fuzz.skn");
    static const char* const kTypes[] = {"window", "button", "checkbox", "slider", ""};
    // The lookups run after any read, so a skin left by a broken file must answer them too; the
    // answers are dropped, since only a crash counts.
    for (const char* type : kTypes)
    {
        skin.FindObject(type);
    }
    return 0;
}
