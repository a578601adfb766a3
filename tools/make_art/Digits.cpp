/*
 * Draws a number by turning it into decimal text and stamping one small pattern per digit.
 */
#include "tools/make_art/Digits.h"

#include <string>
#include <vector>

namespace Tools
{

void DrawNumber(Canvas& c, int x, int y, int value, Rgba color)
{
    static const std::vector<std::string> kDigits[10] = {
        {"###", "#.#", "#.#", "#.#", "###"}, {".#.", "##.", ".#.", ".#.", "###"},
        {"###", "..#", "###", "#..", "###"}, {"###", "..#", ".##", "..#", "###"},
        {"#.#", "#.#", "###", "..#", "..#"}, {"###", "#..", "###", "..#", "###"},
        {"###", "#..", "###", "#.#", "###"}, {"###", "..#", "..#", ".#.", ".#."},
        {"###", "#.#", "###", "#.#", "###"}, {"###", "#.#", "###", "..#", "###"},
    };
    // The sign is dropped, so -7 is drawn as 7.
    const std::string text = std::to_string(value < 0 ? -value : value);
    for (size_t i = 0; i < text.size(); ++i)
    {
        // Digits are 4 pixels apart: 42 at x = 10 puts the 4 at 10 and the 2 at 14.
        c.Pattern(x + static_cast<int>(i) * 4, y, kDigits[text[i] - '0'], {{'#', color}});
    }
}

} // namespace Tools
