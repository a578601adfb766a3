/*
 * Checks the arithmetic that places a small picture in a window or on a full screen, and the
 * window settings that feed it. Compute turns content size, window scale and screen size into a
 * whole-number full-screen scale and letterbox offsets, and ToContentX and ToContentY use these to
 * map a screen position back into the picture. The later tests write a Window.cfg, open it with
 * XmlConfig and pass it to Window::ReadConfig, without initializing the window.
 */
#include "engine/core/ScreenLayout.h"
#include "engine/core/Window.h"
#include "engine/core/XmlConfig.h"
#include "tests/engine/core/ResTreeFixture.h"

#include <gtest/gtest.h>

namespace Tamrik
{

TEST(ScreenLayout, WholeNumberScaleWithLetterbox)
{
    struct Case
    {
        int screenWidth, screenHeight;
        int fullScreenScale, scaledWidth, scaledHeight, letterboxX, letterboxY;
    };
    // The smaller whole quotient wins: 1920 / 256 gives 7 and 1080 / 224 gives 4, so the scale is
    // 4 and the margins are (1920 - 1024) / 2 = 448 and (1080 - 896) / 2 = 92. An odd remainder is
    // cut: (447 - 224) / 2 gives 111.
    const Case cases[] = {
        {1920, 1080, 4, 1024, 896, 448, 92},
        {1280, 1024, 4, 1024, 896, 128, 64},
        {256, 224, 1, 256, 224, 0, 0},
        {257, 447, 1, 256, 224, 0, 111},
        // Smaller than the content, or no size at all: scale 1, never 0.
        {200, 100, 1, 256, 224, -28, -62},
        {0, 0, 1, 256, 224, -128, -112},
    };
    for (const Case& c : cases)
    {
        const ScreenLayout layout = ScreenLayout::Compute(256, 224, 3, c.screenWidth, c.screenHeight);
        SCOPED_TRACE(std::to_string(c.screenWidth) + "x" + std::to_string(c.screenHeight));
        // The windowed size is content times scale, 256 * 3 by 224 * 3, whatever the screen.
        EXPECT_EQ(768, layout.windowedWidth);
        EXPECT_EQ(672, layout.windowedHeight);
        EXPECT_EQ(c.screenWidth, layout.fullScreenWidth);
        EXPECT_EQ(c.screenHeight, layout.fullScreenHeight);
        EXPECT_EQ(c.fullScreenScale, layout.fullScreenScale);
        EXPECT_EQ(c.scaledWidth, layout.scaledWidth);
        EXPECT_EQ(c.scaledHeight, layout.scaledHeight);
        EXPECT_EQ(c.letterboxX, layout.letterboxX);
        EXPECT_EQ(c.letterboxY, layout.letterboxY);
    }
}

TEST(ScreenLayout, ScreenToContentAtThePictureEdges)
{
    const ScreenLayout layout = ScreenLayout::Compute(256, 224, 3, 1920, 1080);
    // Full screen: the letterbox edges map to 0 and to the content size.
    EXPECT_FLOAT_EQ(0.0f, layout.ToContentX(448.0f, true));
    EXPECT_FLOAT_EQ(256.0f, layout.ToContentX(448.0f + 1024.0f, true));
    EXPECT_FLOAT_EQ(0.0f, layout.ToContentY(92.0f, true));
    EXPECT_FLOAT_EQ(224.0f, layout.ToContentY(92.0f + 896.0f, true));
    // The middle of the screen is the middle of the picture: (960 - 448) / 4 = 128.
    EXPECT_FLOAT_EQ(128.0f, layout.ToContentX(960.0f, true));
    // In the black bars: outside the picture.
    EXPECT_FLOAT_EQ(-112.0f, layout.ToContentX(0.0f, true));
    // Results are not clamped, so a caller can tell that a point lies outside: (1079 - 92) / 4 =
    // 246.75.
    EXPECT_GT(layout.ToContentY(1079.0f, true), 224.0f);

    // Windowed: plain division by the scale.
    EXPECT_FLOAT_EQ(0.0f, layout.ToContentX(0.0f, false));
    EXPECT_FLOAT_EQ(256.0f, layout.ToContentX(768.0f, false));
    EXPECT_FLOAT_EQ(224.0f, layout.ToContentY(672.0f, false));
    EXPECT_FLOAT_EQ(100.0f, layout.ToContentY(300.0f, false));

    // A screen smaller than the content still converts (scale 1 keeps it finite).
    const ScreenLayout tiny = ScreenLayout::Compute(256, 224, 3, 100, 100);
    // The letterbox is negative here, (100 - 256) / 2 = -78, so the screen's left edge falls 78
    // into the picture.
    EXPECT_FLOAT_EQ(78.0f, tiny.ToContentX(0.0f, true));
    EXPECT_FLOAT_EQ(62.0f, tiny.ToContentY(0.0f, true));
}

TEST(ScreenLayout, BadSizesNeverDivideByZero)
{
    // Zero or negative content sizes and a zero scale are raised to 1, which keeps the later
    // divisions valid.
    const ScreenLayout layout = ScreenLayout::Compute(0, -4, 0, 1920, 1080);
    EXPECT_EQ(1, layout.contentWidth);
    EXPECT_EQ(1, layout.contentHeight);
    EXPECT_EQ(1, layout.scale);
    EXPECT_EQ(1, layout.windowedWidth);
    EXPECT_FLOAT_EQ(10.0f, layout.ToContentX(10.0f, false));
}

// Each test works in a temporary folder, so the relative name finds the file written here and no
// other.
class WindowConfig : public ResTreeTest::InTempDir
{
protected:
    // Reads a "Window.cfg" holding the given elements into a fresh window.
    void Read(Window& window, const std::string& elements)
    {
        Write("Window.cfg", "<Window>" + elements + "</Window>");
        XmlConfig config;
        ASSERT_TRUE(config.Open("Window.cfg"));
        window.ReadConfig(config);
    }
};

TEST_F(WindowConfig, DefaultsAndKeys)
{
    Window defaults;
    EXPECT_EQ(256, defaults.GetContentWidth());
    EXPECT_EQ(224, defaults.GetContentHeight());
    EXPECT_EQ(3, defaults.GetScale());
    EXPECT_EQ(768, defaults.GetWindowedWidth());
    EXPECT_EQ(672, defaults.GetWindowedHeight());
    EXPECT_EQ("Brellomar", defaults.GetCaption());
    EXPECT_FALSE(defaults.IsFullScreen());
    EXPECT_EQ(nullptr, defaults.GetScreen());
    EXPECT_EQ(&defaults, Window::GetInstance());

    Window scaled;
    // A key left out keeps its default, so only the scale changes: 256 * 2 by 224 * 2.
    Read(scaled, "<Scale>2</Scale>");
    EXPECT_EQ(512, scaled.GetWindowedWidth());
    EXPECT_EQ(448, scaled.GetWindowedHeight());

    Window sized;
    Read(sized, "<ContentWidth>320</ContentWidth><ContentHeight>240</ContentHeight><Scale>1</Scale>");
    EXPECT_EQ(320, sized.GetWindowedWidth());
    EXPECT_EQ(240, sized.GetWindowedHeight());
}

TEST_F(WindowConfig, NonsenseValuesKeepTheDefaults)
{
    // A refused value falls back to the default instead of being cut to the nearest allowed one.
    // That holds for text, for numbers too big for an int and for a window too large.
    const char* bad[] = {
        "<ContentWidth>0</ContentWidth><ContentHeight>-3</ContentHeight><Scale>0</Scale>",
        "<ContentWidth>abc</ContentWidth><Scale>-2</Scale>",
        "<ContentWidth>99999999999</ContentWidth><Scale>99999999999</Scale>",
        "<Scale>1000</Scale>", // a window 256000 pixels wide
        "<ContentWidth>40000</ContentWidth>",
    };
    for (const char* elements : bad)
    {
        // A new window for each row, so no value carries over from the row before.
        Window window;
        Read(window, elements);
        SCOPED_TRACE(elements);
        EXPECT_EQ(256, window.GetContentWidth());
        EXPECT_EQ(224, window.GetContentHeight());
        EXPECT_EQ(3, window.GetScale());
    }

    // A large content with the default scale has its scale lowered until the window fits.
    Window wide;
    // 20000 is accepted as a width, but 20000 * 3 and 20000 * 2 are both too wide for a window,
    // which leaves scale 1.
    Read(wide, "<ContentWidth>20000</ContentWidth>");
    EXPECT_EQ(20000, wide.GetContentWidth());
    EXPECT_EQ(1, wide.GetScale());
}

} // namespace Tamrik
