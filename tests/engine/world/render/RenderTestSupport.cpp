/*
 * Writes RGBA pictures as PNG files byte by byte, with no image or compression library.
 * WriteSolidPng fills a buffer with one colour and hands it to WritePng, which puts the rows
 * uncompressed into a zlib stream and wraps that in IHDR, IDAT and IEND chunks.
 */
#include "tests/engine/world/render/RenderTestSupport.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

namespace RenderTest
{

namespace
{

// Returns the running value without the final inversion, so it can be passed in again for more
// data; PutChunk does the inversion.
uint32_t Crc32(const uint8_t* data, size_t size, uint32_t crc = 0xFFFFFFFFu)
{
    for (size_t i = 0; i < size; ++i)
    {
        crc ^= data[i];
        for (int k = 0; k < 8; ++k)
        {
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
        }
    }
    return crc;
}

void PutBigEndian(std::vector<uint8_t>& out, uint32_t value)
{
    out.push_back(static_cast<uint8_t>(value >> 24));
    out.push_back(static_cast<uint8_t>(value >> 16));
    out.push_back(static_cast<uint8_t>(value >> 8));
    out.push_back(static_cast<uint8_t>(value));
}

void PutChunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& data)
{
    // The length counts the data alone, while the checksum also covers the type.
    PutBigEndian(out, static_cast<uint32_t>(data.size()));
    std::vector<uint8_t> body(type, type + 4);
    body.insert(body.end(), data.begin(), data.end());
    out.insert(out.end(), body.begin(), body.end());
    PutBigEndian(out, Crc32(body.data(), body.size()) ^ 0xFFFFFFFFu);
}

} // namespace

bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba)
{
    // Checked before the file is opened, so a bad size leaves an existing file untouched.
    if (width <= 0 || height <= 0 || rgba.size() != static_cast<size_t>(width) * height * 4)
    {
        return false;
    }
    std::vector<uint8_t> raw;
    for (int y = 0; y < height; ++y)
    {
        raw.push_back(0); // no filter
        raw.insert(raw.end(), rgba.begin() + static_cast<long>(y) * width * 4,
                   rgba.begin() + static_cast<long>(y + 1) * width * 4);
    }
    std::vector<uint8_t> z = {0x78, 0x01};
    size_t offset = 0;
    do
    {
        // A stored block gives its length in 16 bits, so 70000 bytes become blocks of 65535 and
        // 4465. The length and its complement go low byte first.
        const size_t block = std::min<size_t>(65535, raw.size() - offset);
        const bool last = offset + block == raw.size();
        z.push_back(last ? 1 : 0);
        z.push_back(static_cast<uint8_t>(block & 0xFF));
        z.push_back(static_cast<uint8_t>(block >> 8));
        z.push_back(static_cast<uint8_t>(~block & 0xFF));
        z.push_back(static_cast<uint8_t>((~block >> 8) & 0xFF));
        z.insert(z.end(), raw.begin() + static_cast<long>(offset),
                 raw.begin() + static_cast<long>(offset + block));
        offset += block;
    } while (offset < raw.size());
    // Adler-32 of the uncompressed bytes, filter bytes included; it ends the zlib stream, high
    // byte first.
    uint32_t a = 1;
    uint32_t b = 0;
    for (uint8_t byte : raw)
    {
        a = (a + byte) % 65521u;
        b = (b + a) % 65521u;
    }
    PutBigEndian(z, (b << 16) | a);

    std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<uint8_t> header;
    PutBigEndian(header, static_cast<uint32_t>(width));
    PutBigEndian(header, static_cast<uint32_t>(height));
    // 8 bits per sample, colour type 6 (RGBA) and no interlacing.
    header.insert(header.end(), {8, 6, 0, 0, 0});
    PutChunk(png, "IHDR", header);
    PutChunk(png, "IDAT", z);
    PutChunk(png, "IEND", {});
    std::ofstream out(path.c_str(), std::ios::binary);
    out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    return static_cast<bool>(out);
}

bool WriteSolidPng(const std::string& path, int width, int height, uint8_t r, uint8_t g, uint8_t b, uint8_t a)
{
    std::vector<uint8_t> rgba;
    // A zero width or height leaves the buffer empty, and WritePng then refuses the size.
    for (int i = 0; i < width * height; ++i)
    {
        rgba.insert(rgba.end(), {r, g, b, a});
    }
    return WritePng(path, width, height, rgba);
}

} // namespace RenderTest
