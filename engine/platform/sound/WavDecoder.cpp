#include "engine/platform/sound/Decoder.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Tamrik::Snd
{

namespace
{

constexpr std::uint32_t MinWavRate = 8000;
constexpr std::uint32_t MaxWavRate = 192000;
constexpr std::uint16_t FormatPcm = 1;
constexpr std::uint16_t FormatFloat = 3;
constexpr std::uint16_t FormatExtensible = 0xFFFE;
// The sub-format GUID of an extensible header is the plain format code followed by these bytes.
constexpr std::uint8_t SubFormatTail[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                            0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

std::uint16_t le16(const std::uint8_t* p)
{
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

std::uint32_t le32(const std::uint8_t* p)
{
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

struct WavFormat
{
    std::uint16_t code = 0; // FormatPcm or FormatFloat once resolved
    unsigned channels = 0;
    std::uint32_t rate = 0;
    unsigned bits = 0;
    unsigned blockAlign = 0;
};

// The "fmt " chunk's body; false for anything we do not play.
bool readFormat(const std::uint8_t* body, std::uint32_t length, WavFormat* format)
{
    if (length < 16)
    {
        return false;
    }
    format->code = le16(body);
    format->channels = le16(body + 2);
    format->rate = le32(body + 4);
    format->blockAlign = le16(body + 12);
    format->bits = le16(body + 14);
    if (format->code == FormatExtensible)
    {
        // cbSize, valid bits, channel mask, then the sub-format GUID.
        if (length < 40 || le16(body + 16) < 22 || std::memcmp(body + 26, SubFormatTail, 14) != 0)
        {
            return false;
        }
        const unsigned validBits = le16(body + 18);
        if (validBits > format->bits)
        {
            return false;
        }
        // Fewer valid bits sit at the top of the container, so decoding the container is right.
        format->code = le16(body + 24);
    }
    const bool pcm = format->code == FormatPcm &&
                     (format->bits == 8 || format->bits == 16 || format->bits == 24 || format->bits == 32);
    const bool floating = format->code == FormatFloat && format->bits == 32;
    return (pcm || floating) && (format->channels == 1 || format->channels == 2) &&
           format->rate >= MinWavRate && format->rate <= MaxWavRate &&
           format->blockAlign == format->channels * format->bits / 8;
}

struct WavChunks
{
    const std::uint8_t* format = nullptr;
    std::uint32_t formatLength = 0;
    const std::uint8_t* data = nullptr;
    std::size_t dataLength = 0; // what the file holds of the data chunk
};

// Walks the chunks after "WAVE". Every length is checked against what is left of the file;
// odd lengths are followed by a pad byte. A data chunk cut short keeps the part that is there.
WavChunks findChunks(const std::uint8_t* file, std::size_t size)
{
    WavChunks found;
    std::size_t at = 12;
    while (size - at >= 8 && (found.format == nullptr || found.data == nullptr))
    {
        const std::uint8_t* id = file + at;
        const std::uint32_t length = le32(file + at + 4);
        const std::size_t body = at + 8;
        const std::size_t left = size - body;
        if (std::memcmp(id, "data", 4) == 0 && found.data == nullptr)
        {
            found.data = file + body;
            found.dataLength = std::min<std::size_t>(length, left);
        }
        else if (std::memcmp(id, "fmt ", 4) == 0 && found.format == nullptr && length <= left)
        {
            found.format = file + body;
            found.formatLength = length;
        }
        if (length >= left)
        {
            break;
        }
        at = body + length + (length & 1u);
        if (at > size)
        {
            break;
        }
    }
    return found;
}

std::int16_t sampleAt(const std::uint8_t* p, const WavFormat& format)
{
    if (format.code == FormatFloat)
    {
        float value;
        const std::uint32_t raw = le32(p);
        std::memcpy(&value, &raw, sizeof(value));
        if (!(value == value)) // NaN
        {
            return 0;
        }
        return static_cast<std::int16_t>(std::lrint(std::clamp(value, -1.0f, 1.0f) * 32767.0f));
    }
    switch (format.bits)
    {
    case 8:
        return static_cast<std::int16_t>((p[0] - 128) * 256);
    case 16:
        return static_cast<std::int16_t>(le16(p));
    case 24:
        return static_cast<std::int16_t>(le16(p + 1));
    default:
        return static_cast<std::int16_t>(le16(p + 2));
    }
}

// Linear interpolation from rate to ours, at most maxFrames frames.
std::vector<std::int16_t> resample(std::vector<std::int16_t>& in, unsigned channels, std::uint32_t rate,
                                   std::uint32_t maxFrames)
{
    const std::size_t inFrames = in.size() / channels;
    if (rate == static_cast<std::uint32_t>(SampleRate))
    {
        in.resize(std::min<std::size_t>(inFrames, maxFrames) * channels);
        return std::move(in);
    }
    const std::uint64_t wanted = static_cast<std::uint64_t>(inFrames) * SampleRate / rate;
    const auto outFrames = static_cast<std::size_t>(std::min<std::uint64_t>(wanted, maxFrames));
    std::vector<std::int16_t> out(outFrames * channels);
    for (std::size_t i = 0; i < outFrames; ++i)
    {
        // Exact integer position, so long sounds do not drift.
        const std::uint64_t scaled = static_cast<std::uint64_t>(i) * rate;
        const std::size_t at = static_cast<std::size_t>(scaled / SampleRate);
        const float t = static_cast<float>(scaled % SampleRate) / static_cast<float>(SampleRate);
        const std::size_t next = std::min(at + 1, inFrames - 1);
        for (unsigned c = 0; c < channels; ++c)
        {
            const float a = in[at * channels + c];
            const float b = in[next * channels + c];
            out[i * channels + c] = static_cast<std::int16_t>(std::lrint(a + (b - a) * t));
        }
    }
    return out;
}

} // namespace

Result decodeWav(const std::uint8_t* data, std::size_t size, std::uint32_t maxFrames, PcmData* out)
{
    if (out == nullptr || data == nullptr || size == 0 || size > MaxSoundFileBytes)
    {
        return Result::InvalidParam;
    }
    *out = PcmData{};
    if (size < 12 || std::memcmp(data, "RIFF", 4) != 0 || std::memcmp(data + 8, "WAVE", 4) != 0)
    {
        return Result::BadFile;
    }
    const WavChunks chunks = findChunks(data, size);
    WavFormat format;
    if (chunks.format == nullptr || chunks.data == nullptr ||
        !readFormat(chunks.format, chunks.formatLength, &format))
    {
        return Result::BadFile;
    }

    // Decode no more of the source than the frame cap needs; the file's size bounds the rest.
    const unsigned frameBytes = format.blockAlign;
    const std::uint64_t maxSourceFrames = static_cast<std::uint64_t>(maxFrames) * format.rate / SampleRate + 1;
    const auto sourceFrames =
        static_cast<std::size_t>(std::min<std::uint64_t>(chunks.dataLength / frameBytes, maxSourceFrames));
    if (sourceFrames == 0)
    {
        return Result::BadFile;
    }
    const unsigned sampleBytes = format.bits / 8;
    std::vector<std::int16_t> decoded(sourceFrames * format.channels);
    for (std::size_t i = 0; i < decoded.size(); ++i)
    {
        decoded[i] = sampleAt(chunks.data + i * sampleBytes, format);
    }

    std::vector<std::int16_t> samples = resample(decoded, format.channels, format.rate, maxFrames);
    const auto frames = static_cast<std::uint32_t>(samples.size() / format.channels);
    if (frames == 0)
    {
        return Result::BadFile;
    }
    out->channels = format.channels;
    out->frames = frames;
    out->loopStart = 0;
    out->samples = std::move(samples);
    return Result::Ok;
}

} // namespace Tamrik::Snd
