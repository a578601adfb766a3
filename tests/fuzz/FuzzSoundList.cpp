// Sound lists through the file system, read by a fresh sound system each time; every
// shipped sound name stands for a short WAV file.

#include "engine/core/EngineCore.h"
#include "engine/world/audio/SoundSystem.h"
#include "tests/fuzz/FuzzSupport.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace
{

// 16-bit mono PCM at 22050 Hz: a header and eight audible samples.
std::string ShortWav()
{
    std::string wav;
    // Writes the lowest bytes of value, least significant first, as RIFF wants: put(22050, 4)
    // gives 22 56 00 00 in hex.
    auto put = [&wav](std::uint32_t value, int bytes)
    {
        for (int i = 0; i < bytes; ++i)
        {
            wav.push_back(static_cast<char>((value >> (8 * i)) & 0xffu));
        }
    };
    const std::uint32_t dataBytes = 16;
    wav += "RIFF";
    // RIFF counts what follows this field: 36 bytes of headers and 16 of samples make 52, in a
    // file of 60 bytes.
    put(36 + dataBytes, 4);
    wav += "WAVEfmt ";
    put(16, 4);
    put(1, 2);
    put(1, 2);
    put(22050, 4);
    // Bytes per second must agree with the fields around it: 22050 frames of 2 bytes each.
    put(44100, 4);
    put(2, 2);
    put(16, 2);
    wav += "data";
    put(dataBytes, 4);
    for (int i = 0; i < 8; ++i)
    {
        // Signed samples of -8192 and 8192 in turn, so the sound isn't silence; eight of them fill
        // the 16 bytes announced in dataBytes.
        put(i % 2 ? 0x2000u : 0xe000u, 2);
    }
    return wav;
}

const char* const kNames[] = {"alarm-bot-alarm.wav",
                              "alarm.xm",
                              "bark.wav",
                              "batflap.wav",
                              "checkpoint.wav",
                              "click.wav",
                              "coin.xm",
                              "grassrustle.wav",
                              "hide.wav",
                              "hover.wav",
                              "jump.wav",
                              "lavaballpop.wav",
                              "level-3.xm",
                              "mummy-moan.wav",
                              "notice.wav",
                              "raptorcry.wav",
                              "surprise.wav",
                              "switch-flip.wav",
                              "uhoh.xm",
                              "wall-change.wav"};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool ready = []
    {
        const std::string wav = ShortWav();
        for (const char* name : kNames)
        {
            // The ".xm" names hold WAV bytes as well. They are written once per process; later
            // runs replace only the list.
            FuzzSupport::WriteFile(std::string("res/sound/") + name, wav);
        }
        return true;
    }();
    (void)ready;
    FuzzSupport::WriteFile("res/sound/fuzz.sndman", data, size);
    Tamrik::EngineCore core;
    Tamrik::SoundSystem* sound = new Tamrik::SoundSystem();
    // The mode is set before Initialize, so the system starts up silent.
    sound->SetOutputMode(Tamrik::Snd::OutputMode::Silent);
    core.AddSystem(sound);
    core.Initialize();
    Tamrik::SoundSystem::LoadSoundList("res/sound/fuzz.sndman");
    for (const char* name : kNames)
    {
        // Both calls are made whether or not the list brought the name in, so an unknown sound
        // must be survived too.
        sound->FindSound(name);
        Tamrik::SoundSystem::PlaySound(name);
    }
    sound->Update(1.0f / 60.0f);
    core.Shutdown();
    return 0;
}
