/*
 * Checks how the text files under res turn into the sound system's settings and its table of named
 * sounds. A test writes its config and lists first and boots afterwards, because initialising is
 * what reads them. The results are read back through the layer's own handles, or by mixing a few
 * frames, so a value that was parsed but not passed on still fails. Files of constant level and
 * known length show which sound a name led to.
 */
#include "tests/engine/world/audio/SoundSystemFixture.h"

#include "engine/world/WorldBindings.h"

namespace SoundSystemTest
{
namespace
{

class SoundListTest : public SoundFixture
{
};

TEST_F(SoundListTest, ConfigSetsVolumesChannelsAndSettings)
{
    // The channel count and the volumes differ from the defaults of 50 and 1 that the next test
    // expects, so an ignored field cannot pass unnoticed.
    WriteText("res/config/SoundSystem.cfg",
              "<Config><MaxChannels>12</MaxChannels><BackgroundVolume>0.5</BackgroundVolume>"
              "<SFXVolume>0.25</SFXVolume><MasterVolume>0.75</MasterVolume><DopplerScale>2</DopplerScale>"
              "<DistanceFactor>3</DistanceFactor><RolloffScale>4</RolloffScale></Config>");
    Boot();
    EXPECT_EQ(sound->GetTypeId(), MakeTypeId("SndS"));
    EXPECT_EQ(sound->GetName(), "Sound");
    EXPECT_EQ(sound->GetMaxChannels(), 12);
    EXPECT_FLOAT_EQ(sound->BackgroundVolume, 0.5f);
    float volume = 0.0f;
    // Asking the group, not the member, shows that the config value reached the mixer.
    ASSERT_EQ(sound->GetBackgroundGroup().getVolume(&volume), Snd::Result::Ok);
    EXPECT_FLOAT_EQ(volume, 0.5f);
    ASSERT_EQ(sound->GetEffectsGroup().getVolume(&volume), Snd::Result::Ok);
    EXPECT_FLOAT_EQ(volume, 0.25f);
    ASSERT_EQ(sound->GetMasterGroup().getVolume(&volume), Snd::Result::Ok);
    EXPECT_FLOAT_EQ(volume, 0.75f);
    float doppler = 0.0f, distance = 0.0f, rolloff = 0.0f;
    ASSERT_EQ(sound->GetSoundLayer().get3DSettings(&doppler, &distance, &rolloff), Snd::Result::Ok);
    EXPECT_FLOAT_EQ(doppler, 2.0f);
    EXPECT_FLOAT_EQ(distance, 3.0f);
    EXPECT_FLOAT_EQ(rolloff, 4.0f);
    // Starts as the opposite of the expected value, so a call that reports Ok without writing the
    // flag fails the test.
    bool mute = true;
    ASSERT_EQ(sound->GetBackgroundGroup().getMute(&mute), Snd::Result::Ok);
    EXPECT_FALSE(mute);
}

TEST_F(SoundListTest, MissingConfigKeepsDefaultsAndMuteFlagIsApplied)
{
    // Built by hand because Boot() leaves no gap between creating the system and initialising it,
    // and the mute flag has to be set in that gap. There is no resource manager here, so no lists
    // are loaded.
    core.reset(new EngineCore());
    manager = new GameObjectManager();
    sound = new SoundSystem();
    sound->SetOutputMode(Snd::OutputMode::Manual);
    sound->musicMuted = true; // as the options set it before Initialize
    core->AddSystem(manager);
    core->AddSystem(sound);
    core->Initialize();
    EXPECT_EQ(sound->GetMaxChannels(), 50);
    EXPECT_FLOAT_EQ(sound->BackgroundVolume, 1.0f);
    EXPECT_FLOAT_EQ(sound->SFXVolume, 1.0f);
    EXPECT_FLOAT_EQ(sound->MasterVolume, 1.0f);
    bool mute = false;
    ASSERT_EQ(sound->GetBackgroundGroup().getMute(&mute), Snd::Result::Ok);
    EXPECT_TRUE(mute);
}

// A voice count the layer would refuse must not leave the game mute.
TEST_F(SoundListTest, MaxChannelsOutOfRangeIsGuarded)
{
    struct Case
    {
        const char* text;
        int expected;
    };
    // Zero, negative and non-numeric counts fall back to the default of 50, a count that is too
    // large is cut to the layer's limit, and a usable one such as 3 is kept.
    const Case cases[] = {
        {"0", 50}, {"-7", 50}, {"nonsense", 50}, {"100000", Snd::MaxChannelCount}, {"3", 3}};
    Wav("beep.wav", 0.5, 5000);
    List("res/sounds.sndman", Entry("beep", "beep.wav"));
    for (const Case& c : cases)
    {
        // Only the config changes between passes. Boot() shuts down the previous engine and reads
        // the same list again.
        WriteText("res/config/SoundSystem.cfg",
                  std::string("<Config><MaxChannels>") + c.text + "</MaxChannels></Config>");
        Boot();
        EXPECT_EQ(sound->GetMaxChannels(), c.expected) << c.text;
        SoundSystem::PlaySound("beep");
        // 5000 is the level stored in beep.wav, so hearing it proves that a voice could be had,
        // which the reported count alone would not.
        EXPECT_EQ(Listen(), 5000) << c.text;
    }
}

TEST_F(SoundListTest, EntriesAreReadWithTheirModesDefaultsAndDistances)
{
    Wav("plain.wav", 0.1, 1000);
    Wav("loop.wav", 0.1, 1000);
    // The entries vary one option at a time. The last one sits in an element called Other, which
    // shows that an entry is known by its Name and FileName and not by its tag.
    List("res/lists/all.sndman",
         Entry("plain", "plain.wav") + Entry("loop", "loop.wav", "<Repeating>True</Repeating>") +
             Entry("once", "loop.wav", "<Repeating>False</Repeating>") +
             Entry("far", "plain.wav",
                   "<DirectionalSound>true</DirectionalSound><DefaultVolume>0.5</DefaultVolume>"
                   "<MinFalloff>2</MinFalloff><MaxFalloff>40</MaxFalloff>") +
             Entry("flat", "plain.wav", "<DirectionalSound>False</DirectionalSound>") +
             "<Other><Name>anytag</Name><FileName>plain.wav</FileName></Other>");
    Boot();
    EXPECT_EQ(sound->GetSoundCount(), 6u);

    struct Case
    {
        const char* name;
        Snd::Mode mode;
    };
    // Whole mode values are compared, so an extra flag fails as well as a missing one. A repeating
    // sound is expected without AccurateTime, and a directional one with linear rolloff.
    const Case cases[] = {
        {"plain", Snd::LoopOff | Snd::AccurateTime},
        {"loop", Snd::LoopNormal},
        {"once", Snd::LoopOff | Snd::AccurateTime},
        {"far", Snd::AccurateTime | Snd::Mode3D | Snd::LinearRolloff3D},
        {"flat", Snd::AccurateTime},
        {"anytag", Snd::AccurateTime},
    };
    for (const Case& c : cases)
    {
        const Snd::Sound found = sound->FindSound(c.name);
        Snd::Mode mode = 0;
        // Stops the test at a name that was not loaded, since comparing its mode would say
        // nothing.
        ASSERT_EQ(found.getMode(&mode), Snd::Result::Ok) << c.name;
        EXPECT_EQ(mode, c.mode) << c.name;
    }

    float minDistance = 0.0f, maxDistance = 0.0f;
    float frequency = 0.0f, volume = 0.0f, pan = 0.0f;
    int priority = 0;
    ASSERT_EQ(sound->FindSound("far").get3DMinMaxDistance(&minDistance, &maxDistance), Snd::Result::Ok);
    EXPECT_FLOAT_EQ(minDistance, 2.0f);
    EXPECT_FLOAT_EQ(maxDistance, 40.0f);
    // The call fills four values together; only the volume comes from the entry's DefaultVolume of
    // 0.5.
    ASSERT_EQ(sound->FindSound("far").getDefaults(&frequency, &volume, &pan, &priority), Snd::Result::Ok);
    EXPECT_FLOAT_EQ(volume, 0.5f);
    // Without the optional fields the layer's own defaults stay.
    ASSERT_EQ(sound->FindSound("plain").get3DMinMaxDistance(&minDistance, &maxDistance), Snd::Result::Ok);
    EXPECT_FLOAT_EQ(minDistance, Snd::DefaultMinDistance);
    EXPECT_FLOAT_EQ(maxDistance, Snd::DefaultMaxDistance);
    ASSERT_EQ(sound->FindSound("plain").getDefaults(&frequency, &volume, &pan, &priority), Snd::Result::Ok);
    EXPECT_FLOAT_EQ(volume, 1.0f);
    EXPECT_EQ(priority, Snd::DefaultPriority);
}

TEST_F(SoundListTest, BadListsAndEntriesAreSkipped)
{
    Wav("plain.wav", 0.1, 1000);
    // The broken lists sort before the good one, so finding "good" also shows that the walk
    // carries on after them.
    WriteText("res/a-garbage.sndman", "<<< this is no xml");
    WriteText("res/b-empty.sndman", "");
    WriteText("res/c-rootonly.sndman", "<Sounds/>");
    // The text breaks off inside a closing tag. The entry already has a name and an existing file,
    // yet nothing of it may be kept.
    WriteText("res/d-truncated.sndman", "<Sounds><Sound><Name>cut</Name><FileName>plain.wav</File");
    // File names are relative to res/sound, so "../a-garbage.sndman" leads to a file that exists
    // but holds no audio, unlike "nowhere.wav", which does not exist.
    List("res/e-mixed.sndman",
         "<Sound><FileName>plain.wav</FileName></Sound>"              // no Name
         "<Sound><Name>nofile</Name></Sound>"                         // no FileName
         "<Sound><Name></Name><FileName>plain.wav</FileName></Sound>" // empty Name
         "<Sound><Name>blank</Name><FileName></FileName></Sound>"     // empty FileName
             + Entry("missing", "nowhere.wav") + Entry("notsound", "../a-garbage.sndman") +
             Entry("good", "plain.wav"));
    Boot();
    EXPECT_EQ(sound->GetSoundCount(), 1u);
    EXPECT_TRUE(sound->FindSound("good"));
    for (const char* name : {"cut", "nofile", "", "blank", "missing", "notsound"})
    {
        EXPECT_FALSE(sound->FindSound(name)) << name;
        // Playing a rejected name must do nothing, which the silent mix after the loop confirms.
        SoundSystem::PlaySound(name);
        SoundSystem::PlayMusic(name);
        EXPECT_FALSE(SoundSystem::PlaySoundAt(name, nullptr)) << name;
    }
    EXPECT_EQ(Listen(), 0);
    // A list that does not exist leaves the table as it was.
    SoundSystem::LoadSoundList("res/not-there.sndman");
    EXPECT_EQ(sound->GetSoundCount(), 1u);
}

TEST_F(SoundListTest, FirstListToDefineANameKeepsIt)
{
    Wav("short.wav", 0.1, 1000);
    Wav("long.wav", 0.3, 1000);
    // The res walk visits a.sndman before b.sndman on every machine.
    List("res/lists/b.sndman", Entry("hit", "long.wav") + Entry("onlyb", "long.wav"));
    // The name appears twice within this list as well, so the first entry must win inside a file
    // and not only between files.
    List("res/lists/a.sndman", Entry("hit", "short.wav") + Entry("hit", "long.wav"));
    Boot();
    std::uint32_t frames = 0;
    ASSERT_EQ(sound->FindSound("hit").getLength(&frames), Snd::Result::Ok);
    // Rounds to the nearest frame as Wav() does. The long file has three times as many frames, so
    // the length tells which file the name is tied to.
    EXPECT_EQ(frames, static_cast<std::uint32_t>(0.1 * kRate + 0.5));
    // A name clash costs only the clashing entry; the rest of b.sndman is still loaded.
    EXPECT_TRUE(sound->FindSound("onlyb"));
    // A list loaded later cannot take the name either.
    List("res/late.sndman", Entry("hit", "long.wav"));
    SoundSystem::LoadSoundList("res/late.sndman");
    ASSERT_EQ(sound->FindSound("hit").getLength(&frames), Snd::Result::Ok);
    EXPECT_EQ(frames, static_cast<std::uint32_t>(0.1 * kRate + 0.5));
}

TEST_F(SoundListTest, VoiceboxAndSystemAreRegisteredWithTheWorld)
{
    Boot();
    RegisterWorldComponents(*manager);
    const IComponentCreatorBase* creator = manager->GetCreators().Find("Voicebox");
    ASSERT_NE(creator, nullptr);
    EXPECT_EQ(creator->GetTypeId(), MakeTypeId("Vcbx"));
    // Create() hands over a new component that no game object owns, so the test has to delete it.
    std::unique_ptr<IComponent> made(creator->Create());
    EXPECT_EQ(made->GetId(), MakeTypeId("Vcbx"));
    Variant id;
    // Invoke() returns whether the name is bound, and the Variant receives the method's result.
    EXPECT_TRUE(made->Invoke("GetId", id));
    EXPECT_EQ(id.ToUInt(), MakeTypeId("Vcbx"));
    EXPECT_TRUE(made->Invoke("GetParent", id));
    // The sound system binds this event, as checked below, but a Voicebox does not, so the call by
    // name is refused.
    EXPECT_FALSE(made->Invoke("OnGameObjectInitialized", id));

    EXPECT_NO_THROW(BuildWorldBindingTables());
    EXPECT_NE(SoundSystem::Bindings().Find("OnGameObjectInitialized"), nullptr);
    EXPECT_NE(SoundSystem::Bindings().Find("OnGameObjectUninitializing"), nullptr);
    EXPECT_EQ(SoundSystem::Bindings().Find("OnPause"), nullptr);
}

} // namespace
} // namespace SoundSystemTest
