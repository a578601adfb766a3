#include "tests/replay/CatcherWatch.h"

#include "engine/core/EngineCore.h"
#include "engine/core/GameObject.h"
#include "engine/core/GameObjectManager.h"
#include "engine/core/ResourceManager.h"
#include "engine/world/base/Transform.h"
#include "engine/world/physics/RigidBody.h"
#include "engine/world/physics/TileCollider.h"
#include "engine/world/physics/TileCollision.h"
#include "engine/world/render/Camera.h"
#include "engine/world/render/Graphics.h"
#include "engine/world/render/ParticleEmitter.h"
#include "engine/world/render/Sprite.h"
#include "engine/world/tiles/LightEmitter.h"
#include "engine/world/tiles/TileLayer.h"
#include "engine/world/tiles/TileSystem.h"
#include "game/actors/enemies/AlarmBotController.h"
#include "game/actors/enemies/BatAIAction.h"
#include "game/actors/enemies/DogController.h"
#include "game/actors/enemies/GuardController.h"
#include "game/actors/enemies/MummyAiAction.h"
#include "game/actors/enemies/MummyController.h"
#include "game/actors/enemies/RaptorController.h"
#include "game/actors/enemies/SpiderAIAction.h"
#include "game/actors/enemies/StatueAIAction.h"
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

// Every kind of object that catches the player, or throws or sends what does. Lava balls
// and eyeballs are left to what sends them; dogs only bark.
const std::string kCatchers[] = {"guard",        "mummy",  "bat",  "statue",    "spider",
                                 "lava-spawner", "raptor", "tall-grass", "alarm-bot", "eyeball-spawner"};

Vector3 HalfSize(const GameObject& object, const Vector3& fallback)
{
    const auto* collider = object.GetComponent<TileCollider>(TileCollider::kTypeId);
    return collider != nullptr ? collider->extents : fallback;
}

// A box that reaches x to either side and from top to bottom.
Box Across(float x, float top, float bottom)
{
    return {-x, top, x, bottom};
}

// Where the bodies of the two meet.
Box Touch(const Vector3& half, const Vector3& player)
{
    return Across(half.x + player.x, -half.y - player.y, half.y + player.y);
}

// What a walker sees along its own height, LineOfSight ahead and either way, since it
// turns: a player whose box reaches that line.
Box SightAlong(float sight, const Vector3& player)
{
    return Across(sight + player.x, -player.y, player.y);
}

// How high a lava ball thrown so rises, and how far it runs until it is back at that height.
void BallFlight(float vx, float vy, float gravity, float& rise, float& run)
{
    rise = gravity > 0.0f ? vy * vy / (2.0f * gravity) : 0.0f;
    run = gravity > 0.0f ? 2.0f * std::fabs(vx) * std::fabs(vy) / gravity : 0.0f;
}

// The lava ball both the vents and the spiders throw.
const GameObject* LavaBall()
{
    const ResourceManager* resources = ResourceManager::GetInstance();
    return resources != nullptr ? resources->GetPrototype(Morv::SpiderAIAction::kLavaBallPrototype) : nullptr;
}

} // namespace

Vector3 PlayerHalfSize(const GameObject* player)
{
    // The player prototype's box, 10 by 16, when no player stands in the level.
    return player != nullptr ? HalfSize(*player, Vector3(5.0f, 8.0f, 0.0f, 0.0f))
                             : Vector3(5.0f, 8.0f, 0.0f, 0.0f);
}

