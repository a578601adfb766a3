/*
 * Turns the bytes of an image file into a PngImage, choosing the decoder from the leading bytes.
 * PNG and BMP are known by their signatures. What remains is taken for TGA, which has no leading
 * signature, so its header is checked field by field before SOIL sees the data. The refusals made
 * here pass through one helper that records a short reason.
 */
#include "engine/world/render/ImageFile.h"

#include "engine/world/render/BmpImage.h"

#include <SOIL/SOIL.h>

#include <algorithm>
#include <cstdint>

namespace Tamrik
{

namespace
{

constexpr std::size_t TgaHeaderBytes = 18;

// Its result is false in every case, so a caller can record the reason and fail in one return
// statement.
bool Refuse(std::string* reason, const char* why)
{
    if (reason != nullptr)
    {
        *reason = why;
    }
    return false;
}

// Low byte first, as TGA stores its numbers: the bytes 0x40 0x01 give 64 + 256 = 320.
unsigned U16(const unsigned char* p)
{
    return p[0] | (p[1] << 8u);
}

// Only the plain layouts: no colour map, no run-length packing, 8-bit grey or 24/32-bit
// colour, not interleaved, and pixel data the file really holds. With no colour map the
// second byte is 0, which none of SOIL's other formats starts with, so SOIL reads it as TGA.
bool IsPlainTga(const unsigned char* data, std::size_t size, std::string* reason)
{
    // Must come before the header fields are read, as the last of them is at index 17.
    if (size < TgaHeaderBytes)
    {
        return Refuse(reason, "not a PNG, BMP or TGA image");
    }
    const unsigned idBytes = data[0];
    const unsigned colourMap = data[1];
    const unsigned type = data[2];
    const unsigned width = U16(data + 12);
    const unsigned height = U16(data + 14);
    const unsigned depth = data[16];
    const unsigned descriptor = data[17];
    const bool colour = type == 2 && (depth == 24 || depth == 32);
    const bool grey = type == 3 && depth == 8;
    if (colourMap != 0 || !(colour || grey))
    {
        return Refuse(reason, "not a PNG, BMP or uncompressed TGA image");
    }
    if (width == 0 || height == 0 || width > static_cast<unsigned>(MaxPngSide) ||
        height > static_cast<unsigned>(MaxPngSide))
    {
        return Refuse(reason, "TGA size outside 1 to 8192 pixels a side");
    }
    if ((descriptor & 0xC0u) != 0)
    {
        return Refuse(reason, "interleaved TGA");
    }
    // A 2 by 2 picture at 24 bits needs 2 * 2 * 3 = 12 bytes; without an id field the file must
    // then hold at least 30.
    const std::size_t pixelBytes = static_cast<std::size_t>(width) * height * (depth / 8);
    // The sizes are unsigned, so the first test has to run before the subtraction, which would
    // otherwise wrap to a huge number.
    if (size < TgaHeaderBytes + idBytes || size - TgaHeaderBytes - idBytes < pixelBytes)
    {
        return Refuse(reason, "TGA pixel data runs past the end of the file");
    }
    return true;
}

// Call it only after IsPlainTga has accepted the same bytes, since it reads the header without
// checking the size again.
bool DecodeTgaWithSoil(const unsigned char* data, std::size_t size, PngImage* image, std::string* reason)
{
    if (size > static_cast<std::size_t>(INT32_MAX))
    {
        return Refuse(reason, "image file too large");
    }
    const unsigned expectedWidth = U16(data + 12);
    const unsigned expectedHeight = U16(data + 14);
    int width = 0;
    int height = 0;
    int channels = 0;
    unsigned char* pixels =
        SOIL_load_image_from_memory(data, static_cast<int>(size), &width, &height, &channels, SOIL_LOAD_AUTO);
    if (pixels == nullptr || width != static_cast<int>(expectedWidth) ||
        height != static_cast<int>(expectedHeight) || channels < 1 || channels > 4)
    {
        SOIL_free_image_data(pixels);
        return Refuse(reason, "TGA that SOIL cannot read");
    }
    image->width = width;
    image->height = height;
    image->channels = channels;
    image->pixels.assign(pixels, pixels + static_cast<std::size_t>(width) * height * channels);
    SOIL_free_image_data(pixels);
    // SOIL turns the rows for the vertical origin (bit 5) but reads every row left to
    // right, whatever bit 4 says.
    if ((data[17] & 0x10u) != 0)
    {
        const std::size_t pixel = static_cast<std::size_t>(channels);
        const std::size_t row = static_cast<std::size_t>(width) * pixel;
        for (std::size_t y = 0; y < static_cast<std::size_t>(height); ++y)
        {
            unsigned char* left = image->pixels.data() + y * row;
            unsigned char* right = left + row - pixel;
            // The pixels swap inwards from both ends and a middle one stays put: with 3 pixels of
            // 3 bytes, offsets 0 and 6 swap, then both pointers meet at 3.
            for (; left < right; left += pixel, right -= pixel)
            {
                std::swap_ranges(left, left + pixel, right);
            }
        }
    }
    return true;
}

} // namespace

bool DecodeImageFile(const unsigned char* data, std::size_t size, PngImage* image, std::string* reason)
{
    if (image == nullptr)
    {
        return Refuse(reason, "no image to decode into");
    }
    *image = PngImage();
    if (data == nullptr || size == 0)
    {
        return Refuse(reason, "empty file");
    }
    if (HasPngSignature(data, size))
    {
        return DecodePng(data, size, image) ||
               Refuse(reason, "damaged PNG, larger than 8192 pixels a side, or cut short");
    }
    if (HasBmpSignature(data, size))
    {
        return DecodeBmp(data, size, image, reason);
    }
    // The && keeps SOIL from running on a header that was refused.
    return IsPlainTga(data, size, reason) && DecodeTgaWithSoil(data, size, image, reason);
}

} // namespace Tamrik
