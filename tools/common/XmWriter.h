#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Tools
{

// A FastTracker 2 extended module (version 1.04) built in memory: 16-bit
// samples, one sample per instrument, linear frequency table.

// Note numbers as in the format: 1 is C-0, 49 is C-4, 97 releases the note.
constexpr uint8_t kXmKeyOff = 97;
uint8_t XmNote(const char* name); // "C-4", "F#3", "A#5"; 0 for anything else

struct XmSample
{
    std::string name;
    std::vector<int16_t> data;
    bool loop = false;       // forward loop over [loopStart, loopStart + loopLength)
    uint32_t loopStart = 0;  // in samples
    uint32_t loopLength = 0; // in samples
    uint8_t volume = 64;     // 0 to 64
    int8_t finetune = 0;
    uint8_t panning = 128;
    int8_t relativeNote = 0; // semitones; with 0, C-4 plays the data at 8363 Hz
};

struct XmEnvelopePoint
{
    uint16_t tick;
    uint16_t value; // 0 to 64
};

struct XmInstrument
{
    std::string name;
    XmSample sample;
    std::vector<XmEnvelopePoint> volumeEnvelope; // up to 12 points; empty = off
    int sustainPoint = -1;                       // held until key-off; -1 = none
    uint16_t fadeout = 0;                        // volume fade after key-off
    uint8_t vibratoDepth = 0;
    uint8_t vibratoRate = 0;
};

struct XmCell
{
    uint8_t note = 0;
    uint8_t instrument = 0; // 1-based, 0 = none
    uint8_t volume = 0;     // volume column byte: 0x10 + v sets volume v (0 to 64); 0 = none
    uint8_t effect = 0;
    uint8_t param = 0;
};

struct XmPattern
{
    XmPattern(int rowCount, int channelCount)
        : rows(rowCount), channels(channelCount), cells(rowCount * channelCount)
    {
    }
    XmCell& At(int row, int channel) { return cells[row * channels + channel]; }
    const XmCell& At(int row, int channel) const { return cells[row * channels + channel]; }

    int rows;
    int channels;
    std::vector<XmCell> cells;
};

struct XmModule
{
    std::string name;
    int channels = 4;
    int tempo = 6; // ticks per row
    int bpm = 125;
    int restart = 0; // order index the song loops back to
    std::vector<uint8_t> order;
    std::vector<XmPattern> patterns;
    std::vector<XmInstrument> instruments;
};

std::vector<uint8_t> EncodeXm(const XmModule& module);

} // namespace Tools
