// Mixing cost of one device buffer with a busy scene: 32 voices, a third of them placed in 3D.

#include "engine/platform/sound/SoundLayer.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace
{

using namespace Tamrik::Snd;

// Writes the low byte first whatever the host's own order: 0x1234 in two bytes becomes 34 12. It
// takes at most four bytes, the width of the value.
void putLe(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
    {
        out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    }
}

// A second of a 16-bit sawtooth, mono or stereo.
std::string writeWav(const std::string& dir, const std::string& name, int channels)
{
    std::vector<std::uint8_t> data;
    for (int i = 0; i < SampleRate * channels; ++i)
    {
        // The wave climbs by 37 per sample from -4000 and wraps before it reaches 4000. In stereo,
        // left and right take turns on the same ramp.
        putLe(data, static_cast<std::uint16_t>(static_cast<std::int16_t>((i * 37) % 8000 - 4000)), 2);
    }
    std::vector<std::uint8_t> out{'R', 'I', 'F', 'F'};
    // The RIFF size leaves out its own eight-byte head: 4 for WAVE, 24 for the fmt chunk and 8 for
    // the head of the data chunk make 36, plus the samples.
    putLe(out, static_cast<std::uint32_t>(36 + data.size()), 4);
    out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    putLe(out, 16, 4);
    putLe(out, 1, 2);
    putLe(out, static_cast<std::uint32_t>(channels), 2);
    putLe(out, SampleRate, 4);
    putLe(out, static_cast<std::uint32_t>(SampleRate * channels * 2), 4);
    putLe(out, static_cast<std::uint32_t>(channels * 2), 2);
    putLe(out, 16, 2);
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    putLe(out, static_cast<std::uint32_t>(data.size()), 4);
    out.insert(out.end(), data.begin(), data.end());
    const std::string path = dir + "/" + name;
    // The temporary stream closes at the end of this statement, so the file is complete before
    // createSound is given its path.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
    return path;
}

void BM_Mix1024Frames32Channels(benchmark::State& state)
{
    std::string dir = (std::filesystem::temp_directory_path() / "snd-bench-XXXXXX").string();
    if (mkdtemp(dir.data()) == nullptr)
    {
        state.SkipWithError("no temp dir");
        return;
    }
    {
        // The inner block ends the sound system before the folder with its files is deleted.
        System system;
        system.setOutput(OutputMode::Manual);
        system.init(50);
        Sound music;
        Sound effect;
        Sound placed;
        system.createSound(writeWav(dir, "music.wav", 2), LoopNormal, &music);
        system.createSound(writeWav(dir, "effect.wav", 1), LoopNormal, &effect);
        system.createSound(writeWav(dir, "placed.wav", 1), LoopNormal | Mode3D | LinearRolloff3D, &placed);
        placed.set3DMinMaxDistance(16.0f, 400.0f);

        ChannelGroup gameMaster, background, effects;
        system.createChannelGroup(&gameMaster);
        system.createChannelGroup(&background);
        system.createChannelGroup(&effects);
        gameMaster.addGroup(background);
        gameMaster.addGroup(effects);
        background.setVolume(0.7f);
        effects.setVolume(0.9f);

        const Vec3 listener{100.0f, 100.0f, 100.0f}, still, forward{0.0f, 0.0f, 1.0f}, up{0.0f, 1.0f, 0.0f};
        system.set3DListenerAttributes(0, &listener, &still, &forward, &up);
        // Voice 0 is the music; of the other 31, the ten whose number divides by 3 are placed and
        // the rest are plain effects. The placed ones are about 102 to 510 units from the
        // listener, so two of them, 27 and 30, lie beyond the maximum distance of 400.
        for (int i = 0; i < 32; ++i)
        {
            Channel channel;
            const Sound& sound = i == 0 ? music : (i % 3 == 0 ? placed : effect);
            // Started paused, so that group and position are set before the voice is let go.
            system.playSound(sound, true, &channel);
            channel.setChannelGroup(i == 0 ? background : effects);
            const Vec3 at{static_cast<float>(i * 20), 100.0f, 0.0f};
            channel.set3DAttributes(&at, &still);
            channel.setPaused(false);
        }

        std::vector<std::int16_t> buffer(2 * 1024);
        for (auto _ : state)
        {
            system.mixFrames(buffer.data(), 1024);
            benchmark::DoNotOptimize(buffer.data());
        }
    }
    // With an error code the removal reports a failure there instead of throwing.
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
}
BENCHMARK(BM_Mix1024Frames32Channels)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
