#include "tests/replay/CatcherWatch.h"

#include "engine/core/EngineCore.h"
#include "engine/core/GameObject.h"
#include "engine/core/GameObjectManager.h"
#include "engine/world/base/Transform.h"
#include "engine/world/physics/TileCollider.h"
#include "engine/world/render/Camera.h"
#include "engine/world/render/Graphics.h"
#include "engine/world/render/ParticleEmitter.h"
#include "engine/world/render/Sprite.h"
#include "engine/world/tiles/LightEmitter.h"
#include "engine/world/tiles/TileLayer.h"
#include "engine/world/tiles/TileSystem.h"
#include "game/actors/enemies/GuardController.h"
#include "game/actors/enemies/MummyController.h"
#include "game/actors/enemies/TallGrassController.h"
#include "game/actors/objects/CheckpointComponent.h"
#include "game/actors/player/CharacterController.h"
#include "game/flow/GameSystem.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>

namespace Replay
{

namespace
{

using namespace Tamrik;

// The player's box reaches this far from his centre.
const float kPlayerHalfWidth = 5.0f;
const float kPlayerHalfHeight = 8.0f;

struct Box
{
    float left, top, right, bottom;

    bool Overlaps(const Box& o) const { return left <= o.right && o.left <= right && top <= o.bottom && o.top <= bottom; }
    bool Holds(float x, float y) const { return x >= left && x <= right && y >= top && y <= bottom; }
};

// Every kind of object that catches the player, or throws or sends what does. Lava balls
// and eyeballs are left to what sends them; dogs only bark.
const std::string kCatchers[] = {"guard",        "mummy",  "bat",  "statue",    "spider",
                                 "lava-spawner", "raptor", "tall-grass", "alarm-bot", "eyeball-spawner"};

// Where the player's centre must be, relative to the catcher's, for it to reach him:
// what it sees, where it swoops or throws, or its touch.
bool ReachBox(const GameObject& object, Box& box)
{
    const std::string& name = object.GetName();
    if (name == "guard")
    {
        // His lantern side sees LineOfSight ahead along his own height, and he turns.
        const auto* guard = object.GetComponent<Morv::GuardController>(Morv::GuardController::kTypeId);
        const float sight = (guard != nullptr ? guard->LineOfSight : 64.0f) + kPlayerHalfWidth;
        box = {-sight, -16.0f, sight, 16.0f};
        return true;
    }
    if (name == "mummy")
    {
        // Its sight is a band from 6 above to 10 below its centre, which no hiding fools.
        const auto* mummy = object.GetComponent<Morv::MummyController>(Morv::MummyController::kTypeId);
        const float sight = (mummy != nullptr ? mummy->LineOfSight : 80.0f) + kPlayerHalfWidth;
        box = {-sight, -6.0f - kPlayerHalfHeight, sight, 10.0f + kPlayerHalfHeight};
        return true;
    }
    if (name == "bat")
    {
        // It swoops at a player 17 to 100 below it and up to 48 to either side.
        box = {-48.0f - kPlayerHalfWidth, 16.0f, 48.0f + kPlayerHalfWidth, 100.0f + kPlayerHalfHeight};
        return true;
    }
    if (name == "statue")
    {
        // It stands still: one step more than its touch.
        box = {-16.0f, -16.0f, 16.0f, 16.0f};
        return true;
    }
    if (name == "spider")
    {
        // Its lava balls fly about 65 ahead of it and 42 up; a ball is 12 across.
        box = {-76.0f, -56.0f, 76.0f, 16.0f};
        return true;
    }
    if (name == "lava-spawner")
    {
        // Its balls rise 50 straight above it.
        box = {-6.0f - kPlayerHalfWidth, -64.0f, 6.0f + kPlayerHalfWidth, 8.0f};
        return true;
    }
    if (name == "tall-grass")
    {
        // It looks along its floor for a player to let its raptors out at.
        const auto* grass = object.GetComponent<Morv::TallGrassController>(Morv::TallGrassController::kTypeId);
        const float sight = (grass != nullptr ? grass->RaycastRange : 96.0f) + 16.0f + kPlayerHalfWidth;
        box = {-sight, -16.0f, sight, 16.0f};
        return true;
    }
    if (name == "raptor")
    {
        // A second of its run.
        box = {-82.0f, -24.0f, 82.0f, 24.0f};
        return true;
    }
    if (name == "alarm-bot")
    {
        // A second of its flight, either way.
        box = {-51.0f, -51.0f, 51.0f, 51.0f};
        return true;
    }
    if (name == "eyeball-spawner")
    {
        // Its eyeball comes in from the view's edge once the player walks into its box;
        // the carved eye on the wall is the warning.
        const auto* collider = object.GetComponent<TileCollider>(TileCollider::kTypeId);
        const float hx = (collider != nullptr ? collider->extents.x : 8.0f) + kPlayerHalfWidth;
        const float hy = (collider != nullptr ? collider->extents.y : 8.0f) + kPlayerHalfHeight;
        box = {-hx, -hy, hx, hy};
        return true;
    }
    return false;
}

Box SpriteBox(const GameObject& object, const Vector3& at)
{
    const auto* transform = object.GetComponent<Transform>(Transform::kTypeId);
    const auto* sprite = object.GetComponent<Sprite>(Sprite::kTypeId);
    const float hw = transform != nullptr ? 0.5f * std::fabs(transform->GetScale().x) : 8.0f;
    const float hh = transform != nullptr ? 0.5f * std::fabs(transform->GetScale().y) : 8.0f;
    const float ox = sprite != nullptr ? sprite->Offset.x : 0.0f;
    const float oy = sprite != nullptr ? sprite->Offset.y : 0.0f;
    return {at.x + ox - hw, at.y + oy - hh, at.x + ox + hw, at.y + oy + hh};
}

// Whether the plainly lit part of its light (where the light layer is at most about two
// thirds of the dark) falls into the view: a fan of points over its cone or circle.
bool LightInView(const GameObject& object, const Vector3& at, const Box& view)
{
    const auto* light = object.GetComponent<LightEmitter>(LightEmitter::kTypeId);
    if (light == nullptr || !light->IsEnabled() || !(light->Radius > 0.0f))
    {
        return false;
    }
    const float degrees = 3.141f / 180.0f;
    const float centre = light->Angle * degrees;
    const float spread = std::min(light->AngleSpread, 360.0f) * degrees;
    const float ox = at.x + std::cos(centre) * light->Offset.x;
    const float oy = at.y + std::sin(centre) * light->Offset.y;
    const float reach = 0.8f * light->Radius;
    for (int a = 0; a <= 8; ++a)
    {
        const float angle = centre - 0.5f * spread + spread * float(a) / 8.0f;
        for (int d = 0; d <= 4; ++d)
        {
            const float r = reach * float(d) / 4.0f;
            if (view.Holds(ox + std::cos(angle) * r, oy + std::sin(angle) * r))
            {
                return true;
            }
        }
    }
    return false;
}

// A guard's "!" rises over his head while he is alerted.
bool AlertInView(const GameObject& object, const Vector3& at, const Box& view)
{
    const auto* emitter = object.GetComponent<ParticleEmitter>(ParticleEmitter::kTypeId);
    return emitter != nullptr && emitter->Active && object.GetName() == "guard" && view.Holds(at.x, at.y - 16.0f);
}

// Lava or spikes beside the player's feet, or under him as he crosses a pit.
bool NearHazard(const TileLayer* grid, const Vector3& p)
{
    if (grid == nullptr)
    {
        return false;
    }
    const int step = grid->tileWidth > 0 ? grid->tileWidth : 16;
    for (int dy = 0; dy <= 56; dy += step / 2)
    {
        for (int dx = -step; dx <= step; dx += step / 2)
        {
            const Vector3 cell = grid->WorldToTile(Vector3(p.x + float(dx), p.y + float(dy), p.z, 1.0f));
            const int column = int(std::floor(cell.x));
            const int row = int(std::floor(cell.y));
            if (column >= 0 && row >= 0 && column < grid->width && row < grid->height &&
                grid->GetTile(column, row) == 100)
            {
                return true;
            }
        }
    }
    return false;
}

int CountChecked(const GameObjectManager& objects)
{
    int checked = 0;
    for (const GameObject* object : objects.GetObjects())
    {
        const auto* checkpoint =
            object != nullptr ? object->GetComponent<Morv::CheckpointComponent>(Morv::CheckpointComponent::kTypeId)
                              : nullptr;
        checked += checkpoint != nullptr && checkpoint->IsChecked() ? 1 : 0;
    }
    return checked;
}

const GameObject* FindPlayer(const GameObjectManager& objects)
{
    for (const GameObject* object : objects.GetObjects())
    {
        if (object != nullptr && object->GetName() == "player" &&
            object->GetComponent(Morv::CharacterController::kTypeId) != nullptr)
        {
            return object;
        }
    }
    return nullptr;
}

} // namespace

bool CatcherWatch::IsCatcher(const std::string& name)
{
    return std::find(std::begin(kCatchers), std::end(kCatchers), name) != std::end(kCatchers);
}

std::string CatchCost::Describe() const
{
    char line[200];
    std::snprintf(line, sizeof line, "%.1f s of play since the last checkpoint, at frame %d (player at %.0f, %.0f, by %s)",
                  double(seconds), frame, double(playerX), double(playerY), by.empty() ? "nothing" : by.c_str());
    return line;
}

void CatcherWatch::CouldCatch(const std::string& by, int frame, float x, float y)
{
    if (sinceCheckpoint_ > dearest_.seconds)
    {
        dearest_.seconds = sinceCheckpoint_;
        dearest_.frame = frame;
        dearest_.playerX = x;
        dearest_.playerY = y;
        dearest_.by = by;
    }
}

std::string CatcherReport::Describe() const
{
    char line[256];
    if (reached)
    {
        std::snprintf(line, sizeof line, "%s from cell %d,%d: in view %.2f s before it could reach the player at frame %d "
                      "(player at %.0f, %.0f)", name.c_str(), column, row, double(seen), reachFrame, double(playerX),
                      double(playerY));
    }
    else
    {
        std::snprintf(line, sizeof line, "%s from cell %d,%d: in view %.2f s, never within reach", name.c_str(), column,
                      row, double(seen));
    }
    return line;
}

void CatcherWatch::Observe(const Morv::ProgramSystems& systems, int frame, float dt)
{
    if (systems.objects == nullptr || systems.game == nullptr || systems.graphics == nullptr ||
        systems.game->IsFirstLoad())
    {
        return;
    }
    const GameObject* player = FindPlayer(*systems.objects);
    const auto* controller =
        player != nullptr ? player->GetComponent<Morv::CharacterController>(Morv::CharacterController::kTypeId) : nullptr;
    const auto* playerTransform = player != nullptr ? player->GetComponent<Transform>(Transform::kTypeId) : nullptr;
    const Camera* camera = systems.graphics->GetCamera();
    const auto* cameraTransform = camera != nullptr && camera->GetParent() != nullptr
                                      ? camera->GetParent()->GetComponent<Transform>(Transform::kTypeId)
                                      : nullptr;
    // Only play counts: not a notice or a dialogue, not a wall the camera is showing, not
    // the time after a catch.
    if (controller == nullptr || playerTransform == nullptr || cameraTransform == nullptr ||
        systems.core->IsPaused() || systems.game->IsSuspended() || controller->caught)
    {
        return;
    }
    const Vector3 c = cameraTransform->GetPosition();
    const float left = float(camera->ViewLeft(c.x));
    const float top = float(camera->ViewTop(c.y));
    const Box view{left, top, left + float(camera->Width), top + float(camera->Height)};
    const Vector3 p = playerTransform->GetPosition();
    const TileLayer* grid = TileSystem::FindLayerByName("collision");
    sinceCheckpoint_ += dt;
    const int checked = CountChecked(*systems.objects);
    if (checked > checked_)
    {
        sinceCheckpoint_ = 0.0f;
    }
    checked_ = checked;
    if (NearHazard(grid, p))
    {
        CouldCatch("hazard", frame, p.x, p.y);
    }

    for (const GameObject* object : systems.objects->GetObjects())
    {
        Box reach{};
        const auto* transform = object != nullptr ? object->GetComponent<Transform>(Transform::kTypeId) : nullptr;
        if (transform == nullptr || !ReachBox(*object, reach))
        {
            continue;
        }
        const Vector3 at = transform->GetPosition();
        const auto* sprite = object->GetComponent<Sprite>(Sprite::kTypeId);
        const bool shown = (sprite != nullptr && sprite->Visible && SpriteBox(*object, at).Overlaps(view)) ||
                           LightInView(*object, at, view) || AlertInView(*object, at, view);
        auto found = watched_.find(object->GetId());
        if (found == watched_.end())
        {
            if (!shown && !reach.Holds(p.x - at.x, p.y - at.y))
            {
                continue; // met once it shows or reaches
            }
            Watched w;
            w.report.name = object->GetName();
            if (grid != nullptr)
            {
                const Vector3 cell = grid->WorldToTile(at);
                w.report.column = int(std::floor(cell.x));
                w.report.row = int(std::floor(cell.y));
            }
            w.order = next_++;
            found = watched_.emplace(object->GetId(), w).first;
        }
        CatcherReport& r = found->second.report;
        const bool inReach = reach.Holds(p.x - at.x, p.y - at.y);
        if (inReach)
        {
            CouldCatch(r.name, frame, p.x, p.y);
        }
        if (r.reached)
        {
            continue;
        }
        if (inReach)
        {
            r.reached = true;
            r.reachFrame = frame;
            r.playerX = p.x;
            r.playerY = p.y;
        }
        else if (shown)
        {
            r.seen += dt;
        }
    }
}

std::vector<CatcherReport> CatcherWatch::Reports() const
{
    std::vector<const Watched*> order;
    for (const auto& entry : watched_)
    {
        order.push_back(&entry.second);
    }
    std::sort(order.begin(), order.end(), [](const Watched* a, const Watched* b) { return a->order < b->order; });
    std::vector<CatcherReport> reports;
    for (const Watched* w : order)
    {
        reports.push_back(w->report);
    }
    return reports;
}

std::vector<CatcherReport> CatcherWatch::Unwarned(float warning) const
{
    std::vector<CatcherReport> unwarned;
    for (const CatcherReport& r : Reports())
    {
        if (r.reached && r.seen < warning)
        {
            unwarned.push_back(r);
        }
    }
    return unwarned;
}

} // namespace Replay
