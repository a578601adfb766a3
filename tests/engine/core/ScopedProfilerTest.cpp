/*
 * Checks how ScopedProfiler charges time to named sections, when its hot key shows it and what
 * overlay it builds. The clock is a plain counter moved by hand, so each expected share is an
 * exact sum of milliseconds. Time counts only while the profiler is shown, so the tests that
 * measure call Show first and then BeginFrame. EndFrame closes the frame, and the overlay is built
 * after it.
 */
#include "engine/core/KeyCode.h"
#include "engine/core/ScopedProfiler.h"

#include <gtest/gtest.h>

namespace Tamrik
{

namespace
{

// A profiler on a clock that moves only when the test says so, in milliseconds.
class ProfilerTest : public ::testing::Test
{
protected:
    // The clock lambda reads now_ through this, so now_ must stay declared before profiler_:
    // members are built in declaration order. At 1000 ticks a second, 5 ticks read as 0.005 s.
    ProfilerTest()
        : profiler_(std::unique_ptr<HiResTimer>(new HiResTimer([this] { return now_; }, 1000)))
    {
        profiler_.SetHotKeyEnabled(true);
    }

    // The key press only makes a request, which EndFrame carries out. It is a toggle, so a second
    // call in one test would hide the profiler again.
    void Show()
    {
        profiler_.OnKeyEvent(kKeyF9, 1);
        profiler_.EndFrame();
        ASSERT_TRUE(profiler_.IsShown());
    }

    void Section(const char* name, uint64_t ms)
    {
        profiler_.Begin(name);
        now_ += ms;
        profiler_.End();
    }

