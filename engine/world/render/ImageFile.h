#pragma once

#include "engine/world/render/PngImage.h"

#include <cstddef>
#include <string>

namespace Tamrik
{

// Decodes an image file's bytes by their content, whatever the file is called: PNG with
// libpng, BMP with our own reader, and uncompressed true-colour or grey TGA with SOIL once
// its header has been checked against the file. Everything else is refused (SOIL's other
// decoders trust their headers), as is any side above MaxPngSide. On a refusal image is
// empty and reason says why, in a few words.
bool DecodeImageFile(const unsigned char* data, std::size_t size, PngImage* image, std::string* reason);

} // namespace Tamrik
