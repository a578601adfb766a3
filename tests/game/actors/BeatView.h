#pragma once

// Whether a player sees each walking catcher's beat before he must commit to it: for every
// guard, dog, mummy and other catcher that walks to and fro, some place on the way in,
// before the player first comes within its reach, is out of every catcher's reach at all
// times, and the camera, framing a player who stands there, shows the whole beat (the
// catcher at both its turns) and every hide spot the beat's sight sweeps over.
//
// The beats are what the level's catchers walk with no player about (the game's own run),
// the reaches those of the warning watch (tests/replay/CatcherWatch.h: the game's numbers),
// and the framing the game camera's own follow: within its Distance of the player on each
// axis, inside its bounds, whichever way he came, so only the part of the picture every
// such camera shows counts.
#include "engine/core/GSlotMapKey.h"
#include "engine/core/Vector3.h"
#include "tests/replay/CatcherWatch.h"

#include <functional>
#include <string>
#include <vector>

namespace Tamrik
{
class GameObject;
class GameObjectManager;
class TileLayer;
} // namespace Tamrik

namespace ActorTest
{

// A catcher and where it went.
struct WatchedCatcher
{
    Tamrik::GSlotMapKey key;
    std::string name;
    int column = 0; // the collision cell it started in
    int row = 0;
    Replay::Reach reach;
    bool walks = false;                // it walks a beat
    bool hidingFools = false;          // a hide spot is cover from it
    std::vector<Tamrik::Vector3> path; // every place it stood, each once (to half a unit)
    int turns = 0;                     // how often it went back the way it came
    float lastX = 0.0f;
    int heading = 0;
};

// Where the player was on a frame of play.
struct RouteStep
{
    Tamrik::Vector3 at;
    bool standing = false; // on a floor or a ladder, still or walking, not in the air
};

// What the camera shows whatever way the player came to stand at a point.
using Framing = std::function<Replay::Box(const Tamrik::Vector3&)>;

// Every catcher of the level now, dogs too, with its reach for a player of that half size.
std::vector<WatchedCatcher> FindCatchers(const Tamrik::GameObjectManager& objects,
                                         const Tamrik::Vector3& playerHalf);
// Notes where each catcher stands now.
void NoteCatchers(const Tamrik::GameObjectManager& objects, std::vector<WatchedCatcher>& catchers);
// Whether every walker has been to both ends of its beat.
bool BeatsWalked(const std::vector<WatchedCatcher>& catchers);

// The part of the picture the camera shows of a player standing at that point, whichever
// way he came there: the camera object's own follow, run from either side.
Replay::Box FramedView(Tamrik::GameObject& camera, Tamrik::GameObject& player, const Tamrik::Vector3& at);

// Whether the catcher, somewhere on its path, reaches a player standing at that point
// (walls hide him from what it sees, as the game's line of sight says).
bool EverReaches(const WatchedCatcher& catcher, const Tamrik::Vector3& at);

// What is wrong, a line per beat; empty when every beat is in view from a place before it.
// The hide spots are the collision layer's; the route is the player's way through, frame
// by frame.
std::vector<std::string> BeatsOutOfView(const std::vector<WatchedCatcher>& catchers,
                                        const std::vector<RouteStep>& route,
                                        const Tamrik::TileLayer& collision, const Framing& framing);

} // namespace ActorTest
