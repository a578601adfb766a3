/*
 * Builds the bytes of a BMP in memory: both headers with their sizes worked out in advance, then
 * the rows from the last to the first.
 */
#include "tools/common/BmpWriter.h"

#include "tools/common/ByteWriter.h"

namespace Tools
{

std::vector<uint8_t> EncodeBmp(const Canvas& image, Rgba background)
{
    const int w = image.Width(), h = image.Height();
    // Rows are padded to a multiple of four bytes: 5 pixels take 15 bytes, so one zero is added.
    const int rowBytes = (w * 3 + 3) / 4 * 4;
    const uint32_t dataSize = static_cast<uint32_t>(rowBytes * h);

    ByteWriter out;
    out.U8('B');
    out.U8('M');
    out.U32(14 + 40 + dataSize);
    out.U32(0);
    out.U32(14 + 40);
    // BITMAPINFOHEADER
    out.U32(40);
    out.U32(static_cast<uint32_t>(w));
    out.U32(static_cast<uint32_t>(h));
    out.U16(1);
    out.U16(24);
    out.U32(0); // BI_RGB
    out.U32(dataSize);
    out.U32(2835); // 72 dpi
    out.U32(2835);
    out.U32(0);
    out.U32(0);

    // With an opaque base every blend ends at alpha 255, so dropping p.a below loses nothing.
    Canvas flat(w, h, WithAlpha(background, 255));
    flat.Blit(image, 0, 0);
    for (int y = h - 1; y >= 0; --y)
    {
        for (int x = 0; x < w; ++x)
        {
            const Rgba p = flat.Get(x, y);
            out.U8(p.b);
            out.U8(p.g);
            out.U8(p.r);
        }
        for (int pad = w * 3; pad < rowBytes; ++pad)
        {
            out.U8(0);
        }
    }
    return out.Bytes();
}

} // namespace Tools
