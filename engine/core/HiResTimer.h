#pragma once

#include <cstdint>
#include <functional>

namespace Tamrik
{

// Frame clock over a high-resolution counter. Seconds are worked out from the counts in
// double precision, so frame times stay exact however long the program has run.
class HiResTimer
{
public:
    typedef std::function<uint64_t()> Counter;

    // Reads the platform's monotonic counter.
    HiResTimer();
    // Reads the given counter, which runs at frequency counts per second (tests use this).
    HiResTimer(Counter counter, uint64_t frequency);

    // Moves to the counter's present value; answers the counts since construction.
    int64_t Tick();

    uint64_t GetFrequency() const { return frequency_; }
    int64_t GetDeltaCount() const { return deltaCount_; }
    int64_t GetElapsedCount() const { return elapsedCount_; }
    float GetPreviousSeconds() const { return previousSeconds_; }
    float GetSecondsSinceStart() const { return secondsSinceStart_; }
    float GetDeltaSeconds() const { return deltaSeconds_; }

private:
    double CountsToSeconds(int64_t counts) const;

    Counter counter_;
    uint64_t frequency_ = 0;
    uint64_t startCount_ = 0;
    uint64_t previousCount_ = 0;
    uint64_t currentCount_ = 0;
    int64_t deltaCount_ = 0;
    int64_t elapsedCount_ = 0;
    float previousSeconds_ = 0.0f;
    float secondsSinceStart_ = 0.0f;
    float deltaSeconds_ = 0.0f;
};

} // namespace Tamrik
