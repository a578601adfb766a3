#include "engine/platform/sound/XmCheck.h"

#include <algorithm>
#include <cstring>

namespace Tamrik::Snd
{

namespace
{

constexpr std::size_t SongHeaderFields = 20; // from offset 60, up to the order table
constexpr std::size_t OrderTableAt = 80;
constexpr unsigned MaxChannels = 32;
constexpr unsigned MaxPatterns = 256;
constexpr unsigned MaxInstruments = 128;
// FastTracker keeps 16; other trackers save more, which the player reads as well.
constexpr unsigned MaxSamplesPerInstrument = 128;
constexpr unsigned MaxRows = 256;
constexpr unsigned MaxNote = 97; // 97 is key off
constexpr unsigned MaxEffect = 35;
// The fields up to the fade-out, which the player reads whatever size the header claims.
constexpr std::uint32_t InstrumentFieldsSize = 241;
constexpr std::uint32_t EmptyInstrumentMinSize = 29;
constexpr std::uint32_t SampleHeaderSizeAt = 29;
constexpr std::uint32_t SampleHeaderSize = 40;
constexpr unsigned EnvelopePoints = 12;

// Reads and mends little-endian values at positions already known to lie inside the file.
class Bytes
{
public:
    Bytes(std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    bool has(std::size_t at, std::size_t count) const { return at <= size_ && count <= size_ - at; }
    unsigned u8(std::size_t at) const { return data_[at]; }
    unsigned u16(std::size_t at) const { return data_[at] | (data_[at + 1] << 8); }
    std::uint32_t u32(std::size_t at) const
    {
        return static_cast<std::uint32_t>(u16(at)) | (static_cast<std::uint32_t>(u16(at + 2)) << 16);
    }
    void set8(std::size_t at, unsigned value) { data_[at] = static_cast<std::uint8_t>(value); }
    void set16(std::size_t at, unsigned value)
    {
        set8(at, value & 0xFFu);
        set8(at + 1, value >> 8);
    }
    std::size_t size() const { return size_; }

private:
    std::uint8_t* data_;
    std::size_t size_;
};

constexpr unsigned SetEnvelopePosition = 0x15; // Lxx

// The packed cells of one pattern: each cell is five bytes, or a flag byte (bit 7 set)
// followed by the fields its low five bits name. An instrument the song lacks plays
// nothing, in FastTracker and in the player alike. Lxx is mended to no effect: on a channel
// that has no instrument (yet, or a missing one) the player reads an envelope from outside
// its instrument list and crashes; without it the envelope runs from its start.
const char* patternCellsProblem(Bytes& file, std::size_t at, std::size_t length, std::size_t cells)
{
    const std::size_t end = at + length;
    for (std::size_t cell = 0; cell < cells; ++cell)
    {
        unsigned fields = 0x1F;
        unsigned values[5] = {0, 0, 0, 0, 0};
        if (at >= end)
        {
            return "pattern data shorter than its rows";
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
                    return "pattern data shorter than its rows";
                }
                values[field] = file.u8(at);
                if (field == 3 && values[field] == SetEnvelopePosition)
                {
                    file.set8(at, 0);
                    if ((fields & (1u << 4)) != 0 && at + 1 < end)
                    {
                        file.set8(at + 1, 0); // its parameter: effect 000 does nothing
                    }
                }
                ++at;
            }
        }
        if (values[0] > MaxNote || values[3] > MaxEffect)
        {
            return "note or effect out of range";
        }
    }
    return nullptr;
}

// Envelopes a tracker saved with points out of order, sustain or loop points past the end,
// or values above 64 are mended rather than refused: the part that does not fit is turned
// off or cut to the limit, so the player never indexes past the points it holds.
void mendEnvelope(Bytes& file, std::size_t points, std::size_t countAt, std::size_t sustainAt,
                  std::size_t loopStartAt, std::size_t loopEndAt, std::size_t typeAt)
{
    unsigned count = file.u8(countAt);
    if (count > EnvelopePoints)
    {
        count = EnvelopePoints;
        file.set8(countAt, count);
    }
    for (std::size_t at : {sustainAt, loopStartAt, loopEndAt})
    {
        if (file.u8(at) >= EnvelopePoints)
        {
            file.set8(at, 0);
        }
    }
    unsigned type = file.u8(typeAt);
    if ((type & 1u) == 0)
    {
        return; // not used
    }
    bool ordered = count > 0;
    for (unsigned i = 0; i < count; ++i)
    {
        if (file.u16(points + 4 * i + 2) > 64)
        {
            file.set16(points + 4 * i + 2, 64);
        }
        ordered = ordered && (i == 0 || file.u16(points + 4 * i) > file.u16(points + 4 * (i - 1)));
    }
    if (!ordered)
    {
        type = 0;
    }
    if ((type & 2u) != 0 && file.u8(sustainAt) >= count)
    {
        type &= ~2u;
    }
    if ((type & 4u) != 0 && (file.u8(loopEndAt) >= count || file.u8(loopStartAt) > file.u8(loopEndAt)))
    {
        type &= ~4u;
    }
    file.set8(typeAt, type);
}

// One instrument with its sample headers; at moves past them. Version 1.04 keeps each
// instrument's sample data right behind it; older versions keep all of it behind the
// patterns, so its size is added to laterData instead.
const char* instrumentProblem(Bytes& file, std::size_t& at, bool dataFollows, std::size_t& laterData)
{
    if (!file.has(at, EmptyInstrumentMinSize))
    {
        return "instrument header cut short";
    }
    const std::uint32_t headerSize = file.u32(at);
    const unsigned samples = file.u16(at + 27);
    if (headerSize < EmptyInstrumentMinSize || !file.has(at, headerSize))
    {
        return "instrument header size outside the file";
    }
    if (samples == 0)
    {
        at += headerSize;
        return nullptr;
    }
    // The player reads the key map and envelopes from where FastTracker puts them, however
    // short the header says it is.
    if (samples > MaxSamplesPerInstrument || headerSize < SampleHeaderSizeAt + 4 ||
        !file.has(at, InstrumentFieldsSize))
    {
        return "instrument header too short for its samples";
    }
    if (file.u32(at + SampleHeaderSizeAt) != SampleHeaderSize)
    {
        return "sample header of an unknown size";
    }
    for (std::size_t key = 0; key < 96; ++key)
    {
        if (file.u8(at + 33 + key) >= samples)
        {
            return "key map names a missing sample";
        }
    }
    mendEnvelope(file, at + 129, at + 225, at + 227, at + 228, at + 229, at + 233);
    mendEnvelope(file, at + 177, at + 226, at + 230, at + 231, at + 232, at + 234);
    at += headerSize;

    if (!file.has(at, static_cast<std::size_t>(samples) * SampleHeaderSize))
    {
        return "sample headers cut short";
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
        const bool stereo = (type & 0x20u) != 0; // OpenMPT's: the two channels one after the other
        // ModPlug's packed samples: a table of 16 steps, then two 4-bit steps a byte.
        const bool packed = file.u8(header + 17) == 0xAD;
        if (volume > 64 || (type & ~0x33u) != 0 || loop == 3 || (packed && (sixteenBit || stereo)))
        {
            return "sample of an unknown kind";
        }
        if ((sixteenBit || stereo) && ((length | loopStart | loopLength) & 1u) != 0)
        {
            return "16-bit or stereo sample of an odd length";
        }
        // A loop that leaves its sample is cut to it, or turned off when nothing of it is left.
        if (loop != 0 && (loopLength == 0 || loopStart >= length))
        {
            file.set8(header + 14, type & ~3u);
        }
        else if (loop != 0 && loopLength > length - loopStart)
        {
            const std::uint32_t cut = (length - loopStart) & (sixteenBit || stereo ? ~1u : ~0u);
            file.set16(header + 8, cut & 0xFFFFu);
            file.set16(header + 10, cut >> 16);
            if (cut == 0)
            {
                file.set8(header + 14, type & ~3u);
            }
        }
        if (length > file.size())
        {
            return "sample data runs past the end of the file";
        }
        dataBytes += packed ? 16 + (static_cast<std::size_t>(length) + 1) / 2 : length;
    }
    at += static_cast<std::size_t>(samples) * SampleHeaderSize;
    if (!dataFollows)
    {
        laterData += dataBytes;
        return laterData > file.size() ? "sample data runs past the end of the file" : nullptr;
    }
    if (!file.has(at, dataBytes))
    {
        return "sample data runs past the end of the file";
    }
    at += dataBytes;
    return nullptr;
}

const char* patternsProblem(Bytes& file, std::size_t& at, unsigned patterns, unsigned channels,
                            unsigned version)
{
    // Version 1.02 stores a pattern's rows less one in a byte; later ones the rows in a word.
    const bool byteRows = version == 0x0102;
    const std::uint32_t fixedHeader = byteRows ? 8 : 9;
    for (unsigned p = 0; p < patterns; ++p)
    {
        if (!file.has(at, fixedHeader))
        {
            return "pattern header cut short";
        }
        const std::uint32_t patternHeader = file.u32(at);
        const unsigned packing = file.u8(at + 4);
        const unsigned rows = byteRows ? file.u8(at + 5) + 1 : file.u16(at + 5);
        const unsigned packedSize = byteRows ? file.u16(at + 6) : file.u16(at + 7);
        if (patternHeader < fixedHeader || !file.has(at, patternHeader))
        {
            return "pattern header size outside the file";
        }
        if (packing != 0 || rows == 0 || rows > MaxRows)
        {
            return "pattern of an unknown packing or row count";
        }
        at += patternHeader;
        if (!file.has(at, packedSize))
        {
            return "pattern data runs past the end of the file";
        }
        if (packedSize > 0)
        {
            if (const char* problem =
                    patternCellsProblem(file, at, packedSize, static_cast<std::size_t>(rows) * channels))
            {
                return problem;
            }
        }
        at += packedSize;
    }
    return nullptr;
}

} // namespace

