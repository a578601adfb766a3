/*
 * Copies the window's back buffer into memory when the scene-complete event arrives, and offers
 * ways to judge or save the picture. Arm() stores a size, the next matching event does a single
 * glReadPixels, and later events are acknowledged without reading until Arm() is called again. The
 * pixels stay in OpenGL's bottom-up row order; averaging, comparing and PNG writing all go through
 * PixelFromTop, which turns the rows over. The event must arrive on a thread where the GL context
 * is current.
 */
#include "tests/headless/FrameCapture.h"

#include <GL/glew.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>

namespace Headless
{

namespace
{

// Works bit by bit without a table. The caller supplies the starting value and does the final
// inversion, as PutChunk does.
uint32_t Crc32(const uint8_t* data, size_t size, uint32_t crc)
{
    for (size_t i = 0; i < size; ++i)
    {
        crc ^= data[i];
        for (int k = 0; k < 8; ++k)
        {
            // The subtraction turns the low bit into a mask of all ones or all zeros, so the
            // polynomial is applied only when a one is shifted out.
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
        }
    }
    return crc;
}

void PutBigEndian(std::vector<uint8_t>& out, uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
    {
        out.push_back(static_cast<uint8_t>(value >> shift));
    }
}

// The length counts the data alone, while the checksum covers the type letters and the data. The
// type must have at least four characters.
void PutChunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& data)
{
    PutBigEndian(out, static_cast<uint32_t>(data.size()));
    std::vector<uint8_t> body(type, type + 4);
    body.insert(body.end(), data.begin(), data.end());
    out.insert(out.end(), body.begin(), body.end());
    PutBigEndian(out, Crc32(body.data(), body.size(), 0xFFFFFFFFu) ^ 0xFFFFFFFFu);
}

} // namespace

// Does no range check. In a picture 672 high, y = 0 maps to stored row 671.
const uint8_t* Frame::PixelFromTop(int x, int y) const
{
    const int row = height - 1 - y;
    return &rgba[(static_cast<size_t>(row) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4];
}

Rgb Frame::Average(int x0, int y0, int x1, int y1) const
{
    // Clipping may leave x0 at or beyond x1; the loops then do nothing and the sum stays black.
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    x1 = std::min(x1, width);
    y1 = std::min(y1, height);
    Rgb sum;
    int count = 0;
    for (int y = y0; y < y1; ++y)
    {
        for (int x = x0; x < x1; ++x)
        {
            const uint8_t* p = PixelFromTop(x, y);
            sum.r += p[0];
            sum.g += p[1];
            sum.b += p[2];
            ++count;
        }
    }
    if (count > 0)
    {
        sum.r /= static_cast<float>(count);
        sum.g /= static_cast<float>(count);
        sum.b /= static_cast<float>(count);
    }
    return sum;
}

Difference Compare(const Frame& a, const Frame& b, int x0, int y0, int x1, int y1, int tolerance)
{
    Difference d;
    // Pictures that cannot be compared give all zeros, the same counts as no difference, so
    // callers should make sure of sizes and content first.
    if (a.width != b.width || a.height != b.height || a.Empty() || b.Empty())
    {
        return d;
    }
    for (int y = 0; y < a.height; ++y)
    {
        for (int x = 0; x < a.width; ++x)
        {
            const uint8_t* p = a.PixelFromTop(x, y);
            const uint8_t* q = b.PixelFromTop(x, y);
            bool differs = false;
            // Alpha is left out. With a tolerance of 8, a step of 8 passes and a step of 9 counts.
            for (int c = 0; c < 3; ++c)
            {
                differs = differs || std::abs(int(p[c]) - int(q[c])) > tolerance;
            }
            const bool in = x >= x0 && x < x1 && y >= y0 && y < y1;
            if (in)
            {
                ++d.insideTotal;
                d.inside += differs ? 1 : 0;
            }
            else
            {
                d.outside += differs ? 1 : 0;
            }
        }
    }
    return d;
}

bool WritePng(const std::string& path, const Frame& frame)
{
    if (frame.Empty())
    {
        return false;
    }
    std::vector<uint8_t> raw;
    for (int y = 0; y < frame.height; ++y)
    {
        raw.push_back(0); // no filter
        const uint8_t* row = frame.PixelFromTop(0, y);
        raw.insert(raw.end(), row, row + static_cast<size_t>(frame.width) * 4);
    }
    // The two-byte zlib header; read as one number, 0x7801, it has to be divisible by 31.
    std::vector<uint8_t> z = {0x78, 0x01};
    size_t offset = 0;
    while (offset < raw.size())
    {
        // A stored block keeps its length in 16 bits. A 768 x 672 picture is 672 * 3073 = 2065056
        // bytes, which takes 32 blocks.
        const size_t block = std::min<size_t>(65535, raw.size() - offset);
        // The low bit marks the last block, and the zero bits above it mean stored data. The
        // length and its complement follow, low byte first.
        z.push_back(offset + block == raw.size() ? 1 : 0);
        z.push_back(static_cast<uint8_t>(block & 0xFF));
        z.push_back(static_cast<uint8_t>(block >> 8));
        z.push_back(static_cast<uint8_t>(~block & 0xFF));
        z.push_back(static_cast<uint8_t>((~block >> 8) & 0xFF));
        z.insert(z.end(), raw.begin() + static_cast<long>(offset), raw.begin() + static_cast<long>(offset + block));
        offset += block;
    }
    // Adler-32, taken over the uncompressed bytes and not over the blocks in z.
    uint32_t s1 = 1, s2 = 0;
    for (uint8_t byte : raw)
    {
        s1 = (s1 + byte) % 65521u;
        s2 = (s2 + s1) % 65521u;
    }
    PutBigEndian(z, (s2 << 16) | s1);

    std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<uint8_t> header;
    PutBigEndian(header, static_cast<uint32_t>(frame.width));
    PutBigEndian(header, static_cast<uint32_t>(frame.height));
    header.insert(header.end(), {8, 6, 0, 0, 0}); // 8-bit RGBA
    PutChunk(png, "IHDR", header);
    PutChunk(png, "IDAT", z);
    PutChunk(png, "IEND", {});
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    return static_cast<bool>(file);
}

// Calling again before the event just replaces the size. A size that is not positive stays armed
// but reads nothing.
void FrameCapture::Arm(int width, int height)
{
    armed_ = true;
    width_ = width;
    height_ = height;
}

bool FrameCapture::Handle(const char* name)
{
    if (std::strcmp(name, "OnSceneComplete") != 0)
    {
        return false;
    }
    if (armed_ && width_ > 0 && height_ > 0)
    {
        armed_ = false;
        frame_.width = width_;
        frame_.height = height_;
        // Sized before the read, since glReadPixels writes straight into this memory. Alignment 1
        // means no padding between rows, which PixelFromTop relies on.
        frame_.rgba.assign(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4, 0);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadBuffer(GL_BACK);
        glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, frame_.rgba.data());
        ++captures_;
    }
    return true;
}

// The arguments are ignored and the result is left unwritten; all four overloads end in Handle().
bool FrameCapture::Invoke(const char* name, const Tamrik::ArgList&, Tamrik::Variant&)
{
    return Handle(name);
}

bool FrameCapture::Invoke(const char* name, const Tamrik::ArgList&)
{
    return Handle(name);
}

bool FrameCapture::Invoke(const char* name, Tamrik::Variant&)
{
    return Handle(name);
}

bool FrameCapture::Invoke(const char* name)
{
    return Handle(name);
}

} // namespace Headless
