/*
 * Moves the player along the ground and on ladders, and starts jumps. The steps share the
 * CharacterController's flags instead of calling one another: climbing shuts out walking and the
 * idle pose, and jumping and jumpArmed decide whether a held key may start a jump. Positions are
 * changed directly by RunSpeed times dt, while a jump is handed to the brain as a separate action.
 * Tile readings are taken as found and are not renewed after a move.
 */
#include "game/actors/player/PlayerAIAction.h"

#include "engine/world/base/Transform.h"
#include "engine/world/render/Sprite.h"
#include "game/actors/player/CharacterController.h"
#include "game/actors/player/JumpAction.h"
#include "game/actors/player/PlayerAIActionSteps.h"

using namespace Tamrik;

namespace Morv
{

namespace
{

typedef CharacterController CC;

using PlayerSteps::CellCorner;
using PlayerSteps::FirstCollisionLayer;
using PlayerSteps::IsLadder;

} // namespace

void PlayerAIAction::StepIdle(CC& c)
{
    if (!c.climbing && !c.hiding && !c.jumping && !c.leftHeld && !c.rightHeld)
    {
        c.ShowAnimation(c.IdleAnimation());
    }
}

void PlayerAIAction::StepWalk(CC& c, float dt)
{
    if (c.swinging || c.climbing || c.hiding)
    {
        return;
    }
    Transform* transform = c.GetTransform();
    Sprite* sprite = c.GetSprite();
    // Distance for this step: a RunSpeed of 100 and a dt of 0.02 give 2 units. With both
    // directions held, right wins.
    const float s = c.RunSpeed * dt;
    if (c.rightHeld)
    {
        c.facing = 1;
        transform->Translate(Vector3(s, 0.0f, 0.0f));
        // Walking right on a slope that rises to the left leads downhill, so y grows by the same
        // amount as x; without it the player would leave the surface.
        if (c.tileAtFeet == CollisionTile::kSlopeRisingLeft)
        {
            transform->Translate(Vector3(0.0f, s, 0.0f));
        }
        if (!c.climbing && c.grounded && !c.IsShowing(CC::kRunRight))
        {
            c.ShowAnimation(CC::kRunRight);
            if (sprite)
            {
                sprite->animationPaused = false;
            }
        }
    }
    else if (c.leftHeld)
    {
        c.facing = -1;
        transform->Translate(Vector3(-s, 0.0f, 0.0f));
        if (c.tileAtFeet == CollisionTile::kSlopeRisingRight)
        {
            transform->Translate(Vector3(0.0f, s, 0.0f));
        }
        if (!c.climbing && c.grounded && !c.IsShowing(CC::kRunLeft))
        {
            c.ShowAnimation(CC::kRunLeft);
            if (sprite)
            {
                sprite->animationPaused = false;
            }
        }
    }
}

void PlayerAIAction::StepClimb(CC& c, float dt)
{
    Transform* transform = c.GetTransform();
    Sprite* sprite = c.GetSprite();
    const float s = c.RunSpeed * dt;
    if (c.climbing)
    {
        if (c.rightHeld)
        {
            c.ShowAnimation(CC::kLookRight);
        }
        else if (c.leftHeld)
        {
            c.ShowAnimation(CC::kLookLeft);
        }
        else if (!c.upHeld && !c.downHeld)
        {
            c.ShowAnimation(CC::kClimb);
            if (sprite)
            {
                sprite->SetFrame(1);
            }
        }
        // Down with a side key lets go of the ladder. The down branch below refuses side keys, so
        // it cannot grab the ladder again in the same step.
        if ((c.leftHeld || c.rightHeld) && c.downHeld)
        {
            c.climbing = false;
            c.grounded = false;
            c.GravityOn();
            c.ShowAnimation(c.rightHeld ? CC::kJumpRight : CC::kJumpLeft);
        }
    }
    if (c.upHeld && IsLadder(c.tileNearFeet))
    {
        Vector3 p = transform->GetPosition();
        p.y -= s;
        transform->SetPosition(p);
        c.climbing = true;
        c.jumping = false;
        // Touching a ladder arms the jump again, so the player can jump off it without landing
        // first.
        c.jumpArmed = true;
        c.hiding = false;
        c.StopBody();
        if (!c.IsShowing(CC::kClimb))
        {
            c.ShowAnimation(CC::kClimb);
        }
        if (sprite)
        {
            sprite->animationPaused = false;
        }
        // The top of the ladder: the centre probe reads 0 while the ladder is still near the feet.
        // The player is put in the middle of its cell and left standing; with 32-wide tiles, a
        // corner at (64, 96) gives (80, 112).
        if (c.tileCentre == 0 && IsLadder(c.tileNearFeet))
        {
            if (const TileLayer* layer = FirstCollisionLayer())
            {
                const Vector3 corner = CellCorner(*layer, transform->GetPosition());
                const float half = 0.5f * static_cast<float>(layer->tileWidth);
                transform->SetPosition(Vector3(corner.x + half, corner.y + half, corner.z, 1.0f));
            }
            c.StopBody();
            c.climbing = false;
            c.grounded = true;
        }
    }
    else if (c.downHeld && (IsLadder(c.tileAtFeet) || IsLadder(c.tileNearFeet)) && !c.leftHeld &&
             !c.rightHeld && c.tileAtFeet != CollisionTile::kSolid)
    {
        // Reached only when the tile at the feet is not solid, so climbing down does not push the
        // player into the floor.
        transform->Translate(Vector3(0.0f, s, 0.0f));
        c.climbing = true;
        c.jumping = false;
        c.jumpArmed = true;
        c.StopBody();
        if (!c.IsShowing(CC::kClimb))
        {
            c.ShowAnimation(CC::kClimb);
        }
        if (sprite)
        {
            sprite->animationPaused = false;
        }
    }
    if (c.climbing)
    {
        // Holds x on the middle of the ladder's column and leaves y to the climb.
        if (const TileLayer* layer = FirstCollisionLayer())
        {
            const Vector3 p = transform->GetPosition();
            const Vector3 corner = CellCorner(*layer, p);
            transform->SetPosition(
                Vector3(corner.x + 0.5f * static_cast<float>(layer->tileWidth), p.y, corner.z, 1.0f));
        }
        if (!c.upHeld && !c.downHeld && sprite)
        {
            sprite->animationPaused = true;
        }
    }
    // Catches every way of leaving the ladder's tiles, such as being moved off it by another step.
    if (!IsLadder(c.tileAtFeet) && !IsLadder(c.tileNearFeet))
    {
        c.climbing = false;
    }
    if (c.wasClimbing && !c.climbing)
    {
        c.ShowAnimation(c.rightHeld ? CC::kJumpRight : CC::kJumpLeft);
    }
}

// Does nothing without a brain. The jump flags are left to the callers: StepJump and EndSwing both
// set jumping and clear jumpArmed right after the call.
void PlayerAIAction::StartJump(CC& c)
{
    if (c.GetBrain())
    {
        AddToBrain(c.GetParent(), new JumpAction(c.JumpPower, owner_));
    }
}

void PlayerAIAction::StepJump(CC& c)
{
    // One press gives one jump: a start clears jumpArmed, and a key still held on landing does not
    // set it again. Only a release on the ground, or a ladder, does.
    bool mayJump = c.jumpHeld && c.jumpArmed && !c.jumping;
    if (!c.grounded && !c.climbing)
    {
        mayJump = false;
    }
    // On a ladder, up and down mean climbing, so a jump needs both released.
    if (c.climbing && (c.upHeld || c.downHeld))
    {
        mayJump = false;
    }
    if (!c.hiding && mayJump)
    {
        StartJump(c);
        c.jumping = true;
        c.jumpArmed = false;
        c.climbing = false;
        c.grounded = false;
        // With no side key held, the way the player faces picks the picture.
        const bool right = c.rightHeld || (!c.leftHeld && c.facing == 1);
        c.ShowAnimation(right ? CC::kJumpRight : CC::kJumpLeft);
    }
    if (!c.jumpHeld && c.grounded)
    {
        c.jumpArmed = true;
    }
}

} // namespace Morv
