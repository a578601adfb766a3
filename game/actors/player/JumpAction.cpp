/*
 * Carries one jump through the owner's rigid body. OnStart swaps the vertical speed for an upward
 * one and subscribes to the stop event, then Update watches the body until it starts to fall or a
 * stop arrives. Up is negative y throughout. The event handler only raises the stop flag; the
 * speed is changed in the next Update.
 */
#include "game/actors/player/JumpAction.h"

#include "engine/core/AssetNames.h"
#include "engine/core/EngineCore.h"
#include "engine/core/GameObject.h"
#include "engine/core/GameObjectManager.h"
#include "engine/world/audio/SoundSystem.h"
#include "engine/world/physics/RigidBody.h"
#include "game/flow/GameEvents.h"

using namespace Tamrik;

namespace Morv
{

namespace
{

const char* const kJumpSound = RequireSound("jump.xm");
// A jump cut short by letting go keeps this share of the speed it still rises at.
const float kCutRiseShare = 0.5f;
RigidBody* BodyOf(const GSlotMapKey& key)
{
    GameObject* object = GameObjectManager::Find(key);
    return object ? object->GetComponent<RigidBody>(RigidBody::kTypeId) : nullptr;
}

} // namespace

TAMRIK_DEFINE_BINDINGS(JumpAction)

void JumpAction::RegisterBindings(ClassBindings& table)
{
    table.Bind<JumpAction>(Events::kOnJumpActionStop, &JumpAction::OnJumpActionStop);
}

JumpAction::JumpAction(float power, const GSlotMapKey& object) : GameAction(object), power_(power)
{
}

// core_ stays null when OnStart found no body, so an action that never subscribed does not
// unsubscribe.
JumpAction::~JumpAction()
{
    // The core may be gone when the brain's list is torn down at exit.
    if (core_ && EngineCore::GetInstance() == core_)
    {
        core_->GetEvents().Unsubscribe(Events::kOnJumpActionStop, this);
    }
}

void JumpAction::OnStart()
{
    RigidBody* body = BodyOf(owner_);
    if (!body)
    {
        return;
    }
    // Only the sideways speed survives the start. Gravity is cleared here, and PlayerAIAction's
    // StepGround turns it on again once the character is off the ground.
    body->SetGravity(Vector3());
    body->SetVelocity(Vector3(body->GetVelocity().x, 0.0f, 0.0f, 0.0f));
    SoundSystem::PlaySound(kJumpSound);
    core_ = EngineCore::GetInstance();
    if (core_)
    {
        core_->GetEvents().Subscribe(Events::kOnJumpActionStop, this);
    }
    Vector3 velocity = body->GetVelocity();
    velocity.y = -power_;
    body->SetVelocity(velocity);
}

int JumpAction::Update(float)
{
    RigidBody* body = BodyOf(owner_);
    if (!body)
    {
        return kFinished;
    }
    // Downward speed means the top is passed. A speed of exactly zero does not end the jump.
    if (body->GetVelocity().y > 0.0f)
    {
        stop_ = true;
    }
    if (!stop_)
    {
        return kContinue;
    }
    // Reached while still rising only after a stop event: a rise at -200 becomes -100. The action
    // finishes right after, so the cut cannot be applied twice.
    if (body->GetVelocity().y < 0.0f)
    {
        Vector3 velocity = body->GetVelocity();
        velocity.y *= kCutRiseShare;
        body->SetVelocity(velocity);
    }
    return kFinished;
}

void JumpAction::OnJumpActionStop(GSlotMapKey key)
{
    // The event carries the key of the jumper it is meant for, and other owners' jumps ignore it.
    if (key == owner_)
    {
        stop_ = true;
    }
}

} // namespace Morv
