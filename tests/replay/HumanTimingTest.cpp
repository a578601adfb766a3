// A route played as a person: each step that waits acts 12 to 20 frames after what it
// waited for shows, and each hold lasts up to 4 frames more or less than it says, drawn
// from the seed; without the human timing the same route acts at once and holds exactly.
#include "tests/replay/FrameTime.h"
#include "tests/replay/KeyNames.h"
#include "tests/replay/RouteDriver.h"
#include "tests/support/Display.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <sstream>

namespace Replay
{
namespace
{

const char* const kRoute = "start level-1.map\n"
                           "until scene hud within 600\n"
                           "hold right for 30\n";

// The frames right was pressed at and released at, the route driven with the options.
void Drive(const RouteOptions& options, int& pressed, int& released)
{
    std::istringstream in(kRoute);
    std::ostringstream log;
    ReplayScript replay;
    ASSERT_TRUE(DriveRoute(in, "human-test", options, replay, log)) << log.str();
    Tamrik::KeyCode right = 0;
    ASSERT_TRUE(KeyFromName("right", right));
    pressed = released = 0;
    for (const KeyEvent& e : replay.events)
    {
        if (e.key == right)
        {
            (e.pressed ? pressed : released) = e.frame;
        }
    }
    ASSERT_GT(pressed, 0);
    ASSERT_GT(released, pressed);
}

TEST(HumanTiming, ActsLateAndHoldsUnevenlyByTheSeed)
{
    BRELLOMAR_REQUIRE_DISPLAY();
    const char* source = std::getenv("BRELLOMAR_SOURCE_DIR");
    RouteOptions options;
    options.resRoot = source != nullptr ? source : ".";
    options.pictures = false;
    int atOnce = 0;
    int release = 0;
    Drive(options, atOnce, release);
    EXPECT_EQ(30, release - atOnce) << "a plain route holds exactly";

    std::set<int> reactions;
    std::set<int> holds;
#if defined(__SANITIZE_ADDRESS__)
    const uint64_t seeds = 2; // each drive starts the whole program, slowly there
#else
    const uint64_t seeds = 5;
#endif
    for (uint64_t seed = 1; seed <= seeds; ++seed)
    {
        SCOPED_TRACE("seed " + std::to_string(seed));
        options.human = true;
        options.humanSeed = seed;
        int pressed = 0;
        int released = 0;
        Drive(options, pressed, released);
        EXPECT_GE(pressed - atOnce, 12);
        EXPECT_LE(pressed - atOnce, 20);
        EXPECT_GE(released - pressed, 26);
        EXPECT_LE(released - pressed, 34);
        reactions.insert(pressed - atOnce);
        holds.insert(released - pressed);

        if (seed == 1)
        {
            // The same seed, the same person.
            int again = 0;
            int againReleased = 0;
            Drive(options, again, againReleased);
            EXPECT_EQ(pressed, again);
            EXPECT_EQ(released, againReleased);
        }
    }
    EXPECT_GE(reactions.size(), 2u) << "every seed reacted alike";
    EXPECT_GE(holds.size(), 2u) << "every seed held alike";
}

} // namespace
} // namespace Replay
