/*
 * Builds small PNG files from a PngSpec and works out how they should decode. MakeSpec fills a
 * spec with repeatable samples, EncodePng turns it into file bytes, and ExpectedPixels derives the
 * 8-bit pixels from the same spec without touching the file. FindChunk and FixCrc serve tests that
 * edit the bytes afterwards: the one gives the place of a chunk, the other makes its checksum fit
 * again.
 */
#pragma once

// PNG files of every kind, written with libpng in the test itself, and the pixels a
// decoder must give for them.

#include <png.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace RenderTest
{

// The samples must fill the whole picture, since EncodePng and ExpectedPixels index them without a
// check. In a palette image each sample is an index and must be below the palette's size.
struct PngSpec
{
    int width = 7; // odd, so no row is a multiple of 4 bytes
    int height = 5;
    int colour = PNG_COLOR_TYPE_RGB;
    int depth = 8;
    bool interlaced = false;
    std::vector<unsigned> samples; // width * height * samplesPerPixel, at the file's depth
    std::vector<png_color> palette;
    std::vector<png_byte> paletteAlpha; // tRNS of a palette image
    bool keyed = false;                 // tRNS colour key of a grey or RGB image
    png_color_16 key{};
};

inline int SamplesPerPixel(int colour)
{
    switch (colour)
    {
    case PNG_COLOR_TYPE_GRAY:
    case PNG_COLOR_TYPE_PALETTE:
        return 1;
    case PNG_COLOR_TYPE_GRAY_ALPHA:
        return 2;
    case PNG_COLOR_TYPE_RGB:
        return 3;
    default:
        return 4;
    }
}

inline void AppendBytes(png_structp png, png_bytep data, png_size_t size)
{
    auto* out = static_cast<std::vector<unsigned char>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + size);
}

// Needed because libpng replaces a null flush function by its own, which takes the io pointer for
// a FILE.
inline void FlushNothing(png_structp) {}

