#pragma once

// Fixtures for the sound layer's tests: a temp dir, WAV files written on the spot, and a
// system in manual output whose mix can be read sample by sample.

#include "engine/platform/sound/SoundLayer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace Tamrik::Snd::Test
{

class TempDir
{
public:
    TempDir()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "snd-test-XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr)
        {
            path_ = pattern;
        }
    }
    ~TempDir()
    {
        if (!path_.empty())
        {
            std::error_code ignored;
            std::filesystem::remove_all(path_, ignored);
        }
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    std::string file(const std::string& name) const { return (std::filesystem::path(path_) / name).string(); }

    std::string write(const std::string& name, const std::vector<std::uint8_t>& bytes) const
    {
        const std::string full = file(name);
        std::ofstream out(full, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return full;
    }

private:
    std::string path_;
};

inline void putLe32(std::vector<std::uint8_t>& out, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
    {
        out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    }
}

inline void putLe16(std::vector<std::uint8_t>& out, std::uint32_t v)
{
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}

// The parts of a WAV file, so tests can build the odd and the broken ones too.
struct WavSpec
{
    std::uint16_t format = 1; // 1 integer PCM, 3 float
    bool extensible = false;  // the same format inside a WAVE_FORMAT_EXTENSIBLE header
    int channels = 1;
    int rate = 44100;
    int bits = 16;
    std::vector<std::uint8_t> data;                               // the data chunk's body
    std::vector<std::pair<std::string, std::string>> chunksBefore; // (id, body) before "fmt "
    std::vector<std::pair<std::string, std::string>> chunksBetween; // between "fmt " and "data"
};

inline void putChunk(std::vector<std::uint8_t>& out, const std::string& id, const std::string& body)
{
    out.insert(out.end(), id.begin(), id.end());
    putLe32(out, static_cast<std::uint32_t>(body.size()));
    out.insert(out.end(), body.begin(), body.end());
    if (body.size() % 2 != 0)
    {
        out.push_back(0); // pad byte
    }
}

inline std::vector<std::uint8_t> buildWav(const WavSpec& spec)
{
    std::vector<std::uint8_t> fmt;
    putLe16(fmt, spec.extensible ? 0xFFFE : spec.format);
    putLe16(fmt, static_cast<std::uint32_t>(spec.channels));
    putLe32(fmt, static_cast<std::uint32_t>(spec.rate));
    putLe32(fmt, static_cast<std::uint32_t>(spec.rate * spec.channels * spec.bits / 8));
    putLe16(fmt, static_cast<std::uint32_t>(spec.channels * spec.bits / 8));
    putLe16(fmt, static_cast<std::uint32_t>(spec.bits));
    if (spec.extensible)
    {
        putLe16(fmt, 22);
        putLe16(fmt, static_cast<std::uint32_t>(spec.bits)); // valid bits
        putLe32(fmt, spec.channels == 2 ? 3u : 4u);          // front left and right, or centre
        putLe16(fmt, spec.format);
        fmt.insert(fmt.end(), {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71});
    }
    std::vector<std::uint8_t> body{'W', 'A', 'V', 'E'};
    for (const auto& chunk : spec.chunksBefore)
    {
        putChunk(body, chunk.first, chunk.second);
    }
    putChunk(body, "fmt ", std::string(fmt.begin(), fmt.end()));
    for (const auto& chunk : spec.chunksBetween)
    {
        putChunk(body, chunk.first, chunk.second);
    }
    putChunk(body, "data", std::string(spec.data.begin(), spec.data.end()));
    std::vector<std::uint8_t> out{'R', 'I', 'F', 'F'};
    putLe32(out, static_cast<std::uint32_t>(body.size()));
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

// Sample values as the file stores them at the given depth (8-bit values are unsigned).
inline std::vector<std::uint8_t> wavSamples(int bits, const std::vector<long long>& values)
{
    std::vector<std::uint8_t> data;
    for (long long v : values)
    {
        for (int i = 0; i < bits / 8; ++i)
        {
            data.push_back(static_cast<std::uint8_t>(static_cast<unsigned long long>(v) >> (8 * i)));
        }
    }
    return data;
}

inline std::vector<std::uint8_t> floatSamples(const std::vector<float>& values)
{
    std::vector<std::uint8_t> data;
    for (float v : values)
    {
        std::uint32_t raw;
        std::memcpy(&raw, &v, sizeof(raw));
        putLe32(data, raw);
    }
    return data;
}

// A PCM WAV file. samples are interleaved; 8-bit values are unsigned (0..255).
inline std::vector<std::uint8_t> wavBytes(int rate, int channels, int bits, const std::vector<int>& samples)
{
    WavSpec spec;
    spec.rate = rate;
    spec.channels = channels;
    spec.bits = bits;
    spec.data = wavSamples(bits, std::vector<long long>(samples.begin(), samples.end()));
    return buildWav(spec);
}

// A system with manual output and helpers to read its mix.
class ManualSoundTest : public ::testing::Test
{
protected:
    static constexpr std::int16_t Level = 10000;

    void SetUp() override
    {
        ASSERT_EQ(system.setOutput(OutputMode::Manual), Result::Ok);
        ASSERT_EQ(system.init(channelCount()), Result::Ok);
        ASSERT_EQ(system.getMasterChannelGroup(&master), Result::Ok);
    }

    virtual int channelCount() const { return 32; }

    // A constant mono signal at Level, so every output sample shows the gain applied.
    Sound constantSound(std::uint32_t frames, Mode mode = LoopOff)
    {
        const std::string path = dir.write("dc" + std::to_string(counter++) + ".wav",
                                           wavBytes(SampleRate, 1, 16, std::vector<int>(frames, Level)));
        Sound sound;
        EXPECT_EQ(system.createSound(path, mode, &sound), Result::Ok);
        return sound;
    }

    Channel start(const Sound& sound, const ChannelGroup* group = nullptr)
    {
        Channel channel;
        EXPECT_EQ(system.playSound(sound, true, &channel), Result::Ok);
        if (group != nullptr)
        {
            EXPECT_EQ(channel.setChannelGroup(*group), Result::Ok);
        }
        EXPECT_EQ(channel.setPaused(false), Result::Ok);
        return channel;
    }

    std::vector<std::int16_t> mix(std::uint32_t frames)
    {
        std::vector<std::int16_t> out(static_cast<std::size_t>(frames) * 2, -1);
        EXPECT_EQ(system.mixFrames(out.data(), frames), Result::Ok);
        return out;
    }

    // Left and right of the last frame of a fresh mix of `frames` frames.
    std::pair<int, int> level(std::uint32_t frames = 256)
    {
        const std::vector<std::int16_t> out = mix(frames);
        return {out[out.size() - 2], out[out.size() - 1]};
    }

    bool playing(const Channel& channel)
    {
        bool result = true;
        channel.isPlaying(&result);
        return result;
    }

    TempDir dir;
    System system;
    ChannelGroup master;
    int counter = 0;
};

} // namespace Tamrik::Snd::Test
