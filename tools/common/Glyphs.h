#pragma once

#include <string>
#include <vector>

namespace Tools
{

// Our 8 by 8 glyphs for the printable ASCII codes 32 to 126: eight rows of five
// columns ('#' set). Capitals stand on row 6; row 7 holds the descenders.
const std::vector<std::string>& GlyphRows(int code);

} // namespace Tools
