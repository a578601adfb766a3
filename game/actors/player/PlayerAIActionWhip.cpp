/*
 * Swings the player from a ring by a whip. While jumpPressedAirborne holds and the player is off
 * the ground, StepWhip picks the nearest ring, checks that it can be reached, and then moves the
 * player along an arc around it, drawing a rope object between the two. Any other state, or the
 * loss of the ring, goes through EndSwing, which removes the rope and may launch a jump. The
 * phase, centre angle, direction and time of the swing live in the action between steps and are
 * reset when a swing starts.
 */
#include "game/actors/player/PlayerAIAction.h"

#include "engine/core/AssetNames.h"
#include "engine/core/GameObjectManager.h"
#include "engine/core/ResourceManager.h"
#include "engine/world/base/Transform.h"
#include "engine/world/base/ZDepth.h"
#include "engine/world/physics/TileCollision.h"
#include "engine/world/render/DebugDraw.h"
#include "game/actors/player/CharacterController.h"
#include "game/actors/player/WhipComponent.h"

#include <cmath>
#include <vector>

using namespace Tamrik;

namespace Morv
{

namespace
{

const char* const kRopePrototype = RequireFile("whip-swing.gobj");
// Hanging straight down from the ring (y grows downward), in the game's 3.141 for pi.
const float kStraightDown = 1.5705f;
// A swing let go after this long ends in a jump.
const float kSwingTimeForJump = 0.15f;
// The swing's debug shapes: in front of everything, the centre angle's mark this far out.
const float kDebugDepth = 200.0f;
const float kDebugMarkRadius = 2.0f;
const float kDebugCentreReach = 50.0f;

typedef CharacterController CC;

} // namespace

// Clears the key after the request, so a second call, or a swing that never got a rope, does
// nothing.
void PlayerAIAction::DestroyRope()
{
    if (!rope_.IsNone())
    {
        if (GameObjectManager* objects = GameObjectManager::GetInstance())
        {
            objects->DestroyObject(rope_);
        }
    }
    rope_ = GSlotMapKey();
}

void PlayerAIAction::EndSwing(CC& c)
{
    c.swinging = false;
    c.GetTransform()->SetRotation(0.0f);
    DestroyRope();
    // Lets a short touch of the ring end in a plain drop: at 0.02 per step, seven steps (0.14)
    // give no jump and eight (0.16) do. swingTime_ is not reset here but by the next swing.
    if (swingTime_ > kSwingTimeForJump)
    {
        StartJump(c);
        c.jumping = true;
        c.jumpArmed = false;
        c.hiding = false;
        c.ShowAnimation(c.facing == 1 ? CC::kJumpRight : CC::kJumpLeft);
    }
}

void PlayerAIAction::StepWhip(CC& c, float dt)
{
    // Counts down on every step, swinging or not, because it stands before the early returns.
    c.regrabCooldown -= dt;
    if (!c.jumpPressedAirborne || c.grounded)
    {
        if (c.swinging)
        {
            EndSwing(c);
        }
        return;
    }
    Transform* transform = c.GetTransform();
    const Vector3 p = transform->GetPosition();
    GameObjectManager* objects = GameObjectManager::GetInstance();
    if (!objects)
    {
        return;
    }
    if (!c.swinging)
    {
        // The nearest ring, found in one walk (asked every frame): the first of equals, one
        // at a NaN distance last, and the first ring when none has a place.
        GSlotMapKey nearest;
        bool any = false;
        bool placed = false;
        float best = 0.0f;
        for (GameObject* object : objects->GetObjects())
        {
            if (object->GetComponent(WhipComponent::kTypeId) == nullptr)
            {
                continue;
            }
            if (!any)
            {
                nearest = object->GetId();
                any = true;
            }
            const Transform* ring = object->GetComponent<Transform>(Transform::kTypeId);
            if (ring == nullptr)
            {
                continue;
            }
            const float dx = ring->GetPosition().x - p.x;
            const float dy = ring->GetPosition().y - p.y;
            // Squared distances give the same order as real ones, so no root is needed in the
            // loop.
            float distance = dx * dx + dy * dy;
            if (std::isnan(distance))
            {
                distance = HUGE_VALF;
            }
            if (!placed || distance < best)
            {
                nearest = object->GetId();
                best = distance;
                placed = true;
            }
        }
        if (!any)
        {
            return;
        }
        // The cooldown holds back only the ring tried last; a different nearest ring can be taken
        // at once.
        if (nearest == whipTarget_ && c.regrabCooldown > 0.0f)
        {
            return;
        }
        // Stored before the reach test, so whipTarget_ can name a ring from which no swing began.
        whipTarget_ = nearest;
        GameObject* target = objects->GetObject(whipTarget_);
        const Transform* targetTransform =
            target ? target->GetComponent<Transform>(Transform::kTypeId) : nullptr;
        if (!targetTransform)
        {
            return;
        }
        const Vector3 t = targetTransform->GetPosition();
        const float dx = p.x - t.x;
        const float dy = p.y - t.y;
        // A ring is refused when out of range, behind tiles or lower than the player. With a
        // SwingRange of 100, one 60 across and 70 up passes, as 3600 + 4900 = 8500 is below 10000.
        if (dx * dx + dy * dy > c.SwingRange * c.SwingRange || !TileCollision::HasLineOfSight(t, p) ||
            t.y > p.y)
        {
            return;
        }
    }
    // Looked up by key on every step, since the ring may be destroyed in the middle of a swing.
    GameObject* target = objects->GetObject(whipTarget_);
    const Transform* targetTransform = target ? target->GetComponent<Transform>(Transform::kTypeId) : nullptr;
    if (!targetTransform)
    {
        // The target went away under the character: let go as on a release.
        if (c.swinging)
        {
            EndSwing(c);
        }
        return;
    }
    const Vector3 t = targetTransform->GetPosition();
    DebugDraw::DrawLine(p, t, kDebugDepth, 0.0f);
    GameObject* player = GameObjectManager::Find(owner_);
    if (!c.swinging)
    {
        // Starts the arc at the player's own angle, so that the first rope end lies on the line
        // from ring to player. The ring is not lower than the player, so the angle lies between 0
        // and pi.
        swingCentreAngle_ = std::atan2(p.y - t.y, p.x - t.x);
        swingPhase_ = 0.0f;
        swingTime_ = 0.0f;
        swingDirection_ = t.x < p.x ? -1 : 1;
        // The swing first heads toward the ring's side. Hanging more than half of SwingRange below
        // it, the player's last sideways movement decides instead; with no movement the first
        // choice stays.
        if (std::fabs(p.y - t.y) > 0.5f * c.SwingRange)
        {
            const float previousX = transform->GetPreviousPosition().x;
            if (p.x > previousX)
            {
                swingDirection_ = 1;
            }
            else if (p.x < previousX)
            {
                swingDirection_ = -1;
            }
        }
        ResourceManager* resources = ResourceManager::GetInstance();
        GameObject* prototype = resources ? resources->GetPrototype(kRopePrototype) : nullptr;
        // Without the prototype the swing still works, just with no rope to see.
        if (prototype)
        {
            GameObject* rope = prototype->Clone();
            rope->SetPrototype(kRopePrototype);
            objects->InitializeObject(rope);
            if (Transform* ropeTransform = rope->GetComponent<Transform>(Transform::kTypeId))
            {
                ropeTransform->SetPosition(t);
            }
            ZDepth* ropeDepth = rope->GetComponent<ZDepth>(ZDepth::kTypeId);
            const ZDepth* playerDepth = player ? player->GetComponent<ZDepth>(ZDepth::kTypeId) : nullptr;
            if (ropeDepth && playerDepth)
            {
                ropeDepth->SetValue(playerDepth->GetValue());
            }
            rope_ = rope->GetId();
        }
    }
    c.swinging = true;
    c.grounded = false;
    c.StopBody();
    // With a scale of 1, a centre of 1.5705 and a phase of -0.5, a is about 1.091; a SwingLength
    // of 50 then puts the rope end about 23.1 right of the ring and 44.4 below it. Direction 1
    // lowers the phase, which swings to the right.
    const float a = std::sin(swingPhase_) * c.SwingDistanceScale + swingCentreAngle_;
    swingPhase_ -= static_cast<float>(swingDirection_) * dt * c.SwingFrequency;
    ropeEnd_ = Vector3(t.x + std::cos(a) * c.SwingLength, t.y + std::sin(a) * c.SwingLength, t.z);
    DebugDraw::DrawCircle(ropeEnd_, kDebugMarkRadius, kDebugDepth, 0.0f);
    // The share of the way to the rope end covered in this step: a SwingSnap of 10 and a dt of
    // 0.02 give 0.2. The cap keeps a long step from overshooting.
    float k = c.SwingSnap * dt;
    if (k > 1.0f)
    {
        k = 1.0f;
    }
    const Vector3 next((1.0f - k) * p.x + k * ropeEnd_.x, (1.0f - k) * p.y + k * ropeEnd_.y,
                       (1.0f - k) * p.z + k * ropeEnd_.z);
    transform->SetPosition(next);
    // Eases the middle of the arc toward straight down, so a swing begun from the side evens out.
    // With k at 0.2, a centre of 1.0 becomes 0.8 + 0.3141 = 1.1141.
    swingCentreAngle_ = (1.0f - k) * swingCentreAngle_ + k * kStraightDown;
    DebugDraw::DrawCircle(Vector3(t.x + kDebugCentreReach * std::cos(swingCentreAngle_),
                                  t.y + kDebugCentreReach * std::sin(swingCentreAngle_), t.z),
                          kDebugMarkRadius, kDebugDepth, 0.0f);
    // Measured from the player's blended position, not from ropeEnd_, so the rope meets the player
    // even while the player lags behind the arc. Straight below the ring the rotation is about 0.
    const float theta = std::atan2(next.y - t.y, next.x - t.x);
    transform->SetRotation(theta - kStraightDown);
    GameObject* rope = objects->GetObject(rope_);
    if (Transform* ropeTransform = rope ? rope->GetComponent<Transform>(Transform::kTypeId) : nullptr)
    {
        const float ddx = next.x - t.x;
        const float ddy = next.y - t.y;
        const float length = std::sqrt(ddx * ddx + ddy * ddy);
        ropeTransform->SetRotation(theta - kStraightDown);
        ropeTransform->SetScale(Vector3(1.0f, length, 1.0f, 0.0f));
        // The picture is centred on its position; half a length along its y axis
        // puts its top at the pivot and its bottom at the player.
        ropeTransform->SetOffset(Vector3(0.0f, 0.5f * length, 0.0f, 0.0f));
    }
    swingTime_ += dt;
}

} // namespace Morv
