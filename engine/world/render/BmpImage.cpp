/*
 * Decodes a Windows bitmap held in memory into rows of RGB or RGBA bytes. DecodeBmp works forward
 * through header, colour masks, palette and pixels, and each stage checks that its bytes lie
 * inside the buffer before it reads them, so the order of the checks matters. Field turns a mask
 * into a shift and a width and pulls one colour out of a pixel; Refuse carries the reason for an
 * early exit. The image is filled in only after the last pixel is decoded.
 */
#include "engine/world/render/BmpImage.h"

#include <cstdint>
#include <new>

namespace Tamrik
{

namespace
{

constexpr std::size_t FileHeaderBytes = 14;
constexpr std::uint32_t CoreHeaderBytes = 12;
constexpr std::uint32_t InfoHeaderBytes = 40;
constexpr std::uint32_t LargestInfoHeaderBytes = 124;
constexpr std::uint32_t Uncompressed = 0;
constexpr std::uint32_t BitFields = 3;
constexpr std::uint32_t AlphaBitFields = 6;

// Built byte by byte, low byte first, so neither alignment nor the host's byte order matters; the
// unsigned 32-bit result lets U32 shift it by 16 without touching a sign bit.
std::uint32_t U16(const unsigned char* p)
{
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8);
}

std::uint32_t U32(const unsigned char* p)
{
    return U16(p) | (U16(p + 2) << 16);
}

// One colour of a direct pixel, by its mask, widened or narrowed to eight bits.
struct Field
{
    std::uint32_t mask = 0;
    unsigned shift = 0;
    unsigned bits = 0;

    // Finds the lowest set bit, then counts the run of ones from there: 0x03E0 gives shift 5 and
    // bits 5. A zero mask has to leave early, as the first loop would find no bit to stop at.
    explicit Field(std::uint32_t m = 0) : mask(m)
    {
        if (mask == 0)
        {
            return;
        }
        while (((mask >> shift) & 1u) == 0)
        {
            ++shift;
        }
        while (shift + bits < 32 && ((mask >> (shift + bits)) & 1u) != 0)
        {
            ++bits;
        }
    }

    // A mask with a gap (0b1011) is no field at all.
    bool Contiguous() const { return mask == 0 || (bits == 32 ? ~0u : ((1u << bits) - 1u) << shift) == mask; }

    unsigned char Take(std::uint32_t pixel) const
    {
        if (bits == 0)
        {
            return 0;
        }
        const std::uint32_t value = (pixel & mask) >> shift;
        if (bits >= 8)
        {
            return static_cast<unsigned char>(value >> (bits - 8));
        }
        // Spread the high bits into the low ones, so that all ones becomes 255.
        std::uint32_t wide = 0;
        // Repeats the value until at least eight bits are filled, then keeps the top eight. A
        // five-bit 16 takes two passes to become 528, ten bits in total, and 528 >> 2 is 132.
        for (int have = 0; have < 8; have += static_cast<int>(bits))
        {
            wide = (wide << bits) | value;
        }
        const unsigned total = ((8 + bits - 1) / bits) * bits;
        return static_cast<unsigned char>(wide >> (total - 8));
    }
};

bool Refuse(std::string* reason, const char* why)
{
    if (reason != nullptr)
    {
        *reason = why;
    }
    return false;
}

} // namespace

bool HasBmpSignature(const unsigned char* data, std::size_t size)
{
    return data != nullptr && size >= 2 && data[0] == 'B' && data[1] == 'M';
}

