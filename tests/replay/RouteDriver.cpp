#include "tests/replay/RouteDriver.h"

#include "tests/replay/CatcherWatch.h"
#include "tests/replay/KeyNames.h"
#include "tests/replay/Playback.h"
#include "tests/replay/ReplayGame.h"

#include <algorithm>
#include <istream>
#include <ostream>

namespace Replay
{

namespace
{

// A route counts in standard frames of 1/60 s of game time, whatever the frame time.
// Frames a step may take by default before the driver gives up on it.
const long kDefaultLimit = 20 * kFramesPerSecond;
const long kMaxLimit = 600 * kFramesPerSecond;
// A tap holds its keys for this many frames (and for one at the least), then leaves them
// up as long.
const int kTapFrames = 2;
// A person acts this many frames after what he waits for first shows...
const int kReactionLeast = 12;
const int kReactionMost = 20;
// ...and holds a key this many frames longer or shorter than he means to.
const int kHoldSpread = 4;

// The person's own chances, drawn from the seed alone (splitmix64), the same everywhere.
class Chance
{
public:
    explicit Chance(uint64_t seed) : state_(seed) {}
    // A whole number from least to most.
    int Between(int least, int most)
    {
        state_ += 0x9E3779B97F4A7C15ull;
        uint64_t z = state_;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        z ^= z >> 31;
        return least + int(z % uint64_t(most - least + 1));
    }

private:
    uint64_t state_;
};

struct Step
{
    int line = 0;
    std::string text;
    std::vector<std::string> words;
};

class Driver
{
public:
    Driver(ReplayGame& game, const RouteOptions& options, std::ostream& out, ReplayScript& replay)
        : game_(game), options_(options), out_(out), replay_(replay), chance_(options.humanSeed)
    {
    }

    bool Run(const Step& step);
    const std::string& Failure() const { return failure_; }
    const CatcherWatch& Watch() const { return watch_; }

private:
    bool Fail(const std::string& why)
    {
        failure_ = why;
        return false;
    }
    bool Keys(const std::vector<std::string>& names, size_t from, size_t to, std::vector<Tamrik::KeyCode>& keys);
    void Send(const std::vector<Tamrik::KeyCode>& keys, bool pressed);
    // Runs one frame of the game; false once the program has ended or broke an invariant.
    bool OneFrame();
    // False, with the broken invariant as the failure, once one broke.
    bool Intact() { return game_.Violation().empty() || Fail(game_.Violation()); }
    // Runs frames for count standard frames of game time.
    bool Frames(int count);
    // The same for a hold, a tap or a wait: a person's is a little longer or shorter, never
    // under least.
    bool HeldFrames(int count, int least);
    // After what a step waited for has shown: a person's reaction time.
    bool React();
    // Runs frames until condition holds after one, at most limit of them.
    bool Until(const Condition& condition, long limit);
    // Reads "COND [within N]" from words[from].
    bool ReadUntil(const std::vector<std::string>& words, size_t from, Condition& condition, long& limit);

