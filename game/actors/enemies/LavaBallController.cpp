/*
 * Runs a lava ball from launch to removal. PostInitialize holds the sprite still and queues the
 * light ramp, the deletion and a timer whose completion adds the lava check. Landing on a solid
 * tile stops the ball and lets the animation run, and the end of that animation hides and destroys
 * it. A caught player freezes the ball where it is, and a continue destroys it.
 */
#include "game/actors/enemies/LavaBallController.h"

#include "engine/core/EngineCore.h"
#include "engine/core/GameObject.h"
#include "engine/core/GameObjectManager.h"
#include "engine/core/SerializerBase.h"
#include "engine/world/actions/DeleteObjectAction.h"
#include "engine/world/actions/TileCollisionCheckAction.h"
#include "engine/world/actions/TimerAction.h"
#include "engine/world/physics/CollisionTile.h"
#include "engine/world/physics/Manifold.h"
#include "engine/world/physics/RigidBody.h"
#include "engine/world/render/Sprite.h"
#include "engine/world/tiles/LightActions.h"
#include "game/actors/GameComponentSupport.h"
#include "game/actors/enemies/EnemySupport.h"
#include "game/flow/GameEvents.h"

namespace Morv
{

using namespace Tamrik;
using namespace Events;

namespace
{

// Seconds before OnTimerComplete adds the tile check, so that check does not run during the ball's
// first second.
const float kLavaCheckDelay = 1.0f;
const float kFullyDark = 1.0f;

} // namespace

TAMRIK_DEFINE_BINDINGS(LavaBallController)

void LavaBallController::RegisterBindings(ClassBindings& table)
{
    BindComponentBasics<LavaBallController>(table);
    table.Bind<LavaBallController>(kOnCollision, &LavaBallController::OnCollision);
    table.Bind<LavaBallController>(kOnTimerComplete, &LavaBallController::OnTimerComplete);
    table.Bind<LavaBallController>(kOnAnimationFinish, &LavaBallController::OnAnimationFinish);
    table.Bind<LavaBallController>(kOnLevelContinued, &LavaBallController::OnLevelContinued);
    table.Bind<LavaBallController>(kOnPlayerCaught, &LavaBallController::OnPlayerCaught);
}

LavaBallController::~LavaBallController() = default;

void LavaBallController::Initialize(EngineCore* core)
{
    core_ = core;
    // The flag keeps a repeated Initialize from subscribing twice and tells Uninitialize whether
    // there is a subscription to remove.
    if (core_ && !subscribed_)
    {
        core_->GetEvents().Subscribe(kOnPlayerCaught, this);
        subscribed_ = true;
    }
}

void LavaBallController::PostInitialize()
{
    if (!owner_)
    {
        return;
    }
    if (Sprite* sprite = owner_->GetComponent<Sprite>(Sprite::kTypeId))
    {
        // The ball flies on a held frame; OnCollision releases the animation when it lands.
        sprite->animationPaused = true;
    }
    const GSlotMapKey key = owner_->GetId();
    // The ramp and the deletion get the same Lifetime, so the light is due to be fully dark as the
    // ball goes. With a Lifetime of 3 both take 3 seconds, while the lava check timer still takes
    // 1.
    AddToBrain(owner_, new LightInterpolateAction(Lifetime, kFullyDark, key));
    AddToBrain(owner_, new DeleteObjectAction(Lifetime, key, key));
    AddToBrain(owner_, new TimerAction(kLavaCheckDelay, key));
}

void LavaBallController::Uninitialize()
{
    if (core_ && subscribed_)
    {
        core_->GetEvents().Unsubscribe(kOnPlayerCaught, this);
    }
    subscribed_ = false;
}

void LavaBallController::Serialize(SerializerBase* serializer)
{
    SerializeField(serializer, "Lifetime", Lifetime);
}

IComponent* LavaBallController::Clone() const
{
    LavaBallController* copy = new LavaBallController();
    // The core pointer and the subscription flag are left at their defaults, so the copy
    // subscribes for itself in its own Initialize.
    copy->serialized_ = serialized_;
    copy->Lifetime = Lifetime;
    return copy;
}

void LavaBallController::OnCollision(const Manifold* manifold)
{
    if (!manifold)
    {
        return;
    }
    if (!manifold->other && manifold->tileValue == CollisionTile::kSolid)
    {
        // Landed: the rest of the flame plays as the splash.
        if (Sprite* sprite = owner_ ? owner_->GetComponent<Sprite>(Sprite::kTypeId) : nullptr)
        {
            sprite->animationPaused = false;
        }
        StopMoving();
    }
    // Reached for tile contacts as well as for objects, and still after the ball has landed, so a
    // splashing ball can catch the player too.
    AttemptCatchOnContact(manifold);
}

void LavaBallController::OnTimerComplete()
{
    if (owner_)
    {
        AddToBrain(owner_, new TileCollisionCheckAction(owner_->GetId()));
    }
}

void LavaBallController::OnAnimationFinish()
{
    if (!owner_)
    {
        return;
    }
    // Hidden before destruction is requested, so the finished splash is not drawn should the
    // object outlast this call.
    ShowSprite(owner_->GetComponent<Sprite>(Sprite::kTypeId), false);
    QueueDestruction();
}

void LavaBallController::OnLevelContinued()
{
    // The ball may already be on its way out, for instance after its splash ended, and is then not
    // queued again.
    if (owner_ && owner_->IsAlive())
    {
        QueueDestruction();
    }
}

// Leaves the queued actions alone: the ball stops moving, but its light ramp and deletion are not
// cancelled here.
void LavaBallController::OnPlayerCaught()
{
    StopMoving();
}

void LavaBallController::StopMoving()
{
    if (RigidBody* body = owner_ ? owner_->GetComponent<RigidBody>(RigidBody::kTypeId) : nullptr)
    {
        body->SetVelocity(Vector3());
        // Gravity has to go along with the velocity, or the ball would start to fall again.
        body->SetGravity(Vector3());
    }
}

// Uses the owner without a check, so callers must make sure there is one, as both do.
void LavaBallController::QueueDestruction()
{
    if (GameObjectManager* objects = GameObjectManager::GetInstance())
    {
        objects->DestroyObject(owner_->GetId());
    }
}

} // namespace Morv
