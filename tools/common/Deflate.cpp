/*
 * Compresses bytes into a zlib stream and computes the two checksums. ZlibCompress finds repeats
 * through hash chains and hands them to Match, or single bytes to Literal; both send their codes
 * to a BitWriter that appends to the output vector. The header bytes must be in that vector before
 * the first bit, and the writer must be flushed before the checksum bytes are added directly.
 */
#include "tools/common/Deflate.h"

#include <algorithm>
#include <array>

namespace Tools
{
namespace
{

// Built on the first call and then reused; entry n is the remainder after shifting the eight bits
// of n through the reflected CRC-32 polynomial.
const std::array<uint32_t, 256>& CrcTable()
{
    static const std::array<uint32_t, 256> table = []
    {
        std::array<uint32_t, 256> t{};
        for (uint32_t n = 0; n < 256; ++n)
        {
            uint32_t c = n;
            for (int k = 0; k < 8; ++k)
            {
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            }
            t[n] = c;
        }
        return t;
    }();
    return table;
}

// Fills each byte from its lowest bit and appends it once full. Bits(1, 1) followed by Bits(1, 2)
// leaves current_ at 3 with used_ at 3. It keeps a reference, so the vector must outlive it.
class BitWriter
{
public:
    explicit BitWriter(std::vector<uint8_t>& out) : out_(out) {}

    // Plain values go least significant bit first.
    void Bits(uint32_t value, int count)
    {
        for (int i = 0; i < count; ++i)
        {
            Bit((value >> i) & 1);
        }
    }

    // Huffman codes go most significant bit first.
    void Code(uint32_t code, int length)
    {
        for (int i = length - 1; i >= 0; --i)
        {
            Bit((code >> i) & 1);
        }
    }

    void Flush()
    {
        // The unused high bits of the last byte stay zero; on a byte boundary nothing is added.
        if (used_ > 0)
        {
            out_.push_back(current_);
            current_ = 0;
            used_ = 0;
        }
    }

private:
    void Bit(uint32_t b)
    {
        current_ |= static_cast<uint8_t>(b << used_);
        if (++used_ == 8)
        {
            out_.push_back(current_);
            current_ = 0;
            used_ = 0;
        }
    }

    std::vector<uint8_t>& out_;
    uint8_t current_ = 0;
    int used_ = 0;
};

// Symbols below 256 are bytes, 256 ends the block and higher ones are match lengths. Byte 65
// becomes 0x71 in 8 bits; symbol 256 becomes seven zero bits.
void Literal(BitWriter& w, int symbol)
{
    if (symbol < 144)
    {
        w.Code(0x30 + symbol, 8);
    }
    else if (symbol < 256)
    {
        w.Code(0x190 + (symbol - 144), 9);
    }
    else if (symbol < 280)
    {
        w.Code(symbol - 256, 7);
    }
    else
    {
        w.Code(0xC0 + (symbol - 280), 8);
    }
}

const int kLengthBase[29] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                             31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
const int kLengthExtra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                              2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
const int kDistBase[30] = {1,    2,    3,    4,    5,    7,    9,    13,    17,    25,
                           33,   49,   65,   97,   129,  193,  257,  385,   513,   769,
                           1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
const int kDistExtra[30] = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                            6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};

// Needs a length of 3 to 258 and a distance of 1 to 32768, or the searches run off the tables.
// Length 20 finds base 19, so symbol 269 with 1 in two extra bits; distance 10 finds base 9, so
// code 6 with 1 in two extra bits.
void Match(BitWriter& w, int length, int distance)
{
    int li = 28;
    while (kLengthBase[li] > length)
    {
        --li;
    }
    Literal(w, 257 + li);
    w.Bits(length - kLengthBase[li], kLengthExtra[li]);
    int di = 29;
    while (kDistBase[di] > distance)
    {
        --di;
    }
    w.Code(di, 5);
    w.Bits(distance - kDistBase[di], kDistExtra[di]);
}

} // namespace

uint32_t Crc32(const uint8_t* data, size_t size, uint32_t crc)
{
    const auto& table = CrcTable();
    // This inversion undoes the final one, so passing an earlier result as crc continues that
    // checksum over the next piece.
    uint32_t c = crc ^ 0xFFFFFFFFu;
    for (size_t i = 0; i < size; ++i)
    {
        c = table[(c ^ data[i]) & 0xFF] ^ (c >> 8);
    }
    return c ^ 0xFFFFFFFFu;
}

uint32_t Adler32(const uint8_t* data, size_t size)
{
    uint32_t a = 1, b = 0;
    for (size_t i = 0; i < size; ++i)
    {
        a = (a + data[i]) % 65521;
        b = (b + a) % 65521;
    }
    return (b << 16) | a;
}

std::vector<uint8_t> ZlibCompress(const std::vector<uint8_t>& data)
{
    const int kWindow = 32768;
    const int kMinMatch = 3;
    const int kMaxMatch = 258;
    const int kMaxChain = 128;
    const int kHashSize = 1 << 15;

    std::vector<uint8_t> out = {0x78, 0x01};
    BitWriter w(out);
    w.Bits(1, 1); // last block
    w.Bits(1, 2); // fixed Huffman codes

    const int n = static_cast<int>(data.size());
    std::vector<int> head(kHashSize, -1);
    // For each position, the previous one with the same hash, or -1 at the end of the chain; head
    // holds the newest.
    std::vector<int> prev(n > 0 ? n : 1, -1);
    // Reads three bytes, so callers first check that i + kMinMatch <= n.
    auto hashAt = [&](int i)
    { return ((data[i] << 10) ^ (data[i + 1] << 5) ^ data[i + 2]) & (kHashSize - 1); };
    auto insert = [&](int i)
    {
        if (i + kMinMatch <= n)
        {
            int h = hashAt(i);
            prev[i] = head[h];
            head[h] = i;
        }
    };

    int i = 0;
    while (i < n)
    {
        int bestLength = 0, bestDistance = 0;
        if (i + kMinMatch <= n)
        {
            int candidate = head[hashAt(i)];
            int chain = 0;
            const int limit = std::min(kMaxMatch, n - i);
            // The chain runs from near to far, so the first candidate too far away ends the
            // search.
            while (candidate >= 0 && i - candidate <= kWindow && chain++ < kMaxChain)
            {
                int length = 0;
                // Comparing the bytes rules out hash collisions. The match may run past i into its
                // own output: "aaaa" becomes one literal and a match of length 3 at distance 1.
                while (length < limit && data[candidate + length] == data[i + length])
                {
                    ++length;
                }
                if (length > bestLength)
                {
                    bestLength = length;
                    bestDistance = i - candidate;
                    if (length == limit)
                    {
                        break;
                    }
                }
                candidate = prev[candidate];
            }
        }
        if (bestLength >= kMinMatch)
        {
            Match(w, bestLength, bestDistance);
            // Positions inside the match are indexed too, so later data can match from the middle
            // of it.
            for (int k = 0; k < bestLength; ++k)
            {
                insert(i + k);
            }
            i += bestLength;
        }
        else
        {
            Literal(w, data[i]);
            insert(i);
            ++i;
        }
    }
    Literal(w, 256);
    w.Flush();

    // The checksum covers the uncompressed input and is stored high byte first.
    uint32_t adler = Adler32(data.data(), data.size());
    for (int shift = 24; shift >= 0; shift -= 8)
    {
        out.push_back(static_cast<uint8_t>(adler >> shift));
    }
    return out;
}

} // namespace Tools
