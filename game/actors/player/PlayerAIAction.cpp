#include "game/actors/player/PlayerAIAction.h"

#include "engine/core/AssetNames.h"
#include "engine/core/Brain.h"
#include "engine/core/EngineCore.h"
#include "engine/core/GameObject.h"
#include "engine/core/GameObjectManager.h"
#include "engine/core/ResourceManager.h"
#include "engine/world/actions/SortByDistance.h"
#include "engine/world/audio/SoundSystem.h"
#include "engine/world/physics/CollisionTile.h"
#include "engine/world/physics/RigidBody.h"
#include "engine/world/physics/TileCollider.h"
#include "engine/world/physics/TileCollision.h"
#include "engine/world/render/DebugDraw.h"
#include "engine/world/render/RenderableSprite.h"
#include "engine/world/render/Sprite.h"
#include "engine/world/render/Transform.h"
#include "engine/world/tiles/TileSystem.h"
#include "engine/world/tiles/ZDepth.h"
#include "game/actors/GameComponentSupport.h"
#include "game/actors/player/CharacterController.h"
#include "game/actors/player/JumpAction.h"
#include "game/flow/GameEvents.h"
#include "game/flow/GameSystem.h"

#include <climits>
#include <cmath>
#include <cstdlib>
#include <vector>

using namespace Tamrik;

namespace Morv
{

namespace
{

const char* const kRopePrototype = RequireFile("whip-swing.gobj");
const char* const kHideSound = RequireSound("hide.xm");
const float kHalfPi = 1.5705f;
const TypeId kWhipTypeId = MakeTypeId("WhCp");

typedef CharacterController CC;

void ShowSprite(Sprite* sprite, bool visible)
{
    if (!sprite)
    {
        return;
    }
    sprite->Visible = visible;
    if (RenderableSprite* renderable = sprite->GetRenderable())
    {
        renderable->SetVisible(visible);
    }
}

const TileLayer* FirstCollisionLayer()
{
    TileSystem* tiles = TileSystem::GetInstance();
    if (!tiles || tiles->GetCollisionLayers().empty())
    {
        return nullptr;
    }
    const TileLayer* layer = tiles->GetCollisionLayers().front();
    return layer->width > 0 && layer->height > 0 ? layer : nullptr;
}

// The cell of a layer holding a point, clamped to the layer.
void CellOf(const TileLayer& layer, const Vector3& point, int& column, int& row)
{
    const Vector3 cell = layer.WorldToTile(point);
    column = TileLayer::ClampCoordinate(cell.x, layer.width);
    row = TileLayer::ClampCoordinate(cell.y, layer.height);
}

Vector3 CellCorner(const TileLayer& layer, const Vector3& point)
{
    int column = 0;
    int row = 0;
    CellOf(layer, point, column, row);
    return layer.TileToWorld(column, row);
}

bool IsLadder(int value)
{
    return value == CollisionTile::kLadder;
}

} // namespace

PlayerAIAction::PlayerAIAction(const GSlotMapKey& player) : GameAction(player)
{
}

PlayerAIAction::~PlayerAIAction() = default;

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
    if (c.paused)
    {
        return kContinue;
    }
    ProbeTiles(c);
    if (!c.caught)
    {
        StepLight(c);
        StepGround(c);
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
    if (c.caught)
    {
        StepCaught(c);
    }
    c.wasClimbing = c.climbing;
    return kContinue;
}

void PlayerAIAction::OnEnd()
{
    DestroyRope();
}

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

void PlayerAIAction::ProbeTiles(CC& c)
{
    const Vector3 p = c.GetTransform()->GetPosition();
    const TileCollider* collider = c.GetCollider();
    const float hx = collider ? collider->extents.x : 0.0f;
    const float hy = collider ? collider->extents.y : 0.0f;
    const int layer = collider ? collider->layerIndex : 0;
    c.probePoint = Vector3(p.x, p.y + 0.95f * hy, p.z);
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
    if (c.lightValue < c.HideLightLevel && !c.lit && !c.hiding)
    {
        c.lit = true;
        if (events)
        {
            events->SendWithArgs(Events::kOnPlayerLightChange, ArgList{Variant(true)});
        }
    }
    if (c.lightValue >= c.HideLightLevel && c.lit)
    {
        if (events)
        {
            events->SendWithArgs(Events::kOnPlayerLightChange, ArgList{Variant(false)});
        }
        c.lit = false;
    }
    if (c.lit && c.hiding)
    {
        if (events)
        {
            events->SendWithArgs(Events::kOnPlayerLightChange, ArgList{Variant(false)});
        }
        c.lit = false;
    }
}

void PlayerAIAction::StepGround(CC& c)
{
    RigidBody* body = c.GetBody();
    const float vy = body ? body->GetVelocity().y : 0.0f;
    if (!c.grounded && !c.climbing)
    {
        c.GravityOn();
    }
    if (c.tileAtFeet == 0 && c.tileBelowRight == 0 && c.tileBelowLeft == 0)
    {
        c.grounded = false;
        c.GravityOn();
    }
    if ((c.tileAtFeet == CollisionTile::kSlopeRisingRight && c.tileBelowRight == CollisionTile::kSlopeRisingRight &&
         c.tileBelowLeft == CollisionTile::kSlopeRisingRight) ||
        (c.tileAtFeet == CollisionTile::kSlopeRisingLeft && c.tileBelowRight == CollisionTile::kSlopeRisingLeft &&
         c.tileBelowLeft == CollisionTile::kSlopeRisingLeft))
    {
        c.GravityOn();
    }
    if (vy > 0.0f && c.tileBelowRight != 0 && c.tileBelowRight < CollisionTile::kLadder && c.tileBelowLeft != 0 &&
        c.tileBelowLeft < CollisionTile::kLadder)
    {
        c.grounded = true;
        c.jumping = false;
        c.GravityOn();
    }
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
        c.StopBody();
    }
}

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
    const float s = c.RunSpeed * dt;
    if (c.rightHeld)
    {
        c.facing = 1;
        transform->Translate(Vector3(s, 0.0f, 0.0f));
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
    else if (c.downHeld && (IsLadder(c.tileAtFeet) || IsLadder(c.tileNearFeet)) && !c.leftHeld && !c.rightHeld &&
             c.tileAtFeet != CollisionTile::kSolid)
    {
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
    if (!IsLadder(c.tileAtFeet) && !IsLadder(c.tileNearFeet))
    {
        c.climbing = false;
    }
    if (c.wasClimbing && !c.climbing)
    {
        c.ShowAnimation(c.rightHeld ? CC::kJumpRight : CC::kJumpLeft);
    }
}

void PlayerAIAction::StartJump(CC& c)
{
    if (c.GetBrain())
    {
        AddToBrain(c.GetParent(), new JumpAction(c.JumpPower, owner_));
    }
}

void PlayerAIAction::StepJump(CC& c)
{
    bool mayJump = c.jumpHeld && c.jumpArmed && !c.jumping;
    if (!c.grounded && !c.climbing)
    {
        mayJump = false;
    }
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
        const bool right = c.rightHeld || (!c.leftHeld && c.facing == 1);
        c.ShowAnimation(right ? CC::kJumpRight : CC::kJumpLeft);
    }
    if (!c.jumpHeld && c.grounded)
    {
        c.jumpArmed = true;
    }
}

