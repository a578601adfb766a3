#pragma once

#include <cstddef>
#include <vector>

namespace Tamrik
{

// A decoded PNG: 8 bits per channel, rows top first, no row padding. Channels as the file
// holds them: 1 grey, 2 grey and alpha, 3 RGB, 4 RGBA; palettes become RGB, or RGBA when
// they carry transparency, and a transparent colour key adds an alpha channel. 16-bit
// samples keep their high byte, and interlaced images come out whole.
struct PngImage
{
    int width = 0;
    int height = 0;
    int channels = 0;
    std::vector<unsigned char> pixels;
};

// Larger images are refused before any pixel memory is taken.
constexpr int MaxPngSide = 8192;

// Whether the bytes begin with the PNG signature.
bool HasPngSignature(const unsigned char* data, std::size_t size);

// Decodes with libpng. Damage to what the picture needs (the signature, a critical chunk's
// checksum, the compressed data, a file cut short anywhere before its end chunk) is refused
// and leaves image empty. A damaged ancillary chunk (a bad checksum, a tRNS that does not
// fit the image) is left out, as libpng does by default, and the image decodes without it.
bool DecodePng(const unsigned char* data, std::size_t size, PngImage* image);

} // namespace Tamrik