const char* prepareXm(const std::uint8_t* data, std::size_t size, std::vector<std::uint8_t>* playable)
{
    if (data == nullptr || playable == nullptr)
    {
        return "no data";
    }
    playable->assign(data, data + size);
    Bytes file(playable->data(), playable->size());
    if (!file.has(0, OrderTableAt) || std::memcmp(data, "Extended Module: ", 17) != 0 || file.u8(37) != 0x1A)
    {
        return "not an XM module";
    }
    const unsigned version = file.u16(58);
    if (version < 0x0102 || version > 0x0104)
    {
        return "XM version other than 1.02 to 1.04";
    }
    const std::uint32_t headerSize = file.u32(60);
    const unsigned songLength = file.u16(64);
    const unsigned restart = file.u16(66);
    const unsigned channels = file.u16(68);
    const unsigned patterns = file.u16(70);
    const unsigned instruments = file.u16(72);
    const unsigned tempo = file.u16(76);
    const unsigned bpm = file.u16(78);
    if (headerSize < SongHeaderFields || !file.has(60, headerSize))
    {
        return "song header size outside the file";
    }
    if (songLength == 0 || songLength > 256 || restart >= songLength || channels == 0 || channels > MaxChannels ||
        patterns == 0 || patterns > MaxPatterns || instruments > MaxInstruments ||
        tempo == 0 || tempo > 31 || bpm < 32 || bpm > 255)
    {
        return "song header value out of range";
    }
    // A short header holds only the start of the order table; the rest reads as pattern 0.
    const std::size_t orders = std::min<std::size_t>(songLength, headerSize - SongHeaderFields);
    for (std::size_t i = 0; i < orders; ++i)
    {
        if (file.u8(OrderTableAt + i) >= patterns)
        {
            return "order table names a missing pattern";
        }
    }

    std::size_t at = 60 + static_cast<std::size_t>(headerSize);
    const bool dataFollows = version == 0x0104;
    std::size_t laterData = 0;
    if (dataFollows)
    {
        if (const char* problem = patternsProblem(file, at, patterns, channels, version))
        {
            return problem;
        }
    }
    for (unsigned i = 0; i < instruments; ++i)
    {
        // Trackers leave the empty instruments at the end of the list out of the file; the
        // list then ends where the file does.
        if (dataFollows && (!file.has(at, EmptyInstrumentMinSize) || !file.has(at, file.u32(at))))
        {
            file.set16(72, i);
            break;
        }
        if (const char* problem = instrumentProblem(file, at, dataFollows, laterData))
        {
            return problem;
        }
    }
    // Nothing could sound, and the player would look up a note's instrument in a list
    // that is not there.
    if (file.u16(72) == 0)
    {
        return "module without instruments";
    }
    if (!dataFollows)
    {
        if (const char* problem = patternsProblem(file, at, patterns, channels, version))
        {
            return problem;
        }
        if (!file.has(at, laterData))
        {
            return "sample data runs past the end of the file";
        }
    }
    return nullptr;
}

} // namespace Tamrik::Snd
