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
    std::vector<std::uint8_t> out;
    putText(out, "Extended Module: ", 17);
    putText(out, "test song", 20);
    out.push_back(0x1A);
    putText(out, "brellomar tests", 20);
    putLe(out, 0x0104, 2);
    putLe(out, 276, 4);
    putLe(out, static_cast<std::uint32_t>(song.orders.size()), 2);
    putLe(out, static_cast<std::uint32_t>(song.restart), 2);
    putLe(out, static_cast<std::uint32_t>(song.channels), 2);
    putLe(out, static_cast<std::uint32_t>(song.patterns.size()), 2);
    putLe(out, 1, 2); // instruments
    putLe(out, 1, 2); // linear frequency table
    putLe(out, static_cast<std::uint32_t>(song.speed), 2);
    putLe(out, static_cast<std::uint32_t>(song.bpm), 2);
    for (int i = 0; i < 256; ++i)
    {
        out.push_back(i < static_cast<int>(song.orders.size()) ? song.orders[i] : 0);
    }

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
        putLe(out, 9, 4);
        out.push_back(0);
        putLe(out, static_cast<std::uint32_t>(pattern.size()), 2);
        putLe(out, static_cast<std::uint32_t>(data.size()), 2);
        out.insert(out.end(), data.begin(), data.end());
    }

    // One instrument holding one 8-bit sample.
    putLe(out, 263, 4);
    putText(out, "tone", 22);
    out.push_back(0);
    putLe(out, 1, 2);
    putLe(out, 40, 4);
    out.insert(out.end(), 96 + 48 + 48, 0);  // key map, volume and panning envelopes
    out.insert(out.end(), 2 + 6 + 2 + 4, 0); // envelope counts and points, types, vibrato
    putLe(out, 0, 2);                        // fade-out
    out.insert(out.end(), 22, 0);            // reserved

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
