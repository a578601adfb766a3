#include "engine/core/HiResTimer.h"

#include "engine/platform/Clock.h"

namespace Tamrik
{

HiResTimer::HiResTimer() : HiResTimer(&Platform::QueryCounter, Platform::QueryFrequency()) {}

HiResTimer::HiResTimer(Counter counter, uint64_t frequency)
    : counter_(std::move(counter)), frequency_(frequency)
{
    startCount_ = counter_ ? counter_() : 0;
    previousCount_ = startCount_;
    currentCount_ = startCount_;
}

double HiResTimer::CountsToSeconds(int64_t counts) const
{
    // A counter without a frequency gives no time at all rather than a division by zero.
    if (frequency_ == 0)
    {
        return 0.0;
    }
    return static_cast<double>(counts) / static_cast<double>(frequency_);
}

int64_t HiResTimer::Tick()
{
    previousCount_ = currentCount_;
    currentCount_ = counter_ ? counter_() : currentCount_;
    previousSeconds_ = secondsSinceStart_;
    deltaCount_ = static_cast<int64_t>(currentCount_ - previousCount_);
    elapsedCount_ = static_cast<int64_t>(currentCount_ - startCount_);
    secondsSinceStart_ = static_cast<float>(CountsToSeconds(elapsedCount_));
    // From the delta count itself: the difference of two large float totals would lose
    // the frame time once the program has run for a while.
    deltaSeconds_ = static_cast<float>(CountsToSeconds(deltaCount_));
    return elapsedCount_;
}

} // namespace Tamrik
