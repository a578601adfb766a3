#include "tests/replay/RandomPlay.h"

#include "tests/replay/KeyNames.h"
#include "tests/replay/ReplayGame.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <ostream>
#include <thread>

namespace Replay
{

namespace
{

using namespace Tamrik;

// How often each key comes up: the arrows steer both the menus and the player, the
// letters only the player (and Z and X confirm); Return and Escape come up every few
// seconds, so play leaves levels and menus now and then without living in the pause menu.
struct WeightedKey
{
    KeyCode key;
    unsigned weight;
};
const WeightedKey kKeys[] = {
    {kKeyLeft, 20}, {kKeyRight, 20}, {kKeyUp, 20}, {kKeyDown, 20}, {'a', 6},  {'d', 6},
    {'w', 6},       {'s', 6},        {'z', 10},    {'x', 6},       {kKeyReturn, 6}, {kKeyEscape, 3},
    {']', 1},       {kKeyF12, 1},
};

uint64_t Mix(uint64_t x)
{
    x += 0x9e3779b97f4a7c15ull;
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ull;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebull;
    return x ^ (x >> 31);
}

std::string TempFolder(const std::string& folder)
{
    if (!folder.empty())
    {
        return folder;
    }
    const char* tmp = std::getenv("TMPDIR");
    return tmp != nullptr && tmp[0] == '/' ? tmp : "/tmp";
}

// A run that makes no frame for this long of the wall clock hangs (inside a library call,
// where no stop request reaches it): the watch says where, and ends the process, so the
// replay written so far is what plays it again.
const int kHangSeconds = 60;

class HangWatch
{
public:
    HangWatch() : thread_([this] { Watch(); }) {}
    ~HangWatch()
    {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            done_ = true;
        }
        wake_.notify_all();
        thread_.join();
    }
    // Called before every frame with what to say should it never end.
    void Frame(const std::string& what)
    {
        std::lock_guard<std::mutex> lock(mutex_);
        what_ = what;
        last_ = std::chrono::steady_clock::now();
    }

private:
    void Watch()
    {
        std::unique_lock<std::mutex> lock(mutex_);
        while (!done_)
        {
            wake_.wait_for(lock, std::chrono::seconds(1));
            if (!done_ && !what_.empty() && std::chrono::steady_clock::now() - last_ > std::chrono::seconds(kHangSeconds))
            {
                std::fprintf(stderr, "%s: no frame has ended for %d s, the program hangs\n", what_.c_str(),
                             kHangSeconds);
                std::fflush(nullptr);
                std::_Exit(1);
            }
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    bool done_ = false;
    std::string what_;
    std::chrono::steady_clock::time_point last_;
    std::thread thread_;
};

} // namespace

const std::vector<KeyCode>& RandomPlayKeys()
{
    static const std::vector<KeyCode> keys = [] {
        std::vector<KeyCode> all;
        for (const WeightedKey& k : kKeys)
        {
            all.push_back(k.key);
        }
        return all;
    }();
    return keys;
}

RandomKeys::RandomKeys(uint64_t seed) : state_(Mix(seed ^ 0x5eedull))
{
    nextPress_ = Below(kLongestGap);
}

uint64_t RandomKeys::Next()
{
    state_ += 0x9e3779b97f4a7c15ull;
    uint64_t z = state_;
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}

uint64_t RandomKeys::Below(uint64_t n)
{
    return n == 0 ? 0 : Next() % n;
}

uint64_t RandomKeys::Hold()
{
    // As many holds in each doubling from 1/240 s up to 2 s, so taps and long holds both
    // come up often: the doubling first, then evenly within it.
    int doublings = 0;
    while ((kShortestHold << (doublings + 1)) < kLongestHold)
    {
        ++doublings;
    }
    const uint64_t low = kShortestHold << Below(uint64_t(doublings) + 1);
    const uint64_t high = std::min(low * 2, kLongestHold);
    return low + Below(high - low + 1);
}

KeyCode RandomKeys::PickKey()
{
    // Play leans one way for a few seconds at a time, so the player also gets away from
    // where a level starts: while it leans, one key in three walks that way.
    if (lean_ != 0 && Below(3) == 0)
    {
        const bool arrow = Below(4) != 0;
        return lean_ > 0 ? (arrow ? kKeyRight : KeyCode('d')) : (arrow ? kKeyLeft : KeyCode('a'));
    }
    unsigned total = 0;
    for (const WeightedKey& k : kKeys)
    {
        total += k.weight;
    }
    unsigned pick = unsigned(Below(total));
    for (const WeightedKey& k : kKeys)
    {
        if (pick < k.weight)
        {
            return k.key;
        }
        pick -= k.weight;
    }
    return kKeys[0].key;
}

void RandomKeys::Before(uint64_t now, std::vector<std::pair<KeyCode, bool>>& changes)
{
    const size_t first = changes.size();
    const auto changed = [&](KeyCode key) {
        return std::any_of(changes.begin() + long(first), changes.end(),
                           [key](const std::pair<KeyCode, bool>& c) { return c.first == key; });
    };
    for (auto it = held_.begin(); it != held_.end();)
    {
        if (it->until <= now)
        {
            changes.push_back({it->key, false});
            it = held_.erase(it);
        }
        else
        {
            ++it;
        }
    }
    while (leanUntil_ <= now)
    {
        lean_ = int(Below(3)) - 1;
        leanUntil_ += kLeanTime + Below(kLeanTime);
    }
    while (nextPress_ <= now)
    {
        // One press in five comes with one or two more keys in the same frame.
        const int keys = Below(5) == 0 ? 2 + int(Below(2)) : 1;
        for (int i = 0; i < keys; ++i)
        {
            const KeyCode key = PickKey();
            const bool held = std::any_of(held_.begin(), held_.end(), [key](const Held& h) { return h.key == key; });
            const uint64_t hold = Hold();
            if (!held && !changed(key))
            {
                changes.push_back({key, true});
                held_.push_back({key, now + hold});
            }
        }
        nextPress_ += 1 + Below(kLongestGap);
    }
}

std::string RandomReplayName(uint64_t seed, const std::string& start)
{
    std::string stem = start.empty() ? "menu" : start;
    const size_t dot = stem.rfind('.');
    if (dot != std::string::npos && dot > 0)
    {
        stem = stem.substr(0, dot);
    }
    return "random-" + stem + "-seed" + std::to_string(seed) + ".replay";
}

bool PlayRandom(uint64_t seed, const RandomPlayOptions& options, RandomPlayResult& result, std::ostream& out)
{
    result = RandomPlayResult();
    const uint64_t budget = options.seconds * FrameTime::kCountsPerSecond;
    const std::string where = options.start.empty() ? "the main menu" : options.start;
    const std::string path = TempFolder(options.keepDir) + "/" + RandomReplayName(seed, options.start);
    uint64_t startHash = 1469598103934665603ull;
    for (char c : options.start)
    {
        startHash = (startHash ^ uint64_t(static_cast<unsigned char>(c))) * 1099511628211ull;
    }
    while (result.counts < budget)
    {
        ++result.runs;
        // Each run of a seed has frame times and keys of its own, drawn from the seed, the
        // start and the run's number (an 18-digit seed, which FrameTime reads).
        const uint64_t runSeed =
            Mix(seed * 1000003ull + uint64_t(result.runs) + startHash) % 1000000000000000000ull;
        ReplayScript script;
        std::string error;
        if (!FrameTime::Parse("random:" + std::to_string(runSeed), script.frameTime, error))
        {
            out << error << '\n';
            return false;
        }
        script.comments.push_back(" Random play: seed " + std::to_string(seed) + ", run " +
                                  std::to_string(result.runs) + ", from " + where + ".");
        script.start = options.start;
        const FrameTime& clock = script.frameTime;
        script.end = clock.FrameEndingAtOrAfter(budget - result.counts);

        ReplayGame game;
        game.SetPictures(options.pictures);
        game.SetFrameTime(clock);
        if (!game.Start(options.resRoot, options.scale, error))
        {
            out << "the game did not start: " << error << '\n';
            return false;
        }
        if (!options.start.empty() && !game.StartAtLevel(options.start, error))
        {
            out << error << '\n';
            return false;
        }
        // The input goes down as it is sent, so a run that kills the program leaves the
        // replay of what it got; a run that passes takes it away again.
        std::ofstream journal(path, std::ios::trunc);
        WriteReplay(journal, script);
        journal << '\n';
        journal.flush();

        RandomKeys keys(runSeed);
        HangWatch watch;
        const std::string hangText = "seed " + std::to_string(seed) + " from " + where + ", run " +
                                     std::to_string(result.runs) + " (its replay is " + path + "), frame ";
        std::vector<std::pair<KeyCode, bool>> changes;
        int frame = 0;
        bool quit = false;
        for (frame = 1; frame <= script.end; ++frame)
        {
            changes.clear();
            keys.Before(clock.End(frame - 1), changes);
            for (const auto& change : changes)
            {
                game.Key(change.first, change.second);
                script.events.push_back({frame, change.first, change.second});
                journal << frame << (change.second ? " press " : " release ") << KeyName(change.first) << '\n';
            }
            if (!changes.empty())
            {
                journal.flush();
            }
            watch.Frame(hangText + std::to_string(frame));
            if (!game.Frame())
            {
                quit = true;
                --frame;
                break;
            }
            if (options.printEvery > 0 && frame % options.printEvery == 0)
            {
                out << game.View().Describe() << '\n';
            }
            if (!game.Violation().empty())
            {
                result.failure = game.Violation();
                const std::string shot = game.ShootNextFrame(options.shotDir, "invariant-failed");
                if (!shot.empty())
                {
                    result.failure += "\n  the picture of the next frame is " + shot;
                }
                break;
            }
            if (!game.Running())
            {
                quit = true;
                break;
            }
        }
        const int played = std::min(frame, script.end);
        result.frames += played;
        result.counts += clock.End(played);
        if (quit)
        {
            Expectation e;
            e.kind = Expectation::Quit;
            e.frame = played;
            script.expectations.push_back(e);
        }
        script.end = played;
        result.lastTraceHash = game.TraceHash();
        game.Finish();
        journal.close();
        result.lastRun = script;

        if (!result.failure.empty())
        {
            std::ofstream kept(path, std::ios::trunc);
            WriteReplay(kept, script);
            result.replayPath = kept ? path : std::string();
            out << "seed " << seed << " from " << where << ": FAILED in run " << result.runs << " at frame "
                << played << " (frame time " << clock.Text() << ")\n  " << result.failure << '\n';
            out << "  the replay of the run is "
                << (result.replayPath.empty() ? "not written (cannot write " + path + ")" : result.replayPath) << '\n';
            return false;
        }
        std::remove(path.c_str());
    }
    result.passed = true;
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%.1f", CountsToSeconds(result.counts));
    out << "seed " << seed << " from " << where << ": passed, " << result.frames << " frames, " << seconds
        << " s of game time in " << result.runs << (result.runs == 1 ? " run" : " runs") << '\n';
    return true;
}

} // namespace Replay
