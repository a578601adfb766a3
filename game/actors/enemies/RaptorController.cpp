/*
 * Drives a raptor from its leap out of the grass to its return. Initialize hands a turning action
 * and a move action to the brain, then throws the body upwards; after that, collision events steer
 * it. Facing and grounded are the shared state: ApplyAnimation derives the animation, the scale
 * and the run velocity from them, so it has to run again after either changes. A wall is only
 * noted on the turning action, which calls back into TurnAround on its own update.
 */
#include "game/actors/enemies/RaptorController.h"

#include "engine/core/AssetNames.h"
#include "engine/core/EngineCore.h"
#include "engine/core/GameObject.h"
#include "engine/core/GameObjectManager.h"
#include "engine/core/SerializerBase.h"
#include "engine/world/actions/MoveAction.h"
#include "engine/world/audio/Voicebox.h"
#include "engine/world/base/Transform.h"
#include "engine/world/physics/CollisionTile.h"
#include "engine/world/physics/Manifold.h"
#include "engine/world/physics/RigidBody.h"
#include "engine/world/render/Animation.h"
#include "engine/world/render/RenderResources.h"
#include "engine/world/render/Sprite.h"
#include "engine/world/render/TileSet.h"
#include "game/actors/enemies/EnemySupport.h"
#include "game/actors/enemies/RaptorAiAction.h"
#include "game/flow/GameEvents.h"

using namespace Tamrik;

