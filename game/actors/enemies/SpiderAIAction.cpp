/*
 * Runs the spider as a small state machine that alternates between walking and a burst of lava
 * balls. Walk fires the first ball when its timer runs out and passes to deciding; deciding goes
 * on to reloading while the burst is short of its three shots, and reloading fires the next ball
 * and returns to deciding. After the third shot, deciding resets the timers and the count and the
 * walk resumes. Direction is shared by the walk, the animation and the shots.
 */
#include "game/actors/enemies/SpiderAIAction.h"

#include "engine/core/AssetNames.h"
#include "engine/core/GameObject.h"
#include "engine/core/GameObjectManager.h"
#include "engine/world/base/Transform.h"
#include "engine/world/base/ZDepth.h"
#include "engine/world/physics/CollisionTile.h"
#include "engine/world/physics/RigidBody.h"
#include "engine/world/physics/TileCollision.h"
#include "engine/world/render/RenderResources.h"
#include "engine/world/render/Sprite.h"

namespace Morv
{

using namespace Tamrik;

namespace
{

const char* const kWalkRight = RequireFile("spider-walk-right.anim");
const char* const kWalkLeft = RequireFile("spider-walk-left.anim");
// Also the distance from the centre to each of the two probes in Walk.
const float kEdge = 8.0f;   // half the spider's width
const float kBelow = 16.0f; // the row it walks on
// The wait before the second ball; the third follows after kReload.
const float kFirstReload = 2.0f;
const float kReload = 1.5f;

} // namespace

const char* const SpiderAIAction::kLavaBallPrototype = RequireFile("lavaball.gobj");

SpiderAIAction::SpiderAIAction(const GSlotMapKey& owner) : GameAction(owner)
{
    if (GameObject* spider = GameObjectManager::Find(owner))
    {
        transform_ = spider->GetComponent<Transform>(Transform::kTypeId);
        sprite_ = spider->GetComponent<Sprite>(Sprite::kTypeId);
    }
    rightAnimation_ = RenderResources::GetAnimation(kWalkRight);
    leftAnimation_ = RenderResources::GetAnimation(kWalkLeft);
}

int SpiderAIAction::Update(float dt)
{
    // Checked before anything else, as transform_ and sprite_ were taken from the spider at
    // construction and must not be used once it is gone.
    if (!GameObjectManager::Find(owner_))
    {
        return kFinished;
    }
    walkTimer_ -= dt;
    if (state_ == kWalking)
    {
        Walk(dt);
    }
    else if (state_ == kDeciding)
    {
        if (shots_ < kBurstShots)
        {
            state_ = kReloading;
        }
        else
        {
            state_ = kWalking;
            if (sprite_)
            {
                sprite_->animationPaused = false;
            }
            // The timer kept falling during the burst and is below zero by now; without a new
            // value the next walk would end on its first update.
            walkTimer_ = kWalkTime;
            shots_ = 0;
            reloadTimer_ = 0.0f;
        }
    }
    else if (state_ == kReloading)
    {
        reloadTimer_ -= dt;
        if (reloadTimer_ <= 0.0f)
        {
            Shoot();
            reloadTimer_ = kReload;
            state_ = kDeciding;
        }
    }
    return kContinue;
}

void SpiderAIAction::Walk(float dt)
{
    if (transform_)
    {
        const Vector3 p = transform_->GetPosition();
        transform_->SetPosition(Vector3(p.x + direction_ * kSpeed * dt, p.y, p.z, 1.0f));
        // Read after the move, so the probes test the new place. At x 100 they look at 92 and 108,
        // 16 below the centre.
        const Vector3& at = transform_->GetPosition();
        const int left = TileCollision::GetTileAt(0, Vector3(at.x - kEdge, at.y + kBelow, at.z));
        const int right = TileCollision::GetTileAt(0, Vector3(at.x + kEdge, at.y + kBelow, at.z));
        // Only the leading edge counts. Just after a turn the trailing edge may still hang over
        // the end of the row, and testing it as well would turn the spider straight back.
        if (direction_ == 1.0f && right != CollisionTile::kHazard)
        {
            Turn(-1.0f);
        }
        else if (direction_ == -1.0f && left != CollisionTile::kHazard)
        {
            Turn(1.0f);
        }
    }
    if (walkTimer_ <= 0.0f)
    {
        if (sprite_)
        {
            // Stays paused for the whole burst, until deciding sends the spider walking again.
            sprite_->animationPaused = true;
        }
        Shoot();
        reloadTimer_ = kFirstReload;
        state_ = kDeciding;
    }
}

void SpiderAIAction::Turn(float direction)
{
    // Walk compares direction_ with exactly 1 and -1, so no other value may get in.
    if (direction != 1.0f && direction != -1.0f)
    {
        return;
    }
    // The direction changes even when there is no sprite or animation to show it.
    direction_ = direction;
    Animation* animation = direction > 0.0f ? rightAnimation_ : leftAnimation_;
    if (sprite_ && animation)
    {
        sprite_->SetAnimation(animation);
    }
}

void SpiderAIAction::Shoot()
{
    // The shot counts even when no ball could be made, so the burst always ends.
    ++shots_;
    GameObjectManager* objects = GameObjectManager::GetInstance();
    GameObject* ball = objects ? objects->CreateObject(kLavaBallPrototype, true) : nullptr;
    if (!ball)
    {
        return;
    }
    lastShot_ = ball->GetId();
    if (Transform* at = ball->GetComponent<Transform>(Transform::kTypeId))
    {
        if (transform_)
        {
            const Vector3& p = transform_->GetPosition();
            at->SetPosition(Vector3(p.x, p.y, p.z, 1.0f));
        }
    }
    if (RigidBody* body = ball->GetComponent<RigidBody>(RigidBody::kTypeId))
    {
        // The forward speed takes its sign from the walk: 50 to the right, -50 to the left.
        body->SetVelocity(Vector3(direction_ * kShotSpeedX, kShotSpeedY, 0.0f, 0.0f));
        body->SetGravity(Vector3(0.0f, kShotGravity, 0.0f, 0.0f));
    }
    GameObject* spider = GameObjectManager::Find(owner_);
    const ZDepth* ownDepth = spider ? spider->GetComponent<ZDepth>(ZDepth::kTypeId) : nullptr;
    ZDepth* depth = ball->GetComponent<ZDepth>(ZDepth::kTypeId);
    if (ownDepth && depth)
    {
        // Puts the ball at the spider's own depth.
        depth->SetValue(ownDepth->GetValue());
    }
}

} // namespace Morv
