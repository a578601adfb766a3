#include "tests/engine/platform/sound/SoundTestSupport.h"

namespace Tamrik::Snd::Test
{
namespace
{

class SpatialTest : public ManualSoundTest
{
protected:
    void SetUp() override
    {
        ManualSoundTest::SetUp();
        spatial = constantSound(SampleRate, LoopNormal | Mode3D | LinearRolloff3D);
        ASSERT_EQ(spatial.set3DMinMaxDistance(10.0f, 30.0f), Result::Ok);
    }

    // Left and right heard from a fresh channel at position.
    std::pair<int, int> heardAt(Vec3 position, Mode extra = 0)
    {
        Channel channel;
        EXPECT_EQ(system.playSound(spatial, true, &channel), Result::Ok);
        Mode mode = 0;
        channel.getMode(&mode);
        channel.setMode(mode | extra);
        const Vec3 still;
        EXPECT_EQ(channel.set3DAttributes(&position, &still), Result::Ok);
        channel.setPaused(false);
        const std::vector<std::int16_t> out = mix(4);
        channel.stop();
        return {out[0], out[1]};
    }

    void listenAt(Vec3 position, Vec3 forward = {0.0f, 0.0f, 1.0f}, Vec3 up = {0.0f, 1.0f, 0.0f})
    {
        const Vec3 still;
        ASSERT_EQ(system.set3DListenerAttributes(0, &position, &still, &forward, &up), Result::Ok);
    }

    Sound spatial;
};

TEST_F(SpatialTest, LinearRollOffBetweenMinAndMaxOnTheFullDistance)
{
    struct Case
    {
        float distance;
        int expected;
    };
    // Straight ahead, so both sides hear the same.
    const Case cases[] = {{0.0f, 10000}, {5.0f, 10000}, {10.0f, 10000}, {15.0f, 7500},
                          {20.0f, 5000}, {30.0f, 0},    {45.0f, 0}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.distance);
        EXPECT_EQ(heardAt({0.0f, 0.0f, c.distance}), std::make_pair(c.expected, c.expected));
    }

    // The listener sits 100 above the plane of play, as the game puts it; z counts.
    listenAt({200.0f, 50.0f, 100.0f});
    EXPECT_EQ(heardAt({200.0f, 50.0f, 80.0f}), std::make_pair(5000, 5000));
    EXPECT_EQ(heardAt({200.0f, 50.0f, 0.0f}), std::make_pair(0, 0));
}

TEST_F(SpatialTest, PanFollowsTheListenersAxes)
{
    EXPECT_EQ(heardAt({5.0f, 0.0f, 0.0f}), std::make_pair(0, 10000));
    EXPECT_EQ(heardAt({-5.0f, 0.0f, 0.0f}), std::make_pair(10000, 0));
    // 20 away (half volume), 3/5 to the right.
    EXPECT_EQ(heardAt({12.0f, 0.0f, 16.0f}), std::make_pair(2000, 5000));
    // Above the listener is neither side.
    EXPECT_EQ(heardAt({0.0f, 5.0f, 0.0f}), std::make_pair(10000, 10000));

    // Facing the other way swaps the sides.
    listenAt({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, -1.0f});
    EXPECT_EQ(heardAt({5.0f, 0.0f, 0.0f}), std::make_pair(10000, 0));
    // Turned to face +x with y up: +z is now on the left.
    listenAt({0.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f});
    EXPECT_EQ(heardAt({0.0f, 0.0f, 5.0f}), std::make_pair(10000, 0));
    // Degenerate axes give no side at all rather than nonsense.
    listenAt({0.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f});
    EXPECT_EQ(heardAt({5.0f, 0.0f, 0.0f}), std::make_pair(10000, 10000));
}

TEST_F(SpatialTest, HeadRelativeChannelAtOriginIsAtTheListenerAtFullVolume)
{
    listenAt({1000.0f, -300.0f, 100.0f});
    EXPECT_EQ(heardAt({0.0f, 0.0f, 0.0f}, HeadRelative3D), std::make_pair(10000, 10000));
    EXPECT_EQ(heardAt({0.0f, 0.0f, 20.0f}, HeadRelative3D), std::make_pair(5000, 5000));
    EXPECT_EQ(heardAt({5.0f, 0.0f, 0.0f}, HeadRelative3D), std::make_pair(0, 10000));
    // The same position taken as a world position is far out of range.
    EXPECT_EQ(heardAt({0.0f, 0.0f, 0.0f}), std::make_pair(0, 0));
}

TEST_F(SpatialTest, TwoDimensionalSoundsIgnorePositions)
{
    const Sound flat = constantSound(SampleRate);
    Channel channel;
    ASSERT_EQ(system.playSound(flat, true, &channel), Result::Ok);
    const Vec3 far{5000.0f, 0.0f, 0.0f};
    channel.set3DAttributes(&far, nullptr);
    channel.setPaused(false);
    EXPECT_EQ(level(), std::make_pair(10000, 10000));
}

TEST_F(SpatialTest, MovingChannelFollowsWithinOneMix)
{
    Channel channel;
    ASSERT_EQ(system.playSound(spatial, false, &channel), Result::Ok);
    EXPECT_EQ(level(), std::make_pair(10000, 10000));
    const Vec3 away{0.0f, 0.0f, 20.0f};
    channel.set3DAttributes(&away, nullptr);
    EXPECT_EQ(level(), std::make_pair(5000, 5000));
    const Vec3 bad{0.0f, std::nanf(""), 0.0f};
    EXPECT_EQ(channel.set3DAttributes(&bad, nullptr), Result::InvalidParam);
    EXPECT_EQ(level(), std::make_pair(5000, 5000));
}

TEST_F(SpatialTest, EqualMinAndMaxIsAStepNotADivisionByZero)
{
    ASSERT_EQ(spatial.set3DMinMaxDistance(10.0f, 10.0f), Result::Ok);
    EXPECT_EQ(heardAt({0.0f, 0.0f, 10.0f}), std::make_pair(10000, 10000));
    EXPECT_EQ(heardAt({0.0f, 0.0f, 10.5f}), std::make_pair(0, 0));
    ASSERT_EQ(spatial.set3DMinMaxDistance(0.0f, 0.0f), Result::Ok);
    EXPECT_EQ(heardAt({0.0f, 0.0f, 0.0f}), std::make_pair(10000, 10000));
    EXPECT_EQ(heardAt({0.0f, 0.0f, 1.0f}), std::make_pair(0, 0));
}

} // namespace
} // namespace Tamrik::Snd::Test
