/*
 * Tests of the voice box, the component through which an object plays sounds, against a sound
 * system booted from a small sound list. Sounds start through a voice box or the static
 * SoundSystem calls, then frames are stepped and the channels, the mixed output or the registered
 * voice boxes are inspected. Two views of a voice box matter throughout: GetChannels lists what it
 * holds, while HasChannels tells whether something still plays, and the two differ until an update
 * drops ended channels. The later tests cover registration with the sound system and calls made
 * after shutdown.
 */
#include "tests/engine/world/audio/SoundSystemFixture.h"

namespace SoundSystemTest
{
namespace
{

class VoiceboxTest : public SoundFixture
{
protected:
    void SetUp() override
    {
        SoundFixture::SetUp();
        Wav("step.wav", 0.5, 2000);
        // All three entries share one wave and differ only in settings: "step" reaches 100 units,
        // "wide" reaches 1000 and repeats until stopped, and "flat" has neither direction nor
        // falloff.
        List("res/sounds.sndman",
             Entry("step", "step.wav",
                   "<DirectionalSound>true</DirectionalSound><MinFalloff>0</MinFalloff>"
                   "<MaxFalloff>100</MaxFalloff>") +
                 Entry("wide", "step.wav",
                       "<DirectionalSound>true</DirectionalSound><MinFalloff>0</MinFalloff>"
                       "<MaxFalloff>1000</MaxFalloff><Repeating>true</Repeating>") +
                 Entry("flat", "step.wav"));
        Boot();
    }
};

// The limit itself is out of range: (60, 80) is exactly 100 away and silent, while (-60, 79.9) is
// about 99.9 away and plays. Depth is left out, so a source 10000 units deep right at the listener
// is heard.
TEST_F(VoiceboxTest, ListenerRangeIsMeasuredInThePlaneWhateverTheDepth)
{
    EXPECT_FALSE(SoundSystem::IsInListenerRange(1.0e6f, 0.0f, 0.0f)) << "no listener yet";
    // The first flag makes the object a listener, the second gives it a voice box.
    GameObject* player = Spawn(10.0f, 20.0f, 5.0f, true, false);
    EXPECT_EQ(sound->GetListener(), player->GetId());

    struct Case
    {
        float dx, dy, z;
        bool plays;
    };
    const Case cases[] = {
        {99.0f, 0.0f, -300.0f, true}, {0.0f, -99.0f, 900.0f, true}, {100.0f, 0.0f, 5.0f, false},
        {60.0f, 80.0f, 5.0f, false},  {-60.0f, 79.9f, 0.0f, true},  {0.0f, 0.0f, 1.0e4f, true},
    };
    for (const Case& c : cases)
    {
        GameObject* source = Spawn(10.0f + c.dx, 20.0f + c.dy, c.z, false, true);
        EXPECT_EQ(SoundSystem::IsInListenerRange(100.0f, 10.0f + c.dx, 20.0f + c.dy), c.plays)
            << c.dx << "," << c.dy;
        // The second argument limits the sound to listeners in range, so Play has to agree with
        // the static range check above.
        VoiceOf(source)->Play("step", true);
        EXPECT_EQ(VoiceOf(source)->HasChannels(), c.plays) << c.dx << "," << c.dy;
        // Not limited to the range, it always plays.
        VoiceOf(source)->Play("step", false);
        EXPECT_TRUE(VoiceOf(source)->HasChannels());
        Destroy(source);
    }

    Destroy(player);
    EXPECT_TRUE(sound->GetListener().IsNone());
    // Even the spot where the listener stood is out of range once it is gone; its last position
    // must not linger.
    EXPECT_FALSE(SoundSystem::IsInListenerRange(1.0e6f, 10.0f, 20.0f));
    const Vector3 where(10.0f, 20.0f, 5.0f);
    EXPECT_FALSE(SoundSystem::PlaySoundAt("step", &where));
}

TEST_F(VoiceboxTest, ListenerWithoutTransformHearsNothingPositional)
{
    // Built by hand instead of with Spawn, to get a listener that has no Transform.
    GameObject* player = new GameObject();
    player->AddComponent(new ListenerStandIn());
    manager->InitializeObject(player);
    EXPECT_FALSE(SoundSystem::IsInListenerRange(1.0e6f, 0.0f, 0.0f));
    Frame(0.01);
    const Vector3 here(0.0f, 0.0f, 0.0f);
    EXPECT_FALSE(SoundSystem::PlaySoundAt("step", &here));
    // A null position means the sound has no place, so the missing Transform does not matter; only
    // an unknown name fails.
    EXPECT_TRUE(SoundSystem::PlaySoundAt("step", nullptr));
    EXPECT_FALSE(SoundSystem::PlaySoundAt("unknown", nullptr));
}

TEST_F(VoiceboxTest, ChannelsFollowTheirObjectAndEndedOnesAreDropped)
{
    Spawn(0.0f, 0.0f, 0.0f, true, false);
    GameObject* source = Spawn(0.0f, 0.0f, 0.0f, false, true);
    Voicebox* voice = VoiceOf(source);
    ASSERT_EQ(sound->GetVoiceboxes(), std::vector<Voicebox*>{voice});
    Frame(0.0);
    voice->Play("wide", true);
    voice->Play("flat", false);
    ASSERT_EQ(voice->GetChannels().size(), 2u);
    // Straight below the listener (which hears from 100 units up): the same on both sides.
    const std::pair<int, int> centred = ListenLR();
    EXPECT_EQ(centred.first, centred.second);
    EXPECT_GT(centred.first, 2000);

    // 600 units is well inside the 1000 of "wide", so it stays audible and only its balance
    // changes.
    source->GetComponent<Transform>(Transform::kTypeId)->SetPosition(Vector3(600.0f, 0.0f, 0.0f));
    Frame(0.0);
    const std::pair<int, int> moved = ListenLR();
    EXPECT_NE(moved.first, moved.second) << "the channel moved off to one side";

    // The flat one ends; the next update forgets it, the looping one stays.
    Frame(0.6);
    // The update in a frame comes before the sound advances, so the flat channel ends after this
    // frame's update and is still listed. The zero-length frame that follows drops it without
    // moving the looping one on.
    EXPECT_EQ(voice->GetChannels().size(), 2u);
    Frame(0.0);
    EXPECT_EQ(voice->GetChannels().size(), 1u);
    EXPECT_TRUE(voice->HasChannels());

    // Paused by a pushed state still counts as held.
    SoundSystem::PushSoundState();
    Frame(0.1);
    EXPECT_TRUE(voice->HasChannels());
    SoundSystem::PopSoundState();

    // The channel is copied out first because the voice box goes away with its object, and "voice"
    // must not be used after Destroy.
    const Snd::Channel looping = voice->GetChannels().front();
    Destroy(source);
    EXPECT_FALSE(Playing(looping)) << "uninitialising stops the voice box";
    EXPECT_TRUE(sound->GetVoiceboxes().empty());
}

TEST_F(VoiceboxTest, HasChannelsAnswersWhetherAnythingItStartedStillPlays)
{
    GameObject* source = Spawn(0.0f, 0.0f, 0.0f, false, true);
    Voicebox* voice = VoiceOf(source);
    EXPECT_FALSE(voice->HasChannels());
    voice->Play("flat", false);
    EXPECT_TRUE(voice->HasChannels());
    // No update runs here, so HasChannels cannot rely on the pruning done there; it has to notice
    // the end itself.
    Listen(kRate); // the sound ends inside the mix, before any update
    EXPECT_FALSE(voice->HasChannels());
    voice->Play("wide", false);
    // "wide" repeats and would not end by itself. StopAll also empties the list at once, without
    // waiting for an update.
    voice->StopAll();
    EXPECT_FALSE(voice->HasChannels());
    EXPECT_TRUE(voice->GetChannels().empty());

    // A clone starts without channels; without a Transform nothing plays.
    voice->Play("wide", false);
    // Cloned while the original is playing, so a plain copy of the channel list would show up
    // here. The caller owns the clone.
    std::unique_ptr<IComponent> copy(voice->Clone());
    EXPECT_TRUE(static_cast<Voicebox*>(copy.get())->GetChannels().empty());
    Voicebox loose;
    loose.Play("wide", false);
    EXPECT_FALSE(loose.HasChannels());
}

TEST_F(VoiceboxTest, VoiceboxesRegisteredOnlyWhileTheirObjectsAreInitialised)
{
    GameObject* a = Spawn(0.0f, 0.0f, 0.0f, false, true);
    GameObject* b = Spawn(0.0f, 0.0f, 0.0f, false, true);
    GameObject* c = Spawn(0.0f, 0.0f, 0.0f, false, true);
    Spawn(0.0f, 0.0f, 0.0f, false, false);
    EXPECT_EQ(sound->GetVoiceboxes(), (std::vector<Voicebox*>{VoiceOf(a), VoiceOf(b), VoiceOf(c)}));
    Voicebox* last = VoiceOf(c);
    Destroy(a);
    // Removal puts the last entry into the freed slot: {a, b, c} without a becomes {c, b}. The
    // list therefore keeps no registration order once an object has gone.
    EXPECT_EQ(sound->GetVoiceboxes(), (std::vector<Voicebox*>{last, VoiceOf(b)}));
}

// Objects die after the systems shut down, and game code may call the static operations
// at any time: none of that may touch a released layer or a deleted system.
TEST_F(VoiceboxTest, EverythingIsHarmlessAfterShutdownAndWithoutASystem)
{
    // A looping voice, music, a fail sound with a call to make and a pushed state are all left
    // open, so that shutdown meets each of them unfinished.
    Recorder target;
    Spawn(0.0f, 0.0f, 0.0f, true, false);
    GameObject* source = Spawn(0.0f, 0.0f, 0.0f, false, true);
    VoiceOf(source)->Play("wide", false);
    SoundSystem::PlayMusic("flat");
    SoundSystem::PlayFailSound(&target, "Done");
    SoundSystem::PushSoundState();
    core->Shutdown(); // the sound system shuts down before the manager destroys the voice box
    core.reset();
    manager = nullptr;
    sound = nullptr;
    resources = nullptr;
    EXPECT_EQ(SoundSystem::GetInstance(), nullptr);

    const Vector3 here(0.0f, 0.0f, 0.0f);
    SoundSystem::LoadSoundList("res/sounds.sndman");
    SoundSystem::PlayMusic("flat");
    SoundSystem::PlaySound("flat");
    SoundSystem::PlayFailSound(&target, "Done");
    EXPECT_FALSE(SoundSystem::PlaySoundAt("flat", &here));
    SoundSystem::PushSoundState();
    SoundSystem::PopSoundState();
    SoundSystem::PopAllSoundStates();
    SoundSystem::FadeBackground(1.0f, 0.0f, 10.0f, &target, "Faded");
    SoundSystem::SetBackgroundVolume(0.5f);
    EXPECT_FALSE(SoundSystem::IsInListenerRange(100.0f, 0.0f, 0.0f));
    SoundSystem::CancelNotify(&target);
    // Neither the fail sound left pending nor the requests made without a system may call the
    // target.
    EXPECT_TRUE(target.calls.empty());

    // A system that is shut down but not yet deleted answers the same way.
    SoundSystem idle;
    idle.SetOutputMode(Snd::OutputMode::Manual);
    idle.Initialize(nullptr);
    SoundSystem::PlaySound("flat");
    idle.Shutdown();
    SoundSystem::PlayMusic("flat");
    SoundSystem::PushSoundState();
    SoundSystem::PopAllSoundStates();
    SoundSystem::PlayFailSound(&target, "Done");
    idle.Update(1.0f);
    idle.OnGameObjectUninitializing(GSlotMapKey());
    // A second Shutdown must do no harm either.
    idle.Shutdown();
    EXPECT_TRUE(target.calls.empty());
}

} // namespace
} // namespace SoundSystemTest
