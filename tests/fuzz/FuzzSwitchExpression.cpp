// The switch expression parser on arbitrary text over a few switches.

#include "game/actors/objects/SwitchExpressionParser.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
    {
        return 0;
    }
    // The first byte sets switches 0 to 7; the rest is the expression.
    Morv::SwitchExpressionParser parser;
    for (int id = 0; id < 8; ++id)
    {
        parser.SetState(id, ((data[0] >> id) & 1u) != 0);
    }
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    const bool first = parser.Evaluate(text);
    // The parser is used again for the same sink: its answer must not change.
    if (parser.Evaluate(text) != first)
    {
        __builtin_trap();
    }
    return 0;
}
