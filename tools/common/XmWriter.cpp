/*
 * Serialises a module description into the bytes of an XM file. EncodeXm writes the song header
 * and the order table, then every pattern, then every instrument with its sample, in the sequence
 * the format demands. Patterns are packed into a buffer of their own first, because their size
 * comes before their data. Nothing is checked on the way, so counts and indices have to be
 * consistent before the call.
 */
#include "tools/common/XmWriter.h"

#include "tools/common/ByteWriter.h"

#include <cstring>

namespace Tools
{

// Twelve numbers per octave, starting at 1: "C-4" gives 1 + 4 * 12 + 0 = 49, and the highest,
// "B-7", gives 96, just below the key-off number. Flats and lower-case letters give 0.
uint8_t XmNote(const char* name)
{
    if (!name || std::strlen(name) != 3)
    {
        return 0;
    }
    static const char* const kNames[12] = {"C-", "C#", "D-", "D#", "E-", "F-",
                                           "F#", "G-", "G#", "A-", "A#", "B-"};
    const int octave = name[2] - '0';
    if (octave < 0 || octave > 7)
    {
        return 0;
    }
    for (int i = 0; i < 12; ++i)
    {
        if (name[0] == kNames[i][0] && name[1] == kNames[i][1])
        {
            return static_cast<uint8_t>(1 + octave * 12 + i);
        }
    }
    return 0;
}

namespace
{

void WritePattern(ByteWriter& out, const XmPattern& p)
{
    ByteWriter packed;
    for (int row = 0; row < p.rows; ++row)
    {
        for (int ch = 0; ch < p.channels; ++ch)
        {
            const XmCell& c = p.At(row, ch);
            // The top bit marks a packed cell and the low five bits tell which fields follow, in
            // this order. An empty cell takes one byte, 0x80; a note with an instrument takes
            // three, starting with 0x83.
            uint8_t flags = 0x80;
            flags |= c.note ? 0x01 : 0;
            flags |= c.instrument ? 0x02 : 0;
            flags |= c.volume ? 0x04 : 0;
            flags |= c.effect ? 0x08 : 0;
            flags |= c.param ? 0x10 : 0;
            packed.U8(flags);
            if (c.note)
            {
                packed.U8(c.note);
            }
            if (c.instrument)
            {
                packed.U8(c.instrument);
            }
            if (c.volume)
            {
                packed.U8(c.volume);
            }
            if (c.effect)
            {
                packed.U8(c.effect);
            }
            if (c.param)
            {
                packed.U8(c.param);
            }
        }
    }
    // The pattern header's length includes this field: 4 + 1 + 2 + 2 = 9.
    out.U32(9);
    out.U8(0);
    out.U16(static_cast<uint32_t>(p.rows));
    out.U16(static_cast<uint32_t>(packed.Size()));
    out.Append(packed.Bytes());
}

void WriteInstrument(ByteWriter& out, const XmInstrument& ins)
{
    const size_t start = out.Size();
    out.U32(263);
    out.Fixed(ins.name, 22);
    out.U8(0);
    out.U16(1); // one sample
    out.U32(40);
    out.Fixed("", 96); // every note uses sample 0
    for (int i = 0; i < 12; ++i)
    {
        // All 12 point slots are written whatever the envelope holds; spare ones are zero and
        // points past the twelfth are dropped.
        const bool used = i < static_cast<int>(ins.volumeEnvelope.size());
        out.U16(used ? ins.volumeEnvelope[i].tick : 0);
        out.U16(used ? ins.volumeEnvelope[i].value : 0);
    }
    out.Fixed("", 48); // panning envelope, unused
    const int points = static_cast<int>(ins.volumeEnvelope.size() > 12 ? 12 : ins.volumeEnvelope.size());
    out.U8(static_cast<uint32_t>(points));
    out.U8(0);
    out.U8(ins.sustainPoint >= 0 ? static_cast<uint32_t>(ins.sustainPoint) : 0);
    out.U8(0);
    out.U8(0);
    out.U8(0);
    out.U8(0);
    out.U8(0);
    uint8_t volumeType = 0;
    if (points > 0)
    {
        // Bit 0 switches the envelope on and bit 1 its sustain, so a sustain point without any
        // envelope points has no effect.
        volumeType |= 1;
        if (ins.sustainPoint >= 0)
        {
            volumeType |= 2;
        }
    }
    out.U8(volumeType);
    out.U8(0);
    out.U8(0); // sine vibrato
    out.U8(0); // sweep
    out.U8(ins.vibratoDepth);
    out.U8(ins.vibratoRate);
    out.U16(ins.fadeout);
    out.Fixed("", 22);
    // Header size counts from its own first byte.
    out.Patch32(start, static_cast<uint32_t>(out.Size() - start));

    const XmSample& s = ins.sample;
    out.U32(static_cast<uint32_t>(s.data.size() * 2));
    // The format counts loop positions in bytes, two per sample: a loopStart of 100 is written as
    // 200.
    out.U32(s.loop ? s.loopStart * 2 : 0);
    out.U32(s.loop ? s.loopLength * 2 : 0);
    out.U8(s.volume);
    out.U8(static_cast<uint8_t>(s.finetune));
    out.U8(0x10 | (s.loop ? 0x01 : 0x00)); // 16-bit, forward loop
    out.U8(s.panning);
    out.U8(static_cast<uint8_t>(s.relativeNote));
    out.U8(0);
    out.Fixed(s.name, 22);

    // Sample data as deltas of consecutive values.
    int16_t previous = 0;
    for (int16_t v : s.data)
    {
        // The step may wrap at 16 bits and the player's running sum wraps back: from -30000 to
        // 30000 the stored value is -5536.
        out.U16(static_cast<uint16_t>(static_cast<int16_t>(v - previous)));
        previous = v;
    }
}

} // namespace

std::vector<uint8_t> EncodeXm(const XmModule& m)
{
    ByteWriter out;
    out.Fixed("Extended Module: ", 17);
    out.Fixed(m.name, 20, ' ');
    out.U8(0x1A);
    out.Fixed("Brellomar tools", 20, ' ');
    out.U16(0x0104);
    // The header size counts from this field: 4 bytes, eight 16-bit values and the 256-byte order
    // table.
    out.U32(276);
    out.U16(static_cast<uint32_t>(m.order.size()));
    out.U16(static_cast<uint32_t>(m.restart));
    out.U16(static_cast<uint32_t>(m.channels));
    out.U16(static_cast<uint32_t>(m.patterns.size()));
    out.U16(static_cast<uint32_t>(m.instruments.size()));
    out.U16(1); // linear frequencies
    out.U16(static_cast<uint32_t>(m.tempo));
    out.U16(static_cast<uint32_t>(m.bpm));
    // The order table has a fixed length, so entries after the song's last are filled with 0.
    for (int i = 0; i < 256; ++i)
    {
        out.U8(i < static_cast<int>(m.order.size()) ? m.order[i] : 0);
    }
    for (const XmPattern& p : m.patterns)
    {
        WritePattern(out, p);
    }
    for (const XmInstrument& ins : m.instruments)
    {
        WriteInstrument(out, ins);
    }
    return out.Bytes();
}

} // namespace Tools
