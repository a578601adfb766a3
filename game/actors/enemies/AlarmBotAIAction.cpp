/*
 * Moves an alarm bot across the collision layer's tile grid by giving its body a constant velocity
 * along one axis until it stands on a chosen target tile, then rolling the next leg. Each update
 * looks up the bot, its controller and the player again, so a destroyed object is noticed rather
 * than used. The controller's fleeing flag reverses the choice of direction and turns on the check
 * that removes the bot outside the level.
 */
#include "game/actors/enemies/AlarmBotAIAction.h"

#include "engine/core/EngineCore.h"
#include "engine/core/GameObject.h"
#include "engine/core/GameObjectManager.h"
#include "engine/core/Numbers.h"
#include "engine/world/base/Transform.h"
#include "engine/world/physics/RigidBody.h"
#include "engine/world/tiles/TileLayer.h"
#include "engine/world/tiles/TileSystem.h"
#include "game/actors/GameComponentSupport.h"
#include "game/actors/enemies/AlarmBotController.h"
#include "game/flow/GameEvents.h"

#include <cstdlib>

using namespace Tamrik;

namespace Morv
{

namespace
{

// The longest leg in tiles; rand() % 10 + 1 gives lengths from 1 to 10, so a leg is never empty.
const int kMaxLegTiles = 10;

const TileLayer* FirstCollisionLayer()
{
    const TileSystem* tiles = TileSystem::GetInstance();
    const TileLayer* layer = tiles ? tiles->GetFirstCollisionLayer() : nullptr;
    // A layer without a tile size cannot place anything on its grid.
    return layer && layer->tileWidth > 0 && layer->tileHeight > 0 ? layer : nullptr;
}

} // namespace

TAMRIK_DEFINE_BINDINGS(AlarmBotAIAction)

void AlarmBotAIAction::RegisterBindings(ClassBindings&) {}

// The player is kept by key, not by pointer, so Update can find out that it is gone. With no
// player yet the key stays empty and Update searches again.
AlarmBotAIAction::AlarmBotAIAction(const GSlotMapKey& bot) : GameAction(bot)
{
    if (GameObject* player = FindPlayer())
    {
        player_ = player->GetId();
    }
}

int AlarmBotAIAction::Update(float)
{
    GameObject* bot = GameObjectManager::Find(owner_);
    if (!bot)
    {
        return kFinished;
    }
    AlarmBotController* controller = bot->GetComponent<AlarmBotController>(AlarmBotController::kTypeId);
    const Transform* transform = bot->GetComponent<Transform>(Transform::kTypeId);
    GameObject* player = GameObjectManager::Find(player_);
    if (!player)
    {
        // A player made after the bot (or made again) is taken when it appears.
        player = FindPlayer();
        player_ = player ? player->GetId() : GSlotMapKey();
    }
    const Transform* target = player ? player->GetComponent<Transform>(Transform::kTypeId) : nullptr;
    const TileLayer* layer = FirstCollisionLayer();
    // legPending_ is not cleared on this way out, so the first leg is still rolled on the first
    // update that has everything it needs. The body's velocity is left as it was.
    if (!controller || !transform || !target || !layer)
    {
        // Nothing to steer by: wait where it is.
        return kContinue;
    }

    const Vector3 own = layer->WorldToTile(transform->GetPosition());
    const Vector3 goal = layer->WorldToTile(target->GetPosition());
    const float dx = goal.x - own.x;
    const float dy = goal.y - own.y;
    const int cx = TruncateCoordinate(own.x);
    const int cy = TruncateCoordinate(own.y);

    // A new leg starts on the target tile, or on the first complete update, when no target has
    // been chosen. In between the velocity is not touched, so a bot that starts fleeing in mid-leg
    // finishes that leg before it turns away.
    if ((cx == targetX_ && cy == targetY_) || legPending_)
    {
        bool alongY = false;
        int direction = dx > 0.0f ? 1 : -1;
        if (std::rand() % 2 != 0)
        {
            alongY = true;
            direction = dy > 0.0f ? 1 : -1;
        }
        if (controller->fleeing)
        {
            direction = -direction;
        }
        // Example: at cx 12 with the player to the right, the x axis and a length of 4, the target
        // is tile 16 and the velocity is +EasySpeed. When fleeing, the direction flips and the
        // target is tile 8.
        const int length = std::rand() % kMaxLegTiles + 1;
        targetX_ = alongY ? cx : cx + direction * length;
        targetY_ = alongY ? cy + direction * length : cy;
        if (RigidBody* body = bot->GetComponent<RigidBody>(RigidBody::kTypeId))
        {
            const float speed = static_cast<float>(direction) * controller->EasySpeed;
            body->SetVelocity(alongY ? Vector3(0.0f, speed, 0.0f, 0.0f) : Vector3(speed, 0.0f, 0.0f, 0.0f));
        }
    }

    if (!controller->fleeing)
    {
        legPending_ = false;
        return kContinue;
    }
    // Both ends count as still near the level: with a width of 40 and the margin of 5, cx from -5
    // to 45 keeps the bot alive and 46 removes it.
    if (cx >= -kFleeMargin && cx <= layer->width + kFleeMargin && cy >= -kFleeMargin &&
        cy <= layer->height + kFleeMargin)
    {
        legPending_ = false;
        return kContinue;
    }
    EngineCore* core = bot->GetCore() ? bot->GetCore() : EngineCore::GetInstance();
    if (core)
    {
        // Sent before DestroyObject is called, while the bot still has its core at hand.
        core->GetEvents().Send(Events::kOnAlarmBotDestroyed);
    }
    if (GameObjectManager* manager = GameObjectManager::GetInstance())
    {
        manager->DestroyObject(owner_);
    }
    return kFinished;
}

} // namespace Morv
