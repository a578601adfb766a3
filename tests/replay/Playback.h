#pragma once

// Plays a replay open-loop and checks what it expects, from the game's own state.
#include "tests/replay/ReplayFile.h"

#include <functional>
#include <iosfwd>
#include <string>
#include <utility>
#include <vector>

namespace Replay
{

class ReplayGame;

struct PlaybackOptions
{
    std::string resRoot;                            // the folder that holds res/
    std::string tracePath;                          // every frame's state line, when set
    std::vector<std::pair<int, std::string>> shots; // pictures: after frame, into file
    std::string shotDir;                            // the picture of a broken invariant; empty: TMPDIR
    int printEvery = 0;                             // frames between state lines; 0: none
    int scale = 1;                                  // of the window; 0: as the res tree says
    bool pictures = true;                           // false: frames are drawn clipped away
    std::pair<int, int> wholeFrames{1, 0};          // with pictures off, frames still drawn whole
    std::function<void(const ReplayGame&)> beforeFrame; // called just before every frame runs, its input given
    std::function<void(const ReplayGame&)> afterFrame;  // called after every frame, when set
    // The run's frame time in place of the replay's own; its input and expectations then
    // fall on the frames of the same game time.
    bool frameTimeGiven = false;
    FrameTime frameTime;
};

// Whether there is an X display to play on. Without one, says so on stderr and sets the
// status a program ends with: 1 in CI (CI must not pass unseen), 77 (skipped) by hand.
bool HaveDisplay(int& status);

// Plays replay; prints what failed and a summary to out. True when every expectation held.
bool PlayReplay(const ReplayScript& replay, const PlaybackOptions& options, std::ostream& out);

// The checks of a won level, on a game that has just played one: the win came at about
// the game time of expectedFrame (0: any) of the clock recordedAt (null: the game's own),
// with every coin and arti-fact, uncaught, on level (empty: any), the win scene was shown,
// and the save file holds the level complete and perfect with the counts of its header.
// Appends a line per failure.
void CheckWin(const ReplayGame& game, const std::string& level, int expectedFrame, std::vector<std::string>& failures,
              const FrameTime* recordedAt = nullptr);

} // namespace Replay
