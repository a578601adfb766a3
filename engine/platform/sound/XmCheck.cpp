#include "engine/platform/sound/XmCheck.h"

#include <cstring>

namespace Tamrik::Snd
{

namespace
{

constexpr std::size_t SongHeaderSize = 276; // from offset 60, order table included
constexpr unsigned MaxChannels = 32;
constexpr unsigned MaxPatterns = 256;
constexpr unsigned MaxInstruments = 128;
constexpr unsigned MaxSamplesPerInstrument = 16;
constexpr unsigned MaxRows = 256;
constexpr unsigned MaxNote = 97; // 97 is key off
constexpr unsigned MaxEffect = 35;
constexpr std::uint32_t InstrumentHeaderSize = 263;
constexpr std::uint32_t EmptyInstrumentMinSize = 29;
constexpr std::uint32_t SampleHeaderSize = 40;
constexpr unsigned EnvelopePoints = 12;

// Reads little-endian values at positions already known to lie inside the file.
class Bytes
{
public:
    Bytes(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    bool has(std::size_t at, std::size_t count) const { return at <= size_ && count <= size_ - at; }
    unsigned u8(std::size_t at) const { return data_[at]; }
    unsigned u16(std::size_t at) const { return data_[at] | (data_[at + 1] << 8); }
    std::uint32_t u32(std::size_t at) const
    {
        return static_cast<std::uint32_t>(u16(at)) | (static_cast<std::uint32_t>(u16(at + 2)) << 16);
    }
    const std::uint8_t* at(std::size_t offset) const { return data_ + offset; }
    std::size_t size() const { return size_; }

private:
    const std::uint8_t* data_;
    std::size_t size_;
};

// The packed cells of one pattern: each cell is five bytes, or a flag byte (bit 7 set)
// followed by the fields its low five bits name.
bool patternCellsFit(const Bytes& file, std::size_t at, std::size_t length, std::size_t cells,
                     unsigned instruments)
{
    const std::size_t end = at + length;
    for (std::size_t cell = 0; cell < cells; ++cell)
    {
        unsigned fields = 0x1F;
        unsigned values[5] = {0, 0, 0, 0, 0};
        if (at >= end)
        {
            return false;
        }
        if ((file.u8(at) & 0x80) != 0)
        {
            fields = file.u8(at) & 0x1F;
            ++at;
        }
        for (unsigned field = 0; field < 5; ++field)
        {
            if ((fields & (1u << field)) != 0)
            {
                if (at >= end)
                {
                    return false;
                }
                values[field] = file.u8(at++);
            }
        }
        if (values[0] > MaxNote || values[1] > instruments || values[3] > MaxEffect)
        {
            return false;
        }
    }
    return true;
}

bool envelopeFits(const Bytes& file, std::size_t points, unsigned count, unsigned sustain, unsigned loopStart,
                  unsigned loopEnd, unsigned type)
{
    if (count > EnvelopePoints || sustain >= EnvelopePoints || loopStart >= EnvelopePoints ||
        loopEnd >= EnvelopePoints)
    {
        return false;
    }
    if ((type & 1u) == 0)
    {
        return true; // not used
    }
    if (count == 0 || ((type & 2u) != 0 && sustain >= count) ||
        ((type & 4u) != 0 && (loopEnd >= count || loopStart > loopEnd)))
    {
        return false;
    }
    for (unsigned i = 0; i < count; ++i)
    {
        const unsigned x = file.u16(points + 4 * i);
        const unsigned y = file.u16(points + 4 * i + 2);
        if (y > 64 || (i > 0 && x <= file.u16(points + 4 * (i - 1))))
        {
            return false;
        }
    }
    return true;
}

// One instrument with its sample headers and sample data; at moves past it.
bool instrumentFits(const Bytes& file, std::size_t& at)
{
    if (!file.has(at, EmptyInstrumentMinSize))
    {
        return false;
    }
    const std::uint32_t headerSize = file.u32(at);
    const unsigned samples = file.u16(at + 27);
    if (samples == 0)
    {
        if (headerSize < EmptyInstrumentMinSize || headerSize > InstrumentHeaderSize || !file.has(at, headerSize))
        {
            return false;
        }
        at += headerSize;
        return true;
    }
    if (samples > MaxSamplesPerInstrument || headerSize != InstrumentHeaderSize || !file.has(at, headerSize) ||
        file.u32(at + 29) != SampleHeaderSize)
    {
        return false;
    }
    for (std::size_t key = 0; key < 96; ++key)
    {
        if (file.u8(at + 33 + key) >= samples)
        {
            return false;
        }
    }
    if (!envelopeFits(file, at + 129, file.u8(at + 225), file.u8(at + 227), file.u8(at + 228), file.u8(at + 229),
                      file.u8(at + 233)) ||
        !envelopeFits(file, at + 177, file.u8(at + 226), file.u8(at + 230), file.u8(at + 231), file.u8(at + 232),
                      file.u8(at + 234)))
    {
        return false;
    }
    at += headerSize;

    if (!file.has(at, static_cast<std::size_t>(samples) * SampleHeaderSize))
    {
        return false;
    }
    std::size_t dataBytes = 0;
    for (unsigned s = 0; s < samples; ++s)
    {
        const std::size_t header = at + s * SampleHeaderSize;
        const std::uint32_t length = file.u32(header);
        const std::uint32_t loopStart = file.u32(header + 4);
        const std::uint32_t loopLength = file.u32(header + 8);
        const unsigned volume = file.u8(header + 12);
        const unsigned type = file.u8(header + 14);
        const unsigned loop = type & 3u;
        const bool sixteenBit = (type & 0x10u) != 0;
        if (volume > 64 || (type & ~0x13u) != 0 || loop == 3 || file.u8(header + 17) == 0xAD)
        {
            return false; // unknown sample kinds, and ModPlug's packed samples
        }
        if (sixteenBit && ((length | loopStart | loopLength) & 1u) != 0)
        {
            return false;
        }
        if (loop != 0 && (loopLength == 0 || loopStart > length || loopLength > length - loopStart))
        {
            return false;
        }
        if (length > file.size())
        {
            return false;
        }
        dataBytes += length;
    }
    at += static_cast<std::size_t>(samples) * SampleHeaderSize;
    if (!file.has(at, dataBytes))
    {
        return false;
    }
    at += dataBytes;
    return true;
}

} // namespace

bool isWellFormedXm(const std::uint8_t* data, std::size_t size)
{
    if (data == nullptr)
    {
        return false;
    }
    const Bytes file(data, size);
    if (!file.has(0, 60 + SongHeaderSize) || std::memcmp(data, "Extended Module: ", 17) != 0 ||
        file.u8(37) != 0x1A || file.u16(58) != 0x0104)
    {
        return false;
    }
    const std::uint32_t headerSize = file.u32(60);
    const unsigned songLength = file.u16(64);
    const unsigned restart = file.u16(66);
    const unsigned channels = file.u16(68);
    const unsigned patterns = file.u16(70);
    const unsigned instruments = file.u16(72);
    const unsigned flags = file.u16(74);
    const unsigned tempo = file.u16(76);
    const unsigned bpm = file.u16(78);
    if (headerSize < SongHeaderSize || !file.has(60, headerSize) || songLength == 0 || songLength > 256 ||
        restart >= songLength || channels == 0 || channels > MaxChannels || patterns == 0 ||
        patterns > MaxPatterns || instruments > MaxInstruments || (flags & ~1u) != 0 || tempo == 0 ||
        tempo > 31 || bpm < 32 || bpm > 255)
    {
        return false;
    }
    for (unsigned i = 0; i < songLength; ++i)
    {
        if (file.u8(80 + i) >= patterns)
        {
            return false;
        }
    }

    std::size_t at = 60 + static_cast<std::size_t>(headerSize);
    for (unsigned p = 0; p < patterns; ++p)
    {
        if (!file.has(at, 9))
        {
            return false;
        }
        const std::uint32_t patternHeader = file.u32(at);
        const unsigned packing = file.u8(at + 4);
        const unsigned rows = file.u16(at + 5);
        const unsigned packedSize = file.u16(at + 7);
        if (patternHeader < 9 || packing != 0 || rows == 0 || rows > MaxRows || !file.has(at, patternHeader))
        {
            return false;
        }
        at += patternHeader;
        if (!file.has(at, packedSize) ||
            (packedSize > 0 &&
             !patternCellsFit(file, at, packedSize, static_cast<std::size_t>(rows) * channels, instruments)))
        {
            return false;
        }
        at += packedSize;
    }
    for (unsigned i = 0; i < instruments; ++i)
    {
        if (!instrumentFits(file, at))
        {
            return false;
        }
    }
    return true;
}

} // namespace Tamrik::Snd
