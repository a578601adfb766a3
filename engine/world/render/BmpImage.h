#pragma once

#include "engine/world/render/PngImage.h"

#include <cstddef>
#include <string>

namespace Tamrik
{

// Whether the bytes begin as a Windows bitmap ("BM").
bool HasBmpSignature(const unsigned char* data, std::size_t size);

// Our own reader of uncompressed Windows bitmaps: the core (OS/2) header and the info headers
// of 40 to 124 bytes; 1, 4 and 8 bits through a palette, 16, 24 and 32 bits direct, with bit
// fields for 16 and 32. Every size and offset in the headers is checked against the file
// before a pixel is read, and sides above MaxPngSide are refused. Out: RGB, or RGBA when the
// file has an alpha channel; rows top first. On a refusal image is empty and reason says why.
bool DecodeBmp(const unsigned char* data, std::size_t size, PngImage* image, std::string* reason);

} // namespace Tamrik
