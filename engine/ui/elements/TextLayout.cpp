/*
 * Turns text into positioned lines for a given font and width, and parses alignment words. Plain
 * wrapping and bullet layout both skip blanks, ask FitLine how many characters the next line
 * takes, then move on by that count. Results hold offsets into the source string, not copies, so
 * they are valid only while that text stays unchanged.
 */
#include "engine/ui/elements/TextLayout.h"

#include "engine/world/render/Font.h"

#include <algorithm>
#include <cctype>

namespace Tamrik
{

namespace
{

bool IsBreak(char c)
{
    return c == ' ' || c == '\n';
}

bool EqualsIgnoringCase(const std::string& left, const char* right)
{
    size_t i = 0;
    for (; i < left.size() && right[i] != '\0'; ++i)
    {
        // The casts keep bytes above 127 from reaching tolower as negative values, for which its
        // behaviour is undefined.
        if (std::tolower(static_cast<unsigned char>(left[i])) !=
            std::tolower(static_cast<unsigned char>(right[i])))
        {
            return false;
        }
    }
    // Both strings must end together, so "righ" does not match "right".
    return i == left.size() && right[i] == '\0';
}

bool StartsMarker(const std::string& text, int at)
{
    const int size = static_cast<int>(text.size());
    // The bound is tested first, so a backslash as the last character is not a marker.
    return at + 1 < size && text[at] == '\\' && text[at + 1] == '*';
}

// How many of the characters from p (at most limit) the next line takes: as many as fit,
// backed up to the last break after p when the line would end inside a word.
int FitLine(const Font& font, const std::string& text, int p, int limit, int width)
{
    int k = font.GetCharIndexAt(text.c_str() + p, width);
    // At least one character is taken even when none fits; with a count of 0 the callers' loops
    // would not advance.
    k = std::max(1, std::min(k, limit));
    // With "hello world" and 8 characters fitting, the line would end before the 'r', so the
    // search goes back to the space at 5 and the line becomes "hello". A word with no break before
    // it keeps k and is cut there.
    if (k < limit && !IsBreak(text[p + k]))
    {
        for (int q = p + k - 1; q >= p + 1; --q)
        {
            if (IsBreak(text[q]))
            {
                k = q - p;
                break;
            }
        }
    }
    // A newline inside the fitted part ends the line early. Callers skip blanks before calling, so
    // the first character is not a newline and the result is at least 1.
    int m = 0;
    while (m < k && text[p + m] != '\n')
    {
        ++m;
    }
    return m;
}

} // namespace

int ParseAlignment(const std::string& word)
{
    if (word == "right")
    {
        return UiAlign::Right;
    }
    if (word == "center")
    {
        return UiAlign::Center;
    }
    if (word == "justified")
    {
        return UiAlign::Justified;
    }
    return UiAlign::Left;
}

int ParseAlignmentName(const std::string& word)
{
    if (EqualsIgnoringCase(word, "right"))
    {
        return UiAlign::Right;
    }
    if (EqualsIgnoringCase(word, "center"))
    {
        return UiAlign::Center;
    }
    if (EqualsIgnoringCase(word, "justified"))
    {
        return UiAlign::Justified;
    }
    return UiAlign::Left;
}

namespace
{
// Shared by WrapText and CountWrappedLines, so the count cannot drift from the lines produced.
// Each line goes to take in source order.
template <class F> void ForEachWrappedLine(const Font& font, const std::string& text, int width, F take)
{
    const int size = static_cast<int>(text.size());
    int p = 0;
    while (p < size)
    {
        while (p < size && IsBreak(text[p]))
        {
            ++p;
        }
        if (p >= size)
        {
            break; // trailing blanks make no line
        }
        const int m = FitLine(font, text, p, size - p, width);
        TextLine line;
        line.start = p;
        line.length = m;
        take(line);
        p += m;
    }
}
} // namespace

std::vector<TextLine> WrapText(const Font& font, const std::string& text, int width)
{
    std::vector<TextLine> lines;
    WrapText(font, text, width, lines);
    return lines;
}

void WrapText(const Font& font, const std::string& text, int width, std::vector<TextLine>& lines)
{
    lines.clear();
    ForEachWrappedLine(font, text, width, [&lines](const TextLine& line) { lines.push_back(line); });
}

int CountWrappedLines(const Font& font, const std::string& text, int width)
{
    int count = 0;
    ForEachWrappedLine(font, text, width, [&count](const TextLine&) { ++count; });
    return count;
}

const char* GetBulletString(int level)
{
    static const char* const kBullets[4] = {"* ", "   - ", "      * ", "         - "};
    // Clamping before the subtraction keeps the index within 0 to 3: level 0 gives the first
    // string, level 7 the fourth.
    return kBullets[std::max(1, std::min(level, 4)) - 1];
}

BulletLayout LayoutBulletText(const Font& font, const std::string& text, int width)
{
    BulletLayout layout;
    const int size = static_cast<int>(text.size());
    int p = 0;
    for (;;)
    {
        while (p < size && IsBreak(text[p]))
        {
            ++p;
        }
        if (p >= size)
        {
            break;
        }
        const int start = p;
        int scan = start;
        // Steps over the whole marker, so the search for the paragraph's end starts behind it;
        // otherwise the marker would end its own paragraph at once and the outer loop would stall.
        // Further backslashes and stars join the run, so \*\* is one marker of level 2.
        if (text[scan] == '\\')
        {
            ++scan;
            while (scan < size && (text[scan] == '*' || text[scan] == '\\'))
            {
                ++scan;
            }
        }
        int end = scan;
        while (end < size && text[end] != '\n' && !StartsMarker(text, end))
        {
            ++end;
        }

        int x = 0;
        int available = width;
        if (StartsMarker(text, start))
        {
            // For "\** Hello" scan is 3 and two stars are counted, giving level 2. Text then
            // starts at 4, past the space, and x is the width of the level 2 bullet string.
            const int stars = static_cast<int>(std::count(text.begin() + start, text.begin() + scan, '*'));
            BulletRun bullet;
            bullet.row = layout.rows;
            bullet.level = std::min(stars, 4);
            layout.runs.push_back(bullet);
            x = font.GetTextWidth(GetBulletString(bullet.level));
            available = width - x;
            p = scan;
            if (p < end)
            {
                ++p; // the character after the stars
            }
        }

        for (;;)
        {
            while (p < end && IsBreak(text[p]))
            {
                ++p;
            }
            if (p >= end)
            {
                break;
            }
            const int m = FitLine(font, text, p, end - p, available);
            BulletRun line;
            // Each line of the paragraph gets the same x, which makes the hanging indent. The row
            // advances only after a text line, so the bullet shares its row with the first line.
            line.x = x;
            line.row = layout.rows;
            line.start = p;
            line.length = m;
            layout.runs.push_back(line);
            ++layout.rows;
            p += m;
        }
        p = end;
    }
    return layout;
}

} // namespace Tamrik
