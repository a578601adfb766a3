/*
 * Ties an eyeball's flight to the game around it: starts the action that shapes its path, asks for
 * a catch when it touches the player, halts it once he is caught and destroys it when a continue
 * reaches it. The sideways movement lives in the RigidBody and the height in EyeballAIAction,
 * which reads baseHeight from here.
 */
#include "game/actors/enemies/EyeballController.h"

#include "engine/core/EngineCore.h"
#include "engine/core/GameObject.h"
#include "engine/core/GameObjectManager.h"
#include "engine/world/physics/RigidBody.h"
#include "game/actors/GameComponentSupport.h"
#include "game/actors/enemies/EnemySupport.h"
#include "game/actors/enemies/EyeballAIAction.h"
#include "game/flow/GameEvents.h"

namespace Morv
{

using namespace Tamrik;
using namespace Events;

TAMRIK_DEFINE_BINDINGS(EyeballController)

void EyeballController::RegisterBindings(ClassBindings& table)
{
    BindComponentBasics<EyeballController>(table);
    table.Bind<EyeballController>(kOnCollision, &EyeballController::OnCollision);
    table.Bind<EyeballController>(kOnPlayerCaught, &EyeballController::OnPlayerCaught);
    table.Bind<EyeballController>(kOnLevelContinued, &EyeballController::OnLevelContinued);
}

EyeballController::~EyeballController() = default;

void EyeballController::Initialize(EngineCore* core)
{
    core_ = core;
    // The flag keeps a repeated Initialize from subscribing the same component twice.
    if (core_ && !subscribed_)
    {
        core_->GetEvents().Subscribe(kOnPlayerCaught, this);
        subscribed_ = true;
    }
}

void EyeballController::PostInitialize()
{
    if (owner_)
    {
        // The action's constructor looks this controller up through the owner's key, so the
        // component must already belong to its object by now.
        AddToBrain(owner_, new EyeballAIAction(owner_->GetId()));
    }
}

void EyeballController::Uninitialize()
{
    if (core_ && subscribed_)
    {
        core_->GetEvents().Unsubscribe(kOnPlayerCaught, this);
    }
    subscribed_ = false;
}

IComponent* EyeballController::Clone() const
{
    EyeballController* copy = new EyeballController();
    copy->serialized_ = serialized_;
    // The height goes with the clone, but core_ and subscribed_ do not: the copy subscribes for
    // itself in Initialize.
    copy->baseHeight = baseHeight;
    return copy;
}

void EyeballController::OnCollision(const Manifold* manifold)
{
    // The answer is ignored on purpose of the rule itself: a contact with anything but the player
    // changes nothing in the flight.
    AttemptCatchOnContact(manifold);
}

void EyeballController::OnPlayerCaught()
{
    if (RigidBody* body = owner_ ? owner_->GetComponent<RigidBody>(RigidBody::kTypeId) : nullptr)
    {
        // Stopping the body is enough to freeze the whole flight, because the action derives the
        // height from x, which no longer changes.
        body->SetVelocity(Vector3(0.0f, 0.0f, 0.0f, 0.0f));
    }
}

void EyeballController::OnLevelContinued()
{
    GameObjectManager* objects = GameObjectManager::GetInstance();
    // An eyeball already given up by its action is no longer alive, and is not destroyed a second
    // time.
    if (objects && owner_ && owner_->IsAlive())
    {
        objects->DestroyObject(owner_->GetId());
    }
}

} // namespace Morv
