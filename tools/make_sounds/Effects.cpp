// Short sound effects, synthesised into mono 16-bit WAV files.
#include "tools/common/Synth.h"
#include "tools/common/WavWriter.h"
#include "tools/make_sounds/Sounds.h"

#include <cmath>

namespace Tools
{
namespace
{

// Samples per second for rendering, filtering, mixing offsets and the WAV data alike. They must
// agree, or pitch and timing shift; an offset of 0.06 s is 1323 samples here.
const int kRate = 22050;

// Sets what the effects have in common. Duty, vibrato and seed keep the defaults of Voice, so
// callers that need others set them on the result before rendering.
Voice Tone(Wave wave, double from, double to, double attack, double hold, double release, double volume)
{
    Voice v;
    v.wave = wave;
    v.freqStart = from;
    v.freqEnd = to;
    v.envelope = {attack, hold, release, 2.0};
    v.volume = volume;
    return v;
}

// The order of arguments differs from Tone: `hold` goes to noiseHold and `holdTime` to the
// envelope. Noise(11, 3, 0.08, ...) is seed 11, noise hold 3 and attack 0.08.
Voice Noise(uint32_t seed, double hold, double attack, double holdTime, double release, double volume)
{
    Voice v = Tone(Wave::Noise, 1, 1, attack, holdTime, release, volume);
    v.seed = seed;
    v.noiseHold = hold;
    return v;
}

std::vector<double> Jump(const Synth& s)
{
    Voice v = Tone(Wave::Square, 260, 720, 0.003, 0.03, 0.12, 0.5);
    v.duty = 0.25;
    return s.Render(v);
}

std::vector<double> Hide(const Synth& s)
{
    std::vector<double> b = s.Render(Noise(11, 3, 0.08, 0.05, 0.2, 0.8));
    // Filtered before the sine is mixed in, so that only the noise is dulled.
    Synth::LowPass(b, 1600, kRate);
    Synth::MixInto(b, s.Render(Tone(Wave::Sine, 220, 140, 0.05, 0.05, 0.2, 0.25)), 0.0, kRate);
    return b;
}

std::vector<double> Click(const Synth& s)
{
    std::vector<double> b = s.Render(Tone(Wave::Square, 1400, 1400, 0.001, 0.008, 0.006, 0.45));
    // The first tone lasts 1 + 8 + 6 = 15 ms, so this lower one, starting at 16 ms, is heard as a
    // second, separate click.
    Synth::MixInto(b, s.Render(Tone(Wave::Square, 900, 900, 0.001, 0.01, 0.02, 0.4)), 0.016, kRate);
    return b;
}

std::vector<double> Hover(const Synth& s)
{
    return s.Render(Tone(Wave::Triangle, 1000, 1150, 0.002, 0.01, 0.02, 0.35));
}

// A rising C major arpeggio, one note every 60 ms. Each of the first three lasts 123 ms and so
// overlaps the next; the last has a longer release and rings until about 0.57 s.
std::vector<double> Checkpoint(const Synth& s)
{
    const double notes[4] = {523.25, 659.25, 783.99, 1046.5};
    std::vector<double> b;
    for (int i = 0; i < 4; ++i)
    {
        const double release = i == 3 ? 0.35 : 0.08;
        Synth::MixInto(b, s.Render(Tone(Wave::Triangle, notes[i], notes[i], 0.003, 0.04, release, 0.5)),
                       i * 0.06, kRate);
        // A quiet square an octave higher. Its shorter hold and release, 0.048 s against 0.08 s,
        // let it brighten the start of the note and fade first.
        Voice edge = Tone(Wave::Square, notes[i] * 2, notes[i] * 2, 0.003, 0.02, release * 0.6, 0.12);
        edge.duty = 0.125;
        Synth::MixInto(b, s.Render(edge), i * 0.06, kRate);
    }
    return b;
}

std::vector<double> Surprise(const Synth& s)
{
    std::vector<double> b = s.Render(Tone(Wave::Square, 440, 880, 0.002, 0.06, 0.02, 0.4));
    Voice high = Tone(Wave::Square, 880, 900, 0.002, 0.1, 0.12, 0.4);
    high.vibratoRate = 14;
    high.vibratoDepth = 0.03;
    // Enters at 80 ms, while the first tone is in the last 2 ms of its release, and at the 880 Hz
    // which that tone has reached, so the two join without a gap.
    Synth::MixInto(b, s.Render(high), 0.08, kRate);
    Synth::LowPass(b, 5000, kRate);
    return b;
}

std::vector<double> SwitchFlip(const Synth& s)
{
    std::vector<double> b = s.Render(Noise(21, 1, 0.001, 0.004, 0.012, 0.7));
    // The cut at 1500 Hz must come before the next mix, as it would take away most of the 190 to
    // 90 Hz tone.
    Synth::HighPass(b, 1500, kRate);
    Synth::MixInto(b, s.Render(Tone(Wave::Square, 190, 90, 0.001, 0.01, 0.05, 0.35)), 0.006, kRate);
    Synth::MixInto(b, s.Render(Noise(22, 1, 0.001, 0.003, 0.01, 0.4)), 0.045, kRate);
    return b;
}

std::vector<double> WallChange(const Synth& s)
{
    std::vector<double> b = s.Render(Noise(31, 6, 0.01, 0.12, 0.1, 1.0));
    Synth::LowPass(b, 600, kRate);
    // Has the same envelope as the noise, so both swell and end together, but gets its own, lower
    // cutoff before they are mixed.
    std::vector<double> rumble = s.Render(Tone(Wave::Saw, 72, 56, 0.01, 0.12, 0.1, 0.5));
    Synth::LowPass(rumble, 400, kRate);
    Synth::MixInto(b, rumble, 0.0, kRate);
    return b;
}

std::vector<double> Notice(const Synth& s)
{
    std::vector<double> b = s.Render(Tone(Wave::Sine, 880, 880, 0.002, 0.02, 0.03, 0.4));
    // A fifth above the first tone (1320 / 880 = 1.5), entering at 45 ms as that one fades out at
    // 52 ms.
    Synth::MixInto(b, s.Render(Tone(Wave::Sine, 1320, 1320, 0.002, 0.02, 0.05, 0.35)), 0.045, kRate);
    return b;
}

std::vector<double> Bark(const Synth& s)
{
    std::vector<double> b = s.Render(Tone(Wave::Saw, 540, 250, 0.004, 0.04, 0.1, 0.6));
    Voice body = Tone(Wave::Square, 360, 180, 0.004, 0.04, 0.1, 0.3);
    body.duty = 0.3;
    Synth::MixInto(b, s.Render(body), 0.0, kRate);
    Synth::MixInto(b, s.Render(Noise(41, 2, 0.002, 0.02, 0.06, 0.35)), 0.0, kRate);
    // Runs after all three parts are in, to blend them into one voice.
    Synth::LowPass(b, 2200, kRate);
    return b;
}

std::vector<double> BatFlap(const Synth& s)
{
    std::vector<double> b;
    for (int i = 0; i < 3; ++i)
    {
        // Each burst has its own seed, so the flaps are not copies, and they weaken: 0.8, 0.65,
        // 0.5. A burst lasts 60 ms, which leaves 20 ms of silence before the next.
        Synth::MixInto(b, s.Render(Noise(51 + i, 2, 0.01, 0.01, 0.04, 0.8 - 0.15 * i)), i * 0.08, kRate);
    }
    Synth::LowPass(b, 1200, kRate);
    return b;
}

std::vector<double> GrassRustle(const Synth& s)
{
    Random r(61);
    // Long enough for the latest burst: with a draw of at most 1 it starts by 0.38 s and lasts
    // 0.039 s, ending by 0.419 s.
    std::vector<double> b(static_cast<size_t>(0.45 * kRate), 0.0);
    for (int i = 0; i < 14; ++i)
    {
        // Drawn in a statement of its own, so the place always comes before the volume in the
        // random sequence; C++ fixes no order for draws made within the arguments of one call.
        const double at = r.Unit() * 0.38;
        Synth::MixInto(b, s.Render(Noise(62 + i, 1, 0.004, 0.005, 0.03, 0.3 + 0.4 * r.Unit())), at, kRate);
    }
    Synth::HighPass(b, 2000, kRate);
    return b;
}

std::vector<double> LavaPop(const Synth& s)
{
    std::vector<double> b = s.Render(Tone(Wave::Sine, 320, 70, 0.002, 0.03, 0.09, 0.7));
    std::vector<double> hiss = s.Render(Noise(71, 2, 0.002, 0.01, 0.05, 0.4));
    Synth::LowPass(hiss, 900, kRate);
    Synth::MixInto(b, hiss, 0.0, kRate);
    return b;
}

std::vector<double> MummyMoan(const Synth& s)
{
    Voice v = Tone(Wave::Saw, 98, 82, 0.25, 0.5, 0.5, 0.7);
    v.vibratoRate = 5;
    v.vibratoDepth = 0.03;
    std::vector<double> b = s.Render(v);
    // Stays a fifth above the first voice through the glide (147 / 98 and 123 / 82 are both 1.5).
    // The equal vibrato and the equal length of 1.25 s keep the two moving as one.
    Voice formant = Tone(Wave::Square, 147, 123, 0.3, 0.45, 0.5, 0.2);
    formant.vibratoRate = 5;
    formant.vibratoDepth = 0.03;
    Synth::MixInto(b, s.Render(formant), 0.0, kRate);
    Synth::LowPass(b, 700, kRate);
    return b;
}

std::vector<double> RaptorCry(const Synth& s)
{
    Voice up = Tone(Wave::Saw, 900, 1500, 0.01, 0.1, 0.01, 0.5);
    up.vibratoRate = 25;
    up.vibratoDepth = 0.04;
    std::vector<double> b = s.Render(up);
    Voice down = Tone(Wave::Saw, 1500, 600, 0.005, 0.1, 0.15, 0.5);
    down.vibratoRate = 25;
    down.vibratoDepth = 0.05;
    // The rise lasts 0.12 s, so the fall starts 5 ms before its end, at the 1500 Hz the rise
    // arrives at, and the turn has no gap.
    Synth::MixInto(b, s.Render(down), 0.115, kRate);
    Synth::MixInto(b, s.Render(Noise(81, 1, 0.01, 0.2, 0.1, 0.15)), 0.0, kRate);
    Synth::HighPass(b, 300, kRate);
    Synth::LowPass(b, 4000, kRate);
    return b;
}

std::vector<double> AlarmBot(const Synth& s)
{
    Voice v = Tone(Wave::Square, 800, 800, 0.01, 1.15, 0.05, 0.4);
    // Slow enough to be heard as a siren: about two swings in the 1.21 s of the sound.
    v.vibratoRate = 1.7;
    v.vibratoDepth = 0.22;
    std::vector<double> b = s.Render(v);
    Synth::LowPass(b, 3500, kRate);
    return b;
}

// Scales each effect to the same peak, so the volumes given to the voices only balance the parts
// within one effect; loudness between effects comes from `volume` in the list entry. Samples are
// taken by value because scaling changes them.
void Write(Output& out, std::vector<SoundEntry>& list, const std::string& name, const std::string& file,
           std::vector<double> samples, bool directional, float volume)
{
    Synth::Normalize(samples, 0.9);
    out.Binary("sound/" + file, EncodeWav(Synth::ToPcm16(samples), kRate));
    SoundEntry e;
    e.name = name;
    e.file = file;
    e.directional = directional;
    e.volume = volume;
    list.push_back(e);
}

} // namespace

// The name in an entry is separate from its file: "jump.xm" leads to jump.wav. Change the two
// independently. The first eight effects are not directional, the last eight are.
void WriteEffects(Output& out, std::vector<SoundEntry>& list)
{
    const Synth s(kRate);
    Write(out, list, "jump.xm", "jump.wav", Jump(s), false, 0.6f);
    Write(out, list, "hide.xm", "hide.wav", Hide(s), false, 0.6f);
    Write(out, list, "click.xm", "click.wav", Click(s), false, 0.6f);
    Write(out, list, "hover.xm", "hover.wav", Hover(s), false, 0.4f);
    Write(out, list, "checkpoint.xm", "checkpoint.wav", Checkpoint(s), false, 0.7f);
    Write(out, list, "switch-basic-flip.xm", "switch-flip.wav", SwitchFlip(s), false, 0.7f);
    Write(out, list, "movable-wall-change.xm", "wall-change.wav", WallChange(s), false, 0.6f);
    Write(out, list, "notice", "notice.wav", Notice(s), false, 0.5f);
    Write(out, list, "surprise.xm", "surprise.wav", Surprise(s), true, 0.8f);
    Write(out, list, "bark", "bark.wav", Bark(s), true, 0.8f);
    Write(out, list, "batflap", "batflap.wav", BatFlap(s), true, 0.6f);
    Write(out, list, "grassrustle", "grassrustle.wav", GrassRustle(s), true, 0.6f);
    Write(out, list, "lavaballpop", "lavaballpop.wav", LavaPop(s), true, 0.7f);
    Write(out, list, "mummy-moan", "mummy-moan.wav", MummyMoan(s), true, 0.8f);
    Write(out, list, "raptorcry", "raptorcry.wav", RaptorCry(s), true, 0.8f);
    Write(out, list, "alarm-bot-alarm", "alarm-bot-alarm.wav", AlarmBot(s), true, 0.6f);
}

} // namespace Tools
