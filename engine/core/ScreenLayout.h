#pragma once

namespace Tamrik
{

// How the fixed-size picture lies on the screen: windowed at a whole-number scale, or
// full screen at the largest whole-number scale that fits, centred (letterbox).
struct ScreenLayout
{
    int contentWidth = 0;
    int contentHeight = 0;
    int scale = 1;
    int fullScreenWidth = 0;
    int fullScreenHeight = 0;
    int windowedWidth = 0;
    int windowedHeight = 0;
    int fullScreenScale = 1;
    int scaledWidth = 0;
    int scaledHeight = 0;
    int letterboxX = 0;
    int letterboxY = 0;

    // Content and window scale must be positive. A full screen smaller than the content
    // still gets scale 1 (the picture is then cropped), never 0.
    static ScreenLayout Compute(int contentWidth, int contentHeight, int scale, int fullScreenWidth,
                                int fullScreenHeight);

    // Window pixel position to content position; outside the picture gives values outside
    // 0 to the content size.
    float ToContentX(float x, bool fullScreen) const;
    float ToContentY(float y, bool fullScreen) const;
};

} // namespace Tamrik