namespace Morv
{

namespace
{

const char* const kWalkLeft = RequireFile("raptor-walk-left.anim");
const char* const kWalkRight = RequireFile("raptor-walk-right.anim");
const char* const kLeapLeft = RequireFile("raptor-leap-left.anim");
const char* const kLeapRight = RequireFile("raptor-leap-right.anim");
const char* const kCrySound = RequireSound("raptorcry");
const float kLeapGravity = 500.0f;
// Negative is upwards, as y grows downwards.
const float kLeapSpeed = -150.0f;

const char* AnimationFor(int facing, bool grounded)
{
    if (facing < 0)
    {
        return grounded ? kWalkLeft : kLeapLeft;
    }
    return grounded ? kWalkRight : kLeapRight;
}

} // namespace

TAMRIK_DEFINE_BINDINGS(RaptorController)

void RaptorController::RegisterBindings(ClassBindings& table)
{
    BindComponentBasics<RaptorController>(table);
    table.Bind<RaptorController>(Events::kOnCollision, &RaptorController::OnCollision);
    table.Bind<RaptorController>(Events::kOnPlayerCaught, &RaptorController::OnPlayerCaught);
    table.Bind<RaptorController>(Events::kOnLevelContinued, &RaptorController::OnLevelContinued);
    table.Bind<RaptorController>(Events::kOnNotGrounded, &RaptorController::OnNotGrounded);
}

RaptorController::~RaptorController() = default;

void RaptorController::Initialize(EngineCore* core)
{
    Listen(core, {Events::kOnPlayerCaught});
    // Handed over as the raptor is made, ahead of what its components hand over later.
    if (owner_ && !turn && !move)
    {
        // The guard above keeps a second Initialize from adding another pair. The pointer is kept
        // only if the brain took the actions; otherwise turn stays null, which OnCollision checks
        // for.
        RaptorAiAction* action = new RaptorAiAction(owner_->GetId());
        turn = HandOver(action, new MoveAction(0.0f, 0.0f, false, owner_->GetId())) ? action : nullptr;
    }
    // The raptor starts in the air: this applies the leap's gravity and refreshes the look, and
    // the velocity below gives the upward push.
    OnNotGrounded();
    if (RigidBody* body = owner_ ? owner_->GetComponent<RigidBody>(RigidBody::kTypeId) : nullptr)
    {
        body->SetVelocity(Vector3(0.0f, kLeapSpeed, 0.0f, 0.0f));
    }
    if (Voicebox* voice = owner_ ? owner_->GetComponent<Voicebox>(Voicebox::kTypeId) : nullptr)
    {
        voice->Play(kCrySound, false);
    }
}

void RaptorController::PostInitialize()
{
    // The look again, once every component of the raptor is there.
    ApplyAnimation();
}

void RaptorController::Uninitialize()
{
    StopListening();
    // The brain deletes the actions with itself.
    move = nullptr;
    // With both pointers null, a later Initialize passes its guard and makes a fresh pair.
    turn = nullptr;
}

void RaptorController::Serialize(SerializerBase* serializer)
{
    SerializeField(serializer, "RunSpeed", RunSpeed);
}

IComponent* RaptorController::Clone() const
{
    RaptorController* copy = new RaptorController();
    // This sees only the Walker part, so turn, spawner and returned keep their defaults in the
    // copy.
    CopyWalkerTo(*copy);
    return copy;
}

void RaptorController::OnNotGrounded()
{
    Fall(kLeapGravity);
    ApplyAnimation();
}

void RaptorController::ApplyAnimation()
{
    if (!owner_)
    {
        return;
    }
    // Without an animation the sprite and scale stay as they were, but the velocity below is still
    // set.
    Animation* animation = RenderResources::GetAnimation(AnimationFor(facing, grounded));
    Sprite* sprite = owner_->GetComponent<Sprite>(Sprite::kTypeId);
    if (animation && sprite)
    {
        sprite->SetAnimation(animation);
    }
    Transform* transform = owner_->GetComponent<Transform>(Transform::kTypeId);
    const TileSet* tiles = animation ? animation->GetTileSet() : nullptr;
    if (transform && tiles)
    {
        transform->SetScale(Vector3(static_cast<float>(tiles->GetTileWidth()),
                                    static_cast<float>(tiles->GetTileHeight()), 0.0f, 0.0f));
    }
    if (move)
    {
        // Facing gives the sign: with a RunSpeed of 60, facing -1 runs at -60, to the left.
        move->SetVelocity(facing * RunSpeed, 0.0f);
    }
}

void RaptorController::TurnAround()
{
    facing = facing == -1 ? 1 : -1;
    ApplyAnimation();
}

void RaptorController::OnCollision(const Manifold* manifold)
{
    // A contact that the catch attempt accepts is finished with and does not go on to the tile
    // handling.
    if (!manifold || AttemptCatchOnContact(manifold))
    {
        return;
    }
    if (manifold->other || manifold->tileValue != CollisionTile::kSolid)
    {
        return;
    }
    const TileContact contact = MeetSolidTile(*manifold);
    if (contact.wall && turn)
    {
        // Only noted here. If two wall tiles are hit before the next update, turning at once for
        // each would cancel out and leave the raptor running into the wall.
        turn->wallHit = true;
    }
    if (contact.landed)
    {
        // The animation depends on grounded, so a landing needs the look refreshed.
        ApplyAnimation();
    }
}

void RaptorController::OnPlayerCaught()
{
    if (RigidBody* body = owner_ ? owner_->GetComponent<RigidBody>(RigidBody::kTypeId) : nullptr)
    {
        // Gravity goes to zero along with the velocity, or the body would pick up speed again
        // while the player is caught.
        body->SetVelocity(Vector3(0.0f, 0.0f, 0.0f, 0.0f));
        body->SetGravity(Vector3(0.0f, 0.0f, 0.0f, 0.0f));
    }
}

void RaptorController::OnLevelContinued()
{
    // When the spawner can't be found, the raptor is neither counted nor destroyed here.
    GameObject* home = GameObjectManager::Find(spawner);
    // Counted once only, even when a grass took it in this frame already.
    if (!home || !owner_ || returned)
    {
        return;
    }
    // Set before the grass is told, so that a call coming back into this handler stops at the
    // check above.
    returned = true;
    home->Invoke(Events::kOnRaptorReturned);
    if (GameObjectManager* objects = GameObjectManager::GetInstance())
    {
        objects->DestroyObject(owner_);
    }
}

} // namespace Morv
