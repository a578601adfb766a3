/*
 * Works out once where the picture lies in a window and on a full screen, then maps pointer
 * positions back to content coordinates from those stored numbers.
 */
#include "engine/core/ScreenLayout.h"

#include <algorithm>

namespace Tamrik
{

ScreenLayout ScreenLayout::Compute(int contentWidth, int contentHeight, int scale, int fullScreenWidth,
                                   int fullScreenHeight)
{
    ScreenLayout layout;
    // Sizes below 1 are raised to 1, since they serve as divisors below.
    layout.contentWidth = std::max(contentWidth, 1);
    layout.contentHeight = std::max(contentHeight, 1);
    layout.scale = std::max(scale, 1);
    layout.fullScreenWidth = fullScreenWidth;
    layout.fullScreenHeight = fullScreenHeight;
    layout.windowedWidth = layout.contentWidth * layout.scale;
    layout.windowedHeight = layout.contentHeight * layout.scale;
    // A scale of 0 would make the conversions divide by zero.
    layout.fullScreenScale =
        std::max(1, std::min(fullScreenWidth / layout.contentWidth, fullScreenHeight / layout.contentHeight));
    layout.scaledWidth = layout.contentWidth * layout.fullScreenScale;
    layout.scaledHeight = layout.contentHeight * layout.fullScreenScale;
    // Content 320x180 on 1366x768 gets scale 4, a 1280x720 picture and borders of 43 and 24. On a
    // screen smaller than the picture the border turns negative.
    layout.letterboxX = (fullScreenWidth - layout.scaledWidth) / 2;
    layout.letterboxY = (fullScreenHeight - layout.scaledHeight) / 2;
    return layout;
}

float ScreenLayout::ToContentX(float x, bool fullScreen) const
{
    if (fullScreen)
    {
        // With those numbers, x 683 becomes (683 - 43) / 1280 * 320 = 160.
        return (x - letterboxX) / scaledWidth * contentWidth;
    }
    return x / windowedWidth * contentWidth;
}

float ScreenLayout::ToContentY(float y, bool fullScreen) const
{
    if (fullScreen)
    {
        return (y - letterboxY) / scaledHeight * contentHeight;
    }
    return y / windowedHeight * contentHeight;
}

} // namespace Tamrik
