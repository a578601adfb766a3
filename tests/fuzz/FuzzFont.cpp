// Font files through the file system, then measured on text of every byte.

#include "engine/world/render/Font.h"
#include "tests/fuzz/FuzzSupport.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzSupport::WriteFile("res/fuzz.fnt", data, size);
    Tamrik::Font font;
    font.ReadPath("res/fuzz.fnt");
    std::string text;
    for (int c = 1; c < 256; ++c)
    {
        text.push_back(static_cast<char>(c));
    }
    font.GetTextWidth(text);
    font.GetTextWidth(text, 7);
    static const int kWidths[] = {-5, 0, 1, 40, 100000};
    for (int width : kWidths)
    {
        const int fit = font.GetCharIndexAt(text, width);
        if (fit < 1)
        {
            std::abort(); // at least one character always fits
        }
    }
    for (int code = -1; code <= Tamrik::Font::kSlots; ++code)
    {
        font.GetGlyph(code);
    }
    return 0;
}
