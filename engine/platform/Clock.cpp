/*
 * Serves a tick count and its rate from one process-wide source: an installed function, or the
 * monotonic clock in nanoseconds when there is none. Both queries test the same function object,
 * so count and rate stay in one unit as long as the source is not changed between them.
 */
#include "engine/platform/Clock.h"

#include <time.h>

#include <utility>

namespace Tamrik
{
namespace Platform
{

namespace
{
const uint64_t kNanosecondsPerSecond = 1000000000ull;

struct CounterSource
{
    std::function<uint64_t()> counter;
    uint64_t frequency = 0;
};

CounterSource& Source()
{
    static CounterSource source;
    return source;
}
} // namespace

uint64_t QueryCounter()
{
    const CounterSource& source = Source();
    if (source.counter)
    {
        return source.counter();
    }
    timespec now;
    if (clock_gettime(CLOCK_MONOTONIC, &now) != 0)
    {
        return 0;
    }
    // 2 s and 5 ns give 2000000005.
    return static_cast<uint64_t>(now.tv_sec) * kNanosecondsPerSecond + static_cast<uint64_t>(now.tv_nsec);
}

uint64_t QueryFrequency()
{
    const CounterSource& source = Source();
    return source.counter ? source.frequency : kNanosecondsPerSecond;
}

void SetCounterSource(std::function<uint64_t()> counter, uint64_t frequency)
{
    CounterSource& source = Source();
    if (counter && frequency != 0)
    {
        source.counter = std::move(counter);
        source.frequency = frequency;
    }
    else
    {
        // An empty counter is what marks the monotonic clock as in use.
        source = CounterSource();
    }
}

} // namespace Platform
} // namespace Tamrik
