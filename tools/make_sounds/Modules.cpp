// Tracker modules: the coin pickup and fail jingles (played once) and the
// two looping music tracks, all with our own synthesised instruments.
#include "tools/common/Synth.h"
#include "tools/make_sounds/Sounds.h"

#include <cmath>
#include <sstream>

namespace Tools
{

// Reads one token per row: "..." leaves the cell as it is, "===" releases the note, and a note may
// carry a volume, as in "B-5:56". Returns true only when the tokens match the pattern's rows
// exactly, so a dropped or doubled token is noticed. Cells written before a failure stay written.
bool FillChannel(XmPattern& pattern, int channel, int instrument, const std::string& text)
{
    std::istringstream in(text);
    std::string token;
    int row = 0;
    while (in >> token)
    {
        // One token too many stops here, before At is asked for a row past the end.
        if (row >= pattern.rows)
        {
            return false;
        }
        XmCell& cell = pattern.At(row, channel);
        if (token == "===")
        {
            cell.note = kXmKeyOff;
        }
        else if (token != "...")
        {
            const uint8_t note = XmNote(token.substr(0, 3).c_str());
            if (note == 0)
            {
                return false;
            }
            cell.note = note;
            cell.instrument = static_cast<uint8_t>(instrument);
            // Needs at least one character after the colon, since std::stoi throws on empty text.
            if (token.size() > 4 && token[3] == ':')
            {
                // The XM volume column keeps volumes 0 to 64 as 0x10 to 0x50, so ":56" is stored
                // as 72. Larger numbers would run into the codes for other commands.
                cell.volume = static_cast<uint8_t>(0x10 + std::stoi(token.substr(4)));
            }
        }
        ++row;
    }
    return row == pattern.rows;
}

namespace
{

// Tracker samples play C-4 at 8363 Hz; a 64-sample cycle one octave up
// (relative note +12) therefore sounds at the written pitch.
const int kCycle = 64;
// Twice 8363 Hz, to match the relative note of 12 set in OneShot: a C-4 in a pattern then plays a
// drum at the pitch and speed it was rendered with.
const int kDrumRate = 16726;

std::vector<int16_t> Pcm(std::vector<double> samples, double peak)
{
    Synth::Normalize(samples, peak);
    return Synth::ToPcm16(samples);
}

// Sample peaks: jingles play on one or two channels and may be loud; music
// leaves headroom for six channels at once.
double gPeak = 0.6;

// Loops the whole sample, so a single cycle can sound for as long as the envelope lets it.
// `sustain` is an index into `env`, counted from 0, where the volume rests until key off; -1 means
// no such point.
XmInstrument Looped(const std::string& name, std::vector<double> cycle, std::vector<XmEnvelopePoint> env,
                    int sustain, uint16_t fadeout)
{
    XmInstrument ins;
    ins.name = name;
    ins.sample.name = name;
    // gPeak is read at this moment, so it must be set before the instrument is built; later
    // changes do not reach it.
    ins.sample.data = Pcm(std::move(cycle), gPeak);
    ins.sample.loop = true;
    ins.sample.loopStart = 0;
    ins.sample.loopLength = static_cast<uint32_t>(ins.sample.data.size());
    ins.sample.relativeNote = 12;
    ins.volumeEnvelope = std::move(env);
    ins.sustainPoint = sustain;
    ins.fadeout = fadeout;
    return ins;
}

// For drums: no loop and no envelope, so the sample plays through once with its own decay. The
// peak is passed in and does not follow gPeak.
XmInstrument OneShot(const std::string& name, std::vector<double> samples, double peak)
{
    XmInstrument ins;
    ins.name = name;
    ins.sample.name = name;
    ins.sample.data = Pcm(std::move(samples), peak);
    ins.sample.relativeNote = 12;
    return ins;
}

// A saw made of its first eight harmonics, soft enough for pads.
std::vector<double> SoftSaw()
{
    std::vector<double> out(kCycle, 0.0);
    for (int k = 1; k <= 8; ++k)
    {
        for (int i = 0; i < kCycle; ++i)
        {
            // Harmonic k fits exactly k times into the cycle, so the end meets the start and the
            // loop does not click. The sum may pass 1, as Pcm scales it afterwards.
            out[i] += std::sin(6.283185307179586 * k * i / kCycle) / k;
        }
    }
    return out;
}

XmInstrument Bass()
{
    // Envelope points are (tick, volume up to 64): full at the start, 50 at tick 4, then 40 from
    // tick 30, held at point 2 until key off.
    return Looped("bass", Synth::Cycle(Wave::Triangle, kCycle), {{0, 64}, {4, 50}, {30, 40}}, 2, 3000);
}

XmInstrument Lead()
{
    XmInstrument ins = Looped("lead", Synth::Cycle(Wave::Square, kCycle, 0.5),
                              {{0, 0}, {2, 56}, {10, 44}, {40, 40}}, 3, 1200);
    ins.vibratoDepth = 3;
    ins.vibratoRate = 14;
    return ins;
}

XmInstrument Pluck()
{
    // Without a sustain point each note dies by itself at tick 24, which is four rows at a tempo
    // of 6, so its patterns need no key off.
    return Looped("pluck", Synth::Cycle(Wave::Square, kCycle, 0.25), {{0, 60}, {6, 26}, {24, 0}}, -1, 4000);
}

XmInstrument Pad()
{
    // Takes 24 ticks to swell, four rows of the level music, so it suits long notes only.
    return Looped("pad", SoftSaw(), {{0, 0}, {24, 38}, {64, 32}}, 2, 600);
}

XmInstrument Kick()
{
    const Synth s(kDrumRate);
    Voice v;
    v.wave = Wave::Sine;
    v.freqStart = 150;
    v.freqEnd = 42;
    v.envelope = {0.002, 0.03, 0.14, 2.0};
    return OneShot("kick", s.Render(v), 0.8);
}

XmInstrument Hat()
{
    const Synth s(kDrumRate);
    Voice v;
    v.wave = Wave::Noise;
    v.seed = 7;
    v.envelope = {0.001, 0.005, 0.04, 2.0};
    std::vector<double> b = s.Render(v);
    Synth::HighPass(b, 5000, kDrumRate);
    return OneShot("hat", b, 0.45);
}

XmInstrument Snare()
{
    const Synth s(kDrumRate);
    Voice noise;
    noise.wave = Wave::Noise;
    noise.seed = 9;
    noise.envelope = {0.001, 0.02, 0.13, 2.0};
    std::vector<double> b = s.Render(noise);
    Synth::HighPass(b, 900, kDrumRate);
    Voice body;
    body.wave = Wave::Triangle;
    body.freqStart = 220;
    body.freqEnd = 160;
    body.envelope = {0.001, 0.02, 0.06, 2.0};
    // Mixed in after the high-pass, which at 900 Hz would remove most of this 220 to 160 Hz body.
    Synth::MixInto(b, s.Render(body), 0.0, kDrumRate, 0.8);
    return OneShot("snare", b, 0.7);
}

// The space after each bar, the last included, keeps tokens apart when results are joined with +.
std::string Repeat(const std::string& bar, int times)
{
    std::string out;
    for (int i = 0; i < times; ++i)
    {
        out += bar + " ";
    }
    return out;
}

// Collects the patterns of one module and remembers whether any line failed to parse, so that
// callers need not check each Fill; Finish looks at `ok` once at the end. It holds a reference, so
// the module must outlive it.
struct Builder
{
    explicit Builder(XmModule& m) : module(m) {}

