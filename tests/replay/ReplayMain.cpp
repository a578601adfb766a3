// The replay runner: plays recorded input through the whole program, or records it from a
// route. tests/replay/README.md describes both files and how to record a level.
//
//   brellomar_replay run REPLAY [--res DIR] [--trace FILE] [--shot FRAME:FILE]... [--print N] [--scale N]
//                        [--pictures on|off] [--frame-time TIME]
//   brellomar_replay record ROUTE REPLAY [--res DIR] [--shots DIR] [--print N] [--scale N]
//                           [--pictures on|off] [--frame-time TIME]
//
// TIME is 1/60 (the standard), a fixed time such as 1/30 or 0.025, or random:SEED
// (FrameTime.h).
//
// Exit status: 0 passed (or recorded), 1 failed, 2 wrong use, 77 skipped (no X display
// outside CI).
#include "tests/replay/Playback.h"
#include "tests/replay/ReplayFile.h"
#include "tests/replay/RouteDriver.h"

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

namespace
{

int Usage()
{
    std::cerr << "use: brellomar_replay run REPLAY [--res DIR] [--trace FILE] [--shot FRAME:FILE]... [--print N]"
                 " [--scale N] [--pictures on|off] [--frame-time TIME]\n"
                 "     brellomar_replay record ROUTE REPLAY [--res DIR] [--shots DIR] [--print N] [--scale N]"
                 " [--pictures on|off] [--frame-time TIME]\n"
                 "TIME: 1/60 (the standard), a fixed time such as 1/30 or 0.025 s, or random:SEED\n";
    return 2;
}

bool HaveDisplay(int& status)
{
    const char* display = std::getenv("DISPLAY");
    if (display != nullptr && display[0] != '\0')
    {
        return true;
    }
    if (std::getenv("CI") != nullptr)
    {
        std::cerr << "CI runs need an X display (scripts/test.sh starts Xvfb)\n";
        status = 1;
    }
    else
    {
        std::cerr << "skipped: needs an X display\n";
        status = 77;
    }
    return false;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3)
    {
        return Usage();
    }
    const std::string mode = argv[1];
    const int files = mode == "record" ? 2 : 1;
    if ((mode != "run" && mode != "record") || argc < 2 + files)
    {
        return Usage();
    }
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
        if (option == "--res")
        {
            play.resRoot = route.resRoot = value;
        }
        else if (option == "--trace" && mode == "run")
        {
            play.tracePath = value;
        }
        else if (option == "--shots" && mode == "record")
        {
            route.shotDir = value;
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
    if (!HaveDisplay(status))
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
