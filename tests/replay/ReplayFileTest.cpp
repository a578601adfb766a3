/*
 * Checks the replay text form and the key names used in it. Good text is read, compared field by
 * field, written, read and written again; bad text must give a message with the right line and
 * reason. Key names must turn back into the codes they came from. These tests need only streams
 * and strings, no running game.
 */
#include "tests/replay/KeyNames.h"
#include "tests/replay/ReplayFile.h"

#include <gtest/gtest.h>

#include <sstream>

namespace Replay
{
namespace
{

const char* const kReplay = R"(# Night Watch, won perfectly
#   recorded from level-1.route

start level-1.map
level level-1.map
frame-time random:77
12 press down   # to the first button
14 release down
14 press return
300 press right
300 press z
310 release z
expect state 200 scene hud and not paused
expect win 1830
end 1900
)";

TEST(ReplayFile, ReadsEveryKindOfLineAndWritesItBackTheSame)
{
    std::istringstream in(kReplay);
    ReplayScript replay;
    std::string error;
    ASSERT_TRUE(ParseReplay(in, replay, error)) << error;

    ASSERT_EQ(2u, replay.comments.size());
    // The spaces after '#' belong to the comment.
    EXPECT_EQ("   recorded from level-1.route", replay.comments[1]);
    EXPECT_EQ("level-1.map", replay.level);
    EXPECT_EQ("level-1.map", replay.start);
    EXPECT_EQ("random:77", replay.frameTime.Text());
    ASSERT_EQ(6u, replay.events.size());
    EXPECT_EQ(12, replay.events[0].frame);
    // Codes are written as numbers here and not taken from KeyFromName, so a wrong name table
    // cannot agree with itself.
    EXPECT_EQ(274u, replay.events[0].key);
    EXPECT_TRUE(replay.events[0].pressed);
    EXPECT_FALSE(replay.events[1].pressed);
    EXPECT_EQ(13u, replay.events[2].key);
    EXPECT_EQ(122u, replay.events[4].key);
    ASSERT_EQ(2u, replay.expectations.size());
    EXPECT_EQ(Expectation::State, replay.expectations[0].kind);
    EXPECT_EQ(200, replay.expectations[0].frame);
    EXPECT_EQ(13, replay.expectations[0].line);
    EXPECT_EQ(Expectation::Win, replay.expectations[1].kind);
    EXPECT_EQ(1830, replay.expectations[1].frame);
    EXPECT_EQ(1900, replay.end);
    // The end wins over the last expectation at 1830 and the last event at 310.
    EXPECT_EQ(1900, replay.LastFrame());

    std::ostringstream out;
    WriteReplay(out, replay);
    std::istringstream again(out.str());
    ReplayScript second;
    ASSERT_TRUE(ParseReplay(again, second, error)) << error << "\n" << out.str();
    std::ostringstream out2;
    WriteReplay(out2, second);
    // The two written texts are compared with each other and not with kReplay, because the comment
    // behind "12 press down" is not kept and blank lines are set by the writer.
    EXPECT_EQ(out.str(), out2.str());
    EXPECT_EQ(replay.events.size(), second.events.size());
    EXPECT_EQ("scene hud and not paused", second.expectations[0].condition.Text());
    EXPECT_TRUE(second.frameTime == replay.frameTime);
    // The line breaks on both sides make sure that the frame time has a line of its own.
    EXPECT_NE(std::string::npos, out.str().find("\nframe-time random:77\n"));

    // The standard frame time is not written.
    second.frameTime = FrameTime();
    std::ostringstream standard;
    WriteReplay(standard, second);
    EXPECT_EQ(std::string::npos, standard.str().find("frame-time"));
}

// The cases put the highest frame in an event, in an expectation below the events, and in an event
// below an expectation, so neither the last line nor one kind alone gives the answer.
TEST(ReplayFile, WithoutAnEndRunsToItsLastEventOrExpectation)
{
    struct Case
    {
        const char* text;
        int last;
    };
    const Case cases[] = {
        {"10 press x\n40 release x\n", 40},
        {"10 press x\nexpect quit 90\n", 90},
        {"expect state 5 scene main-menu\n10 press x\n", 10},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        std::istringstream in(c.text);
        ReplayScript replay;
        std::string error;
        ASSERT_TRUE(ParseReplay(in, replay, error)) << error;
        EXPECT_EQ(c.last, replay.LastFrame());
    }
}

// Each text has one fault, and the expected error is the start of the message.
TEST(ReplayFile, NamesTheLineAndTheFaultOfWhatIsNoReplay)
{
    struct Case
    {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"10 press right\n5 press left\n", "line 2: frame 5 comes before"},
        {"10 press Right\n", "line 1: unknown key \"Right\""},
        {"10 hold right\n", "line 1: a frame number is followed by press or release"},
        {"10 press\n", "line 1: a frame number is followed by press or release"},
        {"0 press right\n", "line 1: \"0\" is neither a frame number nor a keyword"},
        {"-4 press right\n", "line 1: \"-4\" is neither"},
        {"99999999999 press right\n", "line 1: \"99999999999\" is neither"},
        {"# fine\n\nexpect lose 10\n", "line 3: unknown expectation \"lose\""},
        {"expect win\n", "line 1: \"expect\" takes a kind"},
        {"expect win 10 20\n", "line 1: \"expect win\" takes only a frame number"},
        {"expect state 10 x >=\n", "line 1: \"x\" needs a comparison"},
        {"expect state 10\n", "line 1: a condition is missing"},
        {"level a.map b.map\n", "line 1: \"level\" takes one level file name"},
        {"start\n", "line 1: \"start\" takes one level file name"},
        {"10 press x\nstart level-2.map\n", "line 2: \"start\" comes before any input"},
        {"end soon\n", "line 1: \"end\" takes a frame number"},
        {"frame-time\n", "line 1: \"frame-time\" takes one frame time"},
        {"frame-time 1/0\n", "line 1: \"1/0\" is no fraction"},
        {"10 press x\nframe-time 1/30\n", "line 2: \"frame-time\" comes before any input"},
        {"jump 10\n", "line 1: \"jump\" is neither"},
        {"# only words\n", "the replay holds neither input nor expectations"},
        {"", "the replay holds neither input nor expectations"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        std::istringstream in(c.text);
        ReplayScript replay;
        std::string error;
        EXPECT_FALSE(ParseReplay(in, replay, error));
        // A find result of 0 means that the message begins with the expected text, so the line
        // number in front is checked too.
        EXPECT_EQ(0u, error.find(c.error)) << error;
    }
}

// Goes from code to name and back for 0 to 322, which also shows that no two codes share a name.
// Then fixed pairs pin down the names that replays on disk use.
TEST(KeyNames, EveryKeyHasANameThatReadsBackToIt)
{
    for (Tamrik::KeyCode key = 0; key <= 322; ++key)
    {
        // A value outside the range tested, so a KeyFromName that returns true without setting the
        // key is caught.
        Tamrik::KeyCode back = 9999;
        ASSERT_TRUE(KeyFromName(KeyName(key), back)) << key << " " << KeyName(key);
        EXPECT_EQ(key, back) << KeyName(key);
    }
    struct Case
    {
        const char* name;
        Tamrik::KeyCode key;
    };
    // The keys the game and its menus look at.
    const Case cases[] = {{"right", 275}, {"left", 276}, {"up", 273},  {"down", 274}, {"return", 13},
                          {"escape", 27}, {"space", 32}, {"z", 122},   {"x", 120},    {"a", 97},
                          {"]", 93},      {"f10", 291},  {"f12", 293}, {"key323", 0}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Tamrik::KeyCode key = 0;
        const bool known = KeyFromName(c.name, key);
        // The comparison is made both ways: a name with a code must be known, and one with 0 must
        // not.
        EXPECT_EQ(c.key != 0, known);
        if (known)
        {
            EXPECT_EQ(c.key, key);
        }
    }
    // Near misses of good names. Case counts, since "a" is 97 above while "A" is no key, and a
    // "key" name needs a number of the right form behind it.
    for (const char* name : {"", "Right", "RETURN", "f0", "f16", "key", "key1234", "key-1", "keyx", "A", "ab"})
    {
        Tamrik::KeyCode key = 0;
        EXPECT_FALSE(KeyFromName(name, key)) << name;
    }
}

} // namespace
} // namespace Replay
