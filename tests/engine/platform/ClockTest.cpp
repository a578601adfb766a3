#include "engine/platform/Clock.h"
#include "engine/platform/Sleep.h"

#include <gtest/gtest.h>

namespace Tamrik
{
namespace Platform
{

TEST(PlatformClock, CounterNeverRunsBackward)
{
    ASSERT_GT(QueryFrequency(), 0u);
    uint64_t previous = QueryCounter();
    ASSERT_GT(previous, 0u);
    for (int i = 0; i < 1000; ++i)
    {
        uint64_t now = QueryCounter();
        ASSERT_GE(now, previous);
        previous = now;
    }
}

TEST(PlatformClock, SleepWaitsAtLeastTheTimeAsked)
{
    const uint64_t frequency = QueryFrequency();
    uint64_t start = QueryCounter();
    Sleep(20);
    uint64_t waited = QueryCounter() - start;
    EXPECT_GE(waited, frequency * 20 / 1000);

    start = QueryCounter();
    Sleep(0);
    EXPECT_LT(QueryCounter() - start, frequency); // returns at once, well under a second
}

} // namespace Platform
} // namespace Tamrik
