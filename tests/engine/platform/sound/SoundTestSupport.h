#pragma once

// Fixtures for the sound layer's tests: a temp dir, WAV files written on the spot, and a
// system in manual output whose mix can be read sample by sample.

#include "engine/platform/sound/SoundLayer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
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

// A PCM WAV file. samples are interleaved; 8-bit values are unsigned (0..255).
inline std::vector<std::uint8_t> wavBytes(int rate, int channels, int bits, const std::vector<int>& samples)
{
    std::vector<std::uint8_t> data;
    for (int s : samples)
    {
        if (bits == 8)
        {
            data.push_back(static_cast<std::uint8_t>(s));
        }
        else
        {
            putLe16(data, static_cast<std::uint16_t>(static_cast<std::int16_t>(s)));
        }
    }
    std::vector<std::uint8_t> out{'R', 'I', 'F', 'F'};
    putLe32(out, static_cast<std::uint32_t>(36 + data.size()));
    out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    putLe32(out, 16);
    putLe16(out, 1); // PCM
    putLe16(out, static_cast<std::uint32_t>(channels));
    putLe32(out, static_cast<std::uint32_t>(rate));
    putLe32(out, static_cast<std::uint32_t>(rate * channels * bits / 8));
    putLe16(out, static_cast<std::uint32_t>(channels * bits / 8));
    putLe16(out, static_cast<std::uint32_t>(bits));
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    putLe32(out, static_cast<std::uint32_t>(data.size()));
    out.insert(out.end(), data.begin(), data.end());
    return out;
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
