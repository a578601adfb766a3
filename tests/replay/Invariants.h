#pragma once

// What must hold after every frame of any run, whatever the keys and the frame times:
// - the player is never inside a solid tile nor outside the map unless he is caught, and
//   a capture ends within kCaughtSeconds with him back where the level put him last (its
//   start or a checkpoint);
// - he is drawn whenever a level is in play and he is not hiding: visible, filed for
//   drawing, in front of the ground, and in the view (the camera may show a wall, and
//   takes up to kUnseenSeconds to come back);
// - some scene is on the stack while the program runs, the UI shows and takes input, and
//   a scene that takes no keys (the level start) gives way within kKeylessSeconds; the HUD
//   on top means play, never a paused world;
// - Escape in play brings the pause menu up, and Escape there, or Return, Z or X on
//   Resume, gets back to play; Escape or Return on a notice shown for long enough does too;
// - the level's counters never exceed its totals;
// - no enemy that tiles push, and no pickup, is inside a solid tile or outside the map.
// "Inside a solid tile" means its centre and the four points kEmbedMargin from it are all
// in solid cells: a walk or a fall pushes a body into a wall by a few units between
// frames, which tile collision takes back on the next one.
#include "engine/core/KeyCode.h"
#include "tests/replay/GameView.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace Morv
{
struct ProgramSystems;
}

namespace Replay
{

class Invariants
{
public:
    static constexpr float kEmbedMargin = 3.0f;
    static constexpr double kCaughtSeconds = 8.0;
    static constexpr double kKeylessSeconds = 5.0;
    // A notice takes its keys once it has been up this long (its scene's delay, 0.3 s,
    // with room to spare).
    static constexpr double kNoticeSeconds = 0.4;
    // The camera comes back from a wall it showed, or catches up with a fall, within this.
    static constexpr double kUnseenSeconds = 2.0;

    Invariants();

    // Looks at the game after a frame: before is the view after the frame before it, keys
    // the key changes delivered just before it. Keeps the first thing that does not hold.
    void Check(const Morv::ProgramSystems& systems, const GameView& before, const GameView& after,
               const std::vector<std::pair<Tamrik::KeyCode, bool>>& keys);

    // The first thing that did not hold ("frame N: what; at the state"); empty while all did.
    const std::string& Violation() const { return violation_; }
    // Forgets what was found, so a run may go on looking (a test that sets a scene up).
    void Clear() { violation_.clear(); }

private:
    void Fail(const GameView& view, const std::string& what);
    void CheckScenes(const Morv::ProgramSystems& systems, const GameView& before, const GameView& after,
                     const std::vector<std::pair<Tamrik::KeyCode, bool>>& keys);
    void CheckPlayer(const Morv::ProgramSystems& systems, const GameView& after);
    void CheckObjects(const Morv::ProgramSystems& systems, const GameView& after);

    std::string violation_;
    // Game time (FrameTime counts) since which the player has been caught, the top scene
    // has taken no keys, and the top scene has been a notice.
    bool caught_ = false;
    uint64_t caughtSince_ = 0;
    uint64_t keylessSince_ = 0;
    uint64_t noticeSince_ = 0;
    bool unseen_ = false;
    uint64_t unseenSince_ = 0;
    const void* notice_ = nullptr;
    const void* keyless_ = nullptr;
};

} // namespace Replay