bool ReachOf(const GameObject& object, const Vector3& player, Reach& reach, bool watchers)
{
    const std::string& name = object.GetName();
    const Vector3 half = HalfSize(object, Vector3(8.0f, 8.0f, 0.0f, 0.0f));
    reach = Reach();
    if (name == "guard")
    {
        // His lantern side sees LineOfSight ahead along his own height, and he turns.
        const auto* guard = object.GetComponent<Morv::GuardController>(Morv::GuardController::kTypeId);
        reach.far = SightAlong(guard != nullptr ? guard->LineOfSight : 0.0f, player);
        reach.walls = true;
        reach.touch = Touch(half, player);
        return true;
    }
    if (name == "dog" && watchers)
    {
        // It sees as a guard does, hiding or not, and barks the guards round, but never catches.
        const auto* dog = object.GetComponent<Morv::DogController>(Morv::DogController::kTypeId);
        reach.far = SightAlong(dog != nullptr ? dog->LineOfSight : 0.0f, player);
        reach.walls = true;
        return true;
    }
    if (name == "mummy")
    {
        // Its sight is a band above and below its centre, which no hiding fools.
        const auto* mummy = object.GetComponent<Morv::MummyController>(Morv::MummyController::kTypeId);
        const float sight = mummy != nullptr ? mummy->LineOfSight : 0.0f;
        reach.far = Across(sight + player.x, -Morv::MummyAiAction::kSightAbove - player.y,
                           Morv::MummyAiAction::kSightBelow + player.y);
        reach.walls = true;
        reach.touch = Touch(half, player);
        return true;
    }
    if (name == "bat")
    {
        // It swoops at a player more than its least drop below it, as deep as it searches
        // and as far to either side.
        using Morv::BatAIAction;
        reach.far = Across(BatAIAction::kSearchReach + player.x, BatAIAction::kMinDrop,
                           BatAIAction::kSearchDepth + player.y);
        reach.touch = Touch(half, player);
        return true;
    }
    if (name == "statue")
    {
        // It stands still and catches by touch until it is spent: its touch, out to where it
        // watches beside and below it.
        const Box touch = Touch(half, player);
        const float x = std::max(Morv::StatueAIAction::kWatchReach, touch.right);
        const float y = std::max(Morv::StatueAIAction::kWatchReach, touch.bottom);
        reach.far = Across(x, -y, y);
        return true;
    }
    if (name == "spider")
    {
        // Its lava balls rise and fall back ahead of it, whichever way it walks; below it
        // lies the row of lava it walks.
        using Morv::SpiderAIAction;
        float rise = 0.0f;
        float run = 0.0f;
        BallFlight(SpiderAIAction::kShotSpeedX, SpiderAIAction::kShotSpeedY, SpiderAIAction::kShotGravity,
                   rise, run);
        const GameObject* ball = LavaBall();
        const Vector3 ballHalf = ball != nullptr ? HalfSize(*ball, Vector3()) : Vector3();
        reach.far = Across(run + ballHalf.x + player.x, -rise - ballHalf.y - player.y, 16.0f);
        reach.touch = Touch(half, player);
        return true;
    }
    if (name == "lava-spawner")
    {
        // Its balls rise straight above it as high as the ball's own throw carries them.
        const GameObject* ball = LavaBall();
        const auto* body = ball != nullptr ? ball->GetComponent<RigidBody>(RigidBody::kTypeId) : nullptr;
        float rise = 0.0f;
        float run = 0.0f;
        if (body != nullptr)
        {
            BallFlight(body->GetVelocity().x, body->GetVelocity().y, body->GetGravity().y, rise, run);
        }
        const Vector3 ballHalf = ball != nullptr ? HalfSize(*ball, Vector3()) : Vector3();
        reach.far = Across(ballHalf.x + player.x, -rise - ballHalf.y - player.y, player.y);
        return true;
    }
    if (name == "tall-grass")
    {
        // It looks along its floor for a player to let its raptors out at, and they leap a
        // step on from its edge.
        const auto* grass = object.GetComponent<Morv::TallGrassController>(Morv::TallGrassController::kTypeId);
        const float sight = (grass != nullptr ? grass->RaycastRange : 0.0f) + 16.0f;
        reach.far = Across(sight + player.x, -16.0f, 16.0f);
        reach.walls = true;
        reach.touch = Touch(half, player);
        return true;
    }
    if (name == "raptor")
    {
        // A second of its run, and a step up for its leap.
        const auto* raptor = object.GetComponent<Morv::RaptorController>(Morv::RaptorController::kTypeId);
        const float run = raptor != nullptr ? raptor->RunSpeed : 0.0f;
        reach.far = Across(run + half.x + player.x, -16.0f - player.y, 16.0f + player.y);
        return true;
    }
    if (name == "alarm-bot")
    {
        // A second of its flight, either way, through walls.
        const auto* bot = object.GetComponent<Morv::AlarmBotController>(Morv::AlarmBotController::kTypeId);
        const float flight = bot != nullptr ? bot->EasySpeed : 0.0f;
        reach.far =
            Across(flight + half.x + player.x, -flight - half.y - player.y, flight + half.y + player.y);
        return true;
    }
    if (name == "eyeball-spawner")
    {
        // Its eyeball comes in from the view's edge once the player walks into its box;
        // the carved eye on the wall is the warning.
        reach.far = Touch(half, player);
        return true;
    }
    return false;
}

namespace
{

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

    const Vector3 playerHalf = PlayerHalfSize(player);
    for (const GameObject* object : systems.objects->GetObjects())
    {
        Reach reach;
        const auto* transform = object != nullptr ? object->GetComponent<Transform>(Transform::kTypeId) : nullptr;
        if (transform == nullptr || !ReachOf(*object, playerHalf, reach))
        {
            continue;
        }
        const Vector3 at = transform->GetPosition();
        // Asked only where a wall could hide him, as the catcher itself asks.
        const auto within = [&]
        {
            return reach.Holds(p.x - at.x, p.y - at.y,
                               !reach.walls || !reach.far.Holds(p.x - at.x, p.y - at.y) ||
                                   TileCollision::HasLineOfSight(p, at));
        };
        const auto* sprite = object->GetComponent<Sprite>(Sprite::kTypeId);
        const bool shown = (sprite != nullptr && sprite->Visible && SpriteBox(*object, at).Overlaps(view)) ||
                           LightInView(*object, at, view) || AlertInView(*object, at, view);
        auto found = watched_.find(object->GetId());
        if (found == watched_.end())
        {
            if (!shown && !within())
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
        const bool inReach = within();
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
