#pragma once

// Random play: the whole program driven by seeded random keys at seeded random frame
// times, with the invariants (Invariants.h) after every frame. A key is pressed every so
// often, now and then several in one frame, and held for one frame to 2 s; menus and
// levels alike get them, so play wanders from a level into the pause menu, the main menu,
// the level select and back. When the program ends (the main menu's Quit) a fresh run
// begins from the same place until the seed's game time is played. A failing run is
// written down as a replay that plays it again.
#include "engine/core/KeyCode.h"
#include "tests/replay/FrameTime.h"
#include "tests/replay/ReplayFile.h"

#include <cstdint>
#include <iosfwd>
#include <string>
#include <utility>
#include <vector>

namespace Replay
{

// The keys random play presses: every keyboard key the game and its menus read, but F10,
// whose only work is to hide the UI, which the invariants count as a lock.
const std::vector<Tamrik::KeyCode>& RandomPlayKeys();

// Seeded random key changes on the game's clock (FrameTime counts).
class RandomKeys
{
public:
    // From the shortest frame a run has, so a hold of one frame comes up at any frame time.
    static constexpr uint64_t kShortestHold = FrameTime::kCountsPerSecond / 240; // 1/240 s
    static constexpr uint64_t kLongestHold = 2 * FrameTime::kCountsPerSecond; // 2 s
    static constexpr uint64_t kLongestGap = FrameTime::kCountsPerSecond / 2;  // between presses
    static constexpr uint64_t kLeanTime = 4 * FrameTime::kCountsPerSecond;    // 4 to 8 s a lean

    explicit RandomKeys(uint64_t seed);

    // The key changes to deliver before a frame that starts at the clock now: the releases
    // of the holds that have run out, then the presses that are due. A key changes at most
    // once before a frame, and a key pressed is let go before a later frame, so every
    // hold lasts at least a frame.
    void Before(uint64_t now, std::vector<std::pair<Tamrik::KeyCode, bool>>& changes);

private:
    uint64_t Next();
    uint64_t Below(uint64_t n);
    uint64_t Hold();
    Tamrik::KeyCode PickKey();

    struct Held
    {
        Tamrik::KeyCode key;
        uint64_t until;
    };
    uint64_t state_;
    uint64_t nextPress_ = 0;
    int lean_ = 0; // -1 left, 1 right, 0 neither
    uint64_t leanUntil_ = 0;
    std::vector<Held> held_;
};

struct RandomPlayOptions
{
    std::string resRoot;     // the folder that holds res/
    std::string start;       // the level whose level-start scene play begins at; empty: the main menu
    uint64_t seconds = 30;   // game time to play
    bool pictures = false;   // false: frames are drawn clipped away
    int scale = 1;           // of the window
    std::string shotDir;     // the picture of a failure; empty: TMPDIR
    std::string keepDir;     // the replay of a failing run; empty: TMPDIR
    int printEvery = 0;      // frames between state lines; 0: none
};

struct RandomPlayResult
{
    bool passed = false;
    int runs = 0;              // programs started (a run ends early when the game quits)
    long frames = 0;           // frames played in all
    uint64_t counts = 0;       // game time played in all
    std::string failure;       // the invariant that broke, with its frame and state
    std::string replayPath;    // the replay written of the failing run
    ReplayScript lastRun;      // the input of the last run, as a replay
    uint64_t lastTraceHash = 0; // its trace's hash (ReplayGame::TraceHash)
};

// The replay's file name for a seed and a start: random-level-3-seed12.replay.
std::string RandomReplayName(uint64_t seed, const std::string& start);

// Plays seed; prints a line for it (and the failure) to out. True when every frame held.
bool PlayRandom(uint64_t seed, const RandomPlayOptions& options, RandomPlayResult& result, std::ostream& out);

} // namespace Replay