bool DecodeBmp(const unsigned char* data, std::size_t size, PngImage* image, std::string* reason)
{
    if (image == nullptr)
    {
        return Refuse(reason, "no image to decode into");
    }
    *image = PngImage();
    if (!HasBmpSignature(data, size))
    {
        return Refuse(reason, "not a BMP image");
    }
    // Offset 14 holds the header's own length, so 18 bytes must be there before it can be read;
    // the subtraction of the file header's size further down then cannot wrap.
    if (size < FileHeaderBytes + 4)
    {
        return Refuse(reason, "BMP cut short before its header's size");
    }
    const std::uint32_t pixelOffset = U32(data + 10);
    const std::uint32_t headerBytes = U32(data + 14);
    if (headerBytes != CoreHeaderBytes && (headerBytes < InfoHeaderBytes || headerBytes > LargestInfoHeaderBytes))
    {
        return Refuse(reason, "BMP header of an unknown size");
    }
    if (size - FileHeaderBytes < headerBytes)
    {
        return Refuse(reason, "BMP header cut short");
    }
    const unsigned char* info = data + FileHeaderBytes;
    std::int64_t width = 0;
    std::int64_t height = 0;
    std::uint32_t planes = 0;
    std::uint32_t bitCount = 0;
    std::uint32_t compression = Uncompressed;
    std::uint32_t coloursUsed = 0;
    std::size_t paletteEntryBytes = 4;
    if (headerBytes == CoreHeaderBytes)
    {
        width = U16(info + 4);
        height = U16(info + 6);
        planes = U16(info + 8);
        bitCount = U16(info + 10);
        paletteEntryBytes = 3;
    }
    else
    {
        // Both sizes are signed here, unlike the core header's 16-bit ones. A negative height
        // marks rows stored top first, and the 64-bit variables let even the lowest 32-bit value
        // be negated.
        width = static_cast<std::int32_t>(U32(info + 4));
        height = static_cast<std::int32_t>(U32(info + 8));
        planes = U16(info + 12);
        bitCount = U16(info + 14);
        compression = U32(info + 16);
        coloursUsed = U32(info + 32);
    }
    const bool topFirst = height < 0;
    if (topFirst)
    {
        height = -height;
    }
    // This limit also keeps the later products small: with sides up to 8192, a row takes at most
    // 32768 bytes and the whole image 2^28, which fits a 32-bit size_t.
    if (width <= 0 || height <= 0 || width > MaxPngSide || height > MaxPngSide)
    {
        return Refuse(reason, "BMP size outside 1 to 8192 pixels a side");
    }
    if (planes != 1)
    {
        return Refuse(reason, "BMP with a plane count other than 1");
    }
    if (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 16 && bitCount != 24 && bitCount != 32)
    {
        return Refuse(reason, "BMP bit count not 1, 4, 8, 16, 24 or 32");
    }
    const bool masked = compression == BitFields || compression == AlphaBitFields;
    if (compression != Uncompressed && !(masked && (bitCount == 16 || bitCount == 32)))
    {
        return Refuse(reason, "compressed BMP (only uncompressed ones are read)");
    }

    // The colour masks follow a 40-byte header, or lie inside a longer one.
    std::size_t tableAt = FileHeaderBytes + headerBytes;
    // The layouts used when the file brings no masks: eight bits a colour for 24 and 32 bits, five
    // a colour for 16.
    Field red(0x00FF0000u);
    Field green(0x0000FF00u);
    Field blue(0x000000FFu);
    Field alpha(bitCount == 32 ? 0xFF000000u : 0u);
    if (bitCount == 16)
    {
        red = Field(0x7C00u);
        green = Field(0x03E0u);
        blue = Field(0x001Fu);
    }
    if (masked)
    {
        const std::size_t maskCount = compression == AlphaBitFields ? 4 : 3;
        const std::size_t masksAt = FileHeaderBytes + InfoHeaderBytes;
        // Both cases find the masks at byte 54. After a 40-byte header they are extra bytes, so
        // the table start moves past them; a longer header already counts them in its length, and
        // needs at least 52 bytes for three masks or 56 for four.
        if (headerBytes == InfoHeaderBytes)
        {
            if (size - tableAt < maskCount * 4)
            {
                return Refuse(reason, "BMP colour masks cut short");
            }
            tableAt += maskCount * 4;
        }
        else if (headerBytes < InfoHeaderBytes + maskCount * 4)
        {
            return Refuse(reason, "BMP header too short for its colour masks");
        }
        red = Field(U32(data + masksAt));
        green = Field(U32(data + masksAt + 4));
        blue = Field(U32(data + masksAt + 8));
        // A header of 56 bytes or more has room for the alpha mask even when the compression asks
        // for three, so it is read there too.
        const bool hasAlphaMask = maskCount == 4 || headerBytes >= InfoHeaderBytes + 16;
        alpha = Field(hasAlphaMask ? U32(data + masksAt + 12) : 0u);
        const std::uint32_t reach = bitCount == 16 ? 0xFFFFu : 0xFFFFFFFFu;
        const Field* fields[] = {&red, &green, &blue, &alpha};
        for (const Field* field : fields)
        {
            if (!field->Contiguous() || (field->mask & ~reach) != 0)
            {
                return Refuse(reason, "BMP colour mask out of the pixel or with gaps");
            }
        }
    }

    std::vector<unsigned char> palette; // three bytes a colour, red first
    if (bitCount <= 8)
    {
        const std::uint32_t most = 1u << bitCount;
        const std::uint32_t colours = coloursUsed == 0 ? most : coloursUsed;
        if (colours > most)
        {
            return Refuse(reason, "BMP palette larger than its bit count allows");
        }
        if (tableAt > size || (size - tableAt) / paletteEntryBytes < colours)
        {
            return Refuse(reason, "BMP palette cut short");
        }
        // Sized for every index the pixel bits can hold, not just the colours given, so an index
        // past the file's last entry reads black rather than beyond the vector.
        palette.resize(static_cast<std::size_t>(most) * 3, 0);
        for (std::uint32_t i = 0; i < colours; ++i)
        {
            const unsigned char* entry = data + tableAt + i * paletteEntryBytes;
            palette[i * 3] = entry[2];
            palette[i * 3 + 1] = entry[1];
            palette[i * 3 + 2] = entry[0];
        }
    }

    // Rows are padded to whole 4-byte units: 3 pixels at 24 bits are 72 bits, (72 + 31) / 32 = 3
    // units, so 12 bytes.
    const std::size_t rowBytes = ((static_cast<std::size_t>(width) * bitCount + 31) / 32) * 4;
    const std::size_t pixelBytes = rowBytes * static_cast<std::size_t>(height);
    if (pixelOffset < FileHeaderBytes + headerBytes || pixelOffset > size || size - pixelOffset < pixelBytes)
    {
        return Refuse(reason, "BMP pixel data runs past the end of the file");
    }

    const int channels = alpha.mask != 0 ? 4 : 3;
    const std::size_t w = static_cast<std::size_t>(width);
    const std::size_t h = static_cast<std::size_t>(height);
    std::vector<unsigned char> pixels;
    try
    {
        pixels.resize(w * h * channels);
    }
    catch (const std::bad_alloc&)
    {
        return Refuse(reason, "no memory for the BMP's pixels");
    }
    bool anyAlpha = false;
    for (std::size_t y = 0; y < h; ++y)
    {
        // Output rows run top first, so a bottom-up file is read from its last stored row
        // backwards.
        const unsigned char* row = data + pixelOffset + (topFirst ? y : h - 1 - y) * rowBytes;
        unsigned char* out = pixels.data() + y * w * channels;
        for (std::size_t x = 0; x < w; ++x, out += channels)
        {
            if (bitCount <= 8)
            {
                const std::size_t bit = x * bitCount;
                // The leftmost pixel sits in the highest bits of a byte. At 4 bits, x = 1 starts
                // at bit 4, which gives shift 0 and the low half of byte 0.
                const unsigned shift = 8 - bitCount - static_cast<unsigned>(bit % 8);
                const unsigned index = (row[bit / 8] >> shift) & ((1u << bitCount) - 1u);
                out[0] = palette[index * 3];
                out[1] = palette[index * 3 + 1];
                out[2] = palette[index * 3 + 2];
                // Palette images have no alpha mask, so channels is 3 and out is already complete.
                continue;
            }
            std::uint32_t pixel = 0;
            if (bitCount == 16)
            {
                pixel = U16(row + x * 2);
            }
            else if (bitCount == 24)
            {
                pixel = U16(row + x * 3) | (static_cast<std::uint32_t>(row[x * 3 + 2]) << 16);
            }
            else
            {
                pixel = U32(row + x * 4);
            }
            out[0] = red.Take(pixel);
            out[1] = green.Take(pixel);
            out[2] = blue.Take(pixel);
            if (channels == 4)
            {
                out[3] = alpha.Take(pixel);
                anyAlpha = anyAlpha || out[3] != 0;
            }
        }
    }
    // Most writers leave the fourth byte zero; taken as alpha, such an image would vanish.
    if (channels == 4 && !anyAlpha)
    {
        for (std::size_t i = 3; i < pixels.size(); i += 4)
        {
            pixels[i] = 255;
        }
    }
    image->width = static_cast<int>(width);
    image->height = static_cast<int>(height);
    image->channels = channels;
    image->pixels = std::move(pixels);
    return true;
}

} // namespace Tamrik
