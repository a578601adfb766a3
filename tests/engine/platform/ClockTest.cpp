/*
 * Checks the counter, its frequency and Sleep against one another, then the hook that replaces the
 * clock with a caller's own function. The counter source is shared by the whole process, so the
 * last test has to end with it cleared.
 */
#include "engine/platform/Clock.h"
#include "engine/platform/Sleep.h"

#include <gtest/gtest.h>

#include <functional>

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
    // The frequency is counts per second, so 20 ms is frequency * 20 / 1000: at 1,000,000,000 that
    // makes 20,000,000 counts.
    EXPECT_GE(waited, frequency * 20 / 1000);

    start = QueryCounter();
    Sleep(0);
    EXPECT_LT(QueryCounter() - start, frequency); // returns at once, well under a second
}

TEST(PlatformClock, ACounterSourceStandsInForTheClockUntilCleared)
{
    uint64_t frames = 0;
    // The lambda refers to the local frames, so it must not stay installed after this test
    // returns; the clearing cases below replace it.
    SetCounterSource([&frames] { return frames * 10; }, 600);
    EXPECT_EQ(600u, QueryFrequency());
    EXPECT_EQ(0u, QueryCounter());
    frames = 3;
    EXPECT_EQ(30u, QueryCounter());

    struct Case
    {
        const char* what;
        std::function<uint64_t()> counter;
        uint64_t frequency;
    };
    // Either half missing is enough to clear the source: a null function with a good frequency, or
    // a good function with frequency 0.
    const Case clears[] = {{"no counter", nullptr, 600}, {"no frequency", [] { return 5ull; }, 0}};
    for (const Case& c : clears)
    {
        SCOPED_TRACE(c.what);
        SetCounterSource([] { return 7ull; }, 600);
        SetCounterSource(c.counter, c.frequency);
        EXPECT_EQ(1000000000u, QueryFrequency());
        // The monotonic clock again: far past any count the stand-in gave.
        EXPECT_GT(QueryCounter(), 1000u);
    }
}

} // namespace Platform
} // namespace Tamrik
