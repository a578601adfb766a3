/*
 * Wakes a statue in one direction only: watching, waking, done. Each Update runs the step for the
 * current state, and a change takes effect on the next Update. The only link back to the statue is
 * the controller's triggered flag, which is set at the end of the waking step and stops contact
 * from catching the player.
 */
#include "game/actors/enemies/StatueAIAction.h"

#include "engine/core/GameObject.h"
#include "engine/core/GameObjectManager.h"
#include "engine/world/base/Transform.h"
#include "engine/world/physics/TileCollider.h"
#include "engine/world/render/Sprite.h"
#include "game/actors/enemies/EnemySupport.h"
#include "game/actors/enemies/StatueController.h"

namespace Morv
{

using namespace Tamrik;

namespace
{

const int kNoticedFrame = 1;
const int kAwakeFrame = 2;

} // namespace

StatueAIAction::StatueAIAction(const GSlotMapKey& owner) : GameAction(owner)
{
    GameObject* statue = GameObjectManager::Find(owner);
    if (!statue)
    {
        return;
    }
    transform_ = statue->GetComponent<Transform>(Transform::kTypeId);
    collider_ = statue->GetComponent<TileCollider>(TileCollider::kTypeId);
    sprite_ = statue->GetComponent<Sprite>(Sprite::kTypeId);
    controller_ = statue->GetComponent<StatueController>(StatueController::kTypeId);
    if (sprite_)
    {
        sprite_->animationPaused = true;
    }
}

int StatueAIAction::Update(float dt)
{
    // The statue may be gone while its action still runs; finishing here keeps the component
    // pointers taken in the constructor from being used after it.
    if (!GameObjectManager::Find(owner_))
    {
        return kFinished;
    }
    switch (state_)
    {
    case kWatching:
        if (transform_ && collider_)
        {
            const Vector3& p = transform_->GetPosition();
            if (FindPlayerToward(collider_, {Vector3(p.x - kWatchReach, p.y + kWatchReach, p.z),
                                             Vector3(p.x + kWatchReach, p.y + kWatchReach, p.z)}))
            {
                ShowFrame(kNoticedFrame);
                state_ = kWaking;
            }
        }
        break;
    case kWaking:
        // The timer starts at one second and stands still while watching. With a dt of 0.25 the
        // fourth waking update brings it to 0 and wakes the statue.
        timer_ -= dt;
        if (timer_ <= 0.0f)
        {
            if (controller_)
            {
                controller_->SetTriggered(true);
            }
            ShowFrame(kAwakeFrame);
            state_ = kDone;
        }
        break;
    default:
        break;
    }
    return kContinue;
}

void StatueAIAction::ShowFrame(int frame)
{
    if (sprite_)
    {
        sprite_->SetFrame(frame);
    }
}

} // namespace Morv
