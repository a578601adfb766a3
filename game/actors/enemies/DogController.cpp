#include "game/actors/enemies/DogController.h"

#include "engine/core/AssetNames.h"
#include "engine/core/EngineCore.h"
#include "engine/core/GameObject.h"
#include "engine/core/GameObjectManager.h"
#include "engine/core/SerializerBase.h"
#include "engine/world/actions/MoveAction.h"
#include "engine/world/audio/Voicebox.h"
#include "engine/world/physics/Manifold.h"
#include "engine/world/physics/RigidBody.h"
#include "engine/world/physics/TileCollider.h"
#include "engine/world/render/ParticleEmitter.h"
#include "engine/world/render/RenderResources.h"
#include "engine/world/render/Sprite.h"
#include "engine/world/render/Transform.h"
#include "game/actors/GameComponentSupport.h"
#include "game/actors/enemies/DogAIAction.h"
#include "game/actors/enemies/EnemySupport.h"
#include "game/flow/GameEvents.h"

using namespace Tamrik;

namespace Morv
{

namespace
{

const char* const kSitLeft = RequireFile("dog-sit-left.anim");
const char* const kSitRight = RequireFile("dog-sit-right.anim");
const char* const kAlertLeft = RequireFile("dog-alert-left.anim");
const char* const kAlertRight = RequireFile("dog-alert-right.anim");
const char* const kWalkLeft = RequireFile("dog-walk-left.anim");
const char* const kWalkRight = RequireFile("dog-walk-right.anim");
const char* const kRunLeft = RequireFile("dog-run-left.anim");
const char* const kRunRight = RequireFile("dog-run-right.anim");
const char* const kBarkSound = RequireSound("bark");
const char* const kWhipCollisionName = "whip-collision";
const float kFallGravity = 500.0f;

} // namespace

TAMRIK_DEFINE_BINDINGS(DogController)

void DogController::RegisterBindings(ClassBindings& table)
{
    BindComponentBasics<DogController>(table);
    table.Bind<DogController>(Events::kOnPlayerVisible, &DogController::OnPlayerVisible);
    table.Bind<DogController>(Events::kOnPlayerEscaped, &DogController::OnPlayerEscaped);
    table.Bind<DogController>(Events::kOnAlertEnd, &DogController::OnAlertEnd);
    table.Bind<DogController>(Events::kOnGuardFound, &DogController::OnGuardFound);
    table.Bind<DogController>(Events::kOnStun, &DogController::OnStun);
    table.Bind<DogController>(Events::kOnNotGrounded, &DogController::OnNotGrounded);
    table.Bind<DogController>(Events::kOnCollision, &DogController::OnCollision);
    table.Bind<DogController>(Events::kOnPause, &DogController::OnPause);
}

DogController::~DogController() = default;

void DogController::Initialize(EngineCore* core)
{
    core_ = core;
    if (core_ && !subscribed_)
    {
        core_->GetEvents().Subscribe(Events::kOnPause, this);
        subscribed_ = true;
    }
    if (owner_ && !move && !ai)
    {
        move = new MoveAction(owner_->GetId());
        ai = new DogAIAction(owner_->GetId(), LineOfSight);
        ai->Patrol();
        // The behaviour runs before the move, so a turn it makes (at a wall it bumped)
        // takes effect on the same frame's step; moved first, the walker would step into
        // the wall again, bump it once more and turn back towards it.
        if (!AddToBrain(owner_, ai))
        {
            ai = nullptr;
        }
        if (!AddToBrain(owner_, move))
        {
            move = nullptr;
        }
    }
    UpdateMotion();
}

void DogController::Uninitialize()
{
    if (core_ && subscribed_)
    {
        core_->GetEvents().Unsubscribe(Events::kOnPause, this);
    }
    subscribed_ = false;
    // The brain deletes the actions with itself.
    move = nullptr;
    ai = nullptr;
}

void DogController::Serialize(SerializerBase* serializer)
{
    SerializeField(serializer, "WalkSpeed", WalkSpeed);
    SerializeField(serializer, "RunSpeed", RunSpeed);
    SerializeField(serializer, "LineOfSight", LineOfSight);
    SerializeField(serializer, "BarkTime", BarkTime);
    SerializeField(serializer, "StunTime", StunTime);
}

IComponent* DogController::Clone() const
{
    DogController* copy = new DogController();
    copy->SetSerialized(serialized_);
    copy->facing = facing;
    copy->motion = motion;
    copy->alertLook = alertLook;
    copy->WalkSpeed = WalkSpeed;
    copy->RunSpeed = RunSpeed;
    copy->LineOfSight = LineOfSight;
    copy->BarkTime = BarkTime;
    copy->StunTime = StunTime;
    return copy;
}

void DogController::UpdateMotion()
{
    const bool left = facing == -1;
    const char* animation = nullptr;
    float velocity = 0.0f;
    if (motion == kStanding)
    {
        if (alertLook)
        {
            animation = left ? kAlertLeft : kAlertRight;
        }
        else
        {
            animation = left ? kSitLeft : kSitRight;
        }
    }
    else if (motion == kRunning)
    {
        animation = left ? kRunLeft : kRunRight;
        velocity = left ? -RunSpeed : RunSpeed;
    }
    else
    {
        animation = left ? kWalkLeft : kWalkRight;
        velocity = left ? -WalkSpeed : WalkSpeed;
    }
    if (Sprite* sprite = owner_ ? owner_->GetComponent<Sprite>(Sprite::kTypeId) : nullptr)
    {
        sprite->SetAnimation(RenderResources::GetAnimation(animation));
    }
    if (move)
    {
        move->SetVelocity(velocity, 0.0f);
    }
}

void DogController::SetAlertEffect(bool active)
{
    if (ParticleEmitter* emitter =
            owner_ ? owner_->GetComponent<ParticleEmitter>(ParticleEmitter::kTypeId) : nullptr)
    {
        emitter->Active = active;
    }
}

void DogController::Bark()
{
    if (!owner_)
    {
        return;
    }
    Voicebox* voice = owner_->GetComponent<Voicebox>(Voicebox::kTypeId);
    if (voice && voice->HasChannels())
    {
        return;
    }
    if (ParticleEmitter* emitter = owner_->GetComponent<ParticleEmitter>(ParticleEmitter::kTypeId))
    {
        emitter->Emit(1);
    }
    if (voice)
    {
        voice->Play(kBarkSound, false);
    }
    const Transform* transform = owner_->GetComponent<Transform>(Transform::kTypeId);
    EngineCore* core = core_ ? core_ : EngineCore::GetInstance();
    if (transform && core)
    {
        const Vector3& p = transform->GetPosition();
        core->GetEvents().SendWithArgs(Events::kOnLoudNoise, ArgList{Variant(p.x), Variant(p.y)});
    }
}

void DogController::OnPlayerVisible(const GSlotMapKey& player)
{
    if (ai)
    {
        ai->Chase(player);
    }
}

void DogController::OnPlayerEscaped()
{
    if (ai)
    {
        ai->BarkFor(BarkTime);
    }
}

void DogController::OnAlertEnd()
{
    if (ai)
    {
        ai->EndAlert();
    }
}

void DogController::OnGuardFound(const GSlotMapKey& guard)
{
    if (ai)
    {
        ai->GoToGuard(guard);
    }
}

void DogController::OnStun()
{
    if (ai)
    {
        ai->StunFor(StunTime);
    }
}

void DogController::OnNotGrounded()
{
    grounded = false;
    if (RigidBody* body = owner_ ? owner_->GetComponent<RigidBody>(RigidBody::kTypeId) : nullptr)
    {
        body->SetGravity(Vector3(0.0f, kFallGravity, 0.0f, 0.0f));
    }
}

void DogController::OnCollision(const Manifold* manifold)
{
    if (!manifold || !owner_)
    {
        return;
    }
    if (manifold->other)
    {
        GameObject* whip = GetContactObjectNamed(manifold, kWhipCollisionName);
        if (whip)
        {
            const GSlotMapKey whipKey = whip->GetId();
            owner_->Invoke(Events::kOnStun);
            if (GameObjectManager* objects = GameObjectManager::GetInstance())
            {
                objects->DestroyObject(whipKey);
            }
        }
        return;
    }
    if (manifold->tileValue != 1)
    {
        return;
    }
    // Only a contact that holds is a wall: one delivered as not holding is the edge
    // between two solid tiles, met when a fast landing sinks the box into both.
    if (manifold->colliding && manifold->normal.x != 0.0f && ai)
    {
        ai->SetBlocked();
    }
    RigidBody* body = owner_->GetComponent<RigidBody>(RigidBody::kTypeId);
    if (body && manifold->normal.y < 0.0f && body->Velocity.y > 0.0f)
    {
        grounded = true;
        body->SetVelocity(Vector3(0.0f, 0.0f, 0.0f, 0.0f));
        body->SetGravity(Vector3(0.0f, 0.0f, 0.0f, 0.0f));
        if (Transform* transform = owner_->GetComponent<Transform>(Transform::kTypeId))
        {
            transform->Translate(Vector3(0.0f, -0.05f, 0.0f, 0.0f));
        }
    }
}

} // namespace Morv
