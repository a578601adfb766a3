/*
 * Checks that the player, on his way towards a walking catcher, can stand somewhere out of reach
 * and see its whole beat. FindCatchers lists the catchers, NoteCatchers is called repeatedly while
 * the game runs to record where each has been, and BeatsWalked tells when the walkers have turned
 * often enough. BeatsOutOfView then holds a route against those paths and returns messages for the
 * beats that aren't shown. It gets views from a callback; FramedView works out a view with the
 * camera's own follow. Reach is judged from recorded places alone, so the watching must come
 * first.
 */
#include "tests/game/actors/BeatView.h"

#include "engine/core/GameObject.h"
#include "engine/core/GameObjectManager.h"
#include "engine/world/actions/FollowAction.h"
#include "engine/world/base/Transform.h"
#include "engine/world/physics/CollisionTile.h"
#include "engine/world/physics/TileCollision.h"
#include "engine/world/render/Camera.h"
#include "engine/world/tiles/TileLayer.h"
#include "engine/world/tiles/TileSystem.h"
#include "game/actors/player/GameCameraController.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <utility>

using namespace Tamrik;
using Replay::Box;

namespace ActorTest
{

namespace
{

// The catchers that walk to and fro, and the one a hide spot is cover from.
bool Walks(const std::string& name)
{
    return name == "guard" || name == "dog" || name == "mummy" || name == "spider" || name == "raptor";
}

// Rounds a place to a grid of the given grain, so that near places compare equal; z is ignored.
// With grain 2, x 11.2 and x 12.9 both give 6.
std::pair<int, int> Key(const Vector3& at, float grain)
{
    return {int(std::lround(at.x / grain)), int(std::lround(at.y / grain))};
}

Box Around(const Vector3& at, const Vector3& half)
{
    return {at.x - half.x, at.y - half.y, at.x + half.x, at.y + half.y};
}

// How far the box sticks out of the view, summed over its four sides.
float Outside(const Box& box, const Box& view)
{
    // A box inside the view gives 0. One from x 0 to 10 against a view from x 4 to 20 gives 4, if
    // its height fits.
    return std::max(0.0f, view.left - box.left) + std::max(0.0f, box.right - view.right) +
           std::max(0.0f, view.top - box.top) + std::max(0.0f, box.bottom - view.bottom);
}

std::string Describe(const Box& box)
{
    char text[120];
    std::snprintf(text, sizeof text, "x %.0f to %.0f, y %.0f to %.0f", double(box.left), double(box.right),
                  double(box.top), double(box.bottom));
    return text;
}

// What the beat asks the view to hold, each with what to call it.
struct Wanted
{
    Box box;
    std::string what;
};

} // namespace

std::vector<WatchedCatcher> FindCatchers(const GameObjectManager& objects, const Vector3& playerHalf)
{
    std::vector<WatchedCatcher> catchers;
    const TileLayer* grid = TileSystem::FindLayerByName("collision");
    for (const GameObject* object : objects.GetObjects())
    {
        const auto* transform =
            object != nullptr ? object->GetComponent<Transform>(Transform::kTypeId) : nullptr;
        WatchedCatcher c;
        // ReachOf also fills in the reach, so an object it turns down is dropped with its
        // half-made record.
        if (transform == nullptr || !Replay::ReachOf(*object, playerHalf, c.reach, true))
        {
            continue;
        }
        // The id is kept, not the pointer, so that NoteCatchers can look the object up afresh each
        // time and notice when it is gone.
        c.key = object->GetId();
        c.name = object->GetName();
        c.walks = Walks(c.name);
        // Hiding is cover from sight, and of the walkers only a guard's sight is fooled.
        c.hidingFools = c.name == "guard";
        const Vector3 at = transform->GetPosition();
        // Without a collision layer the cell keeps its defaults; it only serves to name the
        // catcher in messages.
        if (grid != nullptr)
        {
            const Vector3 cell = grid->WorldToTile(at);
            c.column = int(std::floor(cell.x));
            c.row = int(std::floor(cell.y));
        }
        c.lastX = at.x;
        catchers.push_back(c);
    }
    return catchers;
}

// Call it often while the game steps: a turn or a place that falls between two calls is not seen.
void NoteCatchers(const GameObjectManager& objects, std::vector<WatchedCatcher>& catchers)
{
    for (WatchedCatcher& c : catchers)
    {
        const GameObject* object = objects.GetObject(c.key);
        const auto* transform =
            object != nullptr ? object->GetComponent<Transform>(Transform::kTypeId) : nullptr;
        // A catcher that is gone keeps what was recorded of it so far.
        if (transform == nullptr)
        {
            continue;
        }
        const Vector3 at = transform->GetPosition();
        const float dx = at.x - c.lastX;
        // Smaller moves count as standing still and leave the heading alone, so jitter makes no
        // turns.
        if (std::fabs(dx) > 0.001f)
        {
            const int heading = dx > 0.0f ? 1 : -1;
            // Heading 0 means it has not moved yet, so the first move is no turn. For x 10, 12,
            // 11, 13 the headings are 1, -1, 1, which makes two turns.
            c.turns += c.heading != 0 && heading != c.heading ? 1 : 0;
            c.heading = heading;
        }
        c.lastX = at.x;
        const std::pair<int, int> key = Key(at, 0.5f);
        // Each half-unit place is stored once, so the path stops growing when the beat repeats.
        // The search starts at the newest place, where a slow walker's match is most likely.
        const bool known = std::any_of(c.path.rbegin(), c.path.rend(),
                                       [&](const Vector3& p) { return Key(p, 0.5f) == key; });
        if (!known)
        {
            c.path.push_back(at);
        }
    }
}

// One turn is not enough: a walker that starts in the middle has then seen only one end. With no
// walkers the answer is true at once.
bool BeatsWalked(const std::vector<WatchedCatcher>& catchers)
{
    // Out to one end and back to the other.
    return std::all_of(catchers.begin(), catchers.end(),
                       [](const WatchedCatcher& c) { return !c.walks || c.turns >= 2; });
}

// Moves the real camera and player to find the view for a player at the given place, then puts
// both back. The result is what the two extreme cameras have in common: views from x 100 to 420
// and from 140 to 460 give 140 to 420.
Box FramedView(GameObject& camera, GameObject& player, const Vector3& at)
{
    auto* controller = camera.GetComponent<Morv::GameCameraController>(Morv::GameCameraController::kTypeId);
    const auto* view = camera.GetComponent<Camera>(Camera::kTypeId);
    auto* cameraAt = camera.GetComponent<Transform>(Transform::kTypeId);
    auto* playerAt = player.GetComponent<Transform>(Transform::kTypeId);
    if (controller == nullptr || view == nullptr || cameraAt == nullptr || playerAt == nullptr)
    {
        // This box has its right side left of its left side, so Outside is above 0 for any proper
        // box and nothing counts as shown.
        return {0.0f, 0.0f, -1.0f, -1.0f};
    }
    const Vector3 cameraWas = cameraAt->GetPosition();
    const Vector3 cameraBefore = cameraAt->GetPreviousPosition();
    const Vector3 playerWas = playerAt->GetPosition();
    const Vector3 playerBefore = playerAt->GetPreviousPosition();
    playerAt->SetPosition(Vector3(at.x, at.y, playerWas.z, 1.0f));

    // The camera's own follow, from far up and to the left of him, then from far down
    // and to the right: it stops the Distance short of him, inside its bounds.
    FollowAction follow(&controller->GetBounds(), controller->Distance, player.GetId(), camera.GetId());
    // It must be well beyond the follow's Distance, or the camera would not be drawn in from that
    // side.
    const float far = 10000.0f;
    cameraAt->SetPosition(Vector3(at.x - far, at.y - far, cameraWas.z, 1.0f));
    follow.Update(0.0f);
    const Vector3 behind = cameraAt->GetPosition();
    cameraAt->SetPosition(Vector3(at.x + far, at.y + far, cameraWas.z, 1.0f));
    follow.Update(0.0f);
    const Vector3 ahead = cameraAt->GetPosition();

    // The older position goes in first and the current one second, so that the previous position
    // is restored along with the current one.
    cameraAt->SetPosition(cameraBefore);
    cameraAt->SetPosition(cameraWas);
    playerAt->SetPosition(playerBefore);
    playerAt->SetPosition(playerWas);
    // Every camera between the two shows what both show.
    return {float(view->ViewLeft(ahead.x)), float(view->ViewTop(ahead.y)),
            float(view->ViewLeft(behind.x) + view->Width), float(view->ViewTop(behind.y) + view->Height)};
}

// Tests the place against each recorded position of the catcher and stops at the first that
// reaches it. An empty path reaches nothing.
bool EverReaches(const WatchedCatcher& catcher, const Vector3& at)
{
    for (const Vector3& q : catcher.path)
    {
        const float dx = at.x - q.x;
        const float dy = at.y - q.y;
        // A wall hides him only from what it sees, and the line is asked only then.
        const bool asked = catcher.reach.walls && catcher.reach.far.Holds(dx, dy);
        // The last argument says whether the line is clear; it is true without a look at the tiles
        // when the line need not be asked.
        if (catcher.reach.Holds(dx, dy, !asked || TileCollision::HasLineOfSight(at, q)))
        {
            return true;
        }
    }
    return false;
}

// An empty result means that no beat has a fault; each walker adds one message at most.
std::vector<std::string> BeatsOutOfView(const std::vector<WatchedCatcher>& catchers,
                                        const std::vector<RouteStep>& route, const TileLayer& collision,
                                        const Framing& framing)
{
    std::vector<std::string> faults;
    std::map<std::pair<int, int>, bool> safe;  // by where he stands, to two units
    std::map<std::pair<int, int>, Box> framed; // the same
    // Safe means out of reach of all the catchers, not just the one being judged, so the answers
    // are shared between beats. emplace tells whether the key is new, and only then is the answer
    // worked out; later places in the same two-unit cell take it over.
    const auto safeAt = [&](const Vector3& at)
    {
        const auto found = safe.emplace(Key(at, 2.0f), true);
        if (found.second)
        {
            found.first->second = std::none_of(catchers.begin(), catchers.end(),
                                               [&](const WatchedCatcher& c) { return EverReaches(c, at); });
        }
        return found.first->second;
    };
    const auto viewAt = [&](const Vector3& at)
    {
        const auto found = framed.emplace(Key(at, 2.0f), Box{});
        if (found.second)
        {
            found.first->second = framing(at);
        }
        return found.first->second;
    };

    for (const WatchedCatcher& w : catchers)
    {
        if (!w.walks || w.path.empty())
        {
            continue;
        }
        char name[160];
        std::snprintf(name, sizeof name, "%s from cell %d,%d", w.name.c_str(), w.column, w.row);
        // The way in, up to the first moment it could reach him there. A beat the way
        // never comes near asks him to commit to nothing.
        size_t before = 0;
        // Steps below before are the way in. When the very first step is within reach, before is
        // 0, no step is left to look from, and the beat is reported as having no safe place.
        while (before < route.size() && !EverReaches(w, route[before].at))
        {
            ++before;
        }
        if (before == route.size())
        {
            continue;
        }
        // Asked only after the route is known to come near, so a walker he never meets is not
        // reported for being watched too briefly.
        if (w.turns < 2)
        {
            faults.push_back(std::string(name) +
                             ": walked to no end of a beat and back while it was watched");
            continue;
        }

        // It where it turns at both ends (half of it in view shows it), and every hide
        // spot its sight sweeps over when hiding fools it.
        const auto byX = [](const Vector3& a, const Vector3& b) { return a.x < b.x; };
        // The path is not empty here, as checked at the top of the loop, so both ends can be
        // dereferenced.
        const Vector3 first = *std::min_element(w.path.begin(), w.path.end(), byX);
        const Vector3 last = *std::max_element(w.path.begin(), w.path.end(), byX);
        const Vector3 point;
        std::vector<Wanted> wanted{{Around(first, point), "its turn at x " + std::to_string(int(first.x))},
                                   {Around(last, point), "its turn at x " + std::to_string(int(last.x))}};
        if (w.hidingFools)
        {
            for (int row = 0; row < collision.height; ++row)
            {
                for (int column = 0; column < collision.width; ++column)
                {
                    if (collision.GetTile(column, row) != CollisionTile::kHideSpot)
                    {
                        continue;
                    }
                    const Vector3 corner = collision.TileToWorld(column, row);
                    const Vector3 half(0.5f * float(collision.tileWidth), 0.5f * float(collision.tileHeight),
                                       0.0f, 0.0f);
                    // A corner at (48, 32) with tiles of 16 by 16 gives the centre (56, 40). Reach
                    // is tested at the centre alone, but the whole cell must be in view.
                    const Vector3 centre(corner.x + half.x, corner.y + half.y, corner.z, 1.0f);
                    if (EverReaches(w, centre))
                    {
                        wanted.push_back(
                            {Around(centre, half),
                             "the hide spot at cell " + std::to_string(column) + "," + std::to_string(row)});
                    }
                }
            }
        }

        bool shown = false;
        bool anySafe = false;
        float bestMiss = 0.0f;
        std::string bestWhy;
        for (size_t i = 0; i < before && !shown; ++i)
        {
            const RouteStep& step = route[i];
            // A step in mid-air gives no time to look, and one within any catcher's reach is no
            // place to wait.
            if (!step.standing || !safeAt(step.at))
            {
                continue;
            }
            const Box view = viewAt(step.at);
            float miss = 0.0f;
            std::string why;
            for (const Wanted& x : wanted)
            {
                const float out = Outside(x.box, view);
                if (out > 0.0f)
                {
                    miss += out;
                    why += (why.empty() ? "" : "; ") + x.what + " (" + Describe(x.box) + ")";
                }
            }
            // Only amounts above 0 are ever added, so miss is exactly 0 when each wanted box lies
            // inside the view.
            shown = miss == 0.0f;
            // The first safe step is taken whatever it misses, because bestMiss has no meaning
            // before it; after that only a smaller miss replaces it, so the earlier of two equals
            // stays.
            if (!anySafe || miss < bestMiss)
            {
                char from[200];
                std::snprintf(from, sizeof from,
                              "nearest from (%.0f, %.0f), whose view holds %s, leaves out ",
                              double(step.at.x), double(step.at.y), Describe(view).c_str());
                bestMiss = miss;
                bestWhy = from + why;
            }
            anySafe = true;
        }
        if (shown)
        {
            continue;
        }
        char beat[120];
        std::snprintf(beat, sizeof beat, " walks x %.0f to %.0f", double(first.x), double(last.x));
        // Tells a way in without a safe place from one whose safe places show too little; only the
        // second has a nearest view to describe.
        if (!anySafe)
        {
            faults.push_back(
                std::string(name) + beat +
                ": the way in holds no place out of every catcher's reach before it could reach the player");
        }
        else
        {
            faults.push_back(std::string(name) + beat + ": no safe place on the way in shows it whole; " +
                             bestWhy);
        }
    }
    return faults;
}

} // namespace ActorTest
