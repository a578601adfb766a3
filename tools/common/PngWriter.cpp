/*
 * Turns a canvas into a complete PNG held in memory. EncodePng tries every filter on each row,
 * joins the chosen rows into one buffer and compresses that buffer as a single IDAT chunk. Chunk
 * wraps each part with its length and checksum, and the parts must stay in the order header, data,
 * end.
 */
#include "tools/common/PngWriter.h"

#include "tools/common/ByteWriter.h"
#include "tools/common/Deflate.h"

#include <cstdlib>
#include <string>

namespace Tools
{
namespace
{

// The length counts only the data, while the CRC covers the four type letters as well, hence the
// joined body.
void Chunk(ByteWriter& out, const char* type, const std::vector<uint8_t>& data)
{
    out.U32Big(static_cast<uint32_t>(data.size()));
    std::vector<uint8_t> body(type, type + 4);
    body.insert(body.end(), data.begin(), data.end());
    out.Append(body);
    out.U32Big(Crc32(body.data(), body.size()));
}

// Ties go to left, then above, then upper left; a decoder repeats the same choice, so the order is
// fixed. With a=10, b=20, c=15 the distances are 5, 5, 0 and c wins.
int Paeth(int a, int b, int c)
{
    const int p = a + b - c;
    const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    if (pa <= pb && pa <= pc)
    {
        return a;
    }
    return pb <= pc ? b : c;
}

// Filters one row with filter type f; prior is the unfiltered row above (zeros for the first).
std::vector<uint8_t> FilterRow(int f, const uint8_t* row, const uint8_t* prior, int stride)
{
    std::vector<uint8_t> out(stride + 1);
    out[0] = static_cast<uint8_t>(f);
    for (int i = 0; i < stride; ++i)
    {
        // Four bytes make a pixel, so the left neighbour of a byte is the same channel four bytes
        // back.
        const int a = i >= 4 ? row[i - 4] : 0;
        const int b = prior[i];
        const int c = i >= 4 ? prior[i - 4] : 0;
        int predicted = 0;
        switch (f)
        {
        case 1:
            predicted = a;
            break;
        case 2:
            predicted = b;
            break;
        case 3:
            predicted = (a + b) / 2;
            break;
        case 4:
            predicted = Paeth(a, b, c);
            break;
        default:
            break;
        }
        // The difference wraps modulo 256: 3 - 250 is stored as 9, and 250 + 9 wraps back to 3.
        out[i + 1] = static_cast<uint8_t>(row[i] - predicted);
    }
    return out;
}

} // namespace

std::vector<uint8_t> EncodePng(const Canvas& image)
{
    const int w = image.Width(), h = image.Height(), stride = w * 4;
    const std::vector<uint8_t>& pixels = image.Pixels();
    const std::vector<uint8_t> zeros(stride, 0);

    // Per row the filter with the smallest sum of signed residues (the usual heuristic).
    std::vector<uint8_t> raw;
    for (int y = 0; y < h; ++y)
    {
        const uint8_t* row = &pixels[static_cast<size_t>(y) * stride];
        const uint8_t* prior = y > 0 ? row - stride : zeros.data();
        std::vector<uint8_t> best;
        long bestCost = -1;
        for (int f = 0; f < 5; ++f)
        {
            std::vector<uint8_t> candidate = FilterRow(f, row, prior, stride);
            long cost = 0;
            for (int i = 1; i <= stride; ++i)
            {
                // Read as signed, a residue of 255 costs 1, not 255; the loop starts at 1 to leave
                // out the filter byte.
                cost += std::abs(static_cast<int8_t>(candidate[i]));
            }
            // A cost is never negative, so -1 means no candidate yet; on a tie the lower filter
            // number stays.
            if (bestCost < 0 || cost < bestCost)
            {
                bestCost = cost;
                best.swap(candidate);
            }
        }
        raw.insert(raw.end(), best.begin(), best.end());
    }

    ByteWriter out;
    const uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    out.Append(std::vector<uint8_t>(signature, signature + 8));

    ByteWriter header;
    header.U32Big(static_cast<uint32_t>(w));
    header.U32Big(static_cast<uint32_t>(h));
    header.U8(8); // bit depth
    header.U8(6); // RGBA
    header.U8(0);
    header.U8(0);
    header.U8(0);
    Chunk(out, "IHDR", header.Bytes());
    Chunk(out, "IDAT", ZlibCompress(raw));
    Chunk(out, "IEND", {});
    return out.Bytes();
}

} // namespace Tools