void PlayerAIAction::EndSwing(CC& c)
{
    c.swinging = false;
    c.GetTransform()->SetRotation(0.0f);
    DestroyRope();
    if (swingTime_ > 0.15f)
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
        std::vector<GSlotMapKey> keys;
        objects->FindObjectsWithComponent(kWhipTypeId, keys);
        if (keys.empty())
        {
            return;
        }
        SortByDistance(keys, p.x, p.y);
        if (keys.empty())
        {
            return;
        }
        const GSlotMapKey nearest = keys.front();
        if (nearest == whipTarget_ && c.regrabCooldown > 0.0f)
        {
            return;
        }
        whipTarget_ = nearest;
        GameObject* target = objects->GetObject(whipTarget_);
        const Transform* targetTransform = target ? target->GetComponent<Transform>(Transform::kTypeId) : nullptr;
        if (!targetTransform)
        {
            return;
        }
        const Vector3 t = targetTransform->GetPosition();
        const float dx = p.x - t.x;
        const float dy = p.y - t.y;
        if (dx * dx + dy * dy > c.SwingRange * c.SwingRange || !TileCollision::HasLineOfSight(t, p) || t.y > p.y)
        {
            return;
        }
    }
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
    DebugDraw::DrawLine(p, t, 200.0f, 0.0f);
    GameObject* player = GameObjectManager::Find(owner_);
    if (!c.swinging)
    {
        swingCentreAngle_ = std::atan2(p.y - t.y, p.x - t.x);
        swingPhase_ = 0.0f;
        swingTime_ = 0.0f;
        swingDirection_ = t.x < p.x ? -1 : 1;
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
    const float a = std::sin(swingPhase_) * c.SwingDistanceScale + swingCentreAngle_;
    swingPhase_ -= static_cast<float>(swingDirection_) * dt * c.SwingFrequency;
    ropeEnd_ = Vector3(t.x + std::cos(a) * c.SwingLength, t.y + std::sin(a) * c.SwingLength, t.z);
    DebugDraw::DrawCircle(ropeEnd_, 2.0f, 200.0f, 0.0f);
    float k = c.SwingSnap * dt;
    if (k > 1.0f)
    {
        k = 1.0f;
    }
    const Vector3 next((1.0f - k) * p.x + k * ropeEnd_.x, (1.0f - k) * p.y + k * ropeEnd_.y,
                       (1.0f - k) * p.z + k * ropeEnd_.z);
    transform->SetPosition(next);
    swingCentreAngle_ = (1.0f - k) * swingCentreAngle_ + k * kHalfPi;
    DebugDraw::DrawCircle(Vector3(t.x + 50.0f * std::cos(swingCentreAngle_), t.y + 50.0f * std::sin(swingCentreAngle_), t.z),
                          2.0f, 200.0f, 0.0f);
    const float theta = std::atan2(next.y - t.y, next.x - t.x);
    transform->SetRotation(theta - kHalfPi);
    GameObject* rope = objects->GetObject(rope_);
    if (Transform* ropeTransform = rope ? rope->GetComponent<Transform>(Transform::kTypeId) : nullptr)
    {
        const float ddx = next.x - t.x;
        const float ddy = next.y - t.y;
        const float length = std::sqrt(ddx * ddx + ddy * ddy);
        ropeTransform->SetRotation(theta - kHalfPi);
        ropeTransform->SetScale(Vector3(1.0f, length, 1.0f, 0.0f));
        // The picture is centred on its position; half a length along its y axis
        // puts its top at the pivot and its bottom at the player.
        ropeTransform->SetOffset(Vector3(0.0f, 0.5f * length, 0.0f, 0.0f));
    }
    swingTime_ += dt;
}

