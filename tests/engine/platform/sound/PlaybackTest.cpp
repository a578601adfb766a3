/*
 * Checks playback, handle lifetime and argument checking on manual output, where nothing advances
 * until a test asks for it. Most tests use the fixture: constantSound writes a mono WAV of
 * constant Level, start plays it paused and then unpauses it, and mix or level pulls frames, so
 * the expected output can be worked out exactly. Time moves either by mixing frames or by
 * setManualTime followed by update. The lifetime tests build their own System because they call
 * init and release themselves. Out parameters are often preset to a wrong value to prove that a
 * call wrote them.
 */
#include "tests/engine/platform/sound/SoundTestSupport.h"

#include <memory>

namespace Tamrik::Snd::Test
{
namespace
{

using PlaybackTest = ManualSoundTest;

TEST_F(PlaybackTest, OneShotEndsWhereItsSamplesEnd)
{
    const Channel shot = start(constantSound(1000));
    // Output is interleaved stereo: 1500 frames are 3000 values. The sound's 1000 frames fill the
    // first 2000 with Level, and the remaining 1000 must be zero.
    const std::vector<std::int16_t> out = mix(1500);
    EXPECT_EQ(std::count(out.begin(), out.begin() + 2000, Level), 2000);
    EXPECT_EQ(std::count(out.begin() + 2000, out.end(), 0), 1000);
    EXPECT_FALSE(playing(shot));
}

TEST_F(PlaybackTest, LoopWrapsWithoutAGap)
{
    const Channel loop = start(constantSound(1000, LoopNormal));
    // 3500 frames take the 1000-frame loop through three wraps and halfway into a fourth pass. A
    // gap at a wrap would show as a value other than Level among the 7000.
    const std::vector<std::int16_t> out = mix(3500);
    EXPECT_EQ(std::count(out.begin(), out.end(), Level), 7000);
    EXPECT_TRUE(playing(loop));

    // Turning the loop off on the channel lets it run out.
    EXPECT_EQ(loop.setMode(LoopOff), Result::Ok);
    // Playback stands at frame 500 of the sound, so 500 frames are left and a mix of 1000 runs
    // past the end.
    mix(1000);
    EXPECT_FALSE(playing(loop));
}

TEST_F(PlaybackTest, UpdateMovesPlaybackToTheManualTime)
{
    const Channel shot = start(constantSound(SampleRate / 2)); // half a second
    const Channel loop = start(constantSound(SampleRate / 10, LoopNormal));

    // setManualTime only sets the target; the tests call update to bring playback there. At 0.4 s
    // the half-second shot has 0.1 s left.
    ASSERT_EQ(system.setManualTime(0.4), Result::Ok);
    system.update();
    EXPECT_TRUE(playing(shot));

    // Exactly the length of the shot: it has to be over at 0.5 s, not one step later.
    ASSERT_EQ(system.setManualTime(0.5), Result::Ok);
    system.update();
    EXPECT_FALSE(playing(shot));
    // A jump of almost an hour takes the 0.1 s loop through tens of thousands of passes, and it
    // must still be playing.
    system.setManualTime(3600.0);
    system.update();
    EXPECT_TRUE(playing(loop));

    // Time never runs back, and only manual output takes it.
    EXPECT_EQ(system.setManualTime(-1.0), Result::InvalidParam);
    // NaN makes every ordered comparison false, so a plain "less than" check would let it through.
    EXPECT_EQ(system.setManualTime(std::nan("")), Result::InvalidParam);
}

TEST_F(PlaybackTest, SoundDefaultsApplyToNewChannels)
{
    const Sound sound = constantSound(SampleRate);
    // The pan starts at 9 because its expected default is 0, which a zero preset could not tell
    // from an unwritten value.
    float frequency = 0.0f, volume = 0.0f, pan = 9.0f;
    int priority = -1;
    ASSERT_EQ(sound.getDefaults(&frequency, &volume, &pan, &priority), Result::Ok);
    EXPECT_FLOAT_EQ(frequency, 44100.0f);
    EXPECT_FLOAT_EQ(volume, 1.0f);
    EXPECT_FLOAT_EQ(pan, 0.0f);
    EXPECT_EQ(priority, DefaultPriority);

    ASSERT_EQ(sound.setDefaults(frequency, 0.5f, -1.0f, priority), Result::Ok);
    // The handle is dropped, yet the channel plays on. Volume 0.5 turns 10000 into 5000, and pan
    // -1 leaves all of it on the left.
    start(sound);
    EXPECT_EQ(level(), std::make_pair(5000, 0));
    EXPECT_EQ(sound.setDefaults(0.0f, 0.5f, 0.0f, priority), Result::InvalidParam);

    float minDistance = 0.0f, maxDistance = 0.0f;
    ASSERT_EQ(sound.get3DMinMaxDistance(&minDistance, &maxDistance), Result::Ok);
    EXPECT_FLOAT_EQ(minDistance, DefaultMinDistance);
    EXPECT_FLOAT_EQ(maxDistance, DefaultMaxDistance);
    EXPECT_EQ(sound.set3DMinMaxDistance(5.0f, 50.0f), Result::Ok);
    // A minimum above the maximum is refused, and the read below shows that the earlier 5 and 50
    // stay in force.
    EXPECT_EQ(sound.set3DMinMaxDistance(50.0f, 5.0f), Result::InvalidParam);
    sound.get3DMinMaxDistance(&minDistance, &maxDistance);
    EXPECT_FLOAT_EQ(minDistance, 5.0f);
    EXPECT_FLOAT_EQ(maxDistance, 50.0f);
}

TEST_F(PlaybackTest, ModesReadBackAndChannelAddsHeadRelative)
{
    const Sound flat = constantSound(100, LoopOff | AccurateTime);
    const Sound spatial = constantSound(100, Mode3D | LinearRolloff3D | Software);
    Mode mode = 0;
    flat.getMode(&mode);
    // LoopOff leaves no trace in the mode read back.
    EXPECT_EQ(mode, AccurateTime);
    spatial.getMode(&mode);
    EXPECT_EQ(mode, Mode3D | LinearRolloff3D | Software);

    Channel channel;
    ASSERT_EQ(system.playSound(spatial, true, &channel), Result::Ok);
    channel.getMode(&mode);
    // The mode is read first and the new flag added to it, so that the flags taken from the sound
    // are passed along too.
    EXPECT_EQ(channel.setMode(mode | HeadRelative3D), Result::Ok);
    channel.getMode(&mode);
    EXPECT_EQ(mode, Mode3D | LinearRolloff3D | Software | HeadRelative3D);
    EXPECT_EQ(channel.setMode(1u << 30), Result::InvalidParam);

    Sound bad;
    // dc0.wav exists, written for the first constantSound call above, so the unknown mode bit is
    // what gets refused.
    EXPECT_EQ(system.createSound(dir.file("dc0.wav"), 1u << 30, &bad), Result::InvalidParam);
    EXPECT_FALSE(bad);
}

TEST_F(PlaybackTest, PausedStartIsSilentUntilUnpaused)
{
    Channel channel;
    ASSERT_EQ(system.playSound(constantSound(SampleRate), true, &channel), Result::Ok);
    bool paused = false;
    channel.getPaused(&paused);
    EXPECT_TRUE(paused);
    // A paused channel still counts as playing; isPlaying tells whether the channel is alive, not
    // whether it is heard.
    EXPECT_TRUE(playing(channel));
    EXPECT_EQ(level(), std::make_pair(0, 0));
    channel.setPaused(false);
    EXPECT_EQ(level(), std::make_pair(10000, 10000));
}

// Two channels only, so that a test can fill every slot and force its reuse.
class SmallSystemTest : public ManualSoundTest
{
protected:
    // SetUp passes this to init. It runs after construction, so the virtual call reaches this
    // override.
    int channelCount() const override { return 2; }
};

TEST_F(SmallSystemTest, AllChannelsBusyRefusesThePlay)
{
    const Sound sound = constantSound(100, LoopNormal);
    start(sound);
    start(sound);
    Channel third;
    // Loops do not end by themselves, so both channels stay busy. The third play is refused, its
    // handle stays empty, and an empty handle answers like a stale one.
    EXPECT_EQ(system.playSound(sound, false, &third), Result::NoFreeChannel);
    EXPECT_FALSE(third);
    EXPECT_EQ(third.stop(), Result::InvalidHandle);
}

TEST_F(SmallSystemTest, StaleHandlesNeverReachTheChannelThatReusedTheSlot)
{
    const Sound shot = constantSound(100);
    const Sound loop = constantSound(100, LoopNormal);
    // The two handles go stale in different ways: one sound runs out during the 200-frame mix, the
    // other is stopped.
    const Channel finished = start(shot);
    const Channel stopped = start(loop);
    mix(200);
    ASSERT_EQ(stopped.stop(), Result::Ok);

    for (const Channel* stale : {&finished, &stopped})
    {
        bool value = true;
        EXPECT_EQ(stale->isPlaying(&value), Result::InvalidHandle);
        EXPECT_FALSE(value);
        value = true;
        EXPECT_EQ(stale->getPaused(&value), Result::InvalidHandle);
        EXPECT_FALSE(value);
        // Preset to 1 to show that a failed getMode resets the value to ModeDefault rather than
        // leaving it alone.
        Mode mode = 1;
        EXPECT_EQ(stale->getMode(&mode), Result::InvalidHandle);
        EXPECT_EQ(mode, ModeDefault);
    }

    // Both slots are taken again; nothing sent through the old handles may touch them.
    const Channel a = start(loop);
    const Channel b = start(loop);
    // With only two channels the new sounds must reuse the old slots, yet their handles must not
    // compare equal to the old ones.
    EXPECT_NE(a, finished);
    EXPECT_NE(b, stopped);
    const Vec3 far{1e6f, 0.0f, 0.0f};
    for (const Channel* stale : {&finished, &stopped})
    {
        EXPECT_EQ(stale->stop(), Result::InvalidHandle);
        EXPECT_EQ(stale->setPaused(true), Result::InvalidHandle);
        EXPECT_EQ(stale->setMode(Mode3D), Result::InvalidHandle);
        EXPECT_EQ(stale->set3DAttributes(&far, nullptr), Result::InvalidHandle);
        EXPECT_EQ(stale->setChannelGroup(master), Result::InvalidHandle);
        bool value = true;
        stale->isPlaying(&value);
        EXPECT_FALSE(value);
    }
    EXPECT_TRUE(playing(a));
    EXPECT_TRUE(playing(b));
    // Two loops of 10000 add up to 20000. A stop or pause that got through to one of them would
    // leave 10000.
    EXPECT_EQ(level(), std::make_pair(20000, 20000));
}

TEST_F(PlaybackTest, ReleasedSoundEndsItsChannelsAndGoesQuiet)
{
    const Sound sound = constantSound(SampleRate, LoopNormal);
    const Channel channel = start(sound);
    // The sound loops, so only its release can have ended the channel.
    ASSERT_EQ(sound.release(), Result::Ok);
    EXPECT_FALSE(playing(channel));
    EXPECT_EQ(level(), std::make_pair(0, 0));

    Channel again;
    EXPECT_EQ(system.playSound(sound, false, &again), Result::InvalidHandle);
    EXPECT_EQ(sound.release(), Result::InvalidHandle);
    EXPECT_EQ(sound.set3DMinMaxDistance(1.0f, 2.0f), Result::InvalidHandle);
    Mode mode = 1;
    EXPECT_EQ(sound.getMode(&mode), Result::InvalidHandle);

    // Handles of another system are not ours.
    System other;
    other.setOutput(OutputMode::Manual);
    ASSERT_EQ(other.init(4), Result::Ok);
    const Sound live = constantSound(100);
    EXPECT_EQ(other.playSound(live, false, &again), Result::InvalidHandle);
    ChannelGroup foreign;
    other.createChannelGroup(&foreign);
    EXPECT_EQ(start(live).setChannelGroup(foreign), Result::InvalidHandle);
    EXPECT_EQ(master.addGroup(foreign), Result::InvalidHandle);
}

TEST(SoundSystemLifetime, EveryCallAfterReleaseIsAHarmlessNoOp)
{
    TempDir dir;
    const std::string path = dir.write("tone.wav", wavBytes(SampleRate, 1, 16, std::vector<int>(1000, 500)));
    // Declared outside the block so that the handles outlive the System, which is destroyed at the
    // closing brace.
    Sound sound;
    Channel channel;
    ChannelGroup group;
    ChannelGroup root;
    {
        auto system = std::make_unique<System>();
        system->setOutput(OutputMode::Manual);
        ASSERT_EQ(system->init(8), Result::Ok);
        // The sound loops so that its channel is still playing when release is called.
        ASSERT_EQ(system->createSound(path, LoopNormal | Mode3D, &sound), Result::Ok);
        ASSERT_EQ(system->createChannelGroup(&group), Result::Ok);
        ASSERT_EQ(system->getMasterChannelGroup(&root), Result::Ok);
        ASSERT_EQ(system->playSound(sound, false, &channel), Result::Ok);
        ASSERT_EQ(system->release(), Result::Ok);

        EXPECT_EQ(system->release(), Result::NotInitialized);
        EXPECT_EQ(system->update(), Result::NotInitialized);
        Sound late;
        EXPECT_EQ(system->createSound(path, LoopOff, &late), Result::NotInitialized);
        Channel lateChannel;
        // The sound handle is dead by now as well, but the uninitialised system is reported first.
        EXPECT_EQ(system->playSound(sound, false, &lateChannel), Result::NotInitialized);
        EXPECT_FALSE(lateChannel);
        const Vec3 origin;
        EXPECT_EQ(system->set3DListenerAttributes(0, &origin, &origin, &origin, &origin),
                  Result::NotInitialized);
        EXPECT_EQ(system->set3DSettings(1.0f, 1.0f, 1.0f), Result::NotInitialized);
        // Four stereo frames need eight values.
        std::int16_t buffer[8];
        EXPECT_EQ(system->mixFrames(buffer, 4), Result::NotInitialized);
    } // the system object itself is gone too

    bool value = true;
    EXPECT_EQ(channel.isPlaying(&value), Result::InvalidHandle);
    EXPECT_FALSE(value);
    EXPECT_EQ(channel.stop(), Result::InvalidHandle);
    EXPECT_EQ(channel.setPaused(false), Result::InvalidHandle);
    EXPECT_EQ(channel.setChannelGroup(group), Result::InvalidHandle);
    EXPECT_EQ(group.setVolume(0.5f), Result::InvalidHandle);
    EXPECT_EQ(group.setMute(true), Result::InvalidHandle);
    EXPECT_EQ(group.setPaused(true), Result::InvalidHandle);
    EXPECT_EQ(group.stop(), Result::InvalidHandle);
    EXPECT_EQ(root.addGroup(group), Result::InvalidHandle);
    EXPECT_EQ(group.release(), Result::InvalidHandle);
    // Preset to 1 because a failed getVolume must write 0.
    float volume = 1.0f;
    EXPECT_EQ(group.getVolume(&volume), Result::InvalidHandle);
    EXPECT_EQ(volume, 0.0f);
    EXPECT_EQ(sound.release(), Result::InvalidHandle);
    float minDistance = -1.0f;
    EXPECT_EQ(sound.get3DMinMaxDistance(&minDistance, nullptr), Result::InvalidHandle);
}

TEST(SoundSystemLifetime, InitChecksItsArgumentsAndMayRunAgainAfterRelease)
{
    System system;
    system.setOutput(OutputMode::Manual);
    EXPECT_EQ(system.init(0), Result::InvalidParam);
    // One past the upper limit, as 0 above is one below the smallest useful count.
    EXPECT_EQ(system.init(MaxChannelCount + 1), Result::InvalidParam);
    EXPECT_EQ(system.init(8, 0x10), Result::InvalidParam);
    ChannelGroup group;
    // The failed init calls leave the system uninitialised, and the valid init below still
    // succeeds.
    EXPECT_EQ(system.createChannelGroup(&group), Result::NotInitialized);

    ASSERT_EQ(system.init(8), Result::Ok);
    EXPECT_EQ(system.init(8), Result::AlreadyInitialized);
    // The output has to be chosen before init.
    EXPECT_EQ(system.setOutput(OutputMode::Device), Result::AlreadyInitialized);
    ChannelGroup first;
    ASSERT_EQ(system.createChannelGroup(&first), Result::Ok);
    ASSERT_EQ(system.release(), Result::Ok);

    ASSERT_EQ(system.init(8), Result::Ok);
    // Both groups are the first one created in their run, so a handle must also tell one run from
    // the next.
    ChannelGroup second;
    ASSERT_EQ(system.createChannelGroup(&second), Result::Ok);
    EXPECT_EQ(first.setVolume(0.5f), Result::InvalidHandle); // from the first run: quiet for good
    EXPECT_EQ(second.setVolume(0.5f), Result::Ok);
}

TEST(SoundSystemLifetime, SettingsAndListenerRejectNonsense)
{
    System system;
    system.setOutput(OutputMode::Manual);
    ASSERT_EQ(system.init(8), Result::Ok);
    // A zero distance factor, as unreadable config text gives.
    EXPECT_EQ(system.set3DSettings(1.0f, 0.0f, 1.0f), Result::InvalidParam);
    // Three different values, so that a mix-up between the factors would show when they are read
    // back.
    EXPECT_EQ(system.set3DSettings(0.5f, 2.0f, 3.0f), Result::Ok);
    float doppler = 0.0f, distance = 0.0f, rolloff = 0.0f;
    system.get3DSettings(&doppler, &distance, &rolloff);
    EXPECT_FLOAT_EQ(doppler, 0.5f);
    EXPECT_FLOAT_EQ(distance, 2.0f);
    EXPECT_FLOAT_EQ(rolloff, 3.0f);

    const Vec3 bad{std::nanf(""), 0.0f, 0.0f};
    EXPECT_EQ(system.set3DListenerAttributes(0, &bad, nullptr, nullptr, nullptr), Result::InvalidParam);
    // Only the listener index differs from the accepted call below: index 1 is refused, while null
    // vectors are allowed.
    EXPECT_EQ(system.set3DListenerAttributes(1, nullptr, nullptr, nullptr, nullptr), Result::InvalidParam);
    EXPECT_EQ(system.set3DListenerAttributes(0, nullptr, nullptr, nullptr, nullptr), Result::Ok);
    std::int16_t buffer[4];
    EXPECT_EQ(system.mixFrames(nullptr, 2), Result::InvalidParam);
    // Two stereo frames fill the four values, and mixing still works after the refused settings.
    EXPECT_EQ(system.mixFrames(buffer, 2), Result::Ok);
}

} // namespace
} // namespace Tamrik::Snd::Test
