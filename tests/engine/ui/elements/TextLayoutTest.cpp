#include "engine/ui/elements/TextLayout.h"
#include "engine/world/render/Font.h"
#include "tests/engine/ui/elements/ElementTestSupport.h"

#include <gtest/gtest.h>

namespace ElementTest
{
namespace
{

class TextLayoutTest : public ElementFixture
{
protected:
    std::vector<std::string> Wrap(const std::string& text, int width)
    {
        std::vector<std::string> out;
        for (const TextLine& line : WrapText(*font, text, width))
        {
            out.push_back(text.substr(static_cast<size_t>(line.start), static_cast<size_t>(line.length)));
        }
        return out;
    }

    // The layout as "x,row:text" pieces, bullets shown as "x,row:#level".
    std::vector<std::string> Bullets(const std::string& text, int width, int* rows = nullptr)
    {
        const BulletLayout layout = LayoutBulletText(*font, text, width);
        std::vector<std::string> out;
        for (const BulletRun& run : layout.runs)
        {
            std::string piece = std::to_string(run.x) + "," + std::to_string(run.row) + ":";
            piece += run.level > 0
                         ? "#" + std::to_string(run.level)
                         : text.substr(static_cast<size_t>(run.start), static_cast<size_t>(run.length));
            out.push_back(piece);
        }
        if (rows != nullptr)
        {
            *rows = layout.rows;
        }
        return out;
    }
};

typedef std::vector<std::string> Lines;

TEST_F(TextLayoutTest, WrapsAtTheLastBreakCutsLongWordsAndDropsBlankLines)
{
    const struct
    {
        const char* text;
        int width;
        Lines lines;
    } cases[] = {
        {"abc def ghi", 50, {"abc", "def", "ghi"}},
        {"abc def ghi", 80, {"abc def", "ghi"}},
        {"abcdefghij", 35, {"abc", "def", "ghi", "j"}},
        {"a\n\nb", 100, {"a", "b"}},
        {"ab\ncd", 100, {"ab", "cd"}},
        {"  lead and trail  ", 1000, {"lead and trail  "}},
        {"", 100, {}},
        {"  \n \n", 100, {}},
        {"ab", 0, {"a", "b"}},
        {"ab", -20, {"a", "b"}},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(Wrap(c.text, c.width), c.lines) << '"' << c.text << "\" at " << c.width;
    }
}

TEST_F(TextLayoutTest, AlignmentWordsInFileAndNameForms)
{
    const struct
    {
        const char* word;
        int file;
        int name;
    } cases[] = {
        {"right", UiAlign::Right, UiAlign::Right},
        {"center", UiAlign::Center, UiAlign::Center},
        {"justified", 3, 3},
        {"left", 0, 0},
        {"Right", UiAlign::Left, UiAlign::Right},
        {"CENTER", UiAlign::Left, UiAlign::Center},
        {"centre", UiAlign::Left, UiAlign::Left},
        {"", UiAlign::Left, UiAlign::Left},
        {"rightish", UiAlign::Left, UiAlign::Left},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(ParseAlignment(c.word), c.file) << c.word;
        EXPECT_EQ(ParseAlignmentName(c.word), c.name) << c.word;
    }
}

TEST_F(TextLayoutTest, BulletsIndentTheirItemsAndMarkersStartParagraphs)
{
    // "   - " is three 4-pixel spaces, a dash and a space: 26 pixels; "* " is 14.
    int rows = 0;
    EXPECT_EQ(Bullets("\\** word", 200, &rows), (Lines{"0,0:#2", "26,0:word"}));
    EXPECT_EQ(rows, 1);
    // Wrapped lines of an item start under its first word.
    EXPECT_EQ(Bullets("\\* aaa bbb", 49, &rows), (Lines{"0,0:#1", "14,0:aaa", "14,1:bbb"}));
    EXPECT_EQ(rows, 2);
    // A marker inside a line starts a new paragraph; plain paragraphs start at the left.
    EXPECT_EQ(Bullets("intro \\* item\nafter", 200, &rows),
              (Lines{"0,0:intro ", "0,1:#1", "14,1:item", "0,2:after"}));
    EXPECT_EQ(rows, 3);
    // Every level has its own string; more stars than four use the fourth.
    EXPECT_EQ(
        Bullets("\\*** a\n\\**** b\n\\****** c", 200),
        (Lines{"0,0:#3", std::to_string(6 * 4 + 10 + 4) + ",0:a", "0,1:#4",
               std::to_string(9 * 4 + 10 + 4) + ",1:b", "0,2:#4", std::to_string(9 * 4 + 10 + 4) + ",2:c"}));
    EXPECT_STREQ(GetBulletString(2), "   - ");
    EXPECT_STREQ(GetBulletString(9), GetBulletString(4));
    EXPECT_STREQ(GetBulletString(0), GetBulletString(1));
}

TEST_F(TextLayoutTest, BulletEdgeCasesEndWithoutLosingText)
{
    int rows = -1;
    EXPECT_TRUE(Bullets("", 100, &rows).empty());
    EXPECT_EQ(rows, 0);
    EXPECT_TRUE(Bullets(" \n\n ", 100, &rows).empty());
    // A marker at the very end draws its bullet and no line.
    EXPECT_EQ(Bullets("\\*", 100, &rows), (Lines{"0,0:#1"}));
    EXPECT_EQ(rows, 0);
    // A marker followed straight by a newline: the newline ends the item.
    EXPECT_EQ(Bullets("\\*\nnext", 100, &rows), (Lines{"0,0:#1", "0,0:next"}));
    // An indent wider than the element still makes progress, one character a line.
    EXPECT_EQ(Bullets("\\** ab", 10, &rows), (Lines{"0,0:#2", "26,0:a", "26,1:b"}));
    // A backslash without a star is text.
    EXPECT_EQ(Bullets("\\x y", 200), (Lines{"0,0:\\x y"}));
}

} // namespace
} // namespace ElementTest
