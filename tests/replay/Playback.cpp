/*
 * Feeds a recorded script of key changes to a game frame by frame and gathers what went wrong in
 * one list of failures. State expectations and invariants are tested while the frames run; wins
 * and the program's end are judged after the loop, with CheckWin adding its lines to the same
 * list. When the run's frame time differs from the recorded one, frame numbers are converted
 * through game time, and Near compares the two clocks in the same unit.
 */
#include "tests/replay/Playback.h"

#include "tests/replay/ReplayGame.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ostream>

namespace Replay
{

namespace
{
// Held as game time, so the tolerance is the same span however long the frames of a run are.
const uint64_t kToleranceCounts = uint64_t(kFrameTolerance) * FrameTime::kCountsPerTick;

// Whether the game time at the end of frame of clock lies within the tolerance of the one
// at the end of expected of recorded; describes both when not.
bool Near(const FrameTime& clock, int frame, const FrameTime& recorded, int expected, std::string& where)
{
    const uint64_t at = clock.End(frame);
    const uint64_t wanted = recorded.End(expected);
    char text[160];
    // On equal clocks the frame numbers can be compared directly; on different ones they need the
    // seconds beside them to mean anything.
    if (clock == recorded)
    {
        std::snprintf(text, sizeof text, "frame %d (recorded at %d, at most %d frames away)", frame, expected,
                      kFrameTolerance);
    }
    else
    {
        std::snprintf(text, sizeof text, "frame %d, %.3f s (recorded at frame %d, %.3f s, at most 3 s away)", frame,
                      CountsToSeconds(at), expected, CountsToSeconds(wanted));
    }
    where = text;
    // The counts are unsigned, so the smaller is taken from the larger; a negative difference
    // would wrap to a huge one.
    return (at > wanted ? at - wanted : wanted - at) <= kToleranceCounts;
}
} // namespace

void CheckWin(const ReplayGame& game, const std::string& level, int expectedFrame, std::vector<std::string>& failures,
              const FrameTime* recordedAt)
{
    // This view belongs to the win, while game.View() is the state now; the game may have played
    // on in between.
    const GameView& v = game.ViewAtWin();
    // Without a win there is no view to judge, so this is the one failure that ends the checks;
    // the others add their line and go on.
    if (game.View().wins == 0)
    {
        failures.push_back("the level was never won");
        return;
    }
    if (game.View().wins > 1)
    {
        failures.push_back("the level was won " + std::to_string(game.View().wins) + " times");
    }
    std::string where;
    // An expected frame of 0 skips the check. Without recordedAt the game's clock is compared with
    // itself.
    if (expectedFrame > 0 && !Near(game.GetFrameTime(), v.lastWinFrame,
                                   recordedAt != nullptr ? *recordedAt : game.GetFrameTime(), expectedFrame, where))
    {
        failures.push_back("the win came at " + where);
    }
    if (!level.empty() && v.level != level)
    {
        failures.push_back("the win was on " + v.level + ", not on " + level);
    }
    if (v.coins != v.coinTotal || v.facts != v.factTotal || v.captures != 0 || !v.perfect)
    {
        failures.push_back("the win was not perfect: " + v.Describe());
    }
    if (game.WinSceneFrame() == 0)
    {
        failures.push_back("the win scene never came up: " + game.View().Describe());
    }
    // The header counts start at -1, which no real count equals, so a header that was not read
    // cannot pass for a match with the save.
    int coins = 0, facts = 0, headerCoins = -1, headerFacts = -1;
    bool perfect = false, complete = false;
    if (!game.LevelCounts(v.level, headerCoins, headerFacts))
    {
        failures.push_back("the level " + v.level + " has no header");
    }
    if (!game.ReadSave(v.level, coins, facts, perfect, complete))
    {
        failures.push_back("the save file holds no record of " + v.level);
    }
    else if (!complete || !perfect || coins != headerCoins || facts != headerFacts)
    {
        failures.push_back("the save file holds " + v.level + " with " + std::to_string(coins) + " coins, " +
                           std::to_string(facts) + " arti-facts" + (perfect ? ", perfect" : ", not perfect") +
                           (complete ? ", complete" : ", not complete") + "; the level has " +
                           std::to_string(headerCoins) + " and " + std::to_string(headerFacts));
    }
}

bool HaveDisplay(int& status)
{
    // An empty DISPLAY counts as none. The status is left alone when there is a display.
    const char* display = std::getenv("DISPLAY");
    if (display != nullptr && display[0] != '\0')
    {
        return true;
    }
    if (std::getenv("CI") != nullptr)
    {
        std::fprintf(stderr, "CI runs need an X display (scripts/test.sh starts Xvfb)\n");
        status = 1;
    }
    else
    {
        std::fprintf(stderr, "skipped: needs an X display\n");
        status = 77;
    }
    return false;
}

bool PlayReplay(const ReplayScript& replay, const PlaybackOptions& options, std::ostream& out)
{
    // A replay's frames count its own frame time. Played at another, its input and its
    // expectations fall on the frames of the same game time.
    const FrameTime& own = replay.frameTime;
    const FrameTime& clock = options.frameTimeGiven ? options.frameTime : own;
    const bool remap = clock != own;
    // With run frames twice as long as the replay's, its frame 10 falls on run frame 5, and its
    // frame 11, which ends halfway through a run frame, on 6.
    const auto frameOf = [&](int ownFrame) { return remap ? clock.FrameEndingAtOrAfter(own.End(ownFrame)) : ownFrame; };

    ReplayGame game;
    game.SetPictures(options.pictures);
    game.SetFrameTime(clock);
    game.SetWholeFrames(options.wholeFrames.first, options.wholeFrames.second);
    std::string error;
    if (!game.Start(options.resRoot, options.scale, error))
    {
        out << "the game did not start: " << error << '\n';
        return false;
    }
    if (!replay.start.empty() && !game.StartAtLevel(replay.start, error))
    {
        out << error << '\n';
        return false;
    }
    if (!options.tracePath.empty() && !game.TraceTo(options.tracePath))
    {
        out << "cannot write the trace " << options.tracePath << '\n';
        return false;
    }
    if (remap)
    {
        out << "at the frame time " << clock.Text() << " in place of " << own.Text() << '\n';
    }

    // Converted once for the whole run, with an entry for every kind of expectation, so that the
    // indexes match those of replay.expectations.
    std::vector<int> stateFrames;
    for (const Expectation& e : replay.expectations)
    {
        stateFrames.push_back(frameOf(e.frame));
    }
    std::vector<std::string> failures;
    const int last = frameOf(replay.LastFrame());
    // Moves forward through the events and does not go back, so they must be in frame order: one
    // whose frame had passed would hold up those behind it.
    size_t next = 0;
    // Frames count from 1, so 0 means the program has not ended.
    int endedAt = 0;
    bool broken = false; // an invariant: what was expected later is not looked at
    std::vector<Tamrik::KeyCode> changed; // keys changed before this frame
    // Input held back a frame at another frame time may run past the replay's end.
    for (int frame = 1; frame <= last || (remap && next < replay.events.size()); ++frame)
    {
        changed.clear();
        for (; next < replay.events.size(); ++next)
        {
            const KeyEvent& e = replay.events[next];
            // Say run frames are twice as long, with a press in the replay's frame 2 and its
            // release in frame 3. Both are due when run frame 2 starts; the press goes in, the
            // release finds its key in changed and waits for run frame 3. The events behind it
            // wait too, which keeps their order.
            if (remap)
            {
                // Delivered before the first frame that starts at or after its time; a key
                // changes at most once before a frame, so a press is never lost in a long one.
                if (own.End(e.frame - 1) > clock.End(frame - 1) ||
                    std::find(changed.begin(), changed.end(), e.key) != changed.end())
                {
                    break;
                }
                changed.push_back(e.key);
            }
            else if (e.frame != frame)
            {
                break;
            }
            game.Key(e.key, e.pressed);
        }
        for (const auto& shot : options.shots)
        {
            // Asked for before the frame runs, since the request is for the next one.
            if (shot.first == frame)
            {
                game.ShotNextFrame(shot.second);
            }
        }
        if (options.beforeFrame)
        {
            options.beforeFrame(game);
        }
        if (!game.Frame())
        {
            break;
        }
        if (options.afterFrame)
        {
            options.afterFrame(game);
        }
        if (options.printEvery > 0 && frame % options.printEvery == 0)
        {
            out << game.View().Describe() << '\n';
        }
        for (size_t i = 0; i < replay.expectations.size(); ++i)
        {
            const Expectation& e = replay.expectations[i];
            // Tested after the frame has run, so the condition sees the state that frame left
            // behind.
            if (e.kind == Expectation::State && stateFrames[i] == frame && !e.condition.Holds(game.View()))
            {
                failures.push_back("line " + std::to_string(e.line) + ": \"" + e.condition.Text() +
                                   "\" does not hold at " + game.View().Describe());
            }
        }
        if (!game.Violation().empty())
        {
            // The text is stored before the picture is taken, as that runs the game one frame
            // further.
            failures.push_back(game.Violation());
            const std::string shot = game.ShootNextFrame(options.shotDir, "invariant-failed");
            if (!shot.empty())
            {
                failures.back() += "\n  the picture of the next frame is " + shot;
            }
            broken = true;
            break;
        }
        // Looked at after the state expectations, so those that fall on the program's last frame
        // are still tested.
        if (!game.Running())
        {
            endedAt = frame;
            break;
        }
    }

    bool quitExpected = false;
    for (const Expectation& e : replay.expectations)
    {
        if (broken)
        {
            break;
        }
        const std::string where = "line " + std::to_string(e.line) + ": ";
        switch (e.kind)
        {
        case Expectation::Win:
            CheckWin(game, replay.level, e.frame, failures, &own);
            break;
        case Expectation::Quit:
            quitExpected = true;
            // The program has to end, and close enough to the expected game time: going on past
            // the replay is a failure of its own.
            if (endedAt == 0)
            {
                failures.push_back(where + "the program was still running at frame " +
                                   std::to_string(game.FrameNumber()));
            }
            else if (std::string at; !Near(clock, endedAt, own, e.frame, at))
            {
                failures.push_back(where + "the program ended at " + at);
            }
            break;
        case Expectation::State:
            // A state due after the end was not reached by the loop, so it fails here. If the
            // program ended at frame 100, one expected at 150 is reported, while one at 80 has had
            // its test.
            if (endedAt != 0 && frameOf(e.frame) > endedAt)
            {
                failures.push_back(where + "the program ended at frame " + std::to_string(endedAt) + ", before \"" +
                                   e.condition.Text() + "\" at frame " + std::to_string(e.frame));
            }
            break;
        }
    }
    // An end needs a Quit expectation to allow it; after a broken invariant the question is
    // dropped, as the run was cut short.
    if (endedAt != 0 && !quitExpected && !broken)
    {
        failures.push_back("the program ended at frame " + std::to_string(endedAt) + " unexpectedly");
    }

    // The view is copied and the hash read before Finish shuts the systems down; the summary below
    // is printed from these.
    const GameView ending = game.View();
    const uint64_t hash = game.TraceHash();
    game.Finish(); // the entry's shut-down: every system's Shutdown, then deletion

    for (const std::string& failure : failures)
    {
        out << "FAILED: " << failure << '\n';
    }
    char hex[32];
    // Sixteen digits with leading zeros, so hashes line up; the cast makes the argument fit %llx
    // whatever type uint64_t is.
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(hash));
    out << (failures.empty() ? "passed" : "failed") << " after " << ending.frame << " frames, trace hash " << hex
        << '\n'
        << "last " << ending.Describe() << '\n';
    return failures.empty();
}

} // namespace Replay
