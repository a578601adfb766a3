/*
 * Drives a mummy through three states: wandering, chasing a player it has seen, and standing
 * stunned. Each Update first probes the ground ahead, then looks for a player within the sight
 * band, and then lets the current state act on both results. Wander, Chase and Stun switch the
 * state and keep the controller's motion in step, calling ApplyMode after changing it. The mummy
 * and the player are held as keys and looked up on use, so either may vanish between updates.
 */
#include "game/actors/enemies/MummyAiAction.h"

#include "engine/core/GameObject.h"
#include "engine/core/GameObjectManager.h"
#include "engine/world/base/Transform.h"
#include "engine/world/physics/CollisionTile.h"
#include "engine/world/physics/TileCollider.h"
#include "engine/world/physics/TileCollision.h"
#include "engine/world/render/DebugDraw.h"
#include "game/actors/GameComponentSupport.h"
#include "game/actors/enemies/EnemySupport.h"
#include "game/actors/enemies/MummyController.h"

#include <cmath>
#include <cstdlib>
#include <vector>

using namespace Tamrik;

namespace Morv
{

namespace
{

// The band the mummy sees runs from this far above its centre to this far below.
const float kWallProbeDepth = 8.0f;
// Distances for the chase, used in Update: how far behind a running mummy the player must get
// before it turns, then the gaps at which a standing one turns and starts to run.
const float kBehindWhileRunning = 48.0f;
const float kTurnWhileStanding = 3.0f;
const float kRunAfter = 10.0f;
// Squared so that no root is needed; the distance itself is about 109.5.
const float kLostDistanceSquared = 12000.0f;
const float kDebugDepth = 0.99f;
// The wait between moans, in whole milliseconds: from 5 s up to 20 s.
const double kMoanWaitShortestMs = 5000.0;
const double kMoanWaitRangeMs = 15000.0;
const double kMsPerSecond = 1000.0;

const Transform* TransformOf(const GameObject* object)
{
    return object ? object->GetComponent<Transform>(Transform::kTypeId) : nullptr;
}

double UniformUnit()
{
    // Adding 1.0 as a double keeps the result below 1 and avoids integer overflow where RAND_MAX
    // is the largest int.
    return std::rand() / (static_cast<double>(RAND_MAX) + 1.0);
}

} // namespace

MummyAiAction::MummyAiAction(const GSlotMapKey& mummy, float sight) : GameAction(mummy), sight_(sight) {}

float MummyAiAction::MoanWait(double u)
{
    // Written as a negated test so that NaN, which fails any ordered comparison, becomes 0 along
    // with the negatives.
    if (!(u >= 0.0))
    {
        u = 0.0;
    }
    if (u >= 1.0)
    {
        u = 0.0;
    }
    return static_cast<float>((kMoanWaitShortestMs + std::floor(kMoanWaitRangeMs * u)) / kMsPerSecond);
}

// Fills mummyOut, when given, even if the object has no controller, so callers have to check both
// results.
MummyController* MummyAiAction::Controller(GameObject** mummyOut) const
{
    GameObject* mummy = GameObjectManager::Find(owner_);
    if (mummyOut)
    {
        *mummyOut = mummy;
    }
    return mummy ? mummy->GetComponent<MummyController>(MummyController::kTypeId) : nullptr;
}

void MummyAiAction::Wander()
{
    // Drawn anew on each return to wandering, so the mummy does not moan the moment it sets off.
    moanTimer_ = MoanWait(UniformUnit());
    state_ = kWander;
    if (MummyController* c = Controller())
    {
        c->motion = MummyController::kWalking;
        c->ApplyMode();
    }
}

void MummyAiAction::Chase(const GSlotMapKey& player, float seconds)
{
    GameObject* mummy = nullptr;
    MummyController* c = Controller(&mummy);
    const Transform* self = TransformOf(mummy);
    const Transform* target = TransformOf(GameObjectManager::Find(player));
    // Nothing has been changed yet, so a chase that cannot start leaves the present state running.
    if (!c || !self || !target)
    {
        return;
    }
    c->Moan();
    // A player at 80 and a mummy at 100 give -20, so it faces left; with equal x it faces right.
    c->facing = target->GetPosition().x - self->GetPosition().x < 0.0f ? -1 : 1;
    c->motion = MummyController::kRunning;
    c->ApplyMode();
    timer_ = seconds;
    player_ = player;
    state_ = kChase;
}

// The timer and state are set even without a controller; Update counts the timer down and then
// returns the mummy to wandering.
void MummyAiAction::Stun(float seconds)
{
    if (MummyController* c = Controller())
    {
        c->motion = MummyController::kStunned;
        c->ApplyMode();
    }
    timer_ = seconds;
    state_ = kStunned;
}

// The stun follows just from a chase; called in another state, or without a controller, this goes
// straight to wandering.
void MummyAiAction::EndChase()
{
    MummyController* c = Controller();
    if (state_ == kChase && c)
    {
        Stun(c->StunnedTime);
    }
    else
    {
        Wander();
    }
}

int MummyAiAction::Update(float dt)
{
    GameObject* mummy = nullptr;
    MummyController* c = Controller(&mummy);
    const Transform* transform = TransformOf(mummy);
    if (!c || !transform)
    {
        return kFinished;
    }
    const Vector3 p = transform->GetPosition();
    TileCollider* collider = mummy->GetComponent<TileCollider>(TileCollider::kTypeId);
    const int layer = collider ? collider->layerIndex : 0;
    const float ahead = p.x + c->facing * probeX_;

    // A stunned mummy stands still and needs no probe, and a block already noted before this
    // update is kept.
    if (state_ != kStunned && !blocked_)
    {
        // Anything but solid ground at the foot probe counts as a ledge. The second probe, higher
        // or lower by its own offset, then adds slopes.
        blocked_ = TileCollision::GetTileAt(layer, Vector3(ahead, p.y + probeY_, p.z)) != CollisionTile::kSolid;
        if (!blocked_)
        {
            const int wall = TileCollision::GetTileAt(layer, Vector3(ahead, p.y + kWallProbeDepth, p.z));
            blocked_ = CollisionTile::IsSlope(wall);
        }
    }

    GSlotMapKey seenPlayer;
    if (collider)
    {
        // Sight reaches sight_ units in the facing direction, so a player behind is not seen. The
        // far ends of the band's upper and lower edges serve as the two query targets.
        const float farX = p.x + c->facing * sight_;
        const Vector3 top(farX, p.y - kSightAbove, p.z);
        const Vector3 bottom(farX, p.y + kSightBelow, p.z);
        DebugDraw::DrawLine(Vector3(p.x, top.y, p.z), top, kDebugDepth, 0.0f);
        DebugDraw::DrawLine(Vector3(p.x, bottom.y, p.z), bottom, kDebugDepth, 0.0f);
        ColliderScratch scratch;
        std::vector<TileCollider*>& found = scratch.list;
        TileCollision::QueryColliders(collider, top, found);
        TileCollision::QueryColliders(collider, bottom, found);
        for (TileCollider* other : found)
        {
            GameObject* owner = other ? other->GetParent() : nullptr;
            const Transform* seen = TransformOf(owner);
            // Line of sight is tested to the mummy's centre, not to the band's edges. A collider
            // that fails is passed over and the search goes on to the next.
            if (owner && seen && owner->GetComponent(kCharacterControllerTypeId) &&
                TileCollision::HasLineOfSight(seen->GetPosition(), p))
            {
                seenPlayer = owner->GetId();
                break;
            }
        }
    }

    switch (state_)
    {
    case kWander:
        moanTimer_ -= dt;
        if (moanTimer_ < 0.0f)
        {
            c->Moan();
            moanTimer_ = MoanWait(UniformUnit());
        }
        // Seeing the player comes before turning at a block, since Chase picks the facing itself.
        if (!seenPlayer.IsNone())
        {
            Chase(seenPlayer, c->RunTime);
        }
        else if (blocked_)
        {
            c->facing = -c->facing;
            c->ApplyMode();
        }
        break;
    case kChase:
    {
        if (player_.IsNone())
        {
            break;
        }
        if (blocked_)
        {
            c->motion = MummyController::kStunned;
            c->ApplyMode();
            EndChase();
            break;
        }
        const Transform* target = TransformOf(GameObjectManager::Find(player_));
        if (!target)
        {
            player_ = GSlotMapKey();
            EndChase();
            break;
        }
        const float b = target->GetPosition().x - p.x;
        const float ey = target->GetPosition().y - p.y;
        // An offset of 100 by 40 gives 11600 and the chase goes on; 110 by 0 gives 12100 and the
        // player is lost.
        if (b * b + ey * ey > kLostDistanceSquared)
        {
            player_ = GSlotMapKey();
            EndChase();
            break;
        }
        if (c->motion == MummyController::kRunning)
        {
            // The mummy overruns before it turns. Facing right at x 100, it runs on while the
            // player is at 60 (-40) and turns once the player is at 50 (-50).
            if ((c->facing == -1 && b > kBehindWhileRunning) || (c->facing == 1 && b < -kBehindWhileRunning))
            {
                c->facing = -c->facing;
                c->ApplyMode();
            }
            break;
        }
        // Within 3 units the facing is kept, so a player almost directly above or below does not
        // make it flip. At 5 units it turns but stays put; at 12 it runs.
        if (b < -kTurnWhileStanding)
        {
            c->facing = -1;
        }
        else if (b > kTurnWhileStanding)
        {
            c->facing = 1;
        }
        if (std::fabs(b) > kRunAfter)
        {
            c->motion = MummyController::kRunning;
        }
        c->ApplyMode();
        break;
    }
    case kStunned:
        timer_ -= dt;
        if (timer_ <= 0.0f)
        {
            timer_ = 0.0f;
            // Turned before Wander, whose ApplyMode call then works with the new facing; a mummy
            // stunned at a ledge thus walks away from it.
            c->facing = -c->facing;
            Wander();
        }
        break;
    default:
        Wander();
        break;
    }
    // Cleared once the state has acted on it, so the next update probes afresh from the new
    // position and facing.
    blocked_ = false;
    return kContinue;
}

} // namespace Morv
