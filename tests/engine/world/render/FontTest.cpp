/*
 * Checks reading a font description, measuring text and drawing it, with a recording device in
 * place of GL. Reading fills a glyph table from defaults and per-glyph values; measuring sums the
 * advances of those glyphs, and drawing moves a pen by the same advances, so the widths worked out
 * in the first half also explain the rectangles in the second. Drawing further needs a texture set
 * on the font and a live Graphics.
 */
#include "engine/world/render/Font.h"
#include "engine/world/render/Graphics.h"
#include "engine/world/render/Texture.h"
#include "tests/engine/world/render/RenderTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace Tamrik
{
namespace
{

using RenderTest::Call;
using RenderTest::RecordingDevice;

// Glyphs a and b take all their sizes from the defaults: an advance of 5 + 1 + 0 = 6. The nbsp;
// entry fills code 32 and advances 3 + 0 + 0 = 3; w advances 9 + 1 - 1 = 9. The two-byte character
// and the entry without a code are there to be ignored.
const char* const kFont =
    "<Font><image>font.png</image>"
    "<default-width>5</default-width><default-height>7</default-height>"
    "<default-baseline>1</default-baseline><default-trailing>1</default-trailing>"
    "<default-kern>0</default-kern><leading>9</leading><glyphs>"
    "<glyph><code>a</code><x>0</x><y>0</y></glyph>"
    "<glyph><code>b</code><x>5</x><y>0</y></glyph>"
    "<glyph><code>nbsp;</code><x>10</x><y>0</y><width>3</width><trailing>0</trailing></glyph>"
    "<glyph><code>w</code><x>15</x><y>0</y><width>9</width><kern>-1</kern></glyph>"
    "<glyph><code>\xc3\xa9</code><x>30</x><y>0</y></glyph>"
    "<glyph><x>40</x><y>0</y></glyph>"
    "</glyphs></Font>";

class FontTest : public RenderTest::InTempDir
{
protected:
    void SetUp() override
    {
        RenderTest::InTempDir::SetUp();
        Write("font.fnt", kFont);
        ASSERT_TRUE(font.ReadPath("font.fnt"));
    }
    Font font;
};

TEST_F(FontTest, ReadsDefaultsGlyphsAndIgnoresCodesWithoutASlot)
{
    EXPECT_EQ(font.GetImage(), "font.png");
    EXPECT_EQ(font.GetLeading(), 9);
    const Glyph* a = font.GetGlyph('a');
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->width, 5);
    EXPECT_EQ(a->height, 7);
    EXPECT_EQ(a->baseline, 1);
    EXPECT_EQ(a->Advance(), 6);
    ASSERT_NE(font.GetGlyph(32), nullptr);
    EXPECT_EQ(font.GetGlyph(32)->width, 3);
    // Neither byte of the two-byte code may claim a slot, so the whole upper half has to stay
    // empty.
    for (int code = 128; code < 256; ++code)
    {
        EXPECT_EQ(font.GetGlyph(code), nullptr) << code;
    }
    EXPECT_EQ(font.GetGlyph(0), nullptr);
    EXPECT_EQ(font.GetGlyph(300), nullptr);
}

TEST_F(FontTest, WidthsSumAdvancesLessTheLastTrailing)
{
    EXPECT_EQ(font.GetTextWidth("a"), 5);
    EXPECT_EQ(font.GetTextWidth("aa"), 11);
    EXPECT_EQ(font.GetTextWidth(""), 0);
    // Only three characters count: 6 + 6 + 6, less the last trailing of 1, gives 17.
    EXPECT_EQ(font.GetTextWidth("abab", 3), 17);
    // Tabs, characters above 127 and characters without a glyph are measured as spaces.
    EXPECT_EQ(font.GetTextWidth("a\tb"), 6 + 3 + 5);
    // The space has no trailing, so nothing is taken off at the end here.
    EXPECT_EQ(font.GetTextWidth("a\xc3"), 6 + 3);
    EXPECT_EQ(font.GetTextWidth("aZ"), 6 + 3);
    EXPECT_EQ(font.GetTextWidth("w"), 8);
}

TEST_F(FontTest, CharIndexCountsCharactersWhoseVisiblePartFits)
{
    // In "aa" the visible parts end at 5 and 11. A width of 10 thus still gives 1 and 11 gives 2.
    // The result does not drop below 1, even for a negative width or an empty text, and does not
    // pass the text's length.
    const struct
    {
        int width;
        int index;
    } cases[] = {{3, 1}, {5, 1}, {7, 1}, {10, 1}, {11, 2}, {12, 2}, {100, 2}, {-5, 1}};
    for (const auto& c : cases)
    {
        EXPECT_EQ(font.GetCharIndexAt("aa", c.width), c.index) << c.width;
    }
    EXPECT_EQ(font.GetCharIndexAt("", 50), 1);
    EXPECT_EQ(font.GetCharIndexAt("aaa", 17), 3);
}

TEST_F(FontTest, WithoutASpaceGlyphOtherCharactersAreSkipped)
{
    Write("nospace.fnt", "<Font><default-width>4</default-width><glyphs>"
                         "<glyph><code>a</code><x>0</x><y>0</y></glyph></glyphs></Font>");
    Font bare;
    ASSERT_TRUE(bare.ReadPath("nospace.fnt"));
    // No trailing is given, so each a advances 4 and the tab adds nothing.
    EXPECT_EQ(bare.GetTextWidth("a\ta"), 8);
    EXPECT_EQ(bare.GetTextWidth("\t\t"), 0);
    EXPECT_EQ(bare.GetCharIndexAt("\t", 0), 1);
    EXPECT_FALSE(Font().ReadPath("nothing.fnt"));
    EXPECT_FALSE(Font().ReadFile("nothing.fnt"));
}

// Glyph sizes near the int limits (a damaged ".fnt") are kept to what a picture can
// hold, so measuring and drawing a text never overflows and stays the sum of its glyphs.
TEST_F(FontTest, HugeGlyphValuesAreKeptWithinAPicturesSize)
{
    // The numbers lie at the int limits or well outside the range kept, which is -8192 to 8192 on
    // both sides of zero.
    Write("huge.fnt", "<Font><image>font.png</image><default-width>2147483647</default-width>"
                      "<default-trailing>2147483647</default-trailing><leading>-2147483648</leading><glyphs>"
                      "<glyph><code>a</code><x>2147483647</x><y>-2147483648</y><kern>2147483647</kern></glyph>"
                      "<glyph><code>b</code><width>-99999</width><height>99999</height></glyph>"
                      "</glyphs></Font>");
    Font huge;
    ASSERT_TRUE(huge.ReadPath("huge.fnt"));
    const Glyph* a = huge.GetGlyph('a');
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(8192, a->width);
    EXPECT_EQ(8192, a->trailing);
    EXPECT_EQ(8192, a->kern);
    EXPECT_EQ(8192, a->x);
    EXPECT_EQ(-8192, a->y);
    EXPECT_EQ(-8192, huge.GetLeading());
    EXPECT_EQ(-8192, huge.GetGlyph('b')->width);
    EXPECT_EQ(8192, huge.GetGlyph('b')->height);
    EXPECT_EQ(3 * 8192, a->Advance());
    // 100 000 advances of 24 576 pass the int range: the width stops at 2^30.
    const std::string many(100000, 'a');
    EXPECT_EQ(3 * 8192 * 2 - 8192, huge.GetTextWidth("aa"));
    EXPECT_EQ(1 << 30, huge.GetTextWidth(many));
    // This is 87381. That many advances use 2147475456 and leave 8191, too little for the next
    // glyph's visible 16384.
    EXPECT_EQ(2147483647 / (3 * 8192), huge.GetCharIndexAt(many, 2147483647));
}

class FontDrawTest : public FontTest
{
protected:
    void SetUp() override
    {
        FontTest::SetUp();
        // The picture is 50 by 10, so a source x turns into a texture coordinate by dividing by
        // 50.
        ASSERT_TRUE(RenderTest::WriteSolidPng("font.png", 50, 10, 255, 255, 255));
        texture.reset(new Texture("font.png"));
        font.SetTexture(texture.get());
        graphics.reset(new Graphics());
        // Drops the calls made during the setup, so the tests see only what drawing text sends.
        device.Reset();
    }
    // The destination rectangles drawn, as left, top, right, bottom.
    std::vector<std::vector<float>> Quads() const
    {
        std::vector<std::vector<float>> quads;
        const std::vector<Call> vertices = device.Named("Vertex");
        // Each glyph sends four vertices; the fourth is its top left and the second its bottom
        // right. An incomplete group at the end is left out.
        for (size_t i = 0; i + 3 < vertices.size(); i += 4)
        {
            quads.push_back({vertices[i + 3].args[0], vertices[i + 3].args[1], vertices[i + 1].args[0],
                             vertices[i + 1].args[1]});
        }
        return quads;
    }

    RecordingDevice device;
    std::unique_ptr<Texture> texture;
    std::unique_ptr<Graphics> graphics;
};

TEST_F(FontDrawTest, DrawsEachGlyphAtThePenWithItsBaselineAndSourceTopLeft)
{
    font.DrawText(10, 20, "ab");
    EXPECT_EQ(device.Count("BindTexture"), 1);
    const auto quads = Quads();
    ASSERT_EQ(quads.size(), 2u);
    // The top is 20 plus the baseline 1, the bottom 7 lower. The second glyph starts one advance
    // on, at 10 + 6 = 16.
    EXPECT_EQ(quads[0], (std::vector<float>{10, 21, 15, 28}));
    EXPECT_EQ(quads[1], (std::vector<float>{16, 21, 21, 28}));
    // The source's top left lands on the destination's top left.
    const std::vector<Call> uv = device.Named("TexCoord");
    // Index 7 is the top left vertex of the second quad, and b starts at x 5 in the picture.
    EXPECT_FLOAT_EQ(uv[7].args[0], 5.0f / 50.0f);
    EXPECT_FLOAT_EQ(uv[7].args[1], 0.0f);
}

TEST_F(FontDrawTest, AlignmentUsesTheWidthOfTheCountedCharacters)
{
    TextDrawOptions right;
    // Alignment 1 puts the right end of the text at the given x. Only the 3 counted characters are
    // measured, not all 5.
    right.alignment = 1;
    right.maxCount = 3;
    font.DrawText(100, 0, "aaaaa", right);
    auto quads = Quads();
    ASSERT_EQ(quads.size(), 3u);
    EXPECT_FLOAT_EQ(quads[0][0], 100.0f - 17.0f);
    device.Reset();
    TextDrawOptions centre;
    centre.alignment = 2;
    font.DrawText(100, 0, "aa", centre);
    quads = Quads();
    ASSERT_EQ(quads.size(), 2u);
    // Alignment 2 centres: the width is 11 and its half is rounded down to 5.
    EXPECT_FLOAT_EQ(quads[0][0], 100.0f - 5.0f);
}

TEST_F(FontDrawTest, ClippingCutsDestinationAndSourceAndSkipsHiddenGlyphs)
{
    TextDrawOptions clip;
    clip.clipLeft = 13;
    clip.clipRight = 19;
    clip.clipTop = 0;
    clip.clipBottom = 0; // equal: no vertical clipping
    font.DrawText(0, 0, "aaaa", clip);
    const auto quads = Quads();
    // Glyph 0 (0..5) lies left of the clip and is skipped; glyph 1 (6..11) too;
    // glyph 2 (12..17) is cut to 13..17; glyph 3 (18..23) to 18..19.
    ASSERT_EQ(quads.size(), 2u);
    EXPECT_EQ(quads[0], (std::vector<float>{13, 1, 17, 8}));
    EXPECT_EQ(quads[1], (std::vector<float>{18, 1, 19, 8}));
    const std::vector<Call> uv = device.Named("TexCoord");
    EXPECT_FLOAT_EQ(uv[3].args[0], 1.0f / 50.0f); // source moved right with the cut

    device.Reset();
    TextDrawOptions vertical;
    // Equal left and right switch off horizontal clipping. The glyph spans y 1..8 and is cut to
    // 3..6.
    vertical.clipLeft = 5;
    vertical.clipRight = 5;
    vertical.clipTop = 3;
    vertical.clipBottom = 6;
    font.DrawText(0, 0, "a", vertical);
    const auto cut = Quads();
    ASSERT_EQ(cut.size(), 1u);
    EXPECT_EQ(cut[0], (std::vector<float>{0, 3, 5, 6}));
}

// A pen starting near the int limits, moved by a long text: the glyphs land where their
// advances put them, and nothing overflows.
TEST_F(FontDrawTest, APenNearTheIntLimitsMovesByWholeAdvances)
{
    // The third glyph starts 12 further on, 4 past the largest int, so the position cannot be held
    // in an int. Floats of this size are more than 100 apart; the check catches a wrap to a
    // negative value, not a shift of a few pixels.
    font.DrawText(2147483647 - 8, -2147483647 - 1, "aaa");
    const auto quads = Quads();
    ASSERT_EQ(3u, quads.size());
    EXPECT_FLOAT_EQ(2147483647.0f - 8.0f + 12.0f, quads[2][0]);
    EXPECT_FLOAT_EQ(-2147483648.0f + 1.0f, quads[0][1]);
}

TEST_F(FontDrawTest, NothingIsDrawnWithoutATexture)
{
    Font bare;
    bare.ReadPath("font.fnt");
    bare.SetTexture(nullptr);
    bare.DrawText(0, 0, "ab");
    EXPECT_TRUE(device.calls.empty());
    // The font still has its texture, so this shows that a missing Graphics alone is enough to
    // stop drawing. Destroying it must not send device calls either.
    graphics.reset();
    font.DrawText(0, 0, "ab");
    EXPECT_TRUE(device.calls.empty());
}

} // namespace
} // namespace Tamrik
