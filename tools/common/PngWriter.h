#pragma once

#include "tools/common/Canvas.h"

#include <cstdint>
#include <vector>

namespace Tools
{

// An 8-bit RGBA PNG (colour type 6, no interlace, no ancillary chunks).
std::vector<uint8_t> EncodePng(const Canvas& image);

} // namespace Tools
