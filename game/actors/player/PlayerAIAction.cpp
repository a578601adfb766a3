/*
 * Runs the player's movement once per frame over the state kept in CharacterController. Update
 * first reads the tiles and light around the body, then passes that state through a fixed sequence
 * of steps, where later steps use the tile values and the grounded flag set by earlier ones. Once
 * the character is caught, the normal steps stop and a one-time capture sequence throws the body
 * up and lets it drop.
 */
#include "game/actors/player/PlayerAIAction.h"

#include "engine/core/Brain.h"
#include "engine/core/EngineCore.h"
#include "engine/core/GameObjectManager.h"
#include "engine/world/base/Transform.h"
#include "engine/world/base/ZDepth.h"
#include "engine/world/physics/RigidBody.h"
#include "engine/world/physics/TileCollider.h"
#include "engine/world/physics/TileCollision.h"
#include "game/actors/player/CharacterController.h"
#include "game/actors/player/PlayerAIActionSteps.h"
#include "game/flow/GameEvents.h"
#include "game/flow/GameSystem.h"

#include <cstdlib>

using namespace Tamrik;

namespace Morv
{

namespace
{

typedef CharacterController CC;

// The near-the-feet probe sits this share of the half height below the centre: inside the
// bottom row of cells the character stands in, just above the floor it stands on.
const float kNearFeetShare = 0.95f;
// A caught character jumps up and falls through the floor, drawn in front of the level,
// tilted by a random angle of up to this many hundredths of a radian.
const float kCaughtJumpSpeed = -300.0f;
// With the jump speed above, the rise lasts 300 / 750 = 0.4 seconds and reaches about 60 units.
const float kCaughtGravity = 750.0f;
const float kCaughtDepth = 20.0f;
const int kCaughtTiltSteps = 628;

using PlayerSteps::CellCorner;
using PlayerSteps::FirstCollisionLayer;

} // namespace

PlayerAIAction::PlayerAIAction(const GSlotMapKey& player) : GameAction(player) {}

PlayerAIAction::~PlayerAIAction() = default;

// The player is looked up by key on each call and no pointer is kept, so a player that no longer
// exists gives null and Update finishes.
CharacterController* PlayerAIAction::Controller() const
{
    GameObject* object = GameObjectManager::Find(owner_);
    return object ? object->GetComponent<CharacterController>(CharacterController::kTypeId) : nullptr;
}

bool PlayerAIAction::IsBossLevel() const
{
    const GameSystem* game = GameSystem::GetInstance();
    return game && game->IsBossLevel();
}

bool PlayerAIAction::IsNoAlarmLevel() const
{
    const GameSystem* game = GameSystem::GetInstance();
    return game && game->IsNoAlarmLevel();
}

void PlayerAIAction::SetBossZoneEntered()
{
    if (GameSystem* game = GameSystem::GetInstance())
    {
        game->SetBossZoneEntered(true);
    }
}

int PlayerAIAction::Update(float dt)
{
    CharacterController* controller = Controller();
    // The player's own parts are required; without them there is nothing to steer.
    if (!controller || !controller->GetTransform())
    {
        return kFinished;
    }
    CharacterController& c = *controller;
    // Pausing returns before the probes, so tile values, flags and wasClimbing stay as the last
    // running frame left them.
    if (c.paused)
    {
        return kContinue;
    }
    ProbeTiles(c);
    if (!c.caught)
    {
        StepLight(c);
        StepGround(c);
        // Tested after StepGround, which may have just changed it: landing allows idling in the
        // same frame, walking off an edge prevents it.
        if (c.grounded)
        {
            StepIdle(c);
        }
        StepWalk(c, dt);
        StepClimb(c, dt);
        StepJump(c);
        StepWhip(c, dt);
        StepHide(c, dt);
        StepTileEvents(c);
    }
    // A second test, not an else: if one of the steps above leads to a capture, the capture
    // sequence starts in this same frame.
    if (c.caught)
    {
        StepCaught(c);
    }
    // Stored after the steps, so during the next frame they can compare the old climbing state
    // with the new one.
    c.wasClimbing = c.climbing;
    return kContinue;
}

void PlayerAIAction::OnEnd()
{
    DestroyRope();
}

// Refreshes the tile values the steps rely on. Without a collider the extents are zero, so all the
// probes fall on the centre and read layer 0.
void PlayerAIAction::ProbeTiles(CC& c)
{
    const Vector3 p = c.GetTransform()->GetPosition();
    const TileCollider* collider = c.GetCollider();
    const float hx = collider ? collider->extents.x : 0.0f;
    const float hy = collider ? collider->extents.y : 0.0f;
    const int layer = collider ? collider->layerIndex : 0;
    // With a half height of 8 this point is 7.6 below the centre, while the feet probes are a full
    // 8 below. Standing on a cell border, the first reads the cell the character is in and the
    // others the floor under it.
    c.probePoint = Vector3(p.x, p.y + kNearFeetShare * hy, p.z);
    c.tileNearFeet = TileCollision::GetTileAt(layer, c.probePoint);
    c.tileAtFeet = TileCollision::GetTileAt(layer, Vector3(p.x, p.y + hy, p.z));
    c.tileBelowRight = TileCollision::GetTileAt(layer, Vector3(p.x + hx, p.y + hy, p.z));
    c.tileBelowLeft = TileCollision::GetTileAt(layer, Vector3(p.x - hx, p.y + hy, p.z));
    c.tileCentre = TileCollision::GetTileAt(layer, p);
    TileSystem* tiles = TileSystem::GetInstance();
    const TileLayer* light = tiles ? tiles->GetLightLayer() : nullptr;
    // Without a light layer the character is in the dark.
    c.lightValue = light && !light->tiles.empty() ? light->TileAt(p) : INT_MAX;
}

void PlayerAIAction::StepLight(CC& c)
{
    EventTable* events = c.GetCore() ? &c.GetCore()->GetEvents() : nullptr;
    // Lower values are brighter: with a HideLightLevel of 5, a value of 3 lights the character and
    // 5 does not. The lit flag limits the event to changes, so it is not sent every frame.
    if (c.lightValue < c.HideLightLevel && !c.lit && !c.hiding)
    {
        c.lit = true;
        if (events)
        {
            events->SendWithArgs(Events::kOnPlayerLightChange, ReusedArgs{Variant(true)});
        }
    }
    if (c.lightValue >= c.HideLightLevel && c.lit)
    {
        if (events)
        {
            events->SendWithArgs(Events::kOnPlayerLightChange, ReusedArgs{Variant(false)});
        }
        c.lit = false;
    }
    // Hiding in a bright place also counts as unlit. The first test requires not hiding, so the
    // flag does not flip back until the character comes out.
    if (c.lit && c.hiding)
    {
        if (events)
        {
            events->SendWithArgs(Events::kOnPlayerLightChange, ReusedArgs{Variant(false)});
        }
        c.lit = false;
    }
}

// Decides whether the character stands or falls. The vertical speed is read once at the top, so
// both landing tests judge the same speed even after the body is changed.
void PlayerAIAction::StepGround(CC& c)
{
    RigidBody* body = c.GetBody();
    const float vy = body ? body->GetVelocity().y : 0.0f;
    if (!c.grounded && !c.climbing)
    {
        c.GravityOn();
    }
    // All three foot points must be empty to start a fall. With one corner still over a tile,
    // grounded keeps its value, so the character can stand partly over an edge.
    if (c.tileAtFeet == 0 && c.tileBelowRight == 0 && c.tileBelowLeft == 0)
    {
        c.grounded = false;
        c.GravityOn();
    }
    if ((c.tileAtFeet == CollisionTile::kSlopeRisingRight &&
         c.tileBelowRight == CollisionTile::kSlopeRisingRight &&
         c.tileBelowLeft == CollisionTile::kSlopeRisingRight) ||
        (c.tileAtFeet == CollisionTile::kSlopeRisingLeft &&
         c.tileBelowRight == CollisionTile::kSlopeRisingLeft &&
         c.tileBelowLeft == CollisionTile::kSlopeRisingLeft))
    {
        c.GravityOn();
    }
    // A landing needs downward speed, so tiles passed on the way up do not count. Both corners
    // must be on non-empty tiles numbered below the ladder.
    if (vy > 0.0f && c.tileBelowRight != 0 && c.tileBelowRight < CollisionTile::kLadder &&
        c.tileBelowLeft != 0 && c.tileBelowLeft < CollisionTile::kLadder)
    {
        c.grounded = true;
        c.jumping = false;
        c.GravityOn();
    }
    // Landing on top of a ladder: the feet are in a ladder cell while the centre is still in an
    // empty one.
    if (c.tileCentre == 0 && c.tileAtFeet == CollisionTile::kLadder && vy > 0.0f)
    {
        if (const TileLayer* layer = FirstCollisionLayer())
        {
            Transform* transform = c.GetTransform();
            const Vector3 p = transform->GetPosition();
            const Vector3 corner = CellCorner(*layer, p);
            transform->SetPosition(
                Vector3(p.x, corner.y + 0.5f * static_cast<float>(layer->tileWidth), corner.z, 1.0f));
        }
        c.grounded = true;
        c.jumping = false;
        // Must come after the landing test above, which may have turned gravity on in this frame.
        // With gravity and speed at zero the character rests on the ladder top, and the grounded
        // flag keeps the first test from restoring gravity next frame.
        c.StopBody();
    }
}

// The tests are independent, so one goal tile can send several events. The win and caught events
// have no guard here and repeat each frame this step runs on such a tile; only the boss zone is
// reported once per action.
void PlayerAIAction::StepTileEvents(CC& c)
{
    const int tile = c.tileNearFeet;
    if (tile == CollisionTile::kHazard)
    {
        c.SendEvent(Events::kOnPlayerCaught);
    }
    if (tile == CollisionTile::kGoal && c.carryingArtifact)
    {
        c.SendEvent(Events::kOnLevelWin);
    }
    const bool boss = IsBossLevel();
    if (tile == CollisionTile::kGoal && boss)
    {
        c.SendEvent(Events::kOnBossWin);
    }
    if (tile == CollisionTile::kGoal && IsNoAlarmLevel())
    {
        c.SendEvent(Events::kOnNoAlarmWin);
    }
    if (boss && c.GetTransform()->GetPosition().x < kBossZoneX && !bossZoneReported_)
    {
        SetBossZoneEntered();
        bossZoneReported_ = true;
    }
}

void PlayerAIAction::StepCaught(CC& c)
{
    if (caughtStarted_)
    {
        return;
    }
    // Set before the work below so it runs once. A second pass would save kCaughtDepth over the
    // real depth in savedDepth.
    caughtStarted_ = true;
    if (c.GetCore())
    {
        c.GetCore()->GetEvents().SendWithArgs(Events::kOnSuspendBrains, ReusedArgs{Variant(true)});
    }
    // Switched on after the suspend event, so this brain ends up active whatever the event did to
    // it, and the capture can play on.
    if (Brain* brain = c.GetBrain())
    {
        brain->SetActive(true);
    }
    GameObject* player = GameObjectManager::Find(owner_);
    if (player)
    {
        if (RigidBody* body = c.GetBody())
        {
            body->SetVelocity(Vector3(0.0f, kCaughtJumpSpeed, 0.0f, 0.0f));
            body->SetGravity(Vector3(0.0f, kCaughtGravity, 0.0f, 0.0f));
        }
        c.ShowAnimation(CC::kCaught);
        if (TileCollider* collider = c.GetCollider())
        {
            collider->Ghost = true;
            collider->StaticGhost = true;
        }
        if (ZDepth* depth = player->GetComponent<ZDepth>(ZDepth::kTypeId))
        {
            c.savedDepth = depth->GetValue();
            // The depth is written between the two notifications, so listeners hear of the change
            // both before and after the value moves.
            player->Invoke(Events::kOnZDepthChanging);
            depth->Value = kCaughtDepth;
            player->Invoke(Events::kOnZDepthChanged);
        }
        // The remainder runs from 0 to 627, giving angles from 0 to 6.27 radians, just under a
        // full turn.
        c.GetTransform()->SetRotation(static_cast<float>(std::rand() % kCaughtTiltSteps) / 100.0f);
    }
    // Outside the player test, so the rope goes even when the lookup finds no object.
    DestroyRope();
}

} // namespace Morv
