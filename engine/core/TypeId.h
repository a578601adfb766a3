#pragma once

#include <cstdint>
#include <string>

namespace Tamrik
{

// A four-character code naming a component or system type. The first character is the
// most significant byte, so ordering the numbers orders the codes byte by byte.
typedef uint32_t TypeId;

// MakeTypeId("gfx ") == the code 'gfx ' (written this way to stay clear of multi-character
// constants, which the compiler warns about).
constexpr TypeId MakeTypeId(const char (&code)[5])
{
    return (static_cast<TypeId>(static_cast<unsigned char>(code[0])) << 24) |
           (static_cast<TypeId>(static_cast<unsigned char>(code[1])) << 16) |
           (static_cast<TypeId>(static_cast<unsigned char>(code[2])) << 8) |
           static_cast<TypeId>(static_cast<unsigned char>(code[3]));
}

// The four characters of a code, for logs and tests.
inline std::string TypeIdToString(TypeId id)
{
    std::string text(4, ' ');
    for (int i = 0; i < 4; ++i)
    {
        text[i] = static_cast<char>((id >> (8 * (3 - i))) & 0xFFu);
    }
    return text;
}

} // namespace Tamrik
