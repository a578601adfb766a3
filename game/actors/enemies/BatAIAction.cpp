/*
 * Runs a bat as two alternating states. Resting counts down a pause, looks for a player below and
 * launches the body with a computed speed; flying then leaves the path to gravity and waits until
 * the body has stopped. The stop itself comes from BatController, which zeroes the velocity on
 * contact with the ceiling, so the two classes work together through the body's velocity.
 */
#include "game/actors/enemies/BatAIAction.h"

#include "engine/core/AssetNames.h"
#include "engine/core/GameObject.h"
#include "engine/core/GameObjectManager.h"
#include "engine/world/audio/Voicebox.h"
#include "engine/world/base/Transform.h"
#include "engine/world/physics/RigidBody.h"
#include "engine/world/physics/TileCollider.h"
#include "engine/world/render/RenderResources.h"
#include "engine/world/render/Sprite.h"
#include "game/actors/enemies/BatController.h"
#include "game/actors/enemies/EnemySupport.h"

#include <cmath>

namespace Morv
{

using namespace Tamrik;

namespace
{

const char* const kFlyAnimation = RequireFile("bat-fly.anim");
const char* const kRestAnimation = RequireFile("bat.anim");
const char* const kFlapSound = RequireSound("batflap");
const float kDrift = 12.0f;   // sideways pixels per second toward the player
const float kRestTime = 2.0f;

} // namespace

// A name that is not loaded leaves the sprite on its current animation.
void ShowBatAnimation(Sprite* sprite, const char* name)
{
    if (!sprite)
    {
        return;
    }
    if (Animation* animation = RenderResources::GetAnimation(name))
    {
        sprite->SetAnimation(animation);
    }
}

// These pointers are fetched once and are good only while the bat exists, which is why Update
// looks the owner up before using them. Components the bat lacks stay null and are checked where
// they are needed.
BatAIAction::BatAIAction(const GSlotMapKey& owner) : GameAction(owner)
{
    GameObject* bat = GameObjectManager::Find(owner);
    if (!bat)
    {
        return;
    }
    transform_ = bat->GetComponent<Transform>(Transform::kTypeId);
    body_ = bat->GetComponent<RigidBody>(RigidBody::kTypeId);
    collider_ = bat->GetComponent<TileCollider>(TileCollider::kTypeId);
    sprite_ = bat->GetComponent<Sprite>(Sprite::kTypeId);
    controller_ = bat->GetComponent<BatController>(BatController::kTypeId);
}

int BatAIAction::Update(float dt)
{
    if (!GameObjectManager::Find(owner_))
    {
        return kFinished;
    }
    if (state_ == kResting)
    {
        Rest(dt);
    }
    else
    {
        Fly();
    }
    return kContinue;
}

void BatAIAction::Rest(float dt)
{
    // The timer starts at zero, so a new bat can swoop on its first update. It goes on falling
    // below zero while no player is in reach, which does no harm because landing sets it afresh.
    restTimer_ -= dt;
    if (restTimer_ > 0.0f || !transform_ || !body_ || !collider_)
    {
        return;
    }
    const Vector3& p = transform_->GetPosition();
    // Two search points, one down to the left and one down to the right; y grows downward here.
    const TileCollider* player = FindPlayerToward(collider_, {Vector3(p.x - kSearchReach, p.y + kSearchDepth, p.z),
                                                              Vector3(p.x + kSearchReach, p.y + kSearchDepth, p.z)});
    const Transform* playerTransform = player ? player->GetTransform() : nullptr;
    if (!playerTransform)
    {
        return;
    }
    const Vector3& target = playerTransform->GetPosition();
    const float dy = target.y - p.y;
    const float g = body_->GetGravity().y;
    // Only an upward gravity brings the swoop back to the ceiling; any other would make
    // the start speed imaginary or send the bat off for good.
    if (dy <= kMinDrop || !(g < 0.0f))
    {
        return;
    }
    const float direction = target.x - p.x > 0.0f ? -1.0f : 1.0f;
    const float vx = direction * -kDrift;
    // The speed at which the upward pull stops the bat just at the player's height, from v² =
    // 2·|g|·dy. With g = -200 and dy = 64 it is sqrt(25600) = 160, which is used up after 0.8
    // seconds and 64 pixels.
    const float vy = std::sqrt(-2.0f * g * dy);
    body_->SetVelocity(Vector3(vx, vy, 0.0f, 0.0f));
    state_ = kFlying;
    ShowAnimation(kFlyAnimation);
    GameObject* bat = GameObjectManager::Find(owner_);
    if (Voicebox* voice = bat ? bat->GetComponent<Voicebox>(Voicebox::kTypeId) : nullptr)
    {
        voice->Play(kFlapSound, false);
    }
}

void BatAIAction::Fly()
{
    // Without a body no landing could be seen, so the bat goes back to resting.
    if (!body_)
    {
        state_ = kResting;
        return;
    }
    const Vector3& velocity = body_->GetVelocity();
    // The exact comparison works because the controller writes plain zeros at the ceiling. At the
    // lowest point of a free swoop y may pass zero, but the sideways drift is still there, so the
    // bat does not count as landed.
    if (velocity.x == 0.0f && velocity.y == 0.0f)
    {
        state_ = kResting;
        ShowAnimation(kRestAnimation);
        restTimer_ = kRestTime;
    }
}

void BatAIAction::ShowAnimation(const char* name)
{
    ShowBatAnimation(sprite_, name);
}

} // namespace Morv
