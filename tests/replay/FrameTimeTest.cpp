#include "tests/replay/FrameTime.h"

#include <gtest/gtest.h>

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
            EXPECT_EQ(c.counts, time.Counts(1));
            EXPECT_EQ(c.counts, time.Counts(1000));
        }
        EXPECT_EQ(std::string(c.text) == "1/60", time.IsStandard());
    }
    EXPECT_TRUE(FrameTime().IsStandard());
    EXPECT_EQ("1/60", FrameTime().Text());

    for (const char* bad :
         {"",         "0",    "1/0",     "0/30",     "2",         "1/1001",
          "0.0001",   "1.5",  "-1/30",   "1/30x",    "1/",        "/30",
          ".",        "1..2", "random:", "random:x", "random:-1", "random:99999999999999999999",
          "Random:1", "30fps"})
    {
        SCOPED_TRACE(bad);
        FrameTime time;
        std::string error;
        EXPECT_FALSE(FrameTime::Parse(bad, time, error));
        EXPECT_FALSE(error.empty());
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
        same += counts == other.Counts(frame) ? 1 : 0;
        int band = 0;
        while (band < 4 && counts >= (kSecond / 240) << (band + 1))
        {
            ++band;
        }
        ++bands[band];
    }
    EXPECT_LT(same, frames / 100);
    for (int band = 0; band < 5; ++band)
    {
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
            ASSERT_EQ(frame, clock->FrameEndingAtOrAfter(sum));
            ASSERT_EQ(frame, clock->FrameEndingAtOrAfter(sum - clock->Counts(frame) + 1));
            ASSERT_EQ(frame + 1, clock->FrameEndingAtOrAfter(sum + 1));
        }
    }
}

} // namespace
} // namespace Replay
