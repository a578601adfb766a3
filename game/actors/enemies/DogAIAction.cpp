/*
 * Drives a guard dog as a state machine with patrol, going to a guard, chasing, barking and being
 * stunned. Each update first probes the ground ahead, then looks along the facing direction for a
 * player or guard, and passes the results to the handler of the current state. The action holds
 * the state, the timer and the keys of guard and player; facing, motion and look live in
 * DogController, where UpdateMotion is called after a change. Ending an alert leads back to the
 * remembered guard if it still exists, otherwise to patrol.
 */
#include "game/actors/enemies/DogAIAction.h"

#include "engine/core/GameObject.h"
#include "engine/core/GameObjectManager.h"
#include "engine/world/base/Transform.h"
#include "engine/world/physics/CollisionTile.h"
#include "engine/world/physics/TileCollider.h"
#include "engine/world/physics/TileCollision.h"
#include "game/actors/GameComponentSupport.h"
#include "game/actors/enemies/DogController.h"
#include "game/actors/enemies/EnemySupport.h"
#include "game/actors/enemies/GuardController.h"

#include <cmath>
#include <vector>

using namespace Tamrik;

namespace Morv
{

namespace
{

const float kNearGuard = 10.0f;
const float kFarFromGuard = 100.0f;
// A running dog stops within 7 pixels of the player, but a standing one starts again only beyond
// 16. The gap between the two keeps it from switching back and forth at one distance.
const float kBesidePlayer = 7.0f;
const float kBehindWhileRunning = 8.0f;
const float kBehindWhileStanding = 16.0f;
// Compared with a squared distance to avoid a root; it is about 122 pixels. An offset of (100, 70)
// gives 14900 and is kept, (100, 71) gives 15041 and is lost.
const float kLostDistanceSquared = 15000.0f;
const float kBarkAfterSighting = 5.0f;

const Transform* TransformOf(const GameObject* object)
{
    return object ? object->GetComponent<Transform>(Transform::kTypeId) : nullptr;
}

// Equal positions give 1, so the result is never zero and can be used as a factor for the probes.
int FacingToward(float targetX, float selfX)
{
    return targetX - selfX < 0.0f ? -1 : 1;
}

} // namespace

DogAIAction::DogAIAction(const GSlotMapKey& dog, float sight) : GameAction(dog), sight_(sight) {}

// Looks the dog up anew at each call, as the action holds only its key. The dog is handed out even
// when it has no controller, so callers check the two separately.
DogController* DogAIAction::Controller(GameObject** dogOut) const
{
    GameObject* dog = GameObjectManager::Find(owner_);
    if (dogOut)
    {
        *dogOut = dog;
    }
    return dog ? dog->GetComponent<DogController>(DogController::kTypeId) : nullptr;
}

void DogAIAction::Patrol()
{
    state_ = kPatrol;
    if (DogController* c = Controller())
    {
        c->motion = DogController::kWalking;
        c->alertLook = false;
        c->UpdateMotion();
    }
}

// Changes nothing unless dog, controller and guard position are all found, so a failed call leaves
// the earlier state running. The guard is remembered and is where EndAlert later sends the dog.
void DogAIAction::GoToGuard(const GSlotMapKey& guard)
{
    GameObject* dog = nullptr;
    DogController* c = Controller(&dog);
    const Transform* self = TransformOf(dog);
    const Transform* target = TransformOf(GameObjectManager::Find(guard));
    if (!c || !self || !target)
    {
        return;
    }
    c->facing = FacingToward(target->GetPosition().x, self->GetPosition().x);
    c->motion = DogController::kRunning;
    c->alertLook = false;
    c->UpdateMotion();
    guard_ = guard;
    state_ = kGoToGuard;
    company_ = kApproaching;
}

// Like GoToGuard, it does nothing when the player or the dog cannot be found. The guard key is not
// touched, so the dog can return to its guard after the chase.
void DogAIAction::Chase(const GSlotMapKey& player)
{
    GameObject* dog = nullptr;
    DogController* c = Controller(&dog);
    const Transform* self = TransformOf(dog);
    const Transform* target = TransformOf(GameObjectManager::Find(player));
    if (!c || !self || !target)
    {
        return;
    }
    c->facing = FacingToward(target->GetPosition().x, self->GetPosition().x);
    c->motion = DogController::kRunning;
    c->alertLook = false;
    c->UpdateMotion();
    c->SetAlertEffect(true);
    c->Bark();
    player_ = player;
    state_ = kChase;
}

// Leaves player_ as it is, because UpdateBark goes on watching that player while the dog stands.
void DogAIAction::BarkFor(float seconds)
{
    if (DogController* c = Controller())
    {
        c->motion = DogController::kStanding;
        c->alertLook = true;
        c->UpdateMotion();
        c->SetAlertEffect(true);
    }
    timer_ = seconds;
    state_ = kBark;
}

// The time is counted in Update, which then ends the alert; a stunned dog goes back to its guard
// or patrol, not straight into a chase.
void DogAIAction::StunFor(float seconds)
{
    if (DogController* c = Controller())
    {
        c->motion = DogController::kStanding;
        c->alertLook = false;
        c->UpdateMotion();
    }
    timer_ = seconds;
    state_ = kStunned;
}

void DogAIAction::EndAlert()
{
    // The key may belong to a guard that has since been destroyed, so it is looked up as well as
    // tested for being empty.
    if (!guard_.IsNone() && GameObjectManager::Find(guard_))
    {
        GoToGuard(guard_);
    }
    else
    {
        Patrol();
    }
}

int DogAIAction::Update(float dt)
{
    GameObject* dog = nullptr;
    DogController* c = Controller(&dog);
    const Transform* transform = TransformOf(dog);
    if (!c || !transform)
    {
        return kFinished;
    }
    const Vector3 p = transform->GetPosition();
    TileCollider* collider = dog->GetComponent<TileCollider>(TileCollider::kTypeId);
    const int layer = collider ? collider->layerIndex : 0;

    // Standing states need no path. In the others the dog is blocked when the tile ahead and below
    // is not solid, or when the tile ahead at its own height is a slope. Facing turns the probe
    // around: from x 100 with a probeX_ of 12, it reads at 112 or 88.
    if (state_ != kBark && state_ != kStunned && !blocked_)
    {
        const int below =
            TileCollision::GetTileAt(layer, Vector3(p.x + c->facing * probeX_, p.y + probeY_, p.z));
        blocked_ = below != CollisionTile::kSolid;
        if (!blocked_)
        {
            const int ahead = TileCollision::GetTileAt(layer, Vector3(p.x + c->facing * probeX_, p.y, p.z));
            blocked_ = CollisionTile::IsSlope(ahead);
        }
    }

    GSlotMapKey seenPlayer;
    GSlotMapKey seenGuard;
    // Barking is left out because UpdateBark checks the sight line to its remembered player
    // itself, in whichever direction that player is.
    if (state_ != kBark && collider)
    {
        ColliderScratch scratch;
        std::vector<TileCollider*>& found = scratch.list;
        TileCollision::QueryColliders(collider, Vector3(p.x + c->facing * sight_, p.y, p.z), found);
        bool playerTried = false;
        bool guardTried = false;
        for (TileCollider* other : found)
        {
            GameObject* owner = other ? other->GetParent() : nullptr;
            const Transform* seen = TransformOf(owner);
            if (!owner || !seen)
            {
                continue;
            }
            // Only the first player collider in the result is tested for a clear line, whether or
            // not it passes; the same goes for guards, which matter only on patrol.
            if (!playerTried && owner->GetComponent(kCharacterControllerTypeId))
            {
                playerTried = true;
                if (TileCollision::HasLineOfSight(seen->GetPosition(), p))
                {
                    seenPlayer = owner->GetId();
                }
            }
            if (state_ == kPatrol && !guardTried && owner->GetComponent(GuardController::kTypeId))
            {
                guardTried = true;
                if (TileCollision::HasLineOfSight(seen->GetPosition(), p))
                {
                    seenGuard = owner->GetId();
                }
            }
        }
    }

    switch (state_)
    {
    case kPatrol:
        // A player takes precedence over a guard, and both over turning around at an obstacle.
        if (!seenPlayer.IsNone())
        {
            Chase(seenPlayer);
        }
        else if (!seenGuard.IsNone())
        {
            GoToGuard(seenGuard);
        }
        else if (blocked_)
        {
            c->facing = -c->facing;
            c->UpdateMotion();
        }
        break;
    case kGoToGuard:
        UpdateGoToGuard(*c, p.x, seenPlayer);
        break;
    case kChase:
        UpdateChase(*c, p.x, p.y);
        break;
    case kBark:
        UpdateBark(*c, dt, p);
        break;
    case kStunned:
        timer_ -= dt;
        if (timer_ <= 0.0f)
        {
            timer_ = 0.0f;
            EndAlert();
        }
        break;
    default:
        Patrol();
        break;
    }
    // Cleared after the handlers have read it, so each update judges the path anew.
    blocked_ = false;
    return kContinue;
}

// Keeps the dog in a guard's company in four steps: run up to it, walk along, run when it falls
// behind, and wait when it has got too far ahead. The distances of 10 and 100 pixels lie far
// apart, and in between the dog keeps doing what it did.
void DogAIAction::UpdateGoToGuard(DogController& c, float dogX, const GSlotMapKey& seenPlayer)
{
    if (guard_.IsNone())
    {
        Patrol();
        return;
    }
    if (!seenPlayer.IsNone())
    {
        Chase(seenPlayer);
        return;
    }
    GameObject* guard = GameObjectManager::Find(guard_);
    const Transform* guardTransform = TransformOf(guard);
    const GuardController* guardController =
        guard ? guard->GetComponent<GuardController>(GuardController::kTypeId) : nullptr;
    if (!guardTransform || !guardController)
    {
        Patrol();
        return;
    }
    const float guardX = guardTransform->GetPosition().x;
    const int guardFacing = guardController->facing;
    const float dx = dogX - guardX;
    const float a = std::fabs(dx);
    // Turns before the company step, which may set the facing again, for instance to the guard's
    // when the dog is close.
    if (blocked_)
    {
        c.facing = -c.facing;
        c.UpdateMotion();
    }
    switch (company_)
    {
    case kApproaching:
        if (a < kNearGuard)
        {
            c.facing = guardFacing;
            c.motion = DogController::kWalking;
            c.UpdateMotion();
            company_ = kWalkingAlong;
        }
        break;
    case kCatchingUp:
        // The dog runs on past the guard if need be. At x 50 with the guard at 180 facing right,
        // dx is -130 and the dog runs on to the right. At 290 with the guard at 185, dx is 105, so
        // it stands, faces left and waits.
        if (a > kFarFromGuard)
        {
            const bool walksAway = (guardFacing == 1 && dx < 0.0f) || (guardFacing == -1 && dx > 0.0f);
            if (walksAway)
            {
                c.facing = guardFacing;
            }
            else
            {
                c.motion = DogController::kStanding;
                c.facing = FacingToward(guardX, dogX);
                company_ = kWaiting;
            }
            c.UpdateMotion();
        }
        break;
    case kWalkingAlong:
        if (a < kNearGuard)
        {
            c.facing = guardFacing;
            c.UpdateMotion();
        }
        else if (a > kFarFromGuard)
        {
            c.motion = DogController::kRunning;
            c.UpdateMotion();
            company_ = kCatchingUp;
        }
        break;
    case kWaiting:
        if (a < kNearGuard)
        {
            c.facing = guardFacing;
            c.motion = DogController::kWalking;
            c.UpdateMotion();
            // The guard has come back to the waiting dog, and they walk on together.
            company_ = kWalkingAlong;
        }
        else if (c.facing == guardFacing)
        {
            c.motion = DogController::kRunning;
            c.UpdateMotion();
            company_ = kCatchingUp;
        }
        break;
    default:
        company_ = kApproaching;
        break;
    }
}

void DogAIAction::UpdateChase(DogController& c, float dogX, float dogY)
{
    if (player_.IsNone())
    {
        EndAlert();
        return;
    }
    // A gap or slope ends the run before the player is looked up; the dog then barks from its side
    // of the obstacle.
    if (blocked_)
    {
        BarkFor(c.BarkTime);
        return;
    }
    const Transform* target = TransformOf(GameObjectManager::Find(player_));
    if (!target)
    {
        player_ = GSlotMapKey();
        EndAlert();
        return;
    }
    const Vector3& q = target->GetPosition();
    const float ex = q.x - dogX;
    const float ey = q.y - dogY;
    if (ex * ex + ey * ey > kLostDistanceSquared)
    {
        player_ = GSlotMapKey();
        EndAlert();
        return;
    }
    const float b = ex;
    // While running, a player more than 8 pixels behind makes the dog turn, and one within 7 makes
    // it stop. With the dog at 100, a player at 105 stops it, one at 112 leaves it standing and
    // one at 117 sets it running again.
    if (c.motion == DogController::kRunning)
    {
        if (std::fabs(b) < kBesidePlayer)
        {
            c.motion = DogController::kStanding;
            c.alertLook = true;
            c.UpdateMotion();
            c.Bark();
        }
        else if ((c.facing == -1 && b > kBehindWhileRunning) || (c.facing == 1 && b < -kBehindWhileRunning))
        {
            c.facing = -c.facing;
            c.UpdateMotion();
        }
        return;
    }
    if (b < -kBehindWhileStanding)
    {
        c.facing = -1;
    }
    else if (b > kBehindWhileStanding)
    {
        c.facing = 1;
    }
    else
    {
        c.Bark();
        return;
    }
    c.motion = DogController::kRunning;
    c.alertLook = false;
    c.UpdateMotion();
}

// Barks at a player the dog cannot reach until the time runs out, the player gets too far away, or
// the player comes round behind it. Each way out turns the alert effect off first; a new chase
// turns it on again.
void DogAIAction::UpdateBark(DogController& c, float dt, const Vector3& p)
{
    const float dogX = p.x;
    const float dogY = p.y;
    timer_ -= dt;
    const Transform* target = player_.IsNone() ? nullptr : TransformOf(GameObjectManager::Find(player_));
    if (timer_ > 0.0f && target)
    {
        const Vector3 q = target->GetPosition();
        if (TileCollision::HasLineOfSight(q, p))
        {
            const float behind = dogX - q.x;
            // The player is now more than 16 pixels behind the dog, on the side away from the
            // obstacle, so running is possible again. A dog at 200 facing right with the player at
            // 180 has behind = 20 and gives chase.
            if ((c.facing == -1 && behind < -kBehindWhileStanding) ||
                (c.facing == 1 && behind > kBehindWhileStanding))
            {
                timer_ = 0.0f;
                c.SetAlertEffect(false);
                // Chase receives player_ itself by reference, so the key must not be cleared
                // before this call.
                Chase(player_);
                return;
            }
            // Set, not added: each clear view restarts the 5 seconds, so the barking times out
            // only after the player has been out of sight that long.
            timer_ = kBarkAfterSighting;
        }
        const float ex = q.x - dogX;
        const float ey = q.y - dogY;
        if (ex * ex + ey * ey > kLostDistanceSquared)
        {
            player_ = GSlotMapKey();
            timer_ = 0.0f;
            c.SetAlertEffect(false);
            EndAlert();
        }
        else
        {
            c.Bark();
        }
        return;
    }
    // Reached when the time is up or the player no longer exists; forgetting the key keeps a later
    // chase from starting on an old target.
    player_ = GSlotMapKey();
    timer_ = 0.0f;
    c.SetAlertEffect(false);
    EndAlert();
}

} // namespace Morv
