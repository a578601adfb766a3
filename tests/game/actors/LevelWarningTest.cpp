// Each listed level's winning replay, played through the whole program: every enemy and
// hazard that can catch the player is in the camera's view, or its light or its "!" is,
// for two seconds of play before it can first reach him, and wherever one could catch
// him, the last checkpoint lies at most 40 s of play back. What reaching means for each
// kind is in tests/replay/CatcherWatch.cpp.
#include "tests/replay/CatcherWatch.h"
#include "tests/replay/Playback.h"
#include "tests/replay/ReplayFile.h"
#include "tests/replay/ReplayGame.h"
#include "tests/support/Display.h"
#include "tests/support/ListedLevels.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace Morv
{

namespace
{

std::string SourceDir()
{
    const char* source = std::getenv("BRELLOMAR_SOURCE_DIR");
    return source != nullptr && source[0] != '\0' ? source : ".";
}

class LevelWarnings : public ::testing::TestWithParam<std::string>
{
};

TEST_P(LevelWarnings, EveryCatcherIsInViewBeforeItCanReachThePlayer)
{
    BRELLOMAR_REQUIRE_DISPLAY();
#if defined(__SANITIZE_ADDRESS__)
    // A whole level's play on the sanitizer build's software renderer: the first will do.
    if (GetParam() != TestSupport::ListedLevels().front())
    {
        GTEST_SKIP() << "the sanitizer build watches the first level only";
    }
#endif
    const std::string level = GetParam();
    const std::string path = SourceDir() + "/tests/replay/replays/" + level.substr(0, level.rfind('.')) + ".replay";
    std::ifstream in(path);
    ASSERT_TRUE(in.good()) << "no replay wins " << level << " (" << path << ")";
    Replay::ReplayScript replay;
    std::string error;
    ASSERT_TRUE(Replay::ParseReplay(in, replay, error)) << path << ": " << error;
    ASSERT_EQ(level, replay.start) << "the replay does not start at its level";

    Replay::CatcherWatch watch;
    Replay::PlaybackOptions options;
    options.resRoot = SourceDir();
    options.pictures = false;
    options.afterFrame = [&watch](const Replay::ReplayGame& game) {
        watch.Observe(game.Systems(), game.FrameNumber(),
                      float(Replay::CountsToSeconds(game.GetFrameTime().Counts(game.FrameNumber()))));
    };
    std::ostringstream log;
    ASSERT_TRUE(Replay::PlayReplay(replay, options, log)) << log.str();

    std::string met;
    for (const Replay::CatcherReport& report : watch.Reports())
    {
        met += "\n  " + report.Describe();
    }
    SCOPED_TRACE("every catcher met:" + met);
    for (const Replay::CatcherReport& report : watch.Unwarned(Replay::kWarningSeconds))
    {
        ADD_FAILURE() << "less than " << Replay::kWarningSeconds << " s of warning: " << report.Describe();
    }
    // A catch sends the player back to the last checkpoint: never much play to do again.
    EXPECT_LE(watch.DearestCatch().seconds, Replay::kCatchCostSeconds)
        << "a catch could cost " << watch.DearestCatch().Describe();
}

INSTANTIATE_TEST_SUITE_P(LevelData, LevelWarnings, ::testing::ValuesIn(TestSupport::ListedLevels()),
                         TestSupport::LevelTestName);

} // namespace

} // namespace Morv
