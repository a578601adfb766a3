#include "tests/replay/Playback.h"

#include "tests/replay/ReplayGame.h"

#include <cstdio>
#include <cstdlib>
#include <ostream>

namespace Replay
{

namespace
{
std::string Near(int frame, int expected)
{
    return "frame " + std::to_string(frame) + " (recorded at " + std::to_string(expected) + ", at most " +
           std::to_string(kFrameTolerance) + " frames away)";
}
} // namespace

void CheckWin(const ReplayGame& game, const std::string& level, int expectedFrame, std::vector<std::string>& failures)
{
    const GameView& v = game.ViewAtWin();
    if (game.View().wins == 0)
    {
        failures.push_back("the level was never won");
        return;
    }
    if (game.View().wins > 1)
    {
        failures.push_back("the level was won " + std::to_string(game.View().wins) + " times");
    }
    if (expectedFrame > 0 && std::abs(v.lastWinFrame - expectedFrame) > kFrameTolerance)
    {
        failures.push_back("the win came at " + Near(v.lastWinFrame, expectedFrame));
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

bool PlayReplay(const ReplayScript& replay, const PlaybackOptions& options, std::ostream& out)
{
    ReplayGame game;
    game.SetPictures(options.pictures);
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

    std::vector<std::string> failures;
    const int last = replay.LastFrame();
    size_t next = 0;
    int endedAt = 0;
    for (int frame = 1; frame <= last; ++frame)
    {
        for (; next < replay.events.size() && replay.events[next].frame == frame; ++next)
        {
            game.Key(replay.events[next].key, replay.events[next].pressed);
        }
        for (const auto& shot : options.shots)
        {
            if (shot.first == frame)
            {
                game.ShotNextFrame(shot.second);
            }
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
        for (const Expectation& e : replay.expectations)
        {
            if (e.kind == Expectation::State && e.frame == frame && !e.condition.Holds(game.View()))
            {
                failures.push_back("line " + std::to_string(e.line) + ": \"" + e.condition.Text() +
                                   "\" does not hold at " + game.View().Describe());
            }
        }
        if (!game.Running())
        {
            endedAt = frame;
            break;
        }
    }

    bool quitExpected = false;
    for (const Expectation& e : replay.expectations)
    {
        const std::string where = "line " + std::to_string(e.line) + ": ";
        switch (e.kind)
        {
        case Expectation::Win:
            CheckWin(game, replay.level, e.frame, failures);
            break;
        case Expectation::Quit:
            quitExpected = true;
            if (endedAt == 0)
            {
                failures.push_back(where + "the program was still running at frame " +
                                   std::to_string(game.FrameNumber()));
            }
            else if (std::abs(endedAt - e.frame) > kFrameTolerance)
            {
                failures.push_back(where + "the program ended at " + Near(endedAt, e.frame));
            }
            break;
        case Expectation::State:
            if (endedAt != 0 && e.frame > endedAt)
            {
                failures.push_back(where + "the program ended at frame " + std::to_string(endedAt) + ", before \"" +
                                   e.condition.Text() + "\" at frame " + std::to_string(e.frame));
            }
            break;
        }
    }
    if (endedAt != 0 && !quitExpected)
    {
        failures.push_back("the program ended at frame " + std::to_string(endedAt) + " unexpectedly");
    }

    const GameView ending = game.View();
    const uint64_t hash = game.TraceHash();
    game.Finish(); // the entry's shut-down: every system's Shutdown, then deletion

    for (const std::string& failure : failures)
    {
        out << "FAILED: " << failure << '\n';
    }
    char hex[32];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(hash));
    out << (failures.empty() ? "passed" : "failed") << " after " << ending.frame << " frames, trace hash " << hex
        << '\n'
        << "last " << ending.Describe() << '\n';
    return failures.empty();
}

} // namespace Replay