    ReplayGame& game_;
    const RouteOptions& options_;
    std::ostream& out_;
    ReplayScript& replay_;
    std::string failure_;
    CatcherWatch watch_;
    Chance chance_;
};

bool Driver::Keys(const std::vector<std::string>& names, size_t from, size_t to, std::vector<Tamrik::KeyCode>& keys)
{
    keys.clear();
    for (size_t i = from; i < to; ++i)
    {
        Tamrik::KeyCode key = 0;
        if (!KeyFromName(names[i], key))
        {
            return Fail("unknown key \"" + names[i] + "\"");
        }
        keys.push_back(key);
    }
    if (keys.empty())
    {
        return Fail("no key named");
    }
    return true;
}

void Driver::Send(const std::vector<Tamrik::KeyCode>& keys, bool pressed)
{
    if (!game_.Running())
    {
        return; // the program ended: nothing would ever read it
    }
    for (Tamrik::KeyCode key : keys)
    {
        const std::vector<Tamrik::KeyCode>& held = game_.HeldKeys();
        const bool isHeld = std::find(held.begin(), held.end(), key) != held.end();
        if (isHeld == pressed)
        {
            continue; // already so: nothing to send or record
        }
        game_.Key(key, pressed);
        KeyEvent event;
        event.frame = game_.FrameNumber() + 1;
        event.key = key;
        event.pressed = pressed;
        replay_.events.push_back(event);
    }
}

bool Driver::OneFrame()
{
    if (!game_.Frame())
    {
        return false;
    }
    watch_.Observe(game_.Systems(), game_.FrameNumber(),
                   float(CountsToSeconds(game_.GetFrameTime().Counts(game_.FrameNumber()))));
    if (options_.printEvery > 0 && game_.FrameNumber() % options_.printEvery == 0)
    {
        out_ << "  " << game_.View().Describe() << '\n';
    }
    return game_.Violation().empty();
}

// A program that ends stops the frames; the step is over, and the route must end with it.
bool Driver::Frames(int count)
{
    const uint64_t until = game_.View().clock + uint64_t(count) * FrameTime::kCountsPerTick;
    while (game_.View().clock < until && OneFrame())
    {
    }
    return Intact();
}

bool Driver::HeldFrames(int count, int least)
{
    if (options_.human)
    {
        count = std::max(least, count + chance_.Between(-kHoldSpread, kHoldSpread));
    }
    return Frames(count);
}

bool Driver::React()
{
    return !options_.human || Frames(chance_.Between(kReactionLeast, kReactionMost));
}

bool Driver::Until(const Condition& condition, long limit)
{
    const uint64_t until = game_.View().clock + uint64_t(limit) * FrameTime::kCountsPerTick;
    do
    {
        if (!OneFrame() && !Intact())
        {
            return false;
        }
        if (condition.Holds(game_.View()))
        {
            return true;
        }
        if (!game_.Running())
        {
            return Fail("the program ended at frame " + std::to_string(game_.FrameNumber()));
        }
    } while (game_.View().clock < until);
    return Fail("\"" + condition.Text() + "\" not reached within " + std::to_string(limit) + " frames");
}

bool Driver::ReadUntil(const std::vector<std::string>& words, size_t from, Condition& condition, long& limit)
{
    std::vector<std::string> part(words.begin() + long(from), words.end());
    limit = kDefaultLimit;
    if (part.size() >= 2 && part[part.size() - 2] == "within")
    {
        if (!ParseInt(part.back(), 1, kMaxLimit, limit))
        {
            return Fail("\"within\" takes a number of frames up to " + std::to_string(kMaxLimit));
        }
        part.resize(part.size() - 2);
    }
    std::string error;
    if (!condition.Parse(part, error))
    {
        return Fail(error);
    }
    return true;
}

bool Driver::Run(const Step& step)
{
    const std::vector<std::string>& w = step.words;
    const std::string& verb = w[0];
    std::vector<Tamrik::KeyCode> keys;
    long count = 0;
    if (!game_.Running() && verb != "until" && verb != "check" && verb != "level" && verb != "start")
    {
        return Fail("the program has already ended");
    }
    if (verb == "start")
    {
        if (w.size() != 2)
            return Fail("\"start\" takes one level file name");
        if (game_.FrameNumber() != 0 || !replay_.events.empty())
            return Fail("\"start\" comes before any frame is played");
        std::string error;
        if (!game_.StartAtLevel(w[1], error))
            return Fail(error);
        replay_.start = w[1];
        if (replay_.level.empty())
            replay_.level = w[1];
        return true;
    }
    if (verb == "level")
    {
        if (w.size() != 2)
            return Fail("\"level\" takes one level file name");
        replay_.level = w[1];
        return true;
    }
    if (verb == "wait")
    {
        if (w.size() != 2 || !ParseInt(w[1], 0, kMaxLimit, count))
            return Fail("\"wait\" takes a number of frames");
        return HeldFrames(int(count), 0);
    }
    if (verb == "tap")
    {
        if (!Keys(w, 1, w.size(), keys))
            return false;
        Send(keys, true);
        if (!HeldFrames(kTapFrames, 1))
            return false;
        Send(keys, false);
        return HeldFrames(kTapFrames, 1);
    }
    if (verb == "press" || verb == "release")
    {
        if (!Keys(w, 1, w.size(), keys))
            return false;
        Send(keys, verb == "press");
        return true;
    }
    if (verb == "hold")
    {
        size_t split = 1;
        while (split < w.size() && w[split] != "until" && w[split] != "for")
        {
            ++split;
        }
        if (split == w.size())
            return Fail("\"hold\" takes keys, then \"until\" and a condition or \"for\" and frames");
        if (!Keys(w, 1, split, keys))
            return false;
        if (w[split] == "for")
        {
            if (w.size() != split + 2 || !ParseInt(w[split + 1], 1, kMaxLimit, count))
                return Fail("\"for\" takes a number of frames");
            Send(keys, true);
            if (!HeldFrames(int(count), 1))
                return false;
            Send(keys, false);
            return true;
        }
        Condition condition;
        if (!ReadUntil(w, split + 1, condition, count))
            return false;
        if (condition.Holds(game_.View()))
        {
            out_ << "  (already so: nothing held)\n";
            return React();
        }
        Send(keys, true);
        if (!Until(condition, count) || !React())
            return false;
        Send(keys, false);
        return true;
    }
    if (verb == "until")
    {
        Condition condition;
        if (!ReadUntil(w, 1, condition, count))
            return false;
        return (condition.Holds(game_.View()) || Until(condition, count)) && React();
    }
    if (verb == "check")
    {
        Condition condition;
        std::string error;
        if (!condition.Parse(std::vector<std::string>(w.begin() + 1, w.end()), error))
            return Fail(error);
        if (!condition.Holds(game_.View()))
            return Fail("\"" + condition.Text() + "\" does not hold");
        Expectation e;
        e.kind = Expectation::State;
        e.frame = game_.FrameNumber();
        e.condition = condition;
        replay_.expectations.push_back(e);
        return true;
    }
    if (verb == "shot")
    {
        if (w.size() != 2 || w[1].find('/') != std::string::npos || w[1].find("..") != std::string::npos)
            return Fail("\"shot\" takes a plain file name (pictures go to the shot folder)");
        // Played as people, the pictures go only where they were asked for.
        if (!options_.human || !options_.shotDir.empty())
        {
            game_.ShotNextFrame((options_.shotDir.empty() ? std::string(".") : options_.shotDir) + "/" + w[1]);
        }
        OneFrame();
        return Intact();
    }
    if (verb == "end")
    {
        if (w.size() != 2 || !ParseInt(w[1], 0, kMaxLimit, count))
            return Fail("\"end\" takes a number of frames to run on");
        return Frames(int(count));
    }
    return Fail("unknown step \"" + verb + "\"");
}

} // namespace

bool DriveRoute(std::istream& in, const std::string& routeName, const RouteOptions& options, ReplayScript& replay,
                std::ostream& out)
{
    replay = ReplayScript();
    replay.comments.push_back(" Recorded from the route " + routeName + " (tests/replay/README.md tells how);");
    replay.comments.push_back(" re-record it, never edit by hand, when the level or the route changes.");

    // The whole route is read first, so a mistake in it shows before any play.
    std::vector<Step> steps;
    std::string line;
    int number = 0;
    bool header = true;
    while (std::getline(in, line))
    {
        ++number;
        Step step;
        step.line = number;
        step.words = SplitWords(line);
        if (step.words.empty())
        {
            const size_t hash = line.find('#');
            if (header && hash != std::string::npos)
            {
                replay.comments.push_back(line.substr(hash + 1));
            }
            continue;
        }
        header = false;
        for (const std::string& word : step.words)
        {
            step.text += (step.text.empty() ? "" : " ") + word;
        }
        steps.push_back(step);
    }

    ReplayGame game;
    game.SetFrameTime(options.frameTime);
    game.SetPictures(options.pictures);
    replay.frameTime = options.frameTime;
    std::string error;
    if (!game.Start(options.resRoot, options.scale, error))
    {
        out << "the game did not start: " << error << '\n';
        return false;
    }
    Driver driver(game, options, out, replay);
    for (const Step& step : steps)
    {
        if (!driver.Run(step))
        {
            out << routeName << ":" << step.line << ": cannot do \"" << step.text << "\": " << driver.Failure() << '\n'
                << "  at " << game.View().Describe() << '\n';
            if (!game.Violation().empty())
            {
                const std::string shot = game.ShootNextFrame(options.shotDir, "invariant-failed");
                if (!shot.empty())
                {
                    out << "  the picture of the next frame is " << shot << '\n';
                }
            }
            else if (!options.shotDir.empty() && game.Running())
            {
                const std::string shot = options.shotDir + "/failed-at-" + std::to_string(game.FrameNumber()) + ".png";
                game.ShotNextFrame(shot);
                game.Frame();
                out << "  the picture of the next frame is " << shot << '\n';
            }
            return false;
        }
        out << routeName << ":" << step.line << ": " << step.text << "\n  -> " << game.View().Describe() << '\n';
    }

    // How long each enemy and hazard was in view before it could reach the player.
    for (const CatcherReport& report : driver.Watch().Reports())
    {
        out << (report.reached && report.seen < kWarningSeconds ? "UNWARNED " : "warned ") << report.Describe()
            << '\n';
    }
    const CatchCost& dearest = driver.Watch().DearestCatch();
    out << (dearest.seconds > kCatchCostSeconds ? "TOO DEAR " : "dearest catch ") << dearest.Describe() << '\n';

    // What came of it is what the replay will expect.
    replay.end = game.FrameNumber();
    if (game.View().wins > 0)
    {
        std::vector<std::string> failures;
        CheckWin(game, replay.level, 0, failures);
        for (const std::string& failure : failures)
        {
            out << "the route's win does not pass the replay's checks: " << failure << '\n';
        }
        if (!failures.empty())
        {
            return false;
        }
        Expectation win;
        win.kind = Expectation::Win;
        win.frame = game.ViewAtWin().lastWinFrame;
        replay.expectations.push_back(win);
    }
    if (!game.Running())
    {
        Expectation quit;
        quit.kind = Expectation::Quit;
        quit.frame = game.FrameNumber();
        replay.expectations.push_back(quit);
    }
    game.Finish();
    return true;
}

} // namespace Replay