    uint64_t now_ = 0;
    ScopedProfiler profiler_;
};

} // namespace

TEST_F(ProfilerTest, NestedSectionsChargeOnlyTheirSelfTime)
{
    Show();
    profiler_.BeginFrame();
    profiler_.Begin("Graphics");
    now_ += 2;
    Section("UI", 3); // the UI's drawing, inside graphics
    now_ += 1;
    profiler_.End();
    Section("UI", 4); // the UI system's own update: same name, same line
    // Logic and Deep spend no time of their own, yet must be listed with zero: at() throws for a
    // name that is absent.
    profiler_.Begin("Logic");
    profiler_.Begin("Deep");
    Section("Deeper", 5);
    profiler_.End();
    profiler_.End();

    // Graphics keeps 2 + 1 ms, without the 3 ms of the section nested in it; UI sums 3 + 4 from
    // two places.
    EXPECT_NEAR(0.003f, profiler_.GetSections().at("Graphics"), 1e-6);
    EXPECT_NEAR(0.007f, profiler_.GetSections().at("UI"), 1e-6);
    EXPECT_NEAR(0.0f, profiler_.GetSections().at("Logic"), 1e-6);
    EXPECT_NEAR(0.0f, profiler_.GetSections().at("Deep"), 1e-6);
    EXPECT_NEAR(0.005f, profiler_.GetSections().at("Deeper"), 1e-6);
    EXPECT_NEAR(0.015f, profiler_.GetTotal(), 1e-6); // shares add up to the measured time

    profiler_.EndFrame();
    EXPECT_EQ(profiler_.GetSections(), profiler_.GetLastSections());
    EXPECT_NEAR(0.015f, profiler_.GetLastTotal(), 1e-6);

    // The next frame starts from nothing.
    profiler_.BeginFrame();
    EXPECT_TRUE(profiler_.GetSections().empty());
    EXPECT_EQ(0.0f, profiler_.GetTotal());
}

TEST_F(ProfilerTest, HotKeyTogglesAtTheEndOfTheFrame)
{
    struct Step
    {
        bool hotKey;
        KeyCode key;
        int state;
        bool requested;
    };
    // The rows share one profiler and run in order: the fourth turns the request on and the fifth
    // turns it off again.
    const Step steps[] = {
        {false, kKeyF9, 1, false}, // disabled: nothing
        {true, kKeyF9, 0, false},  // a release does not toggle
        {true, kKeyF9 + 1, 1, false},
        {true, kKeyF9, 1, true},
        {true, kKeyF9, 1, false},
    };
    for (const Step& step : steps)
    {
        profiler_.SetHotKeyEnabled(step.hotKey);
        profiler_.OnKeyEvent(step.key, step.state);
        EXPECT_EQ(step.requested, profiler_.IsShowRequested()) << step.key << "," << step.state;
    }

    profiler_.OnKeyEvent(kKeyF9, 1);
    EXPECT_FALSE(profiler_.IsShown()); // not in the middle of a frame
    // The request is already pending here, yet these 5 ms are dropped, since measuring waits for
    // the switch in EndFrame.
    Section("Physics", 5);
    profiler_.EndFrame();
    EXPECT_TRUE(profiler_.IsShown());
    EXPECT_TRUE(profiler_.GetLastSections().empty()); // hidden frames measure nothing
}

TEST_F(ProfilerTest, UnbalancedEndsAreIgnored)
{
    Show();
    profiler_.BeginFrame();
    profiler_.End();
    Section("Input", 2);
    profiler_.End();
    EXPECT_EQ(1u, profiler_.GetSections().size());
    EXPECT_NEAR(0.002f, profiler_.GetTotal(), 1e-6);
}

TEST_F(ProfilerTest, OverlayLaysOutOneLinePerSection)
{
    std::vector<ScopedProfiler::Overlay> drawn;
    profiler_.SetOverlayDrawer([&drawn](const ScopedProfiler::Overlay& overlay) { drawn.push_back(overlay); });
    profiler_.OnSceneComplete();
    EXPECT_TRUE(drawn.empty()); // hidden

    Show();
    profiler_.BeginFrame();
    Section("Physics", 5);
    Section("Graphics", 5);
    profiler_.EndFrame();

    profiler_.OnSceneComplete();
    ASSERT_EQ(1u, drawn.size());
    // A 10 ms frame is 100 frames per second; the average keeps nine tenths of the old value,
    // which starts at 0.
    EXPECT_NEAR(10.0f, profiler_.GetFramesPerSecond(), 1e-3); // (0 * 9 + 100) / 10

    const ScopedProfiler::Overlay overlay = profiler_.BuildOverlay(256, 224);
    ASSERT_EQ(3u, overlay.texts.size());
    EXPECT_EQ("10", overlay.texts[0].text);
    EXPECT_EQ(7.0f, overlay.texts[0].y);
    // Name order; each half of the frame.
    EXPECT_EQ("Graphics: 50%", overlay.texts[1].text);
    // Two lines of 10 end at the bottom edge: 224 - 2 * 10 = 204, with the text 7 lower.
    EXPECT_EQ(204.0f + 7.0f, overlay.texts[1].y);
    EXPECT_EQ("Physics: 50%", overlay.texts[2].text);
    EXPECT_EQ(214.0f + 7.0f, overlay.texts[2].y);
    ASSERT_EQ(2u, overlay.bars.size());
    EXPECT_EQ(203.0f, overlay.bars[0].y);
    EXPECT_FLOAT_EQ(32.0f, overlay.bars[0].width); // (256 / 4) * 0.5
    EXPECT_EQ(10.0f, overlay.bars[0].height);
}

TEST_F(ProfilerTest, AFrameThatMeasuredNothingHasNoShares)
{
    Show();
    profiler_.BeginFrame();
    profiler_.Begin("Window");
    profiler_.End(); // no time passed
    profiler_.EndFrame();
    const ScopedProfiler::Overlay overlay = profiler_.BuildOverlay(256, 224);
    ASSERT_EQ(1u, overlay.texts.size()); // no frames-per-second line without a total
    // With a total of 0 the share must come out as 0, not as the result of 0 / 0.
    EXPECT_EQ("Window: 0%", overlay.texts[0].text);
    EXPECT_EQ(0.0f, overlay.bars[0].width);
    profiler_.OnSceneComplete();
    EXPECT_EQ(0.0f, profiler_.GetFramesPerSecond());
}

} // namespace Tamrik
