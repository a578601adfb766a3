#pragma once

// Watches a level being played for fair warning: every enemy or hazard that can catch the
// player must be in the camera's view (its sprite, its light or its "!") for some seconds
// of play before it can first reach him. Fed once after each frame; what counts as
// reaching depends on the catcher's kind (what it sees, where it swoops or throws).
#include "engine/core/GSlotMapKey.h"
#include "engine/core/Vector3.h"
#include "game/program/Program.h"

#include <map>
#include <string>
#include <vector>

namespace Tamrik
{
class GameObject;
}

namespace Replay
{

// Seconds of play a catcher must be in view before it can first reach the player.
const float kWarningSeconds = 2.0f;
// Seconds of play a catch may cost at most: the time since the last checkpoint (or the
// level's start) at any moment a catcher or a hazard tile could take the player.
const float kCatchCostSeconds = 40.0f;

// A rectangle relative to a catcher's centre, edges included.
struct Box
{
    float left = 0.0f, top = 0.0f, right = 0.0f, bottom = 0.0f;

    bool Overlaps(const Box& o) const
    {
        return left <= o.right && o.left <= right && top <= o.bottom && o.top <= bottom;
    }
    bool Holds(float x, float y) const { return x >= left && x <= right && y >= top && y <= bottom; }
    bool Empty() const { return right < left || bottom < top; }
};

// Where the player's centre must be, relative to a catcher's, for it to reach him: what it
// sees, where it swoops or throws, and its touch. The numbers are the game's own, read from
// its components, its prototypes and the constants its behaviour uses.
struct Reach
{
    Box far;                             // what it sees, or where its swoop, throw or run takes it
    bool walls = false;                  // solid tiles between it and the player hide him from what it sees
    Box touch{0.0f, 0.0f, -1.0f, -1.0f}; // where its body meets his (none: empty)

    // With clearLine, whether no solid tile stands between the two centres.
    bool Holds(float dx, float dy, bool clearLine) const
    {
        return (far.Holds(dx, dy) && (!walls || clearLine)) || (!touch.Empty() && touch.Holds(dx, dy));
    }
};

// The reach of the object, for a player whose box reaches playerHalf from his centre;
// false when it does not catch. With watchers, also what a dog sees, though it only barks.
bool ReachOf(const Tamrik::GameObject& object, const Tamrik::Vector3& playerHalf, Reach& reach,
             bool watchers = false);
// The player's half width and height: his collider's, or the prototype's numbers before
// there is one.
Tamrik::Vector3 PlayerHalfSize(const Tamrik::GameObject* player);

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
