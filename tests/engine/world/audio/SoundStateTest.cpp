/*
 * Exercises the stack of sound states. A push pauses what is playing and continues with an empty
 * set of groups, a pop stops those sounds and resumes the earlier ones, and popping everything
 * returns to the oldest state but silences it. The files have levels of 1000, 4000 and 200, so a
 * mixed sum shows which sounds are running. The fail sound and fade tests count events, because a
 * push copies waiting entries and a copy could announce something twice.
 */
#include "tests/engine/world/audio/SoundSystemFixture.h"

namespace SoundSystemTest
{
namespace
{

class SoundStateTest : public SoundFixture
{
protected:
    void SetUp() override
    {
        SoundFixture::SetUp();
        Wav("theme.wav", 0.5, 1000);
        Wav("tone.wav", 1.0, 4000);
        Wav("blip.wav", 0.5, 200);
        Xm("uhoh.xm");
        // theme and blip repeat and can be heard after any delay, while tone plays once for 1 s
        // and so shows whether its time stood still. Boot() comes last because it reads this list.
        List("res/sounds.sndman",
             Entry("theme", "theme.wav", "<Repeating>true</Repeating>") + Entry("tone", "tone.wav") +
                 Entry("blip", "blip.wav", "<Repeating>true</Repeating>") + Entry("uhoh.xm", "uhoh.xm"));
        Boot();
    }
};

TEST_F(SoundStateTest, PushPlayPopStopsPushedSoundsAndResumesEarlierOnes)
{
    SoundSystem::SetBackgroundVolume(0.5f);
    SoundSystem::PlayMusic("theme");
    const Snd::Channel earlier = Effect("tone");
    // The background volume of 0.5 halves the theme's 1000 to 500; the effect is untouched at
    // 4000.
    EXPECT_EQ(Listen(), 500 + 4000);
    Frame(0.5);

    SoundSystem::PushSoundState();
    EXPECT_EQ(sound->GetPushedStateCount(), 1u);
    EXPECT_EQ(sound->GetMusicName(), "");
    // A paused channel still counts as playing, which sets it apart from one that was stopped.
    EXPECT_TRUE(Playing(earlier));
    EXPECT_TRUE(Paused(earlier));
    EXPECT_EQ(Listen(), 0);

    // The pushed state plays in groups of its own, at the stored volumes.
    const Snd::ChannelGroup pushedBackground = sound->GetBackgroundGroup();
    // The same name starts a new track here, since the pushed state begins with no music name.
    SoundSystem::PlayMusic("theme");
    const Snd::Channel pushed = Effect("blip");
    EXPECT_EQ(Listen(), 500 + 200);
    // Changed only in the pushed state; the pop below must bring back 0.5.
    SoundSystem::SetBackgroundVolume(1.0f);
    // Longer than the whole tone, so the tone can survive this only if its time does not run on.
    Frame(2.0); // time passes while the earlier sounds wait

    SoundSystem::PopSoundState();
    EXPECT_EQ(sound->GetPushedStateCount(), 0u);
    EXPECT_FALSE(Playing(pushed));
    EXPECT_EQ(sound->GetMusicName(), "theme");
    EXPECT_FLOAT_EQ(sound->BackgroundVolume, 0.5f);
    EXPECT_NE(pushedBackground.setVolume(1.0f), Snd::Result::Ok) << "the pushed groups are released";
    EXPECT_TRUE(Playing(earlier));
    EXPECT_FALSE(Paused(earlier));
    EXPECT_EQ(Listen(), 500 + 4000);

    // The tone had played 0.5 s and some before the push: under half a second is left.
    Frame(0.4);
    EXPECT_TRUE(Playing(earlier));
    // With 0.5 s before the push and 0.6 s after the pop, the tone has passed its length of 1 s.
    Frame(0.2);
    EXPECT_FALSE(Playing(earlier));

    // Nothing pushed: a pop changes nothing.
    const Snd::ChannelGroup master = sound->GetMasterGroup();
    SoundSystem::PopSoundState();
    EXPECT_EQ(sound->GetMusicName(), "theme");
    EXPECT_EQ(sound->GetMasterGroup(), master);
    EXPECT_EQ(Listen(), 500);
}

TEST_F(SoundStateTest, NestedPushesRestoreInReverseOrder)
{
    SoundSystem::PlayMusic("theme");
    SoundSystem::PushSoundState();
    const Snd::Channel middle = Effect("blip");
    SoundSystem::PushSoundState();
    EXPECT_TRUE(Paused(middle));
    const Snd::Channel top = Effect("tone");
    // Only the top state is heard; the 1000 and 200 of the two states below are missing from the
    // sum.
    EXPECT_EQ(Listen(), 4000);
    SoundSystem::PopSoundState();
    EXPECT_FALSE(Playing(top));
    EXPECT_FALSE(Paused(middle));
    // One pop wakes only the state directly below, so the theme in the oldest one stays silent.
    EXPECT_EQ(Listen(), 200);
    SoundSystem::PopSoundState();
    EXPECT_FALSE(Playing(middle));
    EXPECT_EQ(Listen(), 1000);
}

TEST_F(SoundStateTest, FailSoundPausedByAPushIsAnnouncedOnceAfterThePop)
{
    Recorder player;
    SoundSystem::PlayFailSound(&player, "PlayerFailSoundComplete");
    SoundSystem::PushSoundState();
    // 2 s is several times the length of the fail sound. Being paused must not be taken for having
    // ended.
    for (int i = 0; i < 20; ++i)
    {
        Frame(0.1);
    }
    EXPECT_TRUE(player.calls.empty());
    SoundSystem::PopSoundState();
    for (int i = 0; i < 20; ++i)
    {
        Frame(0.1);
    }
    EXPECT_EQ(player.calls.size(), 1u);
}

// One fail sound, one event, however the states were pushed and popped around it.
TEST_F(SoundStateTest, FailSoundEventComesOnceAcrossPushesAndPops)
{
    Recorder ended;
    SoundSystem::PlayFailSound(&ended, "Done");
    // The mix ends the sound without an update, so the push copies an entry whose sound is already
    // over and not yet announced.
    Listen(48000); // ends it before the push is noticed
    SoundSystem::PushSoundState();
    Frame(0.01);
    EXPECT_EQ(ended.calls.size(), 1u);
    SoundSystem::PopSoundState();
    Frame(0.01);
    Frame(0.01);
    EXPECT_EQ(ended.calls.size(), 1u) << "the pushed copy must not announce it again";

    // Started while pushed and stopped by the pop: still announced.
    Recorder cut;
    SoundSystem::PushSoundState();
    SoundSystem::PlayFailSound(&cut, "Done");
    // The pop stops the sound along with its groups, but the waiting entry has to move to the
    // restored state or its target would never hear of it.
    SoundSystem::PopSoundState();
    Frame(0.01);
    EXPECT_EQ(cut.calls.size(), 1u);
    Frame(0.01);
    EXPECT_EQ(cut.calls.size(), 1u);
}

TEST_F(SoundStateTest, PopAllRestoresTheOldestStateSilentAndAnnouncesItsFailSounds)
{
    Recorder player;
    SoundSystem::PlayMusic("theme");
    SoundSystem::PlayFailSound(&player, "PlayerFailSoundComplete");
    // An entry with no target must be passed over when the others are announced.
    SoundSystem::PlayFailSound(nullptr, "NoOne");
    const Snd::ChannelGroup oldest = sound->GetMasterGroup();
    SoundSystem::PushSoundState();
    Effect("tone");
    SoundSystem::PushSoundState();
    SoundSystem::PlayMusic("theme");

    SoundSystem::PopAllSoundStates();
    // With states pushed, the events come from inside PopAllSoundStates() itself; no frame has run
    // since.
    EXPECT_EQ(player.calls, std::vector<std::string>{"PlayerFailSoundComplete"});
    EXPECT_EQ(sound->GetPushedStateCount(), 0u);
    EXPECT_EQ(sound->GetMasterGroup(), oldest);
    EXPECT_EQ(sound->GetMusicName(), "");
    bool paused = true;
    ASSERT_EQ(oldest.getPaused(&paused), Snd::Result::Ok);
    // The oldest group was paused by the first push. Left that way it would also silence whatever
    // is started later, as the end of this test checks.
    EXPECT_FALSE(paused);
    EXPECT_EQ(Listen(), 0);
    for (int i = 0; i < 20; ++i)
    {
        Frame(0.1);
    }
    EXPECT_EQ(player.calls.size(), 1u);

    // Running again: new sounds are heard.
    SoundSystem::PlayMusic("theme");
    EXPECT_EQ(Listen(), 1000);
}

TEST_F(SoundStateTest, PopAllWithNothingPushedStopsAndAnnouncesOnTheNextUpdate)
{
    Recorder player;
    SoundSystem::PlayMusic("theme");
    SoundSystem::PlayFailSound(&player, "Done");
    SoundSystem::PopAllSoundStates();
    EXPECT_EQ(Listen(), 0);
    EXPECT_EQ(sound->GetMusicName(), "");
    // Unlike the case with pushed states, nothing is announced during the call; the entry stays
    // and the next update reports it.
    EXPECT_TRUE(player.calls.empty());
    Frame(0.01);
    EXPECT_EQ(player.calls.size(), 1u);
}

TEST_F(SoundStateTest, AFadeRunningAtAPushGoesOnInBothStatesAndAnnouncesInEach)
{
    // A push copies the fade with the rest of the state: the pushed music fades on from
    // where it stood, and the restored one finishes the stored copy after the pop.
    Recorder target;
    SoundSystem::PlayMusic("theme");
    SoundSystem::FadeBackground(1.0f, 0.0f, 1000.0f, &target, "Faded");
    Frame(0.25);
    EXPECT_FLOAT_EQ(sound->BackgroundVolume, 0.75f);

    SoundSystem::PushSoundState();
    EXPECT_TRUE(sound->GetCurrentState().fadeActive);
    // The pushed copy goes on from 0.25 s, not from the start: 0.5 s of the 1 s fade gives 0.5.
    Frame(0.25);
    EXPECT_FLOAT_EQ(sound->BackgroundVolume, 0.5f);
    Frame(0.5);
    EXPECT_EQ(target.calls, std::vector<std::string>{"Faded"});

    SoundSystem::PopSoundState();
    EXPECT_TRUE(sound->GetCurrentState().fadeActive);
    // The stored copy did not advance while it was pushed, so it is back at 0.25 s and 0.75,
    // although the other copy has reached 0.
    EXPECT_FLOAT_EQ(sound->BackgroundVolume, 0.75f);
    Frame(0.25);
    EXPECT_FLOAT_EQ(sound->BackgroundVolume, 0.5f);
    // The restored copy now reaches its own 1 s, from 0.25 s before the push and 0.75 s after the
    // pop, and sends a second event.
    Frame(0.5);
    EXPECT_EQ(target.calls, (std::vector<std::string>{"Faded", "Faded"}));
    Frame(1.0);
    EXPECT_EQ(target.calls.size(), 2u);
}

} // namespace
} // namespace SoundSystemTest
