#include "engine/world/render/BmpImage.h"
#include "engine/world/render/ImageFile.h"
#include "engine/world/render/Texture.h"
#include "tests/engine/world/render/PngTestImages.h"
#include "tests/engine/world/render/RenderTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace Tamrik
{
namespace
{

void Put16(std::vector<unsigned char>& out, std::size_t at, std::uint32_t value)
{
    out[at] = static_cast<unsigned char>(value);
    out[at + 1] = static_cast<unsigned char>(value >> 8);
}

void Put32(std::vector<unsigned char>& out, std::size_t at, std::uint32_t value)
{
    Put16(out, at, value & 0xFFFFu);
    Put16(out, at + 2, value >> 16);
}

// Writes a Windows bitmap from its header fields. By default a 2 by 2, 24-bit, bottom-up
// one whose sizes all agree; each case changes what it tests.
struct Bmp
{
    std::uint32_t headerBytes = 40;
    std::int32_t width = 2;
    std::int32_t height = 2;
    std::uint32_t planes = 1;
    std::uint32_t bits = 24;
    std::uint32_t compression = 0;
    std::uint32_t coloursUsed = 0;
    std::vector<std::uint32_t> masks;      // after a 40-byte header, or inside a longer one
    std::vector<std::uint32_t> palette;    // 0x00RRGGBB
    std::vector<unsigned char> pixels;     // as stored; empty: rows of 0x11 bytes as big as the header says
    long pixelOffsetShift = 0;             // moves the offset the file header gives
    long cut = 0;                          // bytes cut from the end

    std::vector<unsigned char> Build() const
    {
        const bool core = headerBytes == 12;
        // Room for the fields even when the header claims to be shorter than they are.
        std::vector<unsigned char> out(14 + std::max<std::uint32_t>(headerBytes, 40), 0);
        out[0] = 'B';
        out[1] = 'M';
        Put32(out, 14, headerBytes);
        if (core)
        {
            Put16(out, 18, static_cast<std::uint32_t>(width));
            Put16(out, 20, static_cast<std::uint32_t>(height));
            Put16(out, 22, planes);
            Put16(out, 24, bits);
        }
        else
        {
            Put32(out, 18, static_cast<std::uint32_t>(width));
            Put32(out, 22, static_cast<std::uint32_t>(height));
            Put16(out, 26, planes);
            Put16(out, 28, bits);
            Put32(out, 30, compression);
            Put32(out, 46, coloursUsed);
        }
        out.resize(14 + headerBytes);
        for (std::size_t i = 0; i < masks.size(); ++i)
        {
            if (headerBytes == 40)
            {
                out.resize(out.size() + 4);
            }
            Put32(out, 54 + i * 4, masks[i]);
        }
        for (std::uint32_t colour : palette)
        {
            out.push_back(static_cast<unsigned char>(colour));
            out.push_back(static_cast<unsigned char>(colour >> 8));
            out.push_back(static_cast<unsigned char>(colour >> 16));
            if (!core)
            {
                out.push_back(0);
            }
        }
        Put32(out, 10, static_cast<std::uint32_t>(static_cast<long>(out.size()) + pixelOffsetShift));
        if (pixels.empty())
        {
            const long long side = height < 0 ? -static_cast<long long>(height) : height;
            const long long rowBytes = ((static_cast<long long>(width) * bits + 31) / 32) * 4;
            if (side * rowBytes > 0 && side * rowBytes < 1000000)
            {
                out.insert(out.end(), static_cast<std::size_t>(side * rowBytes), 0x11);
            }
        }
        out.insert(out.end(), pixels.begin(), pixels.end());
        out.resize(out.size() - static_cast<std::size_t>(std::min<long>(cut, static_cast<long>(out.size()))));
        if (out.size() >= 6)
        {
            Put32(out, 2, static_cast<std::uint32_t>(out.size()));
        }
        return out;
    }
};

PngImage Decoded(const std::vector<unsigned char>& file)
{
    PngImage image;
    std::string reason;
    EXPECT_TRUE(DecodeImageFile(file.data(), file.size(), &image, &reason)) << reason;
    return image;
}

std::vector<int> Pixel(const PngImage& image, int x, int y)
{
    std::vector<int> out;
    for (int c = 0; c < image.channels; ++c)
    {
        out.push_back(image.pixels[(static_cast<std::size_t>(y) * image.width + x) * image.channels + c]);
    }
    return out;
}

TEST(BmpImage, ReadsEveryUncompressedLayoutRowsTopFirst)
{
    // 24 bits, bottom-up: the first stored row is the picture's last. Rows pad to 4 bytes.
    Bmp rgb;
    rgb.pixels = {1, 2, 3, 4, 5, 6, 0, 0, 7, 8, 9, 10, 11, 12, 0, 0};
    PngImage image = Decoded(rgb.Build());
    ASSERT_EQ(image.channels, 3);
    EXPECT_EQ(Pixel(image, 0, 1), (std::vector<int>{3, 2, 1}));
    EXPECT_EQ(Pixel(image, 1, 0), (std::vector<int>{12, 11, 10}));

    Bmp topDown = rgb;
    topDown.height = -2;
    image = Decoded(topDown.Build());
    EXPECT_EQ(image.height, 2);
    EXPECT_EQ(Pixel(image, 0, 0), (std::vector<int>{3, 2, 1}));

    // Palettes: 1, 4 and 8 bits, the first pixel in the high bits; the core header's
    // entries are three bytes.
    struct Indexed
    {
        std::uint32_t bits;
        std::uint32_t header;
        std::vector<unsigned char> row; // pixels 0 and 1 are colours 0 and 1
    };
    const Indexed indexed[] = {
        {1, 40, {0x40, 0, 0, 0}},
        {4, 40, {0x01, 0, 0, 0}},
        {8, 40, {0x00, 0x01, 0, 0}},
        {4, 12, {0x01, 0, 0, 0}},
    };
    for (const Indexed& c : indexed)
    {
        SCOPED_TRACE(testing::Message() << c.bits << " bits, header " << c.header);
        Bmp bmp;
        bmp.headerBytes = c.header;
        bmp.bits = c.bits;
        bmp.height = 1;
        bmp.coloursUsed = 2;
        bmp.palette = {0x112233, 0x445566};
        if (c.header == 12)
        {
            bmp.palette.resize(16); // the core header has no colour count: the palette is full
        }
        bmp.pixels = c.row;
        image = Decoded(bmp.Build());
        ASSERT_EQ(image.width, 2);
        EXPECT_EQ(Pixel(image, 0, 0), (std::vector<int>{0x11, 0x22, 0x33}));
        EXPECT_EQ(Pixel(image, 1, 0), (std::vector<int>{0x44, 0x55, 0x66}));
    }

    // 16 bits with 5-6-5 masks: all ones is 255, not 248.
    Bmp wide;
    wide.bits = 16;
    wide.compression = 3;
    wide.height = 1;
    wide.masks = {0xF800, 0x07E0, 0x001F};
    wide.pixels = {0xFF, 0xFF, 0x00, 0xF8};
    image = Decoded(wide.Build());
    EXPECT_EQ(Pixel(image, 0, 0), (std::vector<int>{255, 255, 255}));
    EXPECT_EQ(Pixel(image, 1, 0), (std::vector<int>{255, 0, 0}));

    // 32 bits keep their alpha; a file whose fourth bytes are all zero is opaque.
    Bmp alpha;
    alpha.bits = 32;
    alpha.height = 1;
    alpha.pixels = {1, 2, 3, 0x80, 4, 5, 6, 0};
    image = Decoded(alpha.Build());
    ASSERT_EQ(image.channels, 4);
    EXPECT_EQ(Pixel(image, 0, 0), (std::vector<int>{3, 2, 1, 0x80}));
    alpha.pixels[3] = 0;
    image = Decoded(alpha.Build());
    EXPECT_EQ(Pixel(image, 0, 0), (std::vector<int>{3, 2, 1, 255}));
}

// Every field a decoder trusts, damaged one at a time: each is refused by the check made
// for it, named by its reason (a later check that happens to refuse the file too is no
// guard of the field: a palette past the end would be read before the pixels' check), and
// before any pixel memory is taken for the size it claims.
TEST(BmpImage, RefusesHeadersThatDoNotFitTheFile)
{
    const std::string size = "BMP size outside 1 to 8192 pixels a side";
    const std::string compressed = "compressed BMP (only uncompressed ones are read)";
    const std::string unknownHeader = "BMP header of an unknown size";
    const std::string pixelsPastTheEnd = "BMP pixel data runs past the end of the file";
    const std::string badMask = "BMP colour mask out of the pixel or with gaps";
    struct Case
    {
        const char* name;
        Bmp bmp;
        std::string reason;
    };
    std::vector<Case> cases;
    auto add = [&cases](const char* name, const std::string& reason, auto change) {
        Bmp bmp;
        change(bmp);
        cases.push_back({name, bmp, reason});
    };
    add("cut before the header's size", "BMP cut short before its header's size", [](Bmp& b) { b.cut = 54; });
    add("header size 0", unknownHeader, [](Bmp& b) { b.headerBytes = 0; });
    add("header size 200", unknownHeader, [](Bmp& b) { b.headerBytes = 200; });
    add("header longer than the file", "BMP header cut short",
        [](Bmp& b) { b.headerBytes = 124; b.cut = 100; });
    add("zero width", size, [](Bmp& b) { b.width = 0; });
    add("negative width", size, [](Bmp& b) { b.width = -2; });
    add("8193 wide", size, [](Bmp& b) { b.width = 8193; b.height = 1; });
    add("8193 tall, top-down", size, [](Bmp& b) { b.height = -8193; b.width = 1; });
    add("height INT_MIN", size, [](Bmp& b) { b.height = INT_MIN; });
    add("two planes", "BMP with a plane count other than 1", [](Bmp& b) { b.planes = 2; });
    add("bit count 7", "BMP bit count not 1, 4, 8, 16, 24 or 32", [](Bmp& b) { b.bits = 7; });
    add("bit count 0", "BMP bit count not 1, 4, 8, 16, 24 or 32", [](Bmp& b) { b.bits = 0; });
    add("run-length packed", compressed,
        [](Bmp& b) { b.bits = 8; b.compression = 1; b.palette = {0, 0}; b.coloursUsed = 2; });
    add("bit fields on 24 bits", compressed,
        [](Bmp& b) { b.compression = 3; b.masks = {0xFF0000, 0xFF00, 0xFF}; });
    add("JPEG inside", compressed, [](Bmp& b) { b.compression = 4; });
    add("masks cut off", "BMP colour masks cut short", [](Bmp& b) { b.bits = 16; b.compression = 3; });
    add("alpha mask beyond a 52-byte header", "BMP header too short for its colour masks",
        [](Bmp& b) { b.headerBytes = 52; b.bits = 32; b.compression = 6; });
    add("mask with a gap", badMask,
        [](Bmp& b) { b.bits = 16; b.compression = 3; b.masks = {0xF00F, 0x07E0, 0x001F}; });
    add("mask beyond 16 bits", badMask,
        [](Bmp& b) { b.bits = 16; b.compression = 3; b.masks = {0xF0000, 0x07E0, 0x001F}; });
    add("palette larger than 8 bits allow", "BMP palette larger than its bit count allows",
        [](Bmp& b) { b.bits = 8; b.coloursUsed = 257; });
    // Two colours there of the 200 it claims, and the file ends after a byte of pixels.
    add("palette past the end of the file", "BMP palette cut short",
        [](Bmp& b) { b.bits = 8; b.coloursUsed = 200; b.palette = {0, 0}; b.pixels = {0}; });
    // A 123-byte file that claims a picture of 256 MB.
    add("huge claim, short file", pixelsPastTheEnd,
        [](Bmp& b) { b.width = 8192; b.height = 8192; b.bits = 32; });
    add("pixels one byte short", pixelsPastTheEnd, [](Bmp& b) { b.cut = 1; });
    add("pixel offset past the end", pixelsPastTheEnd, [](Bmp& b) { b.pixelOffsetShift = 1000; });
    add("pixel offset inside the header", pixelsPastTheEnd, [](Bmp& b) { b.pixelOffsetShift = -30; });
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::vector<unsigned char> file = c.bmp.Build();
        PngImage image;
        image.width = 99;
        std::string reason;
        EXPECT_FALSE(DecodeImageFile(file.data(), file.size(), &image, &reason));
        EXPECT_EQ(c.reason, reason);
        EXPECT_EQ(image.width, 0);
        EXPECT_TRUE(image.pixels.empty());
    }
    const std::vector<unsigned char> good = Bmp().Build();
    std::string why;
    EXPECT_FALSE(DecodeBmp(good.data(), good.size(), nullptr, &why));
    EXPECT_EQ("no image to decode into", why);
    // Cut anywhere, the good file is refused too.
    for (std::size_t size = 0; size < good.size(); ++size)
    {
        PngImage image;
        std::string reason;
        EXPECT_FALSE(DecodeBmp(good.data(), size, &image, &reason)) << size;
    }
}

std::vector<unsigned char> Tga(unsigned idBytes, unsigned colourMap, unsigned type, unsigned width, unsigned height,
                               unsigned depth, std::size_t pixelBytes)
{
    std::vector<unsigned char> out(18 + idBytes, 0);
    out[0] = static_cast<unsigned char>(idBytes);
    out[1] = static_cast<unsigned char>(colourMap);
    out[2] = static_cast<unsigned char>(type);
    Put16(out, 12, width);
    Put16(out, 14, height);
    out[16] = static_cast<unsigned char>(depth);
    out[17] = 0x20; // top row first
    for (std::size_t i = 0; i < pixelBytes; ++i)
    {
        out.push_back(static_cast<unsigned char>(10 + i));
    }
    return out;
}

// SOIL reads plain TGA once its header fits the file; its other layouts and formats never
// reach it.
TEST(ImageFile, PlainTgaGoesToSoilAndTheRestIsRefused)
{
    PngImage image = Decoded(Tga(3, 0, 2, 2, 1, 24, 6));
    EXPECT_EQ(image.width, 2);
    EXPECT_EQ(image.channels, 3);
    EXPECT_EQ(Pixel(image, 0, 0), (std::vector<int>{12, 11, 10}));
    EXPECT_EQ(Decoded(Tga(0, 0, 3, 1, 2, 8, 2)).channels, 1);

    // Each refused by the check made for it, named by its reason.
    const std::string notTga = "not a PNG, BMP or uncompressed TGA image";
    const std::string pastTheEnd = "TGA pixel data runs past the end of the file";
    const std::string size = "TGA size outside 1 to 8192 pixels a side";
    struct Case
    {
        const char* name;
        std::vector<unsigned char> file;
        std::string reason;
    };
    std::vector<unsigned char> idPastEnd = Tga(0, 0, 2, 1, 1, 24, 3);
    idPastEnd[0] = 200;
    std::vector<unsigned char> interleaved = Tga(0, 0, 2, 2, 1, 24, 6);
    interleaved[17] |= 0x40;
    const std::vector<Case> refused = {
        {"run-length packed", Tga(0, 0, 10, 2, 1, 24, 6), notTga},
        {"colour mapped", Tga(0, 1, 1, 2, 1, 8, 2), notTga},
        {"16 bits", Tga(0, 0, 2, 2, 1, 16, 4), notTga},
        {"pixels cut short", Tga(0, 0, 2, 2, 2, 32, 15), pastTheEnd},
        {"id runs past the end", idPastEnd, pastTheEnd},
        {"zero width", Tga(0, 0, 2, 0, 1, 24, 3), size},
        {"9000 tall", Tga(0, 0, 3, 1, 9000, 8, 9000), size},
        {"interleaved rows", interleaved, "interleaved TGA"},
        {"JPEG", {0xFF, 0xD8, 0xFF, 0xE0, 0, 16, 'J', 'F', 'I', 'F', 0, 1, 1, 0, 0, 1, 0, 1, 0, 0}, notTga},
        {"Photoshop",
         {'8', 'B', 'P', 'S', 0, 1, 0, 0, 0, 0, 0, 0, 0, 3, 0, 0, 0, 1, 0, 0, 0, 1, 0, 8, 0, 3},
         notTga},
        {"Radiance",
         {'#', '?', 'R', 'A', 'D', 'I', 'A', 'N', 'C',  'E', '\n', '\n', '-',
          'Y', ' ', '1', ' ', '+', 'X', ' ', '1', '\n', 1,   1,    1,    1},
         notTga},
        {"DirectDraw surface",
         {'D', 'D', 'S', ' ', 124, 0, 0, 0, 7, 0x10, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0},
         notTga},
        {"one byte", {0}, "not a PNG, BMP or TGA image"},
        {"empty", {}, "empty file"},
    };
    for (const Case& c : refused)
    {
        SCOPED_TRACE(c.name);
        std::string reason;
        EXPECT_FALSE(DecodeImageFile(c.file.data(), c.file.size(), &image, &reason));
        EXPECT_EQ(c.reason, reason);
        EXPECT_TRUE(image.pixels.empty());
    }
}

// The descriptor's bits 4 and 5 say where the first stored pixel lies: bit 5 at the top,
// bit 4 at the right. A file stored right to left loaded mirrored; each of the four
// corners reads as the same picture, top-left pixel first.
TEST(ImageFile, TgaOriginsInEveryCornerGiveTheSamePicture)
{
    // The picture, rows from the top, 3 by 2 grey: 1 2 3 / 4 5 6.
    struct Case
    {
        const char* name;
        unsigned descriptor;
        std::vector<unsigned char> stored;
    };
    const Case cases[] = {
        {"top left", 0x20, {1, 2, 3, 4, 5, 6}},
        {"bottom left", 0x00, {4, 5, 6, 1, 2, 3}},
        {"top right", 0x30, {3, 2, 1, 6, 5, 4}},
        {"bottom right", 0x10, {6, 5, 4, 3, 2, 1}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::vector<unsigned char> file = Tga(0, 0, 3, 3, 2, 8, 0);
        file[17] = static_cast<unsigned char>(c.descriptor);
        file.insert(file.end(), c.stored.begin(), c.stored.end());
        const PngImage image = Decoded(file);
        ASSERT_EQ(image.width, 3);
        ASSERT_EQ(image.height, 2);
        EXPECT_EQ(image.pixels, (std::vector<unsigned char>{1, 2, 3, 4, 5, 6}));
    }
    // Colour pixels move whole.
    std::vector<unsigned char> colour = Tga(0, 0, 2, 2, 1, 24, 0);
    colour[17] = 0x30;
    colour.insert(colour.end(), {1, 2, 3, 4, 5, 6}); // stored blue, green, red
    const PngImage image = Decoded(colour);
    EXPECT_EQ(Pixel(image, 0, 0), (std::vector<int>{6, 5, 4}));
    EXPECT_EQ(Pixel(image, 1, 0), (std::vector<int>{3, 2, 1}));
}

class ImageTextureTest : public RenderTest::InTempDir
{
protected:
    RenderTest::RecordingDevice device;
};

void WriteBytes(const std::string& path, const std::vector<unsigned char>& bytes)
{
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
}

// A texture is read by its content whatever its name: a BMP saved as a texture's PNG
// loads, and a damaged one is refused with one line on stderr, however often it is loaded.
TEST_F(ImageTextureTest, ABmpUnderAPngNameLoadsAndABadOneIsNamedOnce)
{
    WriteBytes("good.png", Bmp().Build());
    Bmp huge;
    huge.width = 8192;
    huge.height = 8192;
    huge.bits = 32;
    WriteBytes("bad.png", huge.Build());

    testing::internal::CaptureStderr();
    Texture good("good.png");
    Texture bad("bad.png");
    bad.Load();
    bad.Release();
    bad.Load();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(good.GetWidth(), 2);
    EXPECT_NE(good.GetPixels(), nullptr);
    EXPECT_EQ(bad.GetPixels(), nullptr);
    EXPECT_EQ(bad.GetId(), 0u);
    EXPECT_EQ(device.Count("UploadTexture"), 1);
    EXPECT_EQ(err, "brellomar: bad.png: image not loaded: BMP pixel data runs past the end of the file\n");
}

} // namespace
} // namespace Tamrik
