/*
 * Runs the sound system on its real-time outputs, where playback moves on by itself instead of
 * being mixed by hand. Each test first picks SDL's audio driver through SDL_AUDIODRIVER, then
 * calls init, so the choice is in place when the output is opened. The guard is declared first and
 * therefore destroyed last, after the systems that ran under it. Sounds are short WAV files in a
 * temp dir, and their end is found by polling against a deadline.
 */
#include "tests/engine/platform/sound/SoundTestSupport.h"

#include <chrono>
#include <thread>

namespace Tamrik::Snd::Test
{
namespace
{

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv
{
public:
    ScopedEnv(const char* name, const char* value) : name_(name)
    {
        // The old value is copied into old_ because setenv may invalidate the pointer getenv
        // returned. hadOld_ keeps "unset" apart from "set to empty".
        const char* old = std::getenv(name);
        hadOld_ = old != nullptr;
        if (hadOld_)
        {
            old_ = old;
        }
        setenv(name, value, 1);
    }
    ~ScopedEnv()
    {
        if (hadOld_)
        {
            setenv(name_, old_.c_str(), 1);
        }
        else
        {
            unsetenv(name_);
        }
    }

private:
    // Only the pointer is kept, so the name must outlive the guard; the tests pass string
    // literals.
    const char* name_;
    bool hadOld_ = false;
    std::string old_;
};

// Real time passes here: poll until the channel ends or a generous deadline runs out.
bool endsWithin(System& system, const Channel& channel, std::chrono::seconds limit)
{
    // steady_clock is not moved by changes to the wall clock, so the limit holds.
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < deadline)
    {
        system.update();
        // Starts as true, so a call that wrote nothing would count as still playing.
        bool playing = true;
        channel.isPlaying(&playing);
        if (!playing)
        {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

std::string shortTone(const TempDir& dir)
{
    // SampleRate / 20 frames played at SampleRate last 50 ms.
    return dir.write("blip.wav", wavBytes(SampleRate, 1, 16, std::vector<int>(SampleRate / 20, 3000)));
}

TEST(DeviceOutput, PlaysThroughTheDeviceOrSilentlyAndSoundsEnd)
{
    ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    TempDir dir;
    System system;
    ASSERT_EQ(system.init(16), Result::Ok);
    OutputMode mode = OutputMode::Manual;
    ASSERT_EQ(system.getOutput(&mode), Result::Ok);
    // Either device or silent output passes, so the test does not depend on what the machine
    // offers.
    EXPECT_NE(mode, OutputMode::Manual);
    EXPECT_EQ(system.mixFrames(nullptr, 0), Result::InvalidParam);
    // 1.0 is an ordinary time, so it is the output mode that gets it refused.
    EXPECT_EQ(system.setManualTime(1.0), Result::InvalidParam);

    Sound blip;
    Sound loop;
    ASSERT_EQ(system.createSound(shortTone(dir), LoopOff, &blip), Result::Ok);
    ASSERT_EQ(system.createSound(shortTone(dir), LoopNormal | Mode3D, &loop), Result::Ok);
    ChannelGroup group;
    ASSERT_EQ(system.createChannelGroup(&group), Result::Ok);
    Channel looping;
    ASSERT_EQ(system.playSound(loop, false, &looping), Result::Ok);
    Channel channel;
    // Starts paused so that the group and its volume are in place before the first sample is
    // heard.
    ASSERT_EQ(system.playSound(blip, true, &channel), Result::Ok);
    channel.setChannelGroup(group);
    group.setVolume(0.5f);
    channel.setPaused(false);
    EXPECT_TRUE(endsWithin(system, channel, std::chrono::seconds(10)));

    // Changes while the callback runs, then shut down under it.
    for (int i = 0; i < 200; ++i)
    {
        const Vec3 at{static_cast<float>(i), 0.0f, 0.0f};
        looping.set3DAttributes(&at, nullptr);
        // Even steps mute and odd ones unmute, so the loop ends unmuted at i = 199.
        group.setMute(i % 2 == 0);
    }
    EXPECT_EQ(system.release(), Result::Ok);
    bool playing = true;
    EXPECT_EQ(looping.isPlaying(&playing), Result::InvalidHandle);
    EXPECT_FALSE(playing);
}

TEST(DeviceOutput, NoUsableDriverFallsBackToSilentOutput)
{
    ScopedEnv driver("SDL_AUDIODRIVER", "no-such-driver");
    TempDir dir;
    System system;
    ASSERT_EQ(system.init(16), Result::Ok);
    // Preset to a value the check rejects, so getOutput must really write Silent.
    OutputMode mode = OutputMode::Device;
    system.getOutput(&mode);
    EXPECT_EQ(mode, OutputMode::Silent);

    Sound blip;
    ASSERT_EQ(system.createSound(shortTone(dir), LoopOff, &blip), Result::Ok);
    Channel channel;
    ASSERT_EQ(system.playSound(blip, false, &channel), Result::Ok);
    bool playing = false;
    channel.isPlaying(&playing);
    EXPECT_TRUE(playing);
    // A one-shot must still end, or whoever waits for its end would wait forever.
    EXPECT_TRUE(endsWithin(system, channel, std::chrono::seconds(10)));
}

TEST(DeviceOutput, SecondSystemGetsNoDeviceButWorks)
{
    ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    System first;
    System second;
    // The first system is initialised before the second and still holds the device when the second
    // asks.
    ASSERT_EQ(first.init(4), Result::Ok);
    ASSERT_EQ(second.init(4), Result::Ok);
    OutputMode mode = OutputMode::Device;
    second.getOutput(&mode);
    EXPECT_EQ(mode, OutputMode::Silent);
    first.release();

    // The device is free again once the first lets go.
    System third;
    ASSERT_EQ(third.init(4), Result::Ok);
    // Holds the mode of the third system, preset to the one value the check below refuses.
    OutputMode firstMode = OutputMode::Manual;
    third.getOutput(&firstMode);
    EXPECT_NE(firstMode, OutputMode::Manual);
}

} // namespace
} // namespace Tamrik::Snd::Test
