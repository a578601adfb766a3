/*
 * Plays music, effects and fail sounds through the system's static calls and follows them by ear
 * and by event. Frame() moves the layer's clock on and runs one update, while Listen() mixes 256
 * frames by default and so uses up a little playing time without an update. The constant level of
 * each file makes the mixed sample show what is heard. Fades and fail sounds report to a Recorder,
 * whose list of calls shows when an event came and how often.
 */
#include "tests/engine/world/audio/SoundSystemFixture.h"

namespace SoundSystemTest
{
namespace
{

class SoundPlaybackTest : public SoundFixture
{
protected:
    // Only writes files and leaves Boot() to the tests, because some of them replace the list or
    // the config first. The base call has to come first, as it sets up the folder the files go
    // into.
    void SetUp() override
    {
        SoundFixture::SetUp();
        Wav("song.wav", 1.0, 1000);
        Wav("other.wav", 1.0, 3000);
        Wav("beep.wav", 0.5, 2000);
        Wav("hum.wav", 0.5, 2000);
        Xm("uhoh.xm");
        List("res/sounds.sndman",
             Entry("song", "song.wav") + Entry("other", "other.wav") + Entry("beep", "beep.wav") +
                 Entry("hum", "hum.wav", "<Repeating>true</Repeating>") +
                 Entry("near3d", "beep.wav",
                       "<DirectionalSound>true</DirectionalSound><MinFalloff>1</MinFalloff>"
                       "<MaxFalloff>5</MaxFalloff>") +
                 Entry("uhoh.xm", "uhoh.xm"));
    }

    float GroupVolume() const
    {
        // No volume is ever -1, so a failed read cannot look like a real value.
        float volume = -1.0f;
        sound->GetBackgroundGroup().getVolume(&volume);
        return volume;
    }

