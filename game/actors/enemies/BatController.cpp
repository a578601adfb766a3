/*
 * Gives a bat its reactions to contacts, captures and continues, while BatAIAction decides when it
 * swoops. Contacts with tiles change the body's velocity, and the action reads a full stop as a
 * landing. A capture takes away velocity and gravity; a continue puts back the gravity saved in
 * PostInitialize and returns the action to rest. The brain owns the action, so it is reached
 * through GetAction, which first checks that it is still there.
 */
#include "game/actors/enemies/BatController.h"

#include "engine/core/AssetNames.h"
#include "engine/core/Brain.h"
#include "engine/core/EngineCore.h"
#include "engine/core/GameObject.h"
#include "engine/world/physics/Manifold.h"
#include "engine/world/physics/RigidBody.h"
#include "engine/world/render/Sprite.h"
#include "game/actors/GameComponentSupport.h"
#include "game/actors/enemies/BatAIAction.h"
#include "game/actors/enemies/EnemySupport.h"
#include "game/flow/GameEvents.h"

namespace Morv
{

using namespace Tamrik;
using namespace Events;

namespace
{

const char* const kRestAnimation = RequireFile("bat.anim");

} // namespace

TAMRIK_DEFINE_BINDINGS(BatController)

void BatController::RegisterBindings(ClassBindings& table)
{
    BindComponentBasics<BatController>(table);
    table.Bind<BatController>(kOnCollision, &BatController::OnCollision);
    table.Bind<BatController>(kOnPlayerCaught, &BatController::OnPlayerCaught);
    table.Bind<BatController>(kOnLevelContinued, &BatController::OnLevelContinued);
}

BatController::~BatController() = default;

void BatController::Initialize(EngineCore* core)
{
    core_ = core;
    if (core_ && !subscribed_)
    {
        core_->GetEvents().Subscribe(kOnPlayerCaught, this);
        subscribed_ = true;
    }
}

void BatController::PostInitialize()
{
    if (!owner_)
    {
        return;
    }
    BatAIAction* action = new BatAIAction(owner_->GetId());
    // AddToBrain deletes the action when there is no brain, so the pointer may be kept only if it
    // answers true.
    action_ = AddToBrain(owner_, action) ? action : nullptr;
    if (const RigidBody* body = owner_->GetComponent<RigidBody>(RigidBody::kTypeId))
    {
        // Read at the start, before a capture can zero the gravity that a continue must restore.
        savedGravity_ = body->GetGravity();
    }
}

void BatController::Uninitialize()
{
    if (core_ && subscribed_)
    {
        core_->GetEvents().Unsubscribe(kOnPlayerCaught, this);
    }
    subscribed_ = false;
    action_ = nullptr;
}

IComponent* BatController::Clone() const
{
    BatController* copy = new BatController();
    copy->serialized_ = serialized_;
    copy->savedGravity_ = savedGravity_;
    // The action belongs to this bat's brain; the copy starts its own.
    return copy;
}

BatAIAction* BatController::GetAction() const
{
    Brain* brain = owner_ ? owner_->GetComponent<Brain>(Brain::kTypeId) : nullptr;
    // The stored pointer may outlive the action, so it is only searched for among the brain's
    // actions and not followed until it is found there.
    if (!action_ || !brain || !brain->GetActions().Contains(action_))
    {
        return nullptr;
    }
    return action_;
}

void BatController::OnCollision(const Manifold* manifold)
{
    if (!manifold)
    {
        return;
    }
    // Runs before the tile test because a contact with the player has another collider and would
    // return below.
    AttemptCatchOnContact(manifold);
    // From here on only real contacts with tiles count, as those have no other collider.
    if (manifold->other || !manifold->colliding)
    {
        return;
    }
    RigidBody* body = owner_ ? owner_->GetComponent<RigidBody>(RigidBody::kTypeId) : nullptr;
    if (!body)
    {
        return;
    }
    // A downward normal met while rising is the ceiling. The whole velocity goes, drift included,
    // because the action waits for both parts to be zero: (12, -90) becomes (0, 0).
    if (manifold->normal.y > 0.0f && body->GetVelocity().y < 0.0f)
    {
        // Back under the ceiling: the flying step sees the bat has stopped.
        body->SetVelocity(Vector3());
    }
    else if (manifold->normal.x != 0.0f)
    {
        // At a wall only the drift ends and the bat keeps rising or falling: (12, -90) becomes (0,
        // -90).
        Vector3 velocity = body->GetVelocity();
        velocity.x = 0.0f;
        body->SetVelocity(velocity);
    }
}

void BatController::OnPlayerCaught()
{
    if (RigidBody* body = owner_ ? owner_->GetComponent<RigidBody>(RigidBody::kTypeId) : nullptr)
    {
        body->SetVelocity(Vector3());
        // Zero gravity also keeps the bat from launching again, since the action starts a swoop
        // only under an upward pull.
        body->SetGravity(Vector3());
    }
}

void BatController::OnLevelContinued()
{
    if (!owner_)
    {
        return;
    }
    if (RigidBody* body = owner_->GetComponent<RigidBody>(RigidBody::kTypeId))
    {
        // A bat frozen in mid-air has not been moved back to its perch; the restored gravity is
        // what sets it moving again.
        body->SetGravity(savedGravity_);
    }
    if (BatAIAction* action = GetAction())
    {
        action->SetState(BatAIAction::kResting);
    }
    ShowBatAnimation(owner_->GetComponent<Sprite>(Sprite::kTypeId), kRestAnimation);
}

} // namespace Morv
