// Random play's keys, and a random run written down as a replay that plays it again.
#include "tests/replay/Playback.h"
#include "tests/replay/RandomPlay.h"
#include "tests/support/Display.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <sstream>

namespace Replay
{
namespace
{

using namespace Tamrik;
// One entry per key change in delivery order: true for a press, false for a release.
typedef std::vector<std::pair<KeyCode, bool>> Changes;

// Ten minutes of a seed's key changes at a frame time, frame by frame.
std::vector<Changes> TenMinutes(uint64_t seed, const std::string& frameTime)
{
    // Frame n starts where frame n - 1 ends, so frame 1 starts at End(0) and the loop stops at the
    // first frame that would start at 600 s or later. At 1/60 that makes about 36000 entries, and
    // entry i belongs to frame i + 1. A frame without changes still gets its empty entry, or the
    // indexes would no longer give frame numbers.
    FrameTime clock;
    std::string error;
    // ASSERT_TRUE needs a function that returns void, so a bad frame time is reported here without
    // ending the helper.
    EXPECT_TRUE(FrameTime::Parse(frameTime, clock, error)) << error;
    RandomKeys keys(seed);
    std::vector<Changes> frames;
    for (int frame = 1; clock.End(frame - 1) < 600 * FrameTime::kCountsPerSecond; ++frame)
    {
        frames.emplace_back();
        keys.Before(clock.End(frame - 1), frames.back());
    }
    return frames;
}

// Replays the changes of each case into pressedAt, which holds the keys that are down at that
// moment, and checks each change against it. The statistics gathered on the way show that the
// random choice covers long holds, taps and chords.
TEST(RandomKeys, HoldsEveryKeyFromAFrameToTwoSecondsAndSeveralAtOnce)
{
    const struct
    {
        uint64_t seed;
        const char* frameTime;
        bool taps; // holds of a single frame come up (not when no hold is shorter than a frame)
    } cases[] = {{1, "1/60", true}, {2, "1/10", true}, {3, "random:3", true}, {4, "1/240", false}, {5, "1/8", true}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string("seed ") + std::to_string(c.seed) + " at " + c.frameTime);
        FrameTime clock;
        std::string error;
        ASSERT_TRUE(FrameTime::Parse(c.frameTime, clock, error));
        const std::vector<Changes> frames = TenMinutes(c.seed, c.frameTime);
        std::map<KeyCode, int> pressedAt; // frame of the press of a held key
        // Keys stay in this set after their release, so at the end it tells which keys came up at
        // all.
        std::set<KeyCode> pressed;
        uint64_t longest = 0;
        int chords = 0, severalHeld = 0, taps = 0;
        for (size_t i = 0; i < frames.size(); ++i)
        {
            const int frame = int(i) + 1;
            std::set<KeyCode> changedNow;
            int presses = 0;
            for (const auto& change : frames[i])
            {
                // insert gives second as false when the key is in the set already, which means a
                // second change before the same frame.
                ASSERT_TRUE(changedNow.insert(change.first).second)
                    << "key " << change.first << " changes twice before frame " << frame;
                if (change.second)
                {
                    ASSERT_EQ(0u, pressedAt.count(change.first)) << "key " << change.first << " pressed twice";
                    pressedAt[change.first] = frame;
                    pressed.insert(change.first);
                    ++presses;
                    continue;
                }
                ASSERT_EQ(1u, pressedAt.count(change.first)) << "key " << change.first << " let go unpressed";
                const int from = pressedAt[change.first];
                ASSERT_LT(from, frame) << "a hold of no frame";
                // A press before frame 10 and a release before frame 11 is a tap: the key was down
                // for frame 10 alone.
                taps += frame - from == 1;
                // Both ends are the start times of frames, as changes are delivered there: a press
                // before frame 1 and a release before frame 121 at 1/60 make 2 s.
                longest = std::max(longest, clock.End(frame - 1) - clock.End(from - 1));
                pressedAt.erase(change.first);
            }
            chords += presses >= 2;
            // Counted after this frame's changes, so pressedAt holds the keys that are down while
            // the frame runs.
            severalHeld += pressedAt.size() >= 2;
        }
        // A hold is let go before the first frame that starts once it has run out.
        EXPECT_LE(longest, RandomKeys::kLongestHold + clock.Counts(1) + FrameTime::kCountsPerSecond / 8);
        // The bound above is 2.225 s at 1/10: 2 s, a frame of 0.1 s and 0.125 s more. Counts(1) is
        // the length of frame 1 alone, so under random:3 the fixed eighth of a second is the room
        // for longer frames. The bound here asks for a hold of more than 1 s.
        EXPECT_GT(longest, RandomKeys::kLongestHold / 2);
        EXPECT_GT(chords, 10);
        EXPECT_GT(severalHeld, int(frames.size()) / 10);
        EXPECT_EQ(c.taps, taps > 0) << taps << " holds of a single frame";
        for (KeyCode key : RandomPlayKeys())
        {
            EXPECT_EQ(1u, pressed.count(key)) << "key " << key << " never pressed";
        }
        // The loop above found each listed key in the set, so equal sizes leave no place for
        // another key.
        EXPECT_EQ(pressed.size(), RandomPlayKeys().size()) << "a key that is not in the list was pressed";
    }
}

TEST(RandomKeys, TheKeysOfTheGameAndItsMenusButTheHideKey)
{
    const std::vector<KeyCode>& keys = RandomPlayKeys();
    // A braced list in a range for needs one element type, hence the casts of the letters.
    for (KeyCode key : {kKeyLeft, kKeyRight, kKeyUp, kKeyDown, KeyCode('a'), KeyCode('d'), KeyCode('w'), KeyCode('s'),
                        KeyCode('z'), KeyCode('x'), kKeyReturn, kKeyEscape})
    {
        EXPECT_NE(keys.end(), std::find(keys.begin(), keys.end(), key)) << "key " << key;
    }
    EXPECT_EQ(keys.end(), std::find(keys.begin(), keys.end(), kKeyF10));
}

TEST(RandomKeys, ASeedGivesTheSameKeysEveryTimeAndAnotherSeedOthers)
{
    EXPECT_EQ(TenMinutes(7, "random:7"), TenMinutes(7, "random:7"));
    // The frame times are those of seed 7 on both sides, so a difference can come from the key
    // seed alone.
    EXPECT_NE(TenMinutes(7, "random:7"), TenMinutes(8, "random:7"));
}

// Plays 20 s from a level's start scene, sends the input of the last run through the text form and
// plays that. The trace hashes must agree, so a difference in what the trace records of a frame
// fails the test.
TEST(RandomPlay, ARunPlaysAgainFromItsReplay)
{
    BRELLOMAR_REQUIRE_DISPLAY();
    const char* source = std::getenv("BRELLOMAR_SOURCE_DIR");
    RandomPlayOptions options;
    options.resRoot = source != nullptr ? source : ".";
    options.start = "level-1.map";
    options.seconds = 20;
    RandomPlayResult result;
    std::ostringstream out;
    // A seed that stays out of the options, so no mode change meets other programs' on
    // the display.
    ASSERT_TRUE(PlayRandom(2, options, result, out)) << out.str();
    EXPECT_GE(result.counts, 20 * FrameTime::kCountsPerSecond);
    ASSERT_FALSE(result.lastRun.events.empty());
    // WriteReplay leaves out a standard frame time, so this makes sure that the file below has to
    // carry a frame-time line.
    EXPECT_FALSE(result.lastRun.frameTime.IsStandard());

    // Written and read back as a file, it gives the same frames again.
    std::stringstream file;
    WriteReplay(file, result.lastRun);
    ReplayScript replay;
    std::string error;
    ASSERT_TRUE(ParseReplay(file, replay, error)) << error;
    EXPECT_EQ("level-1.map", replay.start);
    PlaybackOptions play;
    play.resRoot = options.resRoot;
    play.pictures = false;
    std::ostringstream played;
    ASSERT_TRUE(PlayReplay(replay, play, played)) << played.str();
    char hash[32];
    // The text takes 27 characters, 11 for the words and 16 for the digits, so 32 bytes hold it
    // with its end. Leading zeros are kept, as the hash is looked up as text in what the playback
    // printed.
    std::snprintf(hash, sizeof hash, "trace hash %016llx", static_cast<unsigned long long>(result.lastTraceHash));
    EXPECT_NE(std::string::npos, played.str().find(hash)) << played.str();
}

} // namespace
} // namespace Replay
