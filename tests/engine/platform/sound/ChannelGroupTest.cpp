/*
 * Checks how volume, mute, pause and stop spread through a tree of channel groups, and what moving
 * or releasing a group does to the channels below it. The fixture hangs background and effects
 * under gameMaster, itself below the system's root, and most tests play a constant tone into one
 * of them. At full volume each tone adds 10000 to both sides of the mix, so the measured level
 * shows which channels are heard and at what product of volumes.
 */
#include "tests/engine/platform/sound/SoundTestSupport.h"

namespace Tamrik::Snd::Test
{
namespace
{

// The game's layout: its own master group holding background and effects, below the system's root.
class GroupTest : public ManualSoundTest
{
protected:
    void SetUp() override
    {
        ManualSoundTest::SetUp();
        ASSERT_EQ(system.createChannelGroup(&background), Result::Ok);
        ASSERT_EQ(system.createChannelGroup(&effects), Result::Ok);
        ASSERT_EQ(system.createChannelGroup(&gameMaster), Result::Ok);
        ASSERT_EQ(gameMaster.addGroup(background), Result::Ok);
        ASSERT_EQ(gameMaster.addGroup(effects), Result::Ok);
        // It loops, so a channel playing it does not run out during a test and vanish from the
        // level for that reason.
        tone = constantSound(SampleRate, LoopNormal);
    }

    ChannelGroup background;
    ChannelGroup effects;
    ChannelGroup gameMaster;
    Sound tone;
};

// The level is 10000 times the product of the volumes on the path: 0.5 x 0.8 x 0.5 is 0.2, which
// gives 2000. A group volume of 2.0 counts as 1.0, so that row gives 5000 and not 10000.
TEST_F(GroupTest, VolumesMultiplyFromTheRootDown)
{
    struct Case
    {
        float root, gameMaster, background;
        int expected;
    };
    const Case cases[] = {
        {1.0f, 1.0f, 1.0f, 10000}, {1.0f, 1.0f, 0.5f, 5000}, {1.0f, 0.5f, 0.5f, 2500},
        {0.5f, 0.8f, 0.5f, 2000},  {1.0f, 0.0f, 1.0f, 0},    {1.0f, 2.0f, 0.5f, 5000}, // above 1 clamps
    };
    const Channel music = start(tone, &background);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.root << " x " << c.gameMaster << " x " << c.background);
        EXPECT_EQ(master.setVolume(c.root), Result::Ok);
        EXPECT_EQ(gameMaster.setVolume(c.gameMaster), Result::Ok);
        EXPECT_EQ(background.setVolume(c.background), Result::Ok);
        EXPECT_EQ(level(), std::make_pair(c.expected, c.expected));
    }
    float volume = -1.0f;
    // The last row set 2.0; reading back 1.0 shows that the clamped value is what gets stored.
    EXPECT_EQ(gameMaster.getVolume(&volume), Result::Ok);
    EXPECT_FLOAT_EQ(volume, 1.0f);
    EXPECT_EQ(background.setVolume(std::nanf("")), Result::InvalidParam);
}

TEST_F(GroupTest, FreshChannelStartsAtItsVolumeWithoutRamp)
{
    // The result is ignored here because the samples below prove the call worked: 10000 x 0.25 is
    // 2500.
    background.setVolume(0.25f);
    start(tone, &background);
    const std::vector<std::int16_t> out = mix(4);
    // The samples alternate left and right, so these two are the very first frame. A fade from
    // silence or from full volume would show in them.
    EXPECT_EQ(out[0], 2500);
    EXPECT_EQ(out[1], 2500);
}

TEST_F(GroupTest, MuteSilencesEverythingBelowAndIsAState)
{
    const Channel music = start(tone, &background);
    const Channel effect = start(tone, &effects);
    EXPECT_EQ(level(), std::make_pair(20000, 20000));

    gameMaster.setMute(true);
    EXPECT_EQ(level(), std::make_pair(0, 0));
    EXPECT_TRUE(playing(music)); // muted channels run on
    start(tone, &effects);       // and a new one joins silent
    EXPECT_EQ(level(), std::make_pair(0, 0));

    gameMaster.setMute(false);
    // The level is 30000 and not 20000 because the effect started during the mute is now heard as
    // well.
    EXPECT_EQ(level(), std::make_pair(30000, 30000));
    background.setMute(true);
    // Muting background takes away the music alone and leaves the two effects.
    EXPECT_EQ(level(), std::make_pair(20000, 20000));
    bool mute = false;
    EXPECT_EQ(background.getMute(&mute), Result::Ok);
    EXPECT_TRUE(mute);
}

TEST_F(GroupTest, StopReachesEveryChannelBelowOnly)
{
    const Channel music = start(tone, &background);
    const Channel effect = start(tone, &effects);
    // Started without a group, this channel belongs to the root. Stopping gameMaster must
    // therefore miss it, and stopping master must reach it.
    const Channel outside = start(tone);

    EXPECT_EQ(background.stop(), Result::Ok);
    EXPECT_FALSE(playing(music));
    EXPECT_TRUE(playing(effect));

    EXPECT_EQ(gameMaster.stop(), Result::Ok);
    EXPECT_FALSE(playing(effect));
    EXPECT_TRUE(playing(outside));
    EXPECT_EQ(level(), std::make_pair(10000, 10000));

    EXPECT_EQ(master.stop(), Result::Ok);
    EXPECT_FALSE(playing(outside));
    EXPECT_EQ(level(), std::make_pair(0, 0));
}

