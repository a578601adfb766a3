#pragma once

// How long each frame of a run lasts on the game's clock. A run's clock counts these
// durations, never the wall clock, so the same frame time gives the same game every time.
//
//   1/60            every frame exactly 1/60 s (the standard: recorded play runs so)
//   1/30  0.025     every frame that long: a fraction N/D or decimal seconds, 1 ms to 1 s
//   random:SEED     each frame drawn from SEED and its number, between 1/240 and 1/8 s,
//                   as many frames in each doubling of that range (4-8 ms, 8-17 ms ...
//                   67-125 ms), so every count of physics steps a frame comes up
//
// The same text gives the same frame times on every machine: durations are whole counts of
// a clock of kCountsPerSecond counts a second, drawn with integer arithmetic only.
#include <cstdint>
#include <string>
#include <vector>

namespace Replay
{

class FrameTime
{
public:
    static const uint64_t kCountsPerSecond = 6000000;
    // The counts of a standard frame, 1/60 s; a route's and a condition's "frame" is one.
    static const uint64_t kCountsPerTick = kCountsPerSecond / 60;

    // Exactly 1/60 s a frame.
    FrameTime();

    // Reads the forms above; false with a reason for anything else.
    static bool Parse(const std::string& text, FrameTime& frameTime, std::string& error);
    // The text it was read from, in the form Parse reads ("1/60" for the standard).
    const std::string& Text() const { return text_; }
    bool IsStandard() const { return !random_ && fixed_ == kCountsPerTick; }
    bool operator==(const FrameTime& other) const
    {
        return random_ == other.random_ && (random_ ? seed_ == other.seed_ : fixed_ == other.fixed_);
    }
    bool operator!=(const FrameTime& other) const { return !(*this == other); }

    // The duration of frame (the first is 1) in counts.
    uint64_t Counts(int frame) const;
    // The clock at the end of frame: the sum of the durations of frames 1 to frame (0 for
    // frame 0).
    uint64_t End(int frame) const;
    // The first frame whose end is at least counts.
    int FrameEndingAtOrAfter(uint64_t counts) const;

private:
    std::string text_;
    uint64_t fixed_ = kCountsPerTick; // counts a frame when not random
    bool random_ = false;
    uint64_t seed_ = 0;
    mutable std::vector<uint64_t> ends_; // random clocks: End(i + 1) at i, filled as asked
};

// Seconds for a count of the run's clock, for messages.
double CountsToSeconds(uint64_t counts);

} // namespace Replay
