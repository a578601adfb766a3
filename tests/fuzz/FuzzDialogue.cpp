// Dialogue scripts through the file system, read line by line past their end.

#include "game/flow/Monologue.h"
#include "tests/fuzz/FuzzSupport.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzSupport::WriteFile("res/scripts/dialogue/fuzz.mlg", data, size);
    Morv::Monologue script("fuzz.mlg");
    for (int index = -1; index <= script.GetLineCount(); ++index)
    {
        const Morv::MonologueLine* line = script.GetLine(index);
        if ((line != nullptr) != (index >= 0 && index < script.GetLineCount()))
        {
            std::abort();
        }
    }
    return 0;
}