    // The reference points into a vector and may dangle after the next Add, so fill a pattern
    // before adding another.
    XmPattern& Add(int rows)
    {
        module.patterns.emplace_back(rows, module.channels);
        return module.patterns.back();
    }
    void Fill(XmPattern& p, int channel, int instrument, const std::string& text)
    {
        if (!FillChannel(p, channel, instrument, text))
        {
            // Never set back to true: one bad line spoils the whole module.
            ok = false;
        }
    }

    XmModule& module;
    bool ok = true;
};

void Finish(Output& out, std::vector<SoundEntry>& list, const XmModule& m, const Builder& b, bool repeating)
{
    if (!b.ok)
    {
        // A mistyped line in the note tables above; counts as a failed file.
        out.Binary("sound/" + m.name + ".xm.invalid", {});
        // Leaves the module out of the sound list as well, so the list does not name a file that
        // was not written.
        return;
    }
    out.Binary("sound/" + m.name + ".xm", EncodeXm(m));
    SoundEntry e;
    e.name = m.name + ".xm";
    e.file = m.name + ".xm";
    e.repeating = repeating;
    list.push_back(e);
}

void Coin(Output& out, std::vector<SoundEntry>& list)
{
    XmModule m;
    m.name = "coin";
    m.channels = 2;
    m.tempo = 3;
    m.bpm = 125;
    // Patterns number instruments from 1 in this order: 1 is the pluck, 2 the lead.
    m.instruments = {Pluck(), Lead()};
    Builder b(m);
    // At 125 BPM a tick is 2.5 / 125 = 0.02 s, so ten rows of three ticks last 0.6 s. The pluck
    // struck on row 1 ends at tick 27 of 30.
    XmPattern& p = b.Add(10);
    b.Fill(p, 0, 1, "B-5:56 E-6:64 ... ... ... ... ... ... ... ...");
    // Enters softly together with the E-6 of the other channel, a fifth above it.
    b.Fill(p, 1, 2, "... B-6:28 ... ... === ... ... ... ... ...");
    m.order = {0};
    Finish(out, list, m, b, false);
}

void Uhoh(Output& out, std::vector<SoundEntry>& list)
{
    XmModule m;
    m.name = "uhoh";
    m.channels = 2;
    m.tempo = 6;
    m.bpm = 125;
    m.instruments = {Lead(), Bass()};
    Builder b(m);
    XmPattern& p = b.Add(18);
    b.Fill(p, 0, 1, "G-4 ... E-4 ... === D#4 ... D-4 ... C#4 ... ... ... ... === ... ... ...");
    // The bass steps down on the same rows as the lead, 5, 7 and 9, each time by a semitone.
    b.Fill(p, 1, 2, "... ... ... ... ... A-2 ... G#2 ... G-2 ... ... ... ... === ... ... ...");
    // A slow vibrato on the last, drooping note.
    for (int row = 10; row < 14; ++row)
    {
        // Effect 4 is the XM vibrato; 0x46 means speed 4, depth 6. It is set again on each row
        // from 10 to 13, between the start of the note on row 9 and its key off on row 14.
        p.At(row, 0).effect = 4;
        p.At(row, 0).param = 0x46;
    }
    m.order = {0};
    Finish(out, list, m, b, false);
}

// The usual level music: a quiet, sneaking piece in D minor over Dm, Bb, C, A.
void LevelMusic(Output& out, std::vector<SoundEntry>& list)
{
    XmModule m;
    m.name = "level-3";
    m.channels = 6;
    m.tempo = 6;
    m.bpm = 112;
    m.instruments = {Bass(), Pluck(), Lead(), Pad(), Kick(), Snare(), Hat()};
    // Must follow the order of m.instruments, counted from 1; adding or moving an instrument there
    // means changing this too.
    enum
    {
        kBass = 1,
        kPluck,
        kLead,
        kPad,
        kKick,
        kSnare,
        kHat
    };
    Builder b(m);

    // Each line is one chord of 16 rows, four making the 64 of a pattern. Flats are written as
    // sharps, so A#1 is the root of Bb. The closing C#3 leads back up to D.
    const std::string bass = "D-2 ... ... D-2 ... ... D-3 ... ... ... D-2 ... A-2 ... C-3 ... "
                             "A#1 ... ... A#1 ... ... A#2 ... ... ... A#1 ... F-2 ... A-2 ... "
                             "C-2 ... ... C-2 ... ... C-3 ... ... ... C-2 ... G-2 ... A#2 ... "
                             "A-1 ... ... A-1 ... ... A-2 ... ... ... A-1 ... E-2 ... C#3 ...";
    const std::string arp = "D-4:30 F-4:24 A-4:26 D-5:22 A-4:26 F-4:24 D-4:30 A-4:24 "
                            "D-4:30 F-4:24 A-4:26 D-5:22 A-4:26 F-4:24 D-4:30 A-4:24 "
                            "D-4:30 F-4:24 A#4:26 D-5:22 A#4:26 F-4:24 D-4:30 A#4:24 "
                            "D-4:30 F-4:24 A#4:26 D-5:22 A#4:26 F-4:24 D-4:30 A#4:24 "
                            "E-4:30 G-4:24 C-5:26 E-5:22 C-5:26 G-4:24 E-4:30 C-5:24 "
                            "E-4:30 G-4:24 C-5:26 E-5:22 C-5:26 G-4:24 E-4:30 C-5:24 "
                            "E-4:30 A-4:24 C#5:26 E-5:22 C#5:26 A-4:24 E-4:30 C#5:24 "
                            "E-4:30 A-4:24 C#5:26 E-5:22 C#5:26 A-4:24 E-4:30 C#5:24";
    const std::string melodyA = "A-4 ... ... ... F-4 ... G-4 ... A-4 ... ... ... D-5 ... C-5 ... "
                                "A#4 ... ... ... A-4 ... F-4 ... D-4 ... ... ... === ... ... ... "
                                "G-4 ... ... ... E-4 ... F-4 ... G-4 ... ... ... C-5 ... A#4 ... "
                                "A-4 ... ... ... ... ... ... ... C#5 ... ... ... E-5 ... === ...";
    const std::string melodyB = "D-5 ... ... ... E-5 ... F-5 ... E-5 ... D-5 ... C-5 ... A-4 ... "
                                "A#4 ... ... ... ... ... D-5 ... F-5 ... ... ... === ... ... ... "
                                "E-5 ... ... ... D-5 ... C-5 ... A#4 ... ... ... G-4 ... ... ... "
                                "A-4 ... ... ... C#5 ... ... ... A-4 ... ... ... === ... ... ...";
    // One held note per chord, its third: F, D, E and C#. The key off on row 62 lets it fade
    // before the next pattern.
    const std::string pad = "F-4 ... ... ... ... ... ... ... ... ... ... ... ... ... ... ... "
                            "D-4 ... ... ... ... ... ... ... ... ... ... ... ... ... ... ... "
                            "E-4 ... ... ... ... ... ... ... ... ... ... ... ... ... ... ... "
                            "C#4 ... ... ... ... ... ... ... ... ... ... ... ... ... === ...";
    const std::string hats =
        Repeat("C-4:28 ... C-4:14 ... C-4:22 ... C-4:14 ... C-4:28 ... C-4:14 ... C-4:22 ... "
               "C-4:14 C-4:10",
               4);
    const std::string kickSparse =
        Repeat("C-4 ... ... ... ... ... ... ... C-4:40 ... ... ... ... ... ... ...", 4);
    const std::string drums = Repeat("C-4 ... ... ... ... ... ... ... C-4 ... C-4:36 ... ... ... ... ...", 4);
    const std::string snares =
        Repeat("... ... ... ... C-4:40 ... ... ... ... ... ... ... C-4:40 ... ... C-4:20", 4);

    // 0: bass and time only; 1: with the arpeggio; 2 and 3: the two melodies.
    for (int i = 0; i < 4; ++i)
    {
        XmPattern& p = b.Add(64);
        b.Fill(p, 0, kBass, bass);
        b.Fill(p, 5, kHat, hats);
        if (i == 0)
        {
            b.Fill(p, 4, kKick, kickSparse);
            continue;
        }
        b.Fill(p, 1, kPluck, arp);
        if (i >= 2)
        {
            b.Fill(p, 2, kLead, i == 2 ? melodyA : melodyB);
            b.Fill(p, 3, kPad, pad);
            b.Fill(p, 4, kKick, drums);
            // Snares share the kick's channel on the off beats.
            XmPattern snare(64, m.channels);
            // FillChannel stands before the &&, so it runs even after an earlier failure, and a
            // failure here still clears `ok`.
            b.ok = FillChannel(snare, 4, kSnare, snares) && b.ok;
            for (int row = 0; row < 64; ++row)
            {
                // A channel plays one note at a time, so the kick wins where both have one. With
                // the present lines they never meet: kicks fall on rows 0, 8 and 10 of a bar,
                // snares on 4, 12 and 15.
                if (snare.At(row, 4).note && !p.At(row, 4).note)
                {
                    // Copies the whole cell, so the snare brings its own instrument and volume
                    // along.
                    p.At(row, 4) = snare.At(row, 4);
                }
            }
        }
        else
        {
            b.Fill(p, 4, kKick, kickSparse);
        }
    }
    // A pattern lasts 384 ticks, about 8.6 s at 112 BPM, so the seven take a minute.
    m.order = {0, 1, 2, 3, 1, 2, 3};
    // An index into the order: repeats start at its second entry, so the bare opening is heard
    // once only.
    m.restart = 1;
    Finish(out, list, m, b, true);
}

// The full-alert music: fast and driving, E minor over Em, C, D, B.
void AlarmMusic(Output& out, std::vector<SoundEntry>& list)
{
    XmModule m;
    m.name = "alarm";
    m.channels = 6;
    m.tempo = 6;
    m.bpm = 150;
    m.instruments = {Bass(), Pluck(), Lead(), Kick(), Snare(), Hat()};
    enum
    {
        kBass = 1,
        kPluck,
        kLead,
        kKick,
        kSnare,
        kHat
    };
    Builder b(m);
    // Two groups of eight rows make one chord of 16, so the four calls below fill the 64 rows.
    auto pulse = [](const std::string& low, const std::string& high)
    { return Repeat(low + " ... " + low + " ... " + high + " ... " + low + " ...", 2); };
    const std::string bass =
        pulse("E-2", "E-3") + pulse("C-2", "C-3") + pulse("D-2", "D-3") + pulse("B-1", "B-2");
    // A key off right after each note cuts it short. Repeating once adds only the space that
    // separates the lines.
    const std::string stabs =
        Repeat("E-5:34 === ... ... ... ... G-5:30 === ... ... E-5:34 === ... ... ... ...", 1) +
        Repeat("E-5:34 === ... ... ... ... G-5:30 === ... ... C-5:34 === ... ... ... ...", 1) +
        Repeat("F#5:34 === ... ... ... ... A-5:30 === ... ... D-5:34 === ... ... ... ...", 1) +
        Repeat("F#5:34 === ... ... ... ... B-5:30 === ... ... D#5:34 === ... ... ... ...", 1);
    const std::string wail = "B-5 ... ... ... ... ... ... ... A#5 ... ... ... ... ... ... ... "
                             "G-5 ... ... ... ... ... ... ... E-5 ... ... ... ... ... ... ... "
                             "F#5 ... ... ... ... ... ... ... A-5 ... ... ... ... ... ... ... "
                             "B-5 ... ... ... ... ... ... ... D#6 ... ... ... ... ... === ...";
    const std::string kicks = Repeat("C-4 ... ... ... C-4 ... ... ... C-4 ... ... ... C-4 ... ... ...", 4);
    // Has a channel to itself, unlike in the level music, because kick and snare fall together on
    // rows 4 and 12 of each bar.
    const std::string snares =
        Repeat("... ... ... ... C-4 ... ... ... ... ... ... ... C-4 ... ... C-4:24", 4);
    const std::string hats = Repeat("C-4:26 C-4:12 C-4:18 C-4:12", 16);
    for (int i = 0; i < 2; ++i)
    {
        XmPattern& p = b.Add(64);
        b.Fill(p, 0, kBass, bass);
        b.Fill(p, 1, kPluck, stabs);
        // The first pattern goes without the lead, so the wail comes in every other time.
        if (i == 1)
        {
            b.Fill(p, 2, kLead, wail);
        }
        b.Fill(p, 3, kKick, kicks);
        b.Fill(p, 4, kSnare, snares);
        b.Fill(p, 5, kHat, hats);
    }
    // Each pattern lasts 6.4 s at 150 BPM, and the repeat goes back to the very start, as there is
    // no opening to skip.
    m.order = {0, 1, 0, 1};
    m.restart = 0;
    Finish(out, list, m, b, true);
}

} // namespace

void WriteModules(Output& out, std::vector<SoundEntry>& list)
{
    gPeak = 0.95;
    Coin(out, list);
    Uhoh(out, list);
    // Has to come before the music is built, or its looped instruments would keep the jingles'
    // peak of 0.95.
    gPeak = 0.6;
    LevelMusic(out, list);
    AlarmMusic(out, list);
}

} // namespace Tools