inline std::vector<unsigned char> EncodePng(const PngSpec& spec)
{
    std::vector<unsigned char> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // With no error handler given, libpng jumps back here on an error, such as a depth the colour
    // type does not allow; the caller then gets an empty vector.
    if (setjmp(png_jmpbuf(png)) != 0)
    {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    png_set_write_fn(png, &out, AppendBytes, FlushNothing);
    png_set_IHDR(png, info, spec.width, spec.height, spec.depth, spec.colour,
                 spec.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    if (!spec.palette.empty())
    {
        png_set_PLTE(png, info, spec.palette.data(), static_cast<int>(spec.palette.size()));
    }
    if (!spec.paletteAlpha.empty())
    {
        png_set_tRNS(png, info, spec.paletteAlpha.data(), static_cast<int>(spec.paletteAlpha.size()), nullptr);
    }
    if (spec.keyed)
    {
        png_color_16 key = spec.key;
        png_set_tRNS(png, info, nullptr, 0, &key);
    }
    png_write_info(png, info);
    if (spec.depth < 8)
    {
        png_set_packing(png); // rows below hold one sample per byte
    }
    const int perRow = spec.width * SamplesPerPixel(spec.colour);
    std::vector<std::vector<png_byte>> rows(static_cast<size_t>(spec.height));
    std::vector<png_bytep> pointers;
    for (int y = 0; y < spec.height; ++y)
    {
        for (int i = 0; i < perRow; ++i)
        {
            const unsigned v = spec.samples[static_cast<size_t>(y) * perRow + i];
            // PNG stores 16-bit samples high byte first: 0x1234 becomes 0x12, 0x34.
            if (spec.depth == 16)
            {
                rows[y].push_back(static_cast<png_byte>(v >> 8));
            }
            rows[y].push_back(static_cast<png_byte>(v));
        }
        // The row is complete and the outer vector never grows, so this pointer stays valid until
        // the write.
        pointers.push_back(rows[y].data());
    }
    // Takes whole rows and picks out the seven interlace passes itself.
    png_write_image(png, pointers.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

inline unsigned ToEightBits(unsigned v, int depth)
{
    // 16 bits keep their high byte; lower depths are stretched so that the top value becomes 255.
    // At 4 bits 5 gives 5 * 255 / 15 = 85, and the division leaves no remainder at 1, 2 or 4 bits.
    return depth == 16 ? v >> 8 : depth == 8 ? v : v * 255u / ((1u << depth) - 1u);
}

// What the image holds as 8-bit pixels with the channels the file implies.
inline std::vector<unsigned char> ExpectedPixels(const PngSpec& spec, int* channels)
{
    std::vector<unsigned char> out;
    const int n = SamplesPerPixel(spec.colour);
    const bool palette = spec.colour == PNG_COLOR_TYPE_PALETTE;
    const bool alpha = (palette && !spec.paletteAlpha.empty()) || spec.keyed;
    *channels = palette ? (alpha ? 4 : 3) : n + (spec.keyed ? 1 : 0);
    for (int p = 0; p < spec.width * spec.height; ++p)
    {
        const unsigned* s = spec.samples.data() + static_cast<size_t>(p) * n;
        if (palette)
        {
            const png_color c = spec.palette[s[0]];
            out.insert(out.end(), {c.red, c.green, c.blue});
            if (alpha)
            {
                // tRNS may be shorter than the palette; indexes past its end are opaque.
                out.push_back(s[0] < spec.paletteAlpha.size() ? spec.paletteAlpha[s[0]] : 255);
            }
            continue;
        }
        for (int i = 0; i < n; ++i)
        {
            out.push_back(static_cast<unsigned char>(ToEightBits(s[i], spec.depth)));
        }
        if (spec.keyed)
        {
            // Compares at the file's depth. After the cut to 8 bits, 0x1234 and 0x1256 would look
            // alike and both match the same key.
            const bool match = n == 1 ? s[0] == spec.key.gray
                                      : s[0] == spec.key.red && s[1] == spec.key.green && s[2] == spec.key.blue;
            out.push_back(match ? 0 : 255);
        }
    }
    return out;
}

// Sample values that reach every level of the depth, and the key colour now and then.
inline PngSpec MakeSpec(int colour, int depth, bool interlaced, bool transparency)
{
    PngSpec spec;
    spec.colour = colour;
    spec.depth = depth;
    spec.interlaced = interlaced;
    const unsigned levels = colour == PNG_COLOR_TYPE_PALETTE ? (1u << depth) : (1u << depth);
    const unsigned top = levels - 1;
    const int n = SamplesPerPixel(colour);
    for (int p = 0; p < spec.width * spec.height; ++p)
    {
        for (int i = 0; i < n; ++i)
        {
            // Depends only on p and i, so equal arguments give equal specs. Unsigned overflow in
            // the product just wraps. Pixel 1, sample 0 starts as 7 + 0 + 1 = 8 and at 4 bits
            // stays 8.
            spec.samples.push_back(static_cast<unsigned>(p * 7 + i * 3 + (p * p) % 5) * 2654435761u % levels);
        }
    }
    if (colour == PNG_COLOR_TYPE_PALETTE)
    {
        for (unsigned i = 0; i < levels; ++i)
        {
            // Red and blue wrap at 256, entry 7 being (3, 248, 80), but green differs for every
            // entry, so a wrong index shows in the pixels.
            spec.palette.push_back(png_color{static_cast<png_byte>(i * 37), static_cast<png_byte>(255 - i),
                                             static_cast<png_byte>(i * 11 + 3)});
        }
        if (transparency)
        {
            for (unsigned i = 0; i < levels && i < 3; ++i)
            {
                spec.paletteAlpha.push_back(static_cast<png_byte>(i * 100));
            }
        }
    }
    else if (transparency)
    {
        spec.keyed = true;
        // A key taken from the picture makes sure that at least one pixel is transparent.
        const unsigned* first = spec.samples.data() + 3 * n; // the fourth pixel's colour
        if (n == 1)
        {
            spec.key.gray = static_cast<png_uint_16>(first[0] & top);
        }
        else
        {
            spec.key.red = static_cast<png_uint_16>(first[0]);
            spec.key.green = static_cast<png_uint_16>(first[1]);
            spec.key.blue = static_cast<png_uint_16>(first[2]);
        }
    }
    return spec;
}

inline std::uint32_t Crc32(const unsigned char* data, size_t size)
{
    std::uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = 0; i < size; ++i)
    {
        crc ^= data[i];
        for (int k = 0; k < 8; ++k)
        {
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
        }
    }
    return ~crc;
}

// Offset of the first chunk of that type (its length field), or 0.
inline size_t FindChunk(const std::vector<unsigned char>& png, const char* type)
{
    size_t at = 8;
    // A chunk takes 12 bytes besides its body. From the header at 8 the next one is at 8 + 12 + 13
    // = 33; a length running past the end stops the loop.
    while (at + 12 <= png.size())
    {
        const size_t length = (size_t(png[at]) << 24) | (size_t(png[at + 1]) << 16) | (size_t(png[at + 2]) << 8) |
                              png[at + 3];
        if (std::memcmp(&png[at + 4], type, 4) == 0)
        {
            return at;
        }
        at += 12 + length;
    }
    return 0;
}

// Recomputes the checksum of the chunk at `at` after its body was changed.
inline void FixCrc(std::vector<unsigned char>& png, size_t at)
{
    const size_t length = (size_t(png[at]) << 24) | (size_t(png[at + 1]) << 16) | (size_t(png[at + 2]) << 8) |
                          png[at + 3];
    // The checksum covers type and body but not the length, which must already be right, as it
    // decides where the four bytes go.
    const std::uint32_t crc = Crc32(&png[at + 4], 4 + length);
    for (int i = 0; i < 4; ++i)
    {
        png[at + 8 + length + i] = static_cast<unsigned char>(crc >> (24 - 8 * i));
    }
}

} // namespace RenderTest
