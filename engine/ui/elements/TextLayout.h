#pragma once

#include <string>
#include <vector>

namespace Tamrik
{

class Font;

// Alignment of text and images: 0 left, 1 right, 2 centre, 3 justified (drawn as left).
namespace UiAlign
{
enum Value : int
{
    Left = 0,
    Right = 1,
    Center = 2,
    Justified = 3,
};
} // namespace UiAlign

// The file form: exactly "right", "center" or "justified"; any other word is left.
int ParseAlignment(const std::string& word);
// The name form (scrolling-text segments, dialogue lines): the same words, ignoring case.
int ParseAlignmentName(const std::string& word);

// One line of wrapped text: the characters [start, start + length) of the source.
struct TextLine
{
    int start = 0;
    int length = 0;
};

// Breaks text into lines no wider than width in the font, as the text area draws it:
// spaces and newlines between lines are dropped, a line breaks at its last space or
// newline, and a word longer than a line is cut where it stops fitting. Empty or blank
// text gives no lines.
std::vector<TextLine> WrapText(const Font& font, const std::string& text, int width);
// The same into lines (emptied first), whose room is kept from call to call.
void WrapText(const Font& font, const std::string& text, int width, std::vector<TextLine>& lines);
// How many lines WrapText gives, without keeping them.
int CountWrappedLines(const Font& font, const std::string& text, int width);

// One piece of a bullet text's layout on row `row`, x pixels right of the text's left
// edge: either the bullet string of a level (level 1 to 4) or a line of the source
// (level 0, characters [start, start + length)).
struct BulletRun
{
    int x = 0;
    int row = 0;
    int start = 0;
    int length = 0;
    int level = 0;
};

struct BulletLayout
{
    std::vector<BulletRun> runs;
    int rows = 0;
};

// The bullet drawn for a marker of `level` stars; levels above 4 use the fourth string.
const char* GetBulletString(int level);

// Lays out paragraphs (split at newlines and at every backslash followed by '*') with
// bullets and hanging indents, wrapping at width.
BulletLayout LayoutBulletText(const Font& font, const std::string& text, int width);

} // namespace Tamrik
