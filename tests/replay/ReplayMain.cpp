// The replay runner: plays recorded input through the whole program, or records it from a
// route. tests/replay/README.md describes both files and how to record a level.
//
//   brellomar_replay run REPLAY [--res DIR] [--trace FILE] [--shot FRAME:FILE]... [--shots DIR] [--print N]
//                        [--scale N] [--pictures on|off|FIRST:LAST] [--frame-time TIME]
//   brellomar_replay record ROUTE REPLAY [--res DIR] [--shots DIR] [--print N] [--scale N]
//                           [--pictures on|off] [--frame-time TIME]
//   brellomar_replay human ROUTE [--seeds FIRST-LAST] [--need N] [--res DIR] [--shots DIR] [--print N]
//                          [--scale N] [--pictures on|off] [--frame-time TIME]
//   brellomar_replay random START... [--seeds FIRST-LAST] [--seconds N] [--res DIR] [--shots DIR]
//                           [--keep DIR] [--print N] [--scale N] [--pictures on|off]
//
// TIME is 1/60 (the standard), a fixed time such as 1/30 or 0.025, or random:SEED
// (FrameTime.h).
//
// "human" plays the route as a person would, once for every seed (random frame times, late
// reactions, uneven holds; RouteDriver.h; --frame-time puts other frame times in the place
// of the random ones), and passes when at least N of them (all by default) get through it.
//
// "random" plays seeded random keys at random frame times (RandomPlay.h) for N seconds of
// game time (30 by default) per seed and START, a level of the list (level-3.map) or
// "menu" (the main menu), and fails at the first broken invariant, with the seed and a
// replay of the failing run in the --keep folder (TMPDIR by default).
//
// Exit status: 0 passed (or recorded), 1 failed, 2 wrong use, 77 skipped (no X display
// outside CI).
#include "tests/replay/Playback.h"
#include "tests/replay/RandomPlay.h"
#include "tests/replay/ReplayFile.h"
#include "tests/replay/RouteDriver.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace
{

int Usage()
{
    std::cerr << "use: brellomar_replay run REPLAY [--res DIR] [--trace FILE] [--shot FRAME:FILE]... [--shots DIR]"
                 " [--print N] [--scale N] [--pictures on|off|FIRST:LAST] [--frame-time TIME]\n"
                 "     brellomar_replay record ROUTE REPLAY [--res DIR] [--shots DIR] [--print N] [--scale N]"
                 " [--pictures on|off] [--frame-time TIME]\n"
                 "     brellomar_replay human ROUTE [--seeds FIRST-LAST] [--need N] [--res DIR] [--shots DIR]"
                 " [--print N] [--scale N] [--pictures on|off] [--frame-time TIME]\n"
                 "     brellomar_replay random START... [--seeds FIRST-LAST] [--seconds N] [--res DIR] [--shots DIR]"
                 " [--keep DIR] [--print N] [--scale N] [--pictures on|off]\n"
                 "START: a level of the list (level-3.map) or menu\n"
                 "TIME: 1/60 (the standard), a fixed time such as 1/30 or 0.025 s, or random:SEED\n";
    return 2;
}

// Plays the route once per seed as a person would; true when enough got through.
// Each seed's frame times are random:SEED unless frameTimeGiven.
bool PlayAsPeople(const std::string& routePath, const Replay::RouteOptions& base, bool frameTimeGiven, long first,
                  long last, long need)
{
    long won = 0;
    std::string lost;
    for (long seed = first; seed <= last; ++seed)
    {
        std::ifstream in(routePath);
        Replay::RouteOptions options = base;
        options.human = true;
        options.humanSeed = uint64_t(seed);
        std::string error;
        if (!frameTimeGiven && !Replay::FrameTime::Parse("random:" + std::to_string(seed), options.frameTime, error))
        {
            std::cerr << error << '\n';
            return false;
        }
        std::ostringstream log;
        Replay::ReplayScript replay;
        const bool through = Replay::DriveRoute(in, routePath, options, replay, log);
        if (options.printEvery > 0)
        {
            std::cout << log.str();
        }
        std::cout << "seed " << seed << ": " << (through ? "through" : "lost");
        if (through)
        {
            ++won;
            std::cout << " after " << replay.end << " frames\n";
            continue;
        }
        lost += (lost.empty() ? "" : " ") + std::to_string(seed);
        std::cout << '\n';
        // The step it failed at, the state and the picture.
        std::istringstream lines(log.str());
        std::string line;
        bool failing = false;
        while (std::getline(lines, line))
        {
            failing = failing || line.find(": cannot do ") != std::string::npos ||
                      line.find("the route's win does not pass") != std::string::npos ||
                      line.find("the game did not start") != std::string::npos;
            if (failing)
            {
                std::cout << "  " << line << '\n';
            }
        }
    }
    const long seeds = last - first + 1;
    std::cout << won << " of " << seeds << " seeds got through " << routePath << " (" << need << " needed)"
              << (lost.empty() ? "" : "; lost: " + lost) << '\n';
    return won >= need;
}

// Plays seeds first to last from every start; true when all passed.
int PlayRandomSeeds(int argc, char** argv)
{
    std::vector<std::string> starts;
    int i = 2;
    for (; i < argc && std::string(argv[i]).rfind("--", 0) != 0; ++i)
    {
        starts.push_back(argv[i] == std::string("menu") ? std::string() : std::string(argv[i]));
    }
    if (starts.empty())
    {
        return Usage();
    }
    long first = 1, last = 1, number = 0;
    Replay::RandomPlayOptions options;
    for (; i < argc; i += 2)
    {
        const std::string option = argv[i];
        if (i + 1 >= argc)
        {
            return Usage();
        }
        const std::string value = argv[i + 1];
        if (option == "--seeds" && Replay::ParseSeeds(value, first, last))
        {
        }
        else if (option == "--seconds" && Replay::ParseInt(value, 1, 24L * 3600L, number))
        {
            options.seconds = uint64_t(number);
        }
        else if (option == "--res")
        {
            options.resRoot = value;
        }
        else if (option == "--shots")
        {
            options.shotDir = value;
        }
        else if (option == "--keep")
        {
            options.keepDir = value;
        }
        else if (option == "--print" && Replay::ParseInt(value, 1, 1000000, number))
        {
            options.printEvery = int(number);
        }
        else if (option == "--scale" && Replay::ParseInt(value, 1, 8, number))
        {
            options.scale = int(number);
        }
        else if (option == "--pictures" && (value == "on" || value == "off"))
        {
            options.pictures = value == "on";
        }
        else
        {
            return Usage();
        }
    }
    int status = 0;
    if (!Replay::HaveDisplay(status))
    {
        return status;
    }
    long failed = 0, frames = 0;
    uint64_t counts = 0;
    for (const std::string& start : starts)
    {
        for (long seed = first; seed <= last; ++seed)
        {
            options.start = start;
            Replay::RandomPlayResult result;
            if (!Replay::PlayRandom(uint64_t(seed), options, result, std::cout))
            {
                ++failed;
            }
            std::cout.flush();
            frames += result.frames;
            counts += result.counts;
        }
    }
    std::printf("%ld of %ld seeds failed; %ld frames, %.1f s of game time\n", failed,
                long(starts.size()) * (last - first + 1), frames, Replay::CountsToSeconds(counts));
    return failed == 0 ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3)
    {
        return Usage();
    }
    const std::string mode = argv[1];
    if (mode == "random")
    {
        return PlayRandomSeeds(argc, argv);
    }
    const int files = mode == "record" ? 2 : 1;
    if ((mode != "run" && mode != "record" && mode != "human") || argc < 2 + files)
    {
        return Usage();
    }
    long firstSeed = 1;
    long lastSeed = 1;
    long need = -1;
    Replay::PlaybackOptions play;
    Replay::RouteOptions route;
    for (int i = 2 + files; i < argc; ++i)
    {
        const std::string option = argv[i];
        if (i + 1 >= argc)
        {
            return Usage();
        }
        const std::string value = argv[++i];
        long number = 0;
        long last = 0;
        if (option == "--res")
        {
            play.resRoot = route.resRoot = value;
        }
        else if (option == "--trace" && mode == "run")
        {
            play.tracePath = value;
        }
        else if (option == "--seeds" && mode == "human" && Replay::ParseSeeds(value, firstSeed, lastSeed))
        {
        }
        else if (option == "--need" && mode == "human" && Replay::ParseInt(value, 0, 1000000000, number))
        {
            need = number;
        }
        else if (option == "--shots")
        {
            play.shotDir = route.shotDir = value;
        }
        else if (option == "--scale" && Replay::ParseInt(value, 1, 8, number))
        {
            play.scale = route.scale = int(number);
        }
        else if (option == "--pictures" && (value == "on" || value == "off"))
        {
            play.pictures = route.pictures = value == "on";
        }
        else if (option == "--frame-time")
        {
            std::string error;
            if (!Replay::FrameTime::Parse(value, play.frameTime, error))
            {
                std::cerr << error << '\n';
                return Usage();
            }
            route.frameTime = play.frameTime;
            play.frameTimeGiven = true;
        }
        else if (option == "--pictures" && mode == "run" && value.find(':') != std::string::npos &&
                 Replay::ParseInt(value.substr(0, value.find(':')), 1, 100000000, number) &&
                 Replay::ParseInt(value.substr(value.find(':') + 1), number, 100000000, last))
        {
            // Off, but for the frames first to last, which are drawn whole.
            play.pictures = false;
            play.wholeFrames = {int(number), int(last)};
        }
        else if (option == "--print" && Replay::ParseInt(value, 1, 1000000, number))
        {
            play.printEvery = route.printEvery = int(number);
        }
        else if (option == "--shot" && mode == "run" && value.find(':') != std::string::npos &&
                 Replay::ParseInt(value.substr(0, value.find(':')), 1, 100000000, number))
        {
            play.shots.push_back({int(number), value.substr(value.find(':') + 1)});
        }
        else
        {
            return Usage();
        }
    }

    std::ifstream in(argv[2]);
    if (!in)
    {
        std::cerr << "cannot read " << argv[2] << '\n';
        return 2;
    }
    int status = 0;
    if (!Replay::HaveDisplay(status))
    {
        return status;
    }

    if (mode == "run")
    {
        Replay::ReplayScript replay;
        std::string error;
        if (!Replay::ParseReplay(in, replay, error))
        {
            std::cerr << argv[2] << ": " << error << '\n';
            return 2;
        }
        std::cout << "playing " << argv[2] << '\n';
        return Replay::PlayReplay(replay, play, std::cout) ? 0 : 1;
    }

    if (mode == "human")
    {
        return PlayAsPeople(argv[2], route, play.frameTimeGiven, firstSeed, lastSeed,
                            need < 0 ? lastSeed - firstSeed + 1 : need)
                   ? 0
                   : 1;
    }

    Replay::ReplayScript replay;
    if (!Replay::DriveRoute(in, argv[2], route, replay, std::cout))
    {
        return 1;
    }
    std::ostringstream text;
    Replay::WriteReplay(text, replay);
    std::ofstream out(argv[3], std::ios::trunc);
    out << text.str();
    if (!out)
    {
        std::cerr << "cannot write " << argv[3] << '\n';
        return 1;
    }
    std::cout << "wrote " << argv[3] << " (" << replay.events.size() << " key events, " << replay.end << " frames)\n";
    return 0;
}
