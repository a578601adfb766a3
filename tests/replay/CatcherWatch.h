#pragma once

// Watches a level being played for fair warning: every enemy or hazard that can catch the
// player must be in the camera's view (its sprite, its light or its "!") for some seconds
// of play before it can first reach him. Fed once after each frame; what counts as
// reaching depends on the catcher's kind (what it sees, where it swoops or throws).
#include "engine/core/GSlotMapKey.h"
#include "game/program/Program.h"

#include <map>
#include <string>
#include <vector>

namespace Replay
{

// Seconds of play a catcher must be in view before it can first reach the player.
const float kWarningSeconds = 2.0f;
// Seconds of play a catch may cost at most: the time since the last checkpoint (or the
// level's start) at any moment a catcher or a hazard tile could take the player.
const float kCatchCostSeconds = 40.0f;

struct CatcherReport
{
    std::string name;     // the object's name: "guard", "bat", ...
    int column = 0;       // the collision cell it was first seen at
    int row = 0;
    float seen = 0.0f;    // seconds of play it was in view before it first reached the player
    bool reached = false; // it came within reach on this run
    int reachFrame = 0;   // the frame it first did
    float playerX = 0.0f; // the player at that frame
    float playerY = 0.0f;

    // One line for people.
    std::string Describe() const;
};

// The dearest moment of a run to be caught at.
struct CatchCost
{
    float seconds = 0.0f; // of play since the last checkpoint, or the level's start
    int frame = 0;
    float playerX = 0.0f;
    float playerY = 0.0f;
    std::string by; // the catcher's name, or "hazard" for lava and spikes

    std::string Describe() const;
};

class CatcherWatch
{
public:
    // After a frame that lasted dt seconds of game time.
    void Observe(const Morv::ProgramSystems& systems, int frame, float dt);
    // Every catcher met so far, in the order they were first seen in the level.
    std::vector<CatcherReport> Reports() const;
    // The ones that reached the player with less than warning seconds in view before.
    std::vector<CatcherReport> Unwarned(float warning) const;

    // The moment at which a catch would have cost the most play.
    const CatchCost& DearestCatch() const { return dearest_; }

    // Whether objects of this name catch the player, and so are watched.
    static bool IsCatcher(const std::string& name);

private:
    struct Watched
    {
        CatcherReport report;
        size_t order = 0;
    };
    void CouldCatch(const std::string& by, int frame, float x, float y);

    std::map<Tamrik::GSlotMapKey, Watched> watched_;
    size_t next_ = 0;
    float sinceCheckpoint_ = 0.0f;
    int checked_ = 0; // checkpoints reached so far
    CatchCost dearest_;
};

} // namespace Replay
