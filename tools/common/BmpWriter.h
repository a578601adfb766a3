#pragma once

#include "tools/common/Canvas.h"

#include <cstdint>
#include <vector>

namespace Tools
{

// A 24-bit uncompressed Windows bitmap, bottom-up; alpha is composited onto
// the given background, since the window icon is set without a mask.
std::vector<uint8_t> EncodeBmp(const Canvas& image, Rgba background);

} // namespace Tools
