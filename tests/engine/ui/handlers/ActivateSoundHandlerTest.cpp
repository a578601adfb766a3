/*
 * Runs the activate-sound handler inside real scenes and checks which sound ends up playing. SetUp
 * writes three constant-level wav files and a sound list, then starts a SoundSystem in manual
 * output mode, so the tests pull mixed frames themselves through Listen. Each test writes a scene
 * with one handler and pushes it, which activates the handler; SetActive(false) then plays the
 * part of leaving the scene. Results are read from the pushed state count, the music name and the
 * level that Listen returns.
 */
#include "engine/ui/UiScene.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/handlers/UiActivateSoundHandler.h"
#include "engine/world/audio/SoundSystem.h"
#include "tests/engine/platform/sound/SoundTestSupport.h"
#include "tests/engine/ui/handlers/HandlerTestSupport.h"

#include <fstream>

namespace UiHandlerTest
{
namespace
{

class ActivateSoundHandlerTest : public UiHandlerFixture
{
protected:
    void SetUp() override
    {
        UiHandlerFixture::SetUp();
        // Each file holds one level throughout, so a single mixed sample identifies it: 2000 means
        // that game.wav is playing.
        Wav("menu.wav", 1000);
        Wav("game.wav", 2000);
        Wav("beep.wav", 3000);
        Write("res/sounds.sndman",
                  "<Sounds>" + Entry("menu") + Entry("game") + Entry("beep") + "</Sounds>");
        sound.reset(new SoundSystem());
        sound->SetOutputMode(Snd::OutputMode::Manual);
        sound->Initialize(nullptr);
        SoundSystem::LoadSoundList("res/sounds.sndman");
        ASSERT_EQ(sound->GetSoundCount(), 3u);
    }

    void TearDown() override
    {
        // Scenes go first: their deactivation still talks to the sound system.
        UiHandlerFixture::TearDown();
        // The pointer is already null when a test has shut the sound system down itself.
        if (sound)
        {
            sound->Shutdown();
            sound.reset();
        }
    }

    static void Wav(const std::string& file, int level)
    {
        const std::vector<std::uint8_t> bytes =
            Snd::Test::wavBytes(Snd::SampleRate, 1, 16, std::vector<int>(Snd::SampleRate, level));
        MakeFolders("res/sound");
        std::ofstream out(("res/sound/" + file).c_str(), std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

    static std::string Entry(const std::string& name)
    {
        return "<Sound><Name>" + name + "</Name><FileName>" + name + ".wav</FileName></Sound>";
    }

    void WriteSoundScene(const std::string& fields)
    {
        WriteScene("sound.scn", "<handlers>" + Handler("UiActivateSoundHandler", fields) + "</handlers>");
    }

    // The left output of the next mixed frames.
    int Listen()
    {
        // 512 values hold 256 stereo frames. The -1 fill differs from silence and from the three
        // file levels, so a mix that wrote nothing would show. The result is out[510], the left
        // value of the last frame.
        std::vector<std::int16_t> out(512, -1);
        EXPECT_EQ(sound->GetSoundLayer().mixFrames(out.data(), 256), Snd::Result::Ok);
        return out[out.size() - 2];
    }

    std::unique_ptr<SoundSystem> sound;
};

TEST_F(ActivateSoundHandlerTest, MusicInItsOwnSoundStateRestoresTheGameOnDeactivation)
{
    WriteSoundScene("<sound>menu</sound><use-sound-state>true</use-sound-state>");
    SoundSystem::PlayMusic("game");
    UiElement* scene = Push("sound.scn");
    EXPECT_EQ(sound->GetPushedStateCount(), 1u);
    EXPECT_EQ(sound->GetMusicName(), "menu");
    EXPECT_EQ(Listen(), 1000);

    scene->SetActive(false);
    EXPECT_EQ(sound->GetPushedStateCount(), 0u);
    EXPECT_EQ(sound->GetMusicName(), "game");
    EXPECT_EQ(Listen(), 2000);
}

TEST_F(ActivateSoundHandlerTest, TheSameMusicAlreadyPlayingPushesNothingAndCarriesOn)
{
    WriteSoundScene(
        "<sound>menu</sound><use-sound-state>T</use-sound-state><background>yes, true</background>");
    SoundSystem::PlayMusic("menu");
    UiElement* scene = Push("sound.scn");
    UiActivateSoundHandler* handler = TopHandler<UiActivateSoundHandler>();
    ASSERT_NE(handler, nullptr);
    EXPECT_FALSE(handler->HasPushed());
    EXPECT_EQ(sound->GetPushedStateCount(), 0u);
    EXPECT_EQ(sound->GetMusicName(), "menu");
    scene->SetActive(false);
    EXPECT_EQ(sound->GetMusicName(), "menu");
}

// Without use-sound-state nothing is pushed, and with background false the sound is an effect:
// beep is heard at 3000 while the music name stays empty.
TEST_F(ActivateSoundHandlerTest, AnEffectPlaysWithoutTouchingTheMusic)
{
    WriteSoundScene("<sound>beep</sound><background>false</background>");
    Push("sound.scn");
    EXPECT_EQ(sound->GetPushedStateCount(), 0u);
    EXPECT_EQ(sound->GetMusicName(), "");
    EXPECT_EQ(Listen(), 3000);
}

// Every SetActive(false) takes one state off while there is one, whoever pushed it, so the count
// runs 2, 1, 0 and then stays at 0.
TEST_F(ActivateSoundHandlerTest, ASecondDeactivationPopsAgain)
{
    WriteSoundScene("<sound>menu</sound><use-sound-state>1</use-sound-state>");
    SoundSystem::PushSoundState(); // someone else's state underneath
    UiElement* scene = Push("sound.scn");
    EXPECT_EQ(sound->GetPushedStateCount(), 2u);
    scene->SetActive(false);
    EXPECT_EQ(sound->GetPushedStateCount(), 1u);
    scene->SetActive(false);
    EXPECT_EQ(sound->GetPushedStateCount(), 0u);
    // Popping an empty stack changes nothing.
    scene->SetActive(false);
    EXPECT_EQ(sound->GetPushedStateCount(), 0u);
}

TEST_F(ActivateSoundHandlerTest, UnknownSoundsAndAMissingSoundSystemAreHarmless)
{
    WriteSoundScene("<sound>nothing-here</sound><use-sound-state>true</use-sound-state>");
    UiElement* scene = Push("sound.scn");
    EXPECT_EQ(sound->GetMusicName(), "");
    scene->SetActive(false);
    EXPECT_EQ(sound->GetPushedStateCount(), 0u);

    // The first scene has to go while the sound system still exists. The scene pushed afterwards
    // then meets no sound system at all, both when activated and when deactivated.
    ui->ClearScenes();
    sound->Shutdown();
    sound.reset();
    scene = Push("sound.scn");
    scene->SetActive(false);
    scene->SetActive(true);
}

} // namespace
} // namespace UiHandlerTest
