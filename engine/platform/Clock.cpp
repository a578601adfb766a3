#include "engine/platform/Clock.h"

#include <time.h>

namespace Tamrik
{
namespace Platform
{

namespace
{
const uint64_t kNanosecondsPerSecond = 1000000000ull;
}

uint64_t QueryCounter()
{
    timespec now;
    if (clock_gettime(CLOCK_MONOTONIC, &now) != 0)
    {
        return 0;
    }
    return static_cast<uint64_t>(now.tv_sec) * kNanosecondsPerSecond + static_cast<uint64_t>(now.tv_nsec);
}

uint64_t QueryFrequency()
{
    return kNanosecondsPerSecond;
}

} // namespace Platform
} // namespace Tamrik
