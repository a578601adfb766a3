/*
 * Lets the player hide in a hide-spot tile and come out again, and places the icon that marks the
 * spot. StepHide works from the tile readings held in the CharacterController: it first ends a
 * hiding that has lost its spot, then answers a down press, then updates the icon. Going in sets
 * hiding here, while coming out is accepted only once fullyHidden is set, which this step reads
 * and clears but does not set.
 */
#include "game/actors/player/PlayerAIAction.h"

#include "engine/core/AssetNames.h"
#include "engine/core/GameObjectManager.h"
#include "engine/world/audio/SoundSystem.h"
#include "engine/world/base/Transform.h"
#include "engine/world/physics/TileCollider.h"
#include "engine/world/physics/TileCollision.h"
#include "engine/world/render/Sprite.h"
#include "game/actors/GameComponentSupport.h"
#include "game/actors/player/CharacterController.h"
#include "game/actors/player/PlayerAIActionSteps.h"

using namespace Tamrik;

namespace Morv
{

namespace
{

const char* const kHideSound = RequireSound("hide.xm");
// A hide or unhide starts at most once in this long.
const float kHideRepeatDelay = 0.5f;
// How far ahead of the character the spot is looked for before it turns toward it.
const float kSpotProbeAhead = 12.0f;
// Where the larger hiding picture sits: toward the spot, and up to stand on the floor.
const float kHidingOffsetX = 10.0f;
const float kHidingOffsetY = -8.0f;

typedef CharacterController CC;

using PlayerSteps::CellOf;
using PlayerSteps::FirstCollisionLayer;

} // namespace

void PlayerAIAction::StepHide(CC& c, float dt)
{
    // A caught player can neither hide nor come out, and the timer and icon are left untouched
    // here.
    if (c.caught)
    {
        return;
    }
    Transform* transform = c.GetTransform();
    Sprite* sprite = c.GetSprite();
    const bool overSpot = c.tileNearFeet == CollisionTile::kHideSpot;
    if (c.hiding && !overSpot)
    {
        // Out of the spot the character is no longer hidden, so it must be seen again:
        // catchable but invisible would be unfair.
        c.hiding = false;
        c.fullyHidden = false;
        transform->SetScale(Vector3(CC::kStandingSize, CC::kStandingSize, 1.0f, 0.0f));
        if (sprite)
        {
            sprite->Offset = Vector3();
            ShowSprite(sprite, true);
        }
    }
    const bool mayHide = c.grounded && !c.jumping && !c.jumpHeld && overSpot;
    // Runs down on every step, over a spot or not, so it can go far below zero. After a press sets
    // it to 0.5, steps of 0.1 block further presses for about five steps.
    c.hideTimer -= dt;
    if (c.downPressed && mayHide && c.hideTimer <= 0.0f)
    {
        c.hideTimer = kHideRepeatDelay;
        // Uses up the press, so that it is not answered a second time when the delay runs out.
        c.downPressed = false;
        const Vector3 p = transform->GetPosition();
        const int layer = c.GetCollider() ? c.GetCollider()->layerIndex : 0;
        // At x 100 facing right, the tile at x 112 is read; if it is no hide spot, facing becomes
        // -1 and the picture's x offset -10.
        if (TileCollision::GetTileAt(layer, Vector3(p.x + kSpotProbeAhead * static_cast<float>(c.facing), p.y, p.z)) !=
            CollisionTile::kHideSpot)
        {
            c.facing = -c.facing;
        }
        const Vector3 offset(kHidingOffsetX * static_cast<float>(c.facing), kHidingOffsetY, 0.0f, 0.0f);
        // A press while hiding but not yet fullyHidden matches neither branch: it only restarts
        // the delay.
        if (!c.hiding)
        {
            c.ShowAnimation(c.facing == -1 ? CC::kHideLeft : CC::kHideRight);
            SoundSystem::PlaySound(kHideSound);
            if (sprite)
            {
                sprite->animationPaused = false;
                sprite->Offset = offset;
            }
            transform->SetScale(Vector3(CC::kHidingSize, CC::kHidingSize, 1.0f, 0.0f));
            c.hiding = true;
        }
        else if (c.fullyHidden)
        {
            // Changes the look alone; hiding and fullyHidden keep their values at this point.
            c.ShowAnimation(c.facing == -1 ? CC::kUnhideLeft : CC::kUnhideRight);
            SoundSystem::PlaySound(kHideSound);
            if (sprite)
            {
                sprite->animationPaused = false;
                ShowSprite(sprite, true);
                sprite->Offset = offset;
            }
            transform->SetScale(Vector3(CC::kHidingSize, CC::kHidingSize, 1.0f, 0.0f));
        }
    }
    GameObject* icon = GameObjectManager::Find(c.hideIcon);
    Transform* iconTransform = icon ? icon->GetComponent<Transform>(Transform::kTypeId) : nullptr;
    Sprite* iconSprite = icon ? icon->GetComponent<Sprite>(Sprite::kTypeId) : nullptr;
    if (!iconTransform || !iconSprite)
    {
        return;
    }
    const TileLayer* layer = FirstCollisionLayer();
    if (overSpot && layer)
    {
        int column = 0;
        int row = 0;
        CellOf(*layer, c.probePoint, column, row);
        // The icon goes one cell above the probed one. With tiles 32 wide, 16 is added to both x
        // and y, which is the centre of a square cell.
        const Vector3 corner = layer->TileToWorld(column, row - 1);
        const int half = layer->tileWidth / 2;
        iconTransform->SetPosition(
            Vector3(corner.x + static_cast<float>(half), corner.y + static_cast<float>(half), corner.z));
        ShowSprite(iconSprite, true);
    }
    else
    {
        ShowSprite(iconSprite, false);
    }
}

} // namespace Morv
