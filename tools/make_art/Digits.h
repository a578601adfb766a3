#pragma once

#include "tools/common/Canvas.h"

namespace Tools
{

// Draws a whole number in our 3 by 5 digits, each followed by one blank column.
void DrawNumber(Canvas& c, int x, int y, int value, Rgba color);

} // namespace Tools
