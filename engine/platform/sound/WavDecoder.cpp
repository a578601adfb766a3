#include "engine/platform/sound/Decoder.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Tamrik::Snd
{

namespace
{

// Rates outside any real recording mark a broken header.
constexpr int MinWavRate = 4000;
constexpr int MaxWavRate = 192000;
// Spare room past the buffer SDL asks for, against off-by-a-few writes in its filters.
constexpr std::size_t ConvertPadding = 64;

struct WavBuffer
{
    Uint8* data = nullptr;
    ~WavBuffer()
    {
        if (data != nullptr)
        {
            SDL_FreeWAV(data);
        }
    }
};

// A chunk that claims more bytes than the file holds means a cut file; SDL would try to
// allocate whatever the header says before noticing.
bool chunksFit(const std::uint8_t* data, std::size_t size)
{
    std::size_t at = 12;
    while (size - at >= 8)
    {
        const std::uint32_t length = static_cast<std::uint32_t>(data[at + 4]) |
                                     (static_cast<std::uint32_t>(data[at + 5]) << 8) |
                                     (static_cast<std::uint32_t>(data[at + 6]) << 16) |
                                     (static_cast<std::uint32_t>(data[at + 7]) << 24);
        at += 8;
        if (length > size - at)
        {
            return false;
        }
        at += length;
        if ((length & 1u) != 0 && at < size)
        {
            ++at; // chunks are padded to even sizes
        }
    }
    return true;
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
    if (size < 12 || std::memcmp(data, "RIFF", 4) != 0 || std::memcmp(data + 8, "WAVE", 4) != 0 ||
        !chunksFit(data, size))
    {
        return Result::BadFile;
    }

    SDL_RWops* rw = SDL_RWFromConstMem(data, static_cast<int>(size));
    if (rw == nullptr)
    {
        return Result::OutOfMemory;
    }
    SDL_AudioSpec spec;
    std::memset(&spec, 0, sizeof(spec));
    WavBuffer wav;
    Uint32 length = 0;
    if (SDL_LoadWAV_RW(rw, 1, &spec, &wav.data, &length) == nullptr || wav.data == nullptr)
    {
        return Result::BadFile;
    }
    if ((spec.channels != 1 && spec.channels != 2) || spec.freq < MinWavRate || spec.freq > MaxWavRate)
    {
        return Result::BadFile;
    }
    const unsigned bytesPerSample = (spec.format & 0xFF) / 8u;
    const unsigned frameBytes = bytesPerSample * spec.channels;
    if (frameBytes == 0)
    {
        return Result::BadFile;
    }

    // Convert no more source than the frame cap needs.
    const std::uint64_t maxSourceFrames =
        static_cast<std::uint64_t>(maxFrames) * static_cast<std::uint64_t>(spec.freq) / SampleRate + 1;
    const std::uint64_t sourceFrames = std::min<std::uint64_t>(length / frameBytes, maxSourceFrames);
    if (sourceFrames == 0)
    {
        return Result::BadFile;
    }

    // SDL converts depth and byte order; the rate we change ourselves, since SDL 1.2 only
    // halves or doubles and leaves any other ratio (32 or 48 kHz) playing at the wrong speed.
    const Uint8 channels = spec.channels;
    SDL_AudioCVT cvt;
    std::memset(&cvt, 0, sizeof(cvt));
    if (SDL_BuildAudioCVT(&cvt, spec.format, channels, spec.freq, AUDIO_S16SYS, channels, spec.freq) < 0 ||
        cvt.len_mult <= 0)
    {
        return Result::BadFile;
    }
    const std::size_t sourceBytes = static_cast<std::size_t>(sourceFrames) * frameBytes;
    std::vector<Uint8> work(sourceBytes * static_cast<std::size_t>(cvt.len_mult) + ConvertPadding, 0);
    std::memcpy(work.data(), wav.data, sourceBytes);
    cvt.buf = work.data();
    cvt.len = static_cast<int>(sourceBytes);
    if (SDL_ConvertAudio(&cvt) < 0 || cvt.len_cvt <= 0)
    {
        return Result::BadFile;
    }
    const std::size_t convertedBytes =
        std::min<std::size_t>(static_cast<std::size_t>(cvt.len_cvt), work.size());
    const std::uint32_t convertedFrames = static_cast<std::uint32_t>(convertedBytes / (2u * channels));
    if (convertedFrames == 0)
    {
        return Result::BadFile;
    }
    std::vector<std::int16_t> converted(static_cast<std::size_t>(convertedFrames) * channels);
    std::memcpy(converted.data(), work.data(), converted.size() * sizeof(std::int16_t));
    work = std::vector<Uint8>();

    std::vector<std::int16_t> samples =
        resample(converted, channels, static_cast<std::uint32_t>(spec.freq), maxFrames);
    const auto frames = static_cast<std::uint32_t>(samples.size() / channels);
    if (frames == 0)
    {
        return Result::BadFile;
    }

    out->channels = channels;
    out->frames = frames;
    out->loopStart = 0;
    out->samples = std::move(samples);
    return Result::Ok;
}

} // namespace Tamrik::Snd
