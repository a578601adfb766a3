#include "game/actors/enemies/MummyController.h"

#include "engine/core/AssetNames.h"
#include "engine/core/EngineCore.h"
#include "engine/core/GameObject.h"
#include "engine/core/SerializerBase.h"
#include "engine/world/actions/MoveAction.h"
#include "engine/world/audio/Voicebox.h"
#include "engine/world/physics/Manifold.h"
#include "engine/world/physics/RigidBody.h"
#include "engine/world/render/RenderResources.h"
#include "engine/world/render/Sprite.h"
#include "engine/world/render/Transform.h"
#include "game/actors/enemies/EnemySupport.h"
#include "game/actors/enemies/MummyAiAction.h"
#include "game/flow/GameEvents.h"

#include <string>

using namespace Tamrik;

namespace Morv
{

namespace
{

const char* const kStunLeft = RequireFile("mummy-stun-left.anim");
const char* const kStunRight = RequireFile("mummy-stun-right.anim");
const char* const kWalkLeft = RequireFile("mummy-walk-left.anim");
const char* const kWalkRight = RequireFile("mummy-walk-right.anim");
const char* const kRunLeft = RequireFile("mummy-run-left.anim");
const char* const kRunRight = RequireFile("mummy-run-right.anim");
const char* const kMoanSound = RequireSound("mummy-moan");
const std::string& MoanSound()
{
    static const std::string moan(kMoanSound);
    return moan;
}

const float kFallGravity = 500.0f;

} // namespace

TAMRIK_DEFINE_BINDINGS(MummyController)

void MummyController::RegisterBindings(ClassBindings& table)
{
    BindComponentBasics<MummyController>(table);
    table.Bind<MummyController>(Events::kOnNotGrounded, &MummyController::OnNotGrounded);
    table.Bind<MummyController>(Events::kOnCollision, &MummyController::OnCollision);
    table.Bind<MummyController>(Events::kOnPause, &MummyController::OnPause);
    table.Bind<MummyController>(Events::kOnLevelContinued, &MummyController::OnLevelContinued);
}

MummyController::~MummyController() = default;

void MummyController::Initialize(EngineCore* core)
{
    core_ = core;
    if (core_ && !subscribed_)
    {
        core_->GetEvents().Subscribe(Events::kOnPause, this);
        subscribed_ = true;
    }
    voice = owner_ ? owner_->GetComponent<Voicebox>(Voicebox::kTypeId) : nullptr;
    if (owner_ && !move && !ai)
    {
        move = new MoveAction(owner_->GetId());
        ai = new MummyAiAction(owner_->GetId(), LineOfSight);
        ai->Wander();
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
    ApplyMode();
}

void MummyController::Uninitialize()
{
    if (core_ && subscribed_)
    {
        core_->GetEvents().Unsubscribe(Events::kOnPause, this);
    }
    subscribed_ = false;
    // The brain deletes the actions with itself.
    move = nullptr;
    ai = nullptr;
    voice = nullptr;
}

void MummyController::Serialize(SerializerBase* serializer)
{
    SerializeField(serializer, "WalkSpeed", WalkSpeed);
    SerializeField(serializer, "RunSpeed", RunSpeed);
    SerializeField(serializer, "LineOfSight", LineOfSight);
    SerializeField(serializer, "RunTime", RunTime);
    SerializeField(serializer, "StunnedTime", StunnedTime);
}

IComponent* MummyController::Clone() const
{
    MummyController* copy = new MummyController();
    copy->SetSerialized(serialized_);
    copy->facing = facing;
    copy->motion = motion;
    copy->WalkSpeed = WalkSpeed;
    copy->RunSpeed = RunSpeed;
    copy->LineOfSight = LineOfSight;
    copy->RunTime = RunTime;
    copy->StunnedTime = StunnedTime;
    return copy;
}

void MummyController::ApplyMode()
{
    const bool left = facing == -1;
    const char* animation = nullptr;
    float velocity = 0.0f;
    if (motion == kStunned)
    {
        animation = left ? kStunLeft : kStunRight;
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

void MummyController::Moan()
{
    if (voice && !voice->HasChannels())
    {
        voice->Play(MoanSound(), false);
    }
}

void MummyController::OnLevelContinued()
{
    if (ai)
    {
        ai->Wander();
    }
}

void MummyController::OnNotGrounded()
{
    grounded = false;
    if (RigidBody* body = owner_ ? owner_->GetComponent<RigidBody>(RigidBody::kTypeId) : nullptr)
    {
        body->SetGravity(Vector3(0.0f, kFallGravity, 0.0f, 0.0f));
    }
}

void MummyController::OnCollision(const Manifold* manifold)
{
    if (!manifold || !owner_)
    {
        return;
    }
    if (manifold->other)
    {
        AttemptCatchOnContact(manifold);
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
