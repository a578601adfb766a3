/*
 * Checks DecodePng against PNG files built in memory. Each kind of file is compared with pixels
 * worked out from its spec, and the 8-bit ones also with what SOIL reads. The other tests take one
 * good file, change copies of it and decode those: damage to a part the picture needs must give
 * false and an empty image, while a damaged tRNS chunk is dropped and the rest still decodes.
 */
#include "engine/world/render/PngImage.h"
#include "tests/engine/world/render/PngTestImages.h"

#include <SOIL/SOIL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Tamrik
{
namespace
{

using RenderTest::EncodePng;
using RenderTest::MakeSpec;
using RenderTest::PngSpec;

struct Kind
{
    int colour;
    int depth;
    bool transparency;
};

std::string Describe(const Kind& kind, bool interlaced)
{
    // Indexed by the PNG colour type, which is 0, 2, 3, 4 or 6; the question marks fill the unused
    // 1 and 5.
    static const char* names[] = {"grey", "?", "RGB", "palette", "grey+alpha", "?", "RGBA"};
    return std::string(names[kind.colour]) + " " + std::to_string(kind.depth) + "-bit" +
           (kind.transparency ? " with tRNS" : "") + (interlaced ? ", interlaced" : "");
}

// Depths below 8 appear only for grey and palette, and depth 16 not for palette, as PNG allows no
// others; tRNS is never paired with an alpha channel. libpng refuses a wrong depth, EncodePng then
// returns nothing and the test stops there.
const std::vector<Kind> kKinds{
    {PNG_COLOR_TYPE_GRAY, 1, false},       {PNG_COLOR_TYPE_GRAY, 2, false},      {PNG_COLOR_TYPE_GRAY, 4, false},
    {PNG_COLOR_TYPE_GRAY, 8, false},       {PNG_COLOR_TYPE_GRAY, 16, false},     {PNG_COLOR_TYPE_GRAY, 1, true},
    {PNG_COLOR_TYPE_GRAY, 4, true},        {PNG_COLOR_TYPE_GRAY, 8, true},       {PNG_COLOR_TYPE_GRAY, 16, true},
    {PNG_COLOR_TYPE_GRAY_ALPHA, 8, false}, {PNG_COLOR_TYPE_GRAY_ALPHA, 16, false},
    {PNG_COLOR_TYPE_RGB, 8, false},        {PNG_COLOR_TYPE_RGB, 16, false},      {PNG_COLOR_TYPE_RGB, 8, true},
    {PNG_COLOR_TYPE_RGB, 16, true},        {PNG_COLOR_TYPE_RGBA, 8, false},      {PNG_COLOR_TYPE_RGBA, 16, false},
    {PNG_COLOR_TYPE_PALETTE, 1, false},    {PNG_COLOR_TYPE_PALETTE, 2, false},   {PNG_COLOR_TYPE_PALETTE, 4, false},
    {PNG_COLOR_TYPE_PALETTE, 8, false},    {PNG_COLOR_TYPE_PALETTE, 1, true},    {PNG_COLOR_TYPE_PALETTE, 4, true},
    {PNG_COLOR_TYPE_PALETTE, 8, true},
};

TEST(PngImage, EveryKindDecodesToItsPixels)
{
    for (const Kind& kind : kKinds)
    {
        for (bool interlaced : {false, true})
        {
            SCOPED_TRACE(Describe(kind, interlaced));
            const PngSpec spec = MakeSpec(kind.colour, kind.depth, interlaced, kind.transparency);
            const std::vector<unsigned char> file = EncodePng(spec);
            ASSERT_FALSE(file.empty());
            int channels = 0;
            // Worked out from the spec and not from the file, so an error in the decoder cannot
            // slip into both sides.
            const std::vector<unsigned char> expected = RenderTest::ExpectedPixels(spec, &channels);
            PngImage image;
            ASSERT_TRUE(DecodePng(file.data(), file.size(), &image));
            EXPECT_EQ(image.width, spec.width);
            EXPECT_EQ(image.height, spec.height);
            EXPECT_EQ(image.channels, channels);
            EXPECT_EQ(image.pixels, expected);
        }
    }
}

// What SOIL already read, it read the same way. A colour key is the one difference: SOIL
// gave those pixels an alpha channel too but counted the channels without it, so the upload
// read them with the wrong stride; now the count includes it.
TEST(PngImage, ImagesSoilReadComeOutAsSoilReadThem)
{
    for (const Kind& kind : kKinds)
    {
        if (kind.depth != 8)
        {
            continue;
        }
        SCOPED_TRACE(Describe(kind, false));
        const std::vector<unsigned char> file = EncodePng(MakeSpec(kind.colour, 8, false, kind.transparency));
        int width = 0;
        int height = 0;
        int channels = 0;
        unsigned char* soil = SOIL_load_image_from_memory(file.data(), static_cast<int>(file.size()), &width,
                                                          &height, &channels, SOIL_LOAD_AUTO);
        ASSERT_NE(soil, nullptr);
        // For a colour key SOIL's buffer has one more byte per pixel than its count says: RGB
        // reports 3 but holds 4, so 7 * 5 pixels take 140 bytes, not 105. A palette's count
        // already includes the alpha.
        const bool keyed = kind.transparency && kind.colour != PNG_COLOR_TYPE_PALETTE;
        const int held = channels + (keyed ? 1 : 0);
        const std::vector<unsigned char> reference(soil, soil + static_cast<size_t>(width) * height * held);
        SOIL_free_image_data(soil);
        PngImage image;
        ASSERT_TRUE(DecodePng(file.data(), file.size(), &image));
        EXPECT_EQ(image.width, width);
        EXPECT_EQ(image.height, height);
        EXPECT_EQ(image.channels, held);
        EXPECT_EQ(image.pixels, reference);
    }
}

TEST(PngImage, DamagedFilesAreRefused)
{
    const std::vector<unsigned char> good = EncodePng(MakeSpec(PNG_COLOR_TYPE_PALETTE, 4, true, true));
    PngImage image;
    ASSERT_TRUE(DecodePng(good.data(), good.size(), &image));
    // The offsets point at a chunk's length field, so its body starts 8 bytes further on, after
    // length and type. They stay valid for every case because each change works on a fresh copy.
    const size_t ihdr = RenderTest::FindChunk(good, "IHDR");
    const size_t plte = RenderTest::FindChunk(good, "PLTE");
    const size_t idat = RenderTest::FindChunk(good, "IDAT");
    ASSERT_TRUE(ihdr != 0 && plte != 0 && idat != 0);

    struct Case
    {
        std::string name;
        std::vector<unsigned char> bytes;
    };
    std::vector<Case> cases;
    const auto changed = [&](const std::string& name, auto change)
    {
        std::vector<unsigned char> bytes = good;
        change(bytes);
        cases.push_back({name, bytes});
    };
    for (size_t i = 0; i < 8; ++i)
    {
        changed("signature byte " + std::to_string(i), [i](auto& b) { b[i] ^= 0x20; });
    }
    changed("signature through a text-mode copy", [](auto& b) { b.insert(b.begin() + 4, '\r'); });
    // The header body is 13 bytes and this palette 16 * 3 = 48, so the header and palette cases
    // flip the first checksum byte itself. The image data case changes a body byte and leaves the
    // old checksum.
    changed("header checksum", [&](auto& b) { b[ihdr + 8 + 13] ^= 1; });
    changed("palette checksum", [&](auto& b) { b[plte + 8 + 3 * 16] ^= 1; });
    changed("image data checksum", [&](auto& b) { b[idat + 8 + 4] ^= 1; });
    // The same byte again, but with the checksum made to fit, so the error must be found while
    // decompressing.
    changed("compressed data", [&](auto& b) { b[idat + 8 + 4] ^= 0xFF; RenderTest::FixCrc(b, idat); });
    const auto header = [&](const std::string& name, size_t field, unsigned char value)
    {
        // Sets one byte of the header: 3 is the low byte of the width, 8 the depth, 9 the colour
        // type, 10 the compression and 12 the interlace method. The checksum is recomputed so that
        // the value itself must be refused.
        changed(name, [&, field, value](auto& b) { b[ihdr + 8 + field] = value; RenderTest::FixCrc(b, ihdr); });
    };
    header("width 0", 3, 0);
    header("depth 3", 8, 3);
    header("palette of depth 16", 8, 16);
    header("colour type 1", 9, 1);
    header("unknown compression", 10, 1);
    header("unknown interlace", 12, 2);
    changed("wider than any texture",
            [&](auto& b)
            {
                const unsigned wide = MaxPngSide + 1;
                // The width was 7, so its two upper bytes are zero already and writing the lower
                // two is enough.
                b[ihdr + 8 + 2] = static_cast<unsigned char>(wide >> 8);
                b[ihdr + 8 + 3] = static_cast<unsigned char>(wide);
                RenderTest::FixCrc(b, ihdr);
            });
    // Removes everything from the palette up to the image data, so tRNS goes too.
    changed("no palette", [&](auto& b) { b.erase(b.begin() + plte, b.begin() + idat); });
    changed("no image data",
            [&](auto& b)
            {
                // Two of the four length bytes do for so small a chunk; the 12 added below are
                // length, type and checksum.
                const size_t length = (size_t(b[idat + 2]) << 8) | b[idat + 3];
                b.erase(b.begin() + idat, b.begin() + idat + 12 + length);
            });
    for (size_t cut = 1; cut < good.size(); cut += 5)
    {
        cases.push_back({"cut after " + std::to_string(cut) + " bytes",
                         std::vector<unsigned char>(good.begin(), good.begin() + cut)});
    }

    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        PngImage image;
        // A width set beforehand shows that a failed decode clears the image and does not just
        // leave it alone.
        image.width = 3;
        EXPECT_FALSE(DecodePng(c.bytes.data(), c.bytes.size(), &image));
        EXPECT_EQ(image.width, 0);
        EXPECT_TRUE(image.pixels.empty());
    }
    EXPECT_FALSE(DecodePng(nullptr, 0, &image));
    EXPECT_FALSE(DecodePng(good.data(), good.size(), nullptr));
}

TEST(PngImage, ADamagedAncillaryChunkIsLeftOut)
{
    const std::vector<unsigned char> good = EncodePng(MakeSpec(PNG_COLOR_TYPE_PALETTE, 4, false, true));
    const size_t trns = RenderTest::FindChunk(good, "tRNS");
    ASSERT_NE(trns, 0u);
    const size_t length = (size_t(good[trns + 2]) << 8) | good[trns + 3];
    // The same picture without its transparency: what a left-out chunk must give.
    std::vector<unsigned char> plain = good;
    plain.erase(plain.begin() + trns, plain.begin() + trns + 12 + length);
    PngImage expected;
    ASSERT_TRUE(DecodePng(plain.data(), plain.size(), &expected));
    PngImage withAlpha;
    ASSERT_TRUE(DecodePng(good.data(), good.size(), &withAlpha));
    ASSERT_NE(withAlpha.pixels, expected.pixels) << "the chunk must matter";

    std::vector<unsigned char> badChecksum = good;
    badChecksum[trns + 8] ^= 1;
    // More alpha entries than the palette has colours.
    std::vector<unsigned char> tooLong = good;
    const std::vector<unsigned char> extra(300, 0x80);
    tooLong.insert(tooLong.begin() + trns + 8 + length, extra.begin(), extra.end());
    // 3 entries and 300 more make 303, stored as 1 and 47. FixCrc must run after the length is
    // set, because it finds the chunk's end by that field. The excess over the 16 colours is then
    // the only fault.
    const size_t longer = length + extra.size();
    tooLong[trns + 2] = static_cast<unsigned char>(longer >> 8);
    tooLong[trns + 3] = static_cast<unsigned char>(longer);
    RenderTest::FixCrc(tooLong, trns);

    for (const auto& [name, bytes] :
         {std::make_pair("tRNS checksum", badChecksum), std::make_pair("tRNS too long", tooLong)})
    {
        SCOPED_TRACE(name);
        PngImage image;
        ASSERT_TRUE(DecodePng(bytes.data(), bytes.size(), &image));
        EXPECT_EQ(image.width, expected.width);
        EXPECT_EQ(image.channels, expected.channels);
        EXPECT_EQ(image.pixels, expected.pixels);
    }
}

} // namespace
} // namespace Tamrik
