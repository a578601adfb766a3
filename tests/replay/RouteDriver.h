#pragma once

// Records a replay from a route: a short script of intentions that the driver turns into
// key presses, closed-loop against the game's state, while it writes down every key event
// it sends. The replay it writes is plain input that runs open-loop, at the frame time it
// was recorded at. A route counts its frames in standard frames of 1/60 s of game time,
// so it plays the same way at any frame time. The route form is described in
// tests/replay/README.md.
#include "tests/replay/ReplayFile.h"

#include <cstdint>

#include <iosfwd>
#include <string>

namespace Replay
{

struct RouteOptions
{
    std::string resRoot;  // the folder that holds res/
    std::string shotDir;  // where "shot" pictures go (relative names only)
    int printEvery = 0;   // frames between state lines; 0: only after each step
    int scale = 1;        // of the window; 0: as the res tree says
    FrameTime frameTime;  // of the run, written into the replay
    bool pictures = true; // false: frames are drawn clipped away (shots still whole)
    // Played as a person plays, drawn from the seed: every step that waits for a condition
    // acts 12 to 20 frames (200 to 330 ms) after it first holds, and every hold, tap and
    // wait lasts up to 4 frames more or less than the route says. Give it random frame
    // times as well (random:SEED).
    bool human = false;
    uint64_t humanSeed = 0;
};

// Drives the game along the route read from in (named routeName in messages) and fills
// replay with what was sent and what came of it. False, with the step that could not be
// done and the game's state, printed to out, when the route cannot be driven.
bool DriveRoute(std::istream& in, const std::string& routeName, const RouteOptions& options, ReplayScript& replay,
                std::ostream& out);

} // namespace Replay
