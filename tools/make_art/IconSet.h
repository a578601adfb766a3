#pragma once

#include "tools/common/Canvas.h"
#include "tools/common/Output.h"

#include <vector>

namespace Tools
{

// The window icon's picture (32 by 32), as "images/kv-icon.bmp" holds it.
Canvas IconArt();

// The sizes of the hicolor icon theme the game's icon is made in.
const std::vector<int>& IconSizes();

// art at size by size: whole-number enlargements stay crisp pixel art; other sizes are
// the enlargement to a common multiple averaged down (alpha-weighted) to the size.
Canvas ResizeIcon(const Canvas& art, int size);

// Writes "icons/hicolor/<n>x<n>/apps/brellomar.png" for every size of IconSizes.
void WriteIconSet(Output& out);

} // namespace Tools
