/*
 * Tests the frame clock from three sides: which texts Parse accepts and what it leaves behind when
 * it refuses one, how random frame times depend on their seed and spread over their range, and how
 * Counts, End and FrameEndingAtOrAfter agree. Frames are numbered from 1 and measured in whole
 * counts, so sums are compared exactly, with no tolerance for rounding.
 */
#include "tests/replay/FrameTime.h"

#include <gtest/gtest.h>

#include <string>

namespace Replay
{
namespace
{

const uint64_t kSecond = FrameTime::kCountsPerSecond;

TEST(FrameTime, ReadsFractionsDecimalsAndSeedsAndNothingElse)
{
    struct Case
    {
        const char* text;
        uint64_t counts; // a frame's, 0 for random
    };
    // The random seed of 19 digits still fits in 64 bits, while the one of 20 digits in the
    // refused list does not, so the two lie on either side of the overflow check.
    const Case good[] = {{"1/60", kSecond / 60},           {"1/30", kSecond / 30},    {"1/20", kSecond / 20},
                         {"1/10", kSecond / 10},           {"0.025", kSecond / 40},   {"1", kSecond},
                         {"3/100", kSecond * 3 / 100},     {"0.001", kSecond / 1000}, {"random:0", 0},
                         {"random:9999999999999999999", 0}};
    for (const Case& c : good)
    {
        SCOPED_TRACE(c.text);
        FrameTime time;
        std::string error;
        ASSERT_TRUE(FrameTime::Parse(c.text, time, error)) << error;
        EXPECT_EQ(c.text, time.Text());
        if (c.counts != 0)
        {
            // A fixed time gives the same counts for an early frame and a late one. Random times
            // have no single value to compare, so they skip this.
            EXPECT_EQ(c.counts, time.Counts(1));
            EXPECT_EQ(c.counts, time.Counts(1000));
        }
        EXPECT_EQ(std::string(c.text) == "1/60", time.IsStandard());
    }
    EXPECT_TRUE(FrameTime().IsStandard());
    EXPECT_EQ("1/60", FrameTime().Text());

    // Each refused by the check made for it, named by its message.
    const std::string range = "a frame time lies between 1 ms and 1 s";
    const std::string fraction = "is no fraction of a second";
    const std::string neither = "is neither a frame time";
    const std::string seed = "a random frame time takes a seed";
    struct Bad
    {
        const char* text;
        const std::string& fault;
    };
    // 1/1001 and 0.0001 fall under 1 ms, 1.5 and 2 over 1 s. 0/30 can be read as a fraction and
    // fails on its range, while 1/0 has no value and fails as a fraction.
    const Bad bad[] = {
        {"", neither},        {"0", range},         {"1/0", fraction},    {"0/30", range},
        {"2", range},         {"1/1001", range},    {"0.0001", range},    {"1.5", range},
        {"-1/30", fraction},  {"1/30x", fraction},  {"1/", fraction},     {"/30", fraction},
        {".", neither},       {"1..2", neither},    {"random:", seed},    {"random:x", seed},
        {"random:-1", seed},  {"random:99999999999999999999", seed},      {"Random:1", neither},
        {"30fps", neither},
    };
    for (const Bad& c : bad)
    {
        SCOPED_TRACE(c.text);
        FrameTime time;
        std::string error;
        EXPECT_FALSE(FrameTime::Parse(c.text, time, error));
        EXPECT_NE(std::string::npos, error.find(c.fault)) << error;
        EXPECT_TRUE(time.IsStandard()) << "a failed read leaves the frame time as it was";
    }
}

TEST(FrameTime, RandomTimesFollowTheSeedAndSpreadOverEveryDoublingBetweenTheLimits)
{
    FrameTime a, again, other;
    std::string error;
    ASSERT_TRUE(FrameTime::Parse("random:7", a, error));
    ASSERT_TRUE(FrameTime::Parse("random:7", again, error));
    ASSERT_TRUE(FrameTime::Parse("random:8", other, error));
    EXPECT_TRUE(a == again);
    EXPECT_FALSE(a == other);

    const int frames = 20000;
    int bands[5] = {};
    int same = 0;
    for (int frame = 1; frame <= frames; ++frame)
    {
        const uint64_t counts = a.Counts(frame);
        ASSERT_GE(counts, kSecond / 240) << frame;
        ASSERT_LE(counts, kSecond / 8) << frame;
        ASSERT_EQ(counts, again.Counts(frame));
        // Two seeds may agree on a frame by chance, so up to 199 equal frames of the 20000 pass.
        same += counts == other.Counts(frame) ? 1 : 0;
        int band = 0;
        // The bands start at 1/240, 1/120, 1/60, 1/30 and 1/15 s. A frame of 1/100 s passes 1/120,
        // stops before 1/60 and lands in band 1; the last band takes the rest up to 1/8 s.
        while (band < 4 && counts >= (kSecond / 240) << (band + 1))
        {
            ++band;
        }
        ++bands[band];
    }
    EXPECT_LT(same, frames / 100);
    for (int band = 0; band < 5; ++band)
    {
        // From 1/240 to 1/8 s is a factor of 30, about 4.9 doublings. An even spread over them
        // gives a full band about 20.4% of the frames and the shorter last one about 18.5%, both
        // within 17% to 23%.
        EXPECT_GT(bands[band], frames * 17 / 100) << "band " << band;
        EXPECT_LT(bands[band], frames * 23 / 100) << "band " << band;
    }
}

TEST(FrameTime, EndsAddUpTheFramesAndFindTheFrameOfAnyTime)
{
    FrameTime random, fixed;
    std::string error;
    ASSERT_TRUE(FrameTime::Parse("random:3", random, error));
    ASSERT_TRUE(FrameTime::Parse("1/30", fixed, error));
    for (const FrameTime* clock : {&random, &fixed})
    {
        SCOPED_TRACE(clock->Text());
        EXPECT_EQ(0u, clock->End(0));
        EXPECT_EQ(0, clock->FrameEndingAtOrAfter(0));
        uint64_t sum = 0;
        for (int frame = 1; frame <= 3000; ++frame)
        {
            sum += clock->Counts(frame);
            ASSERT_EQ(sum, clock->End(frame));
            // A frame owns the counts after the previous end up to and including its own end.
            // These lines try its last count, its first count and the first count of the next
            // frame, where an error of one would show.
            ASSERT_EQ(frame, clock->FrameEndingAtOrAfter(sum));
            ASSERT_EQ(frame, clock->FrameEndingAtOrAfter(sum - clock->Counts(frame) + 1));
            ASSERT_EQ(frame + 1, clock->FrameEndingAtOrAfter(sum + 1));
        }
    }
}

} // namespace
} // namespace Replay