    // PlayFailSound() is used without getting a channel back, so the handle is taken from the
    // first waiting entry. Fetch it before the sound is announced, because the entry is gone after
    // that.
    Snd::Channel FailChannel() const
    {
        const std::vector<NotifySound>& entries = sound->GetCurrentState().notifySounds;
        return entries.empty() ? Snd::Channel() : entries.front().channel;
    }
};

TEST_F(SoundPlaybackTest, PlayMusicOfTheSameTrackCarriesOnWithoutRestarting)
{
    Boot();
    SoundSystem::PlayMusic("song");
    EXPECT_EQ(sound->GetMusicName(), "song");
    EXPECT_EQ(Listen(), 1000);
    Frame(0.6);
    SoundSystem::PlayMusic("song");
    EXPECT_EQ(Listen(), 1000);
    Frame(0.5); // 1.1 s since the start: over unless it had restarted
    EXPECT_EQ(Listen(), 0);
    // A track that runs out keeps its name; the end of the sound does not clear it.
    EXPECT_EQ(sound->GetMusicName(), "song");

    // Another track replaces it; coming back restarts the first.
    SoundSystem::PlayMusic("other");
    EXPECT_EQ(Listen(), 3000);
    SoundSystem::PlayMusic("song");
    EXPECT_EQ(Listen(), 1000);
}

TEST_F(SoundPlaybackTest, PlayMusicOfTheSameTrackCancelsAFadeBackToItsStart)
{
    Boot();
    Recorder target;
    SoundSystem::PlayMusic("song");
    // Half of the 1000 ms takes the volume from 0.8 half way to 0.2, which is 0.5.
    SoundSystem::FadeBackground(0.8f, 0.2f, 1000.0f, &target, "OnFadeDone");
    Frame(0.5);
    EXPECT_FLOAT_EQ(sound->BackgroundVolume, 0.5f);
    SoundSystem::PlayMusic("song");
    EXPECT_FALSE(sound->GetCurrentState().fadeActive);
    // Asking for the same track puts back the volume the fade started from, not the 0.5 it had
    // reached.
    EXPECT_FLOAT_EQ(sound->BackgroundVolume, 0.8f);
    EXPECT_FLOAT_EQ(GroupVolume(), 0.8f);
    // A full fade length passes without a change or a call, so the fade was dropped and not merely
    // hidden.
    Frame(1.0);
    EXPECT_FLOAT_EQ(sound->BackgroundVolume, 0.8f);
    EXPECT_TRUE(target.calls.empty());
}

TEST_F(SoundPlaybackTest, PlayMusicOfAnUnknownNameStopsTheTrackAndClearsTheName)
{
    Boot();
    SoundSystem::PlayMusic("song");
    Frame(0.8);
    SoundSystem::PlayMusic("nope");
    EXPECT_EQ(sound->GetMusicName(), "");
    EXPECT_EQ(Listen(), 0);
    // So the old track starts again from its beginning.
    SoundSystem::PlayMusic("song");
    // The track lasts 1 s. Carried on from 0.8 s it would be over by now, so hearing it means it
    // began again.
    Frame(0.5);
    EXPECT_EQ(Listen(), 1000);
}

TEST_F(SoundPlaybackTest, MutedMusicStartsMuted)
{
    Boot();
    // Set after Boot(), so it is PlayMusic() that has to pass the flag to the background group.
    sound->musicMuted = true;
    SoundSystem::PlayMusic("song");
    bool mute = false;
    ASSERT_EQ(sound->GetBackgroundGroup().getMute(&mute), Snd::Result::Ok);
    EXPECT_TRUE(mute);
    EXPECT_EQ(Listen(), 0);
    SoundSystem::PlaySound("beep"); // effects stay audible
    EXPECT_EQ(Listen(), 2000);
}

TEST_F(SoundPlaybackTest, FadeFromOneToZeroOverTwoSeconds)
{
    Boot();
    Recorder target;
    // hum.wav lasts only 0.5 s, but its entry repeats, so there is music for the whole 2 s fade.
    SoundSystem::PlayMusic("hum");
    SoundSystem::FadeBackground(1.0f, 0.0f, 2000.0f, &target, "OnFadeDone");
    Frame(1.0);
    EXPECT_FLOAT_EQ(sound->BackgroundVolume, 0.5f);
    EXPECT_FLOAT_EQ(GroupVolume(), 0.5f);
    Frame(0.5);
    // After 1.5 s of 2 s a quarter of the way is left, hence 0.25.
    EXPECT_FLOAT_EQ(sound->BackgroundVolume, 0.25f);
    EXPECT_TRUE(target.calls.empty());
    Frame(0.5);
    EXPECT_FLOAT_EQ(sound->BackgroundVolume, 0.0f);
    EXPECT_FALSE(sound->GetCurrentState().fadeActive);
    // The event comes in the same update that reaches the end volume; the two further frames must
    // not repeat it.
    EXPECT_EQ(target.calls, std::vector<std::string>{"OnFadeDone"});
    Frame(1.0);
    Frame(1.0);
    EXPECT_EQ(target.calls.size(), 1u);
}

TEST_F(SoundPlaybackTest, FadeVolumesAreClampedAndShortFadesEndOnTheNextFrame)
{
    Boot();
    Recorder target;
    // The volumes are cut to 1 and 0, and the start volume applies at once, before any frame. A
    // length of zero still waits for an update, even one in which no time passes.
    SoundSystem::FadeBackground(3.0f, -1.0f, 0.0f, &target, "A");
    EXPECT_FLOAT_EQ(sound->BackgroundVolume, 1.0f);
    Frame(0.0);
    EXPECT_FLOAT_EQ(sound->BackgroundVolume, 0.0f);
    EXPECT_EQ(target.Count("A"), 1);
    // No target: the fade just ends.
    SoundSystem::FadeBackground(0.0f, 1.0f, 100.0f, nullptr, "B");
    // Twice the length of the fade has passed. The volume must stop at 1 and not run on to 2.
    Frame(0.2);
    EXPECT_FLOAT_EQ(sound->BackgroundVolume, 1.0f);
    EXPECT_FALSE(sound->GetCurrentState().fadeActive);
    SoundSystem::SetBackgroundVolume(7.0f);
    EXPECT_FLOAT_EQ(sound->BackgroundVolume, 1.0f);
    SoundSystem::SetBackgroundVolume(-2.0f);
    EXPECT_FLOAT_EQ(GroupVolume(), 0.0f);
}

TEST_F(SoundPlaybackTest, FailSoundIsAnnouncedOnTheFirstUpdateAfterItEnds)
{
    Boot();
    std::uint32_t length = 0;
    ASSERT_EQ(sound->FindSound("uhoh.xm").getLength(&length), Snd::Result::Ok);
    ASSERT_GT(length, 0u);
    Recorder player;
    SoundSystem::PlayFailSound(&player, "PlayerFailSoundComplete");
    const Snd::Channel channel = FailChannel();
    ASSERT_TRUE(Playing(channel));

    // Frames until the layer's own update ends the channel: not yet announced then.
    int frames = 0;
    // The limit of 1000 frames, or 10 s, turns a sound that never ends into a failure instead of a
    // hang. The module has 8 rows of 0.06 s, so about 48 passes are expected.
    while (Playing(channel) && frames < 1000)
    {
        EXPECT_TRUE(player.calls.empty()) << frames;
        Frame(0.01);
        ++frames;
    }
    // The end can only be noticed at a frame boundary, so the count may be off by one frame of
    // 0.01 s.
    EXPECT_NEAR(frames * 0.01, static_cast<double>(length) / kRate, 0.011);
    EXPECT_TRUE(player.calls.empty());
    // The update that ends the channel does not announce it; the next one finds it stopped and
    // does.
    Frame(0.01);
    EXPECT_EQ(player.calls, std::vector<std::string>{"PlayerFailSoundComplete"});
    Frame(0.01);
    Frame(0.01);
    EXPECT_EQ(player.calls.size(), 1u);
    EXPECT_TRUE(sound->GetCurrentState().notifySounds.empty());

    // Ended by the mix itself, between two updates: the next update tells.
    SoundSystem::PlayFailSound(&player, "Again");
    // Mixing past the end stops the sound with no update in between, so nothing has been announced
    // yet.
    Listen(length + 10);
    EXPECT_EQ(player.Count("Again"), 0);
    Frame(0.0);
    EXPECT_EQ(player.Count("Again"), 1);
}

// The caller waits for this event, so it comes even when the sound cannot be heard out.
TEST_F(SoundPlaybackTest, FailSoundThatCannotPlayIsAnnouncedOnTheNextUpdate)
{
    struct Case
    {
        const char* why;
        std::string list;
        const char* config;
    };
    // Four ways to fail: no such entry, a sound that would never end, a file that is not there,
    // and no voice left. Only the last list contains hum, so in the other cases the
    // PlaySound("hum") below does nothing.
    const Case cases[] = {
        {"missing", Entry("beep", "beep.wav"), ""},
        {"looping", Entry("uhoh.xm", "uhoh.xm", "<Repeating>True</Repeating>"), ""},
        {"unreadable", Entry("uhoh.xm", "nowhere.xm"), ""},
        {"no free channel",
         Entry("uhoh.xm", "uhoh.xm") + Entry("hum", "hum.wav", "<Repeating>true</Repeating>"),
         "<Config><MaxChannels>1</MaxChannels></Config>"},
    };
    for (const Case& c : cases)
    {
        List("res/sounds.sndman", c.list);
        WriteText("res/config/SoundSystem.cfg", c.config);
        Boot();
        SoundSystem::PlaySound("hum"); // takes the only voice in the last case
        Recorder player;
        SoundSystem::PlayFailSound(&player, "PlayerFailSoundComplete");
        // Even a failure known at once is not reported from inside PlayFailSound(), so the caller
        // is never called back in the middle of its own call.
        EXPECT_TRUE(player.calls.empty()) << c.why;
        Frame(0.01);
        EXPECT_EQ(player.calls.size(), 1u) << c.why;
        Frame(0.01);
        Frame(1.0);
        EXPECT_EQ(player.calls.size(), 1u) << c.why;
        // Without a voice from hum in this case, silence proves that the looping sound was not
        // started.
        if (std::string(c.why) == "looping")
        {
            EXPECT_EQ(Listen(), 0) << "a looping fail sound would never end";
        }
    }
}

TEST_F(SoundPlaybackTest, CancelledTargetsAreNeverCalled)
{
    Boot();
    Recorder kept;
    Recorder gone;
    SoundSystem::PlayFailSound(&kept, "Done");
    SoundSystem::PlayFailSound(&gone, "Done");
    SoundSystem::FadeBackground(1.0f, 0.0f, 100.0f, &gone, "Faded");
    // Drops both the fail sound event and the fade event of this target. Cancelling a null target
    // must leave the other entry alone.
    SoundSystem::CancelNotify(&gone);
    SoundSystem::CancelNotify(nullptr);
    // 2 s in total, well beyond both the fail sound and the 100 ms fade.
    for (int i = 0; i < 100; ++i)
    {
        Frame(0.02);
    }
    EXPECT_EQ(kept.calls, std::vector<std::string>{"Done"});
    EXPECT_TRUE(gone.calls.empty());
    // The fade itself still ran to its end.
    EXPECT_FLOAT_EQ(sound->BackgroundVolume, 0.0f);
}

TEST_F(SoundPlaybackTest, NotifyHandlersMayCancelOthersAndStartNewFailSounds)
{
    List("res/sounds.sndman", Entry("beep", "beep.wav")); // no fail sound: every entry ends at once
    Boot();
    Recorder first;
    Recorder second;
    // The handler runs while the update is still working through the waiting entries, so it
    // changes that list in use: one entry goes and a new one is added. Checking the name keeps
    // "DoneAgain" from queueing itself again on each frame.
    first.onCall = [&](const std::string& name)
    {
        if (name == "Done")
        {
            SoundSystem::CancelNotify(&second);
            SoundSystem::PlayFailSound(&first, "DoneAgain");
        }
    };
    SoundSystem::PlayFailSound(&first, "Done");
    SoundSystem::PlayFailSound(&second, "Done");
    Frame(0.01);
    EXPECT_EQ(first.calls, std::vector<std::string>{"Done"});
    EXPECT_TRUE(second.calls.empty());
    // An entry added by a handler waits for the following update, so a handler cannot keep one
    // update going for ever.
    Frame(0.01);
    EXPECT_EQ(first.calls, (std::vector<std::string>{"Done", "DoneAgain"}));
    Frame(0.01);
    EXPECT_EQ(first.calls.size(), 2u);
    EXPECT_TRUE(second.calls.empty());
}

TEST_F(SoundPlaybackTest, SoundsStartedWithoutAPlacePlayAtTheListener)
{
    Boot();
    // The listener is far away; the 3D sound still plays at full volume.
    GameObject* player = Spawn(500.0f, 500.0f, 0.0f, true, false);
    Frame(0.0);
    SoundSystem::PlaySound("near3d");
    // Equal sides at the full level of 2000 show that the sound is neither weakened by distance
    // nor panned.
    EXPECT_EQ(ListenLR(), std::make_pair(2000, 2000));
    Destroy(player);
}

} // namespace
} // namespace SoundSystemTest