TEST_F(GroupTest, PauseHoldsThePlayPositionOfChannelsBelow)
{
    // A sound of 1000 frames that does not loop: mixing 400 leaves 600, which must survive the
    // pause.
    const Sound shot = constantSound(1000);
    const Channel effect = start(shot, &effects);
    mix(400);
    EXPECT_EQ(gameMaster.setPaused(true), Result::Ok);
    bool paused = false;
    // The channel itself was not paused, but it reports the pause that came down from its group's
    // parent.
    EXPECT_EQ(effect.getPaused(&paused), Result::Ok);
    EXPECT_TRUE(paused);
    EXPECT_TRUE(playing(effect)); // paused is still playing

    const std::vector<std::int16_t> silent = mix(5000);
    // 5000 frames are 10000 samples, one for each side.
    EXPECT_EQ(std::count(silent.begin(), silent.end(), 0), 10000);
    // Time also passes through update, without mixing. Ten seconds is far more than the 600 frames
    // left, so a channel whose position ran on would have ended here.
    system.setManualTime(10.0);
    system.update();
    EXPECT_TRUE(playing(effect));

    EXPECT_EQ(gameMaster.setPaused(false), Result::Ok);
    const std::vector<std::int16_t> rest = mix(1000);
    EXPECT_EQ(std::count(rest.begin(), rest.end(), 10000), 2 * 600); // the 600 frames left
    EXPECT_FALSE(playing(effect));
}

TEST_F(GroupTest, ChannelStartedIntoPausedGroupPlays)
{
    // The main menu pauses the music group; the level's track started into it must be heard.
    const Channel menuMusic = start(tone, &background);
    // Pausing a group reaches the channels in it at that moment. The group still reports itself as
    // paused afterwards, yet newcomers are not held by it.
    background.setPaused(true);
    bool groupPaused = false;
    EXPECT_EQ(background.getPaused(&groupPaused), Result::Ok);
    EXPECT_TRUE(groupPaused);

    const Channel levelMusic = start(tone, &background);
    bool paused = true;
    levelMusic.getPaused(&paused);
    EXPECT_FALSE(paused);
    EXPECT_EQ(level(), std::make_pair(10000, 10000)); // the menu's track stays paused

    // A channel moved into a paused group keeps playing too.
    const Channel moved = start(tone);
    // The level becomes 20000: the level's track and the moved channel, with the menu's track
    // still held.
    EXPECT_EQ(moved.setChannelGroup(background), Result::Ok);
    EXPECT_EQ(level(), std::make_pair(20000, 20000));
}

// A channel's own pause and the one from its group are kept apart. If resuming the group cleared
// both, the level would be 20000 instead of 10000.
TEST_F(GroupTest, GroupResumeLeavesOwnPauseAlone)
{
    const Channel held = start(tone, &background);
    held.setPaused(true);
    const Channel running = start(tone, &background);
    gameMaster.setPaused(true);
    gameMaster.setPaused(false);

    bool paused = false;
    held.getPaused(&paused);
    EXPECT_TRUE(paused);
    EXPECT_EQ(level(), std::make_pair(10000, 10000));
    held.setPaused(false);
    EXPECT_EQ(level(), std::make_pair(20000, 20000));
}

TEST_F(GroupTest, AddGroupRefusesCyclesAndTheRoot)
{
    // background already hangs below gameMaster, so this link would close a ring.
    EXPECT_EQ(background.addGroup(gameMaster), Result::InvalidParam);
    EXPECT_EQ(background.addGroup(background), Result::InvalidParam);
    EXPECT_EQ(gameMaster.addGroup(master), Result::InvalidParam);
    EXPECT_EQ(effects.addGroup(ChannelGroup{}), Result::InvalidHandle);

    // Moving a group takes its volume chain along.
    const Channel music = start(tone, &background);
    gameMaster.setVolume(0.5f);
    EXPECT_EQ(level(), std::make_pair(5000, 5000));
    // background leaves gameMaster and hangs below effects, which is still under gameMaster: 10000
    // x 0.5 x 0.2 gives 1000.
    EXPECT_EQ(effects.addGroup(background), Result::Ok);
    effects.setVolume(0.2f);
    EXPECT_EQ(level(), std::make_pair(1000, 1000));
}

TEST_F(GroupTest, ReleasedGroupHandsItsChannelsToTheRoot)
{
    const Channel music = start(tone, &background);
    gameMaster.setVolume(0.5f);
    background.setVolume(0.5f);
    // Before the release both halves apply, which would make 2500. Afterwards only background's
    // own 0.5 is left on the path, so the level rises to 5000.
    EXPECT_EQ(gameMaster.release(), Result::Ok);
    EXPECT_EQ(gameMaster.setVolume(1.0f), Result::InvalidHandle);
    EXPECT_EQ(level(), std::make_pair(5000, 5000)); // background now hangs from the root
    // The music outlives its group and moves to the root, whose volume is 1, so it is heard at the
    // full 10000.
    EXPECT_EQ(background.release(), Result::Ok);
    EXPECT_TRUE(playing(music));
    EXPECT_EQ(level(), std::make_pair(10000, 10000));
    EXPECT_EQ(master.release(), Result::InvalidParam);

    // A new group may take the freed slot; the old handle must not reach it.
    ChannelGroup fresh;
    ASSERT_EQ(system.createChannelGroup(&fresh), Result::Ok);
    EXPECT_EQ(background.setMute(true), Result::InvalidHandle);
    EXPECT_NE(fresh, background);
    // Starts as true so that the check fails if getMute does not write an answer, or if the new
    // group inherits a mute.
    bool mute = true;
    fresh.getMute(&mute);
    EXPECT_FALSE(mute);
}

} // namespace
} // namespace Tamrik::Snd::Test