void PlayerAIAction::StepHide(CC& c, float dt)
{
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
        transform->SetScale(Vector3(16.0f, 16.0f, 1.0f, 0.0f));
        if (sprite)
        {
            sprite->Offset = Vector3();
            ShowSprite(sprite, true);
        }
    }
    const bool mayHide = c.grounded && !c.jumping && !c.jumpHeld && overSpot;
    c.hideTimer -= dt;
    if (c.downPressed && mayHide && c.hideTimer <= 0.0f)
    {
        c.hideTimer = 0.5f;
        c.downPressed = false;
        const Vector3 p = transform->GetPosition();
        const int layer = c.GetCollider() ? c.GetCollider()->layerIndex : 0;
        if (TileCollision::GetTileAt(layer, Vector3(p.x + 12.0f * static_cast<float>(c.facing), p.y, p.z)) !=
            CollisionTile::kHideSpot)
        {
            c.facing = -c.facing;
        }
        const Vector3 offset(10.0f * static_cast<float>(c.facing), -8.0f, 0.0f, 0.0f);
        if (!c.hiding)
        {
            c.ShowAnimation(c.facing == -1 ? CC::kHideLeft : CC::kHideRight);
            SoundSystem::PlaySound(kHideSound);
            if (sprite)
            {
                sprite->animationPaused = false;
                sprite->Offset = offset;
            }
            transform->SetScale(Vector3(32.0f, 32.0f, 1.0f, 0.0f));
            c.hiding = true;
        }
        else if (c.fullyHidden)
        {
            c.ShowAnimation(c.facing == -1 ? CC::kUnhideLeft : CC::kUnhideRight);
            SoundSystem::PlaySound(kHideSound);
            if (sprite)
            {
                sprite->animationPaused = false;
                ShowSprite(sprite, true);
                sprite->Offset = offset;
            }
            transform->SetScale(Vector3(32.0f, 32.0f, 1.0f, 0.0f));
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
    caughtStarted_ = true;
    if (c.GetCore())
    {
        c.GetCore()->GetEvents().SendWithArgs(Events::kOnSuspendBrains, ArgList{Variant(true)});
    }
    if (Brain* brain = c.GetBrain())
    {
        brain->SetActive(true);
    }
    GameObject* player = GameObjectManager::Find(owner_);
    if (player)
    {
        if (RigidBody* body = c.GetBody())
        {
            body->SetVelocity(Vector3(0.0f, -300.0f, 0.0f, 0.0f));
            body->SetGravity(Vector3(0.0f, 750.0f, 0.0f, 0.0f));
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
            player->Invoke(Events::kOnZDepthChanging);
            depth->Value = 20.0f;
            player->Invoke(Events::kOnZDepthChanged);
        }
        c.GetTransform()->SetRotation(static_cast<float>(std::rand() % 628) / 100.0f);
    }
    DestroyRope();
}

} // namespace Morv
