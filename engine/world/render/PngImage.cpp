/*
 * Turns a PNG held in memory into tightly packed 8-bit pixels in two libpng passes. The header
 * pass sets limits and conversions and settles the final row size; DecodePng then allocates, and
 * the pixel pass writes straight into that memory through row pointers. Both passes share one
 * Decode, whose source remembers how far the bytes have been read, so they must run in this order
 * on the same object. A libpng error jumps back to the pass that is running, which answers false.
 */
#include "engine/world/render/PngImage.h"

#include <png.h>

#include <cstring>

namespace Tamrik
{

namespace
{

struct Source
{
    const unsigned char* data;
    std::size_t size;
    std::size_t at;
};

void ReadFromSource(png_structp png, png_bytep out, png_size_t count)
{
    Source* source = static_cast<Source*>(png_get_io_ptr(png));
    // Comparing with what is left cannot overflow, because at never passes size. With 100 bytes
    // and at 96, a request for 8 exceeds the remaining 4 and fails.
    if (count > source->size - source->at)
    {
        // Does not return: png_error calls OnError, which jumps out, so the copy below is never
        // reached with too large a count.
        png_error(png, "file cut short");
    }
    std::memcpy(out, source->data + source->at, count);
    source->at += count;
}

// Quiet: a broken image is reported once, by the caller.
void OnError(png_structp png, png_const_charp)
{
    png_longjmp(png, 1);
}

void OnWarning(png_structp, png_const_charp) {}

// Everything libpng touches after the jump point is plain data, so the jump skips no
// destructor: the pixels and rows are handed in already sized by the caller's second pass.
struct Decode
{
    png_structp png = nullptr;
    png_infop info = nullptr;
    Source source{};
    png_uint_32 width = 0;
    png_uint_32 height = 0;
    int channels = 0;
    std::size_t rowBytes = 0;
};

// Reads the header and sets up the conversions; false on any fault.
bool ReadHeader(Decode& d)
{
    // Each pass sets its own jump point, because jumping into a function that has already returned
    // is undefined.
    if (setjmp(png_jmpbuf(d.png)) != 0)
    {
        return false;
    }
    // The limits must be in place before png_read_info, which checks the size as it reads the
    // header.
    png_set_user_limits(d.png, MaxPngSide, MaxPngSide);
    png_set_chunk_malloc_max(d.png, 8u * 1024u * 1024u);
    png_set_read_fn(d.png, &d.source, ReadFromSource);
    png_read_info(d.png, d.info);
    int depth = 0;
    int colour = 0;
    int interlace = 0;
    png_get_IHDR(d.png, d.info, &d.width, &d.height, &depth, &colour, &interlace, nullptr, nullptr);
    if (colour == PNG_COLOR_TYPE_PALETTE)
    {
        png_set_palette_to_rgb(d.png);
    }
    if (colour == PNG_COLOR_TYPE_GRAY && depth < 8)
    {
        png_set_expand_gray_1_2_4_to_8(d.png);
    }
    if (png_get_valid(d.png, d.info, PNG_INFO_tRNS) != 0)
    {
        png_set_tRNS_to_alpha(d.png);
    }
    if (depth == 16)
    {
        png_set_strip_16(d.png);
    }
    png_set_packing(d.png);
    png_set_interlace_handling(d.png);
    // Channel count and row size describe the converted output only after this call, so every
    // conversion has to be requested above it.
    png_read_update_info(d.png, d.info);
    d.channels = png_get_channels(d.png, d.info);
    d.rowBytes = png_get_rowbytes(d.png, d.info);
    // Confirms the layout the caller allocates for: an RGBA image 100 pixels wide must have rows
    // of exactly 400 bytes.
    return d.width > 0 && d.height > 0 && d.channels >= 1 && d.channels <= 4 &&
           png_get_bit_depth(d.png, d.info) == 8 && d.rowBytes == static_cast<std::size_t>(d.width) * d.channels;
}

bool ReadPixels(Decode& d, png_bytep* rows)
{
    if (setjmp(png_jmpbuf(d.png)) != 0)
    {
        return false;
    }
    png_read_image(d.png, rows);
    png_read_end(d.png, nullptr); // checks everything up to the end chunk
    return true;
}

} // namespace

bool HasPngSignature(const unsigned char* data, std::size_t size)
{
    return data != nullptr && size >= 8 && png_sig_cmp(data, 0, 8) == 0;
}

bool DecodePng(const unsigned char* data, std::size_t size, PngImage* image)
{
    if (image == nullptr)
    {
        return false;
    }
    *image = PngImage();
    if (!HasPngSignature(data, size))
    {
        return false;
    }
    Decode d;
    d.source = Source{data, size, 0};
    d.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, OnError, OnWarning);
    if (d.png == nullptr)
    {
        return false;
    }
    d.info = png_create_info_struct(d.png);
    bool ok = d.info != nullptr && ReadHeader(d);
    std::vector<unsigned char> pixels;
    std::vector<png_bytep> rows;
    if (ok)
    {
        try
        {
            // The side limit bounds this at 8192 * 8192 * 4 = 268435456 bytes.
            pixels.resize(d.rowBytes * d.height);
            rows.resize(d.height);
        }
        catch (const std::bad_alloc&)
        {
            ok = false;
        }
    }
    if (ok)
    {
        for (png_uint_32 y = 0; y < d.height; ++y)
        {
            rows[y] = pixels.data() + y * d.rowBytes;
        }
        ok = ReadPixels(d, rows.data());
    }
    // Reached on success and on failure alike, so the libpng structures are freed once whatever
    // the passes answered.
    png_destroy_read_struct(&d.png, d.info != nullptr ? &d.info : nullptr, nullptr);
    if (!ok)
    {
        return false;
    }
    image->width = static_cast<int>(d.width);
    image->height = static_cast<int>(d.height);
    image->channels = d.channels;
    image->pixels = std::move(pixels);
    return true;
}

} // namespace Tamrik
