#pragma once

// Builds small FastTracker 2 modules in memory so tests need no module files.

#include <cstdint>
#include <string>
#include <vector>

namespace Tamrik::Snd::Test
{

struct XmCell
{
    std::uint8_t note = 0; // 1..96, 97 key off, 0 nothing
    std::uint8_t instrument = 0;
    std::uint8_t volume = 0;
    std::uint8_t effect = 0;
    std::uint8_t param = 0;
};

// pattern[row][channel]
using XmPattern = std::vector<std::vector<XmCell>>;

struct XmSong
{
    int channels = 1;
    int speed = 3; // ticks per row
    int bpm = 125; // a tick lasts 2.5 / bpm seconds
    int restart = 0;
    std::vector<std::uint8_t> orders{0};
    std::vector<XmPattern> patterns;
    std::vector<std::int8_t> sample; // 8-bit, one instrument with one sample
    bool sampleLoops = true;

    // Layouts other trackers and older FastTracker versions save.
    unsigned version = 0x0104; // 0x0102 and 0x0103: instruments first, sample data last
    bool shortSongHeader = false; // the header holds only the orders used, as OpenMPT saves it
    std::uint32_t instrumentHeaderSize = 263; // the reserved tail grows or shrinks with it
    int absentInstruments = 0; // counted in the song header but not in the file
};

inline void putLe(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
    {
        out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    }
}

inline void putText(std::vector<std::uint8_t>& out, const std::string& text, std::size_t width)
{
    for (std::size_t i = 0; i < width; ++i)
    {
        out.push_back(i < text.size() ? static_cast<std::uint8_t>(text[i]) : 0);
    }
}

inline std::vector<std::uint8_t> buildXm(const XmSong& song)
{
    const bool old = song.version < 0x0104;
    std::vector<std::uint8_t> out;
    putText(out, "Extended Module: ", 17);
    putText(out, "test song", 20);
    out.push_back(0x1A);
    putText(out, "brellomar tests", 20);
    putLe(out, song.version, 2);
    const std::size_t orderSlots = song.shortSongHeader ? song.orders.size() : 256;
    putLe(out, static_cast<std::uint32_t>(20 + orderSlots), 4);
    putLe(out, static_cast<std::uint32_t>(song.orders.size()), 2);
    putLe(out, static_cast<std::uint32_t>(song.restart), 2);
    putLe(out, static_cast<std::uint32_t>(song.channels), 2);
    putLe(out, static_cast<std::uint32_t>(song.patterns.size()), 2);
    putLe(out, static_cast<std::uint32_t>(1 + song.absentInstruments), 2);
    putLe(out, 1, 2); // linear frequency table
    putLe(out, static_cast<std::uint32_t>(song.speed), 2);
    putLe(out, static_cast<std::uint32_t>(song.bpm), 2);
    for (std::size_t i = 0; i < orderSlots; ++i)
    {
        out.push_back(i < song.orders.size() ? song.orders[i] : 0);
    }

    std::vector<std::uint8_t> patterns;
    for (const XmPattern& pattern : song.patterns)
    {
        std::vector<std::uint8_t> data;
        for (const auto& row : pattern)
        {
            for (int c = 0; c < song.channels; ++c)
            {
                XmCell cell = c < static_cast<int>(row.size()) ? row[c] : XmCell{};
                if (cell.note == 0 && cell.instrument == 0 && cell.volume == 0 && cell.effect == 0 &&
                    cell.param == 0)
                {
                    data.push_back(0x80); // packed: nothing on this channel
                }
                else
                {
                    data.push_back(cell.note);
                    data.push_back(cell.instrument);
                    data.push_back(cell.volume);
                    data.push_back(cell.effect);
                    data.push_back(cell.param);
                }
            }
        }
        if (song.version == 0x0102)
        {
            putLe(patterns, 8, 4); // rows less one in a byte
            patterns.push_back(0);
            patterns.push_back(static_cast<std::uint8_t>(pattern.size() - 1));
        }
        else
        {
            putLe(patterns, 9, 4);
            patterns.push_back(0);
            putLe(patterns, static_cast<std::uint32_t>(pattern.size()), 2);
        }
        putLe(patterns, static_cast<std::uint32_t>(data.size()), 2);
        patterns.insert(patterns.end(), data.begin(), data.end());
    }
    if (!old)
    {
        out.insert(out.end(), patterns.begin(), patterns.end());
    }

    // One instrument holding one 8-bit sample.
    std::vector<std::uint8_t> instrument;
    putLe(instrument, song.instrumentHeaderSize, 4);
    putText(instrument, "tone", 22);
    instrument.push_back(0);
    putLe(instrument, 1, 2);
    putLe(instrument, 40, 4);
    instrument.insert(instrument.end(), 96 + 48 + 48, 0);  // key map, volume and panning envelopes
    instrument.insert(instrument.end(), 2 + 6 + 2 + 4, 0); // envelope counts and points, types, vibrato
    putLe(instrument, 0, 2);                               // fade-out
    instrument.resize(song.instrumentHeaderSize, 0);       // reserved
    out.insert(out.end(), instrument.begin(), instrument.end());

    const auto length = static_cast<std::uint32_t>(song.sample.size());
    putLe(out, length, 4);
    putLe(out, 0, 4);
    putLe(out, song.sampleLoops ? length : 0, 4);
    out.push_back(64);                       // volume
    out.push_back(0);                        // fine-tune
    out.push_back(song.sampleLoops ? 1 : 0); // forward loop, 8-bit
    out.push_back(128);                      // panning
    out.push_back(0);                        // relative note
    out.push_back(0);
    putText(out, "square", 22);

    if (old)
    {
        out.insert(out.end(), patterns.begin(), patterns.end());
    }
    std::int8_t previous = 0;
    for (std::int8_t value : song.sample)
    {
        out.push_back(static_cast<std::uint8_t>(static_cast<std::int8_t>(value - previous)));
        previous = value;
    }
    return out;
}

// A square wave, loud enough to be heard clearly after the module's own mixing.
inline std::vector<std::int8_t> squareWave(int period, int periods)
{
    std::vector<std::int8_t> wave;
    for (int p = 0; p < periods; ++p)
    {
        for (int i = 0; i < period; ++i)
        {
            wave.push_back(i < period / 2 ? 100 : -100);
        }
    }
    return wave;
}

// One pattern of `rows` rows: a note on row 0, optionally an effect on the last row.
inline XmPattern notePattern(int rows, std::uint8_t lastEffect = 0, std::uint8_t lastParam = 0)
{
    XmPattern pattern(static_cast<std::size_t>(rows), std::vector<XmCell>(1));
    pattern[0][0].note = 49; // C-4
    pattern[0][0].instrument = 1;
    pattern.back()[0].effect = lastEffect;
    pattern.back()[0].param = lastParam;
    return pattern;
}

} // namespace Tamrik::Snd::Test
