/*
 * Answers each full alert by adding a new SpawnGuardAction to the brain of the door's object.
 * Initialize subscribes the door to the alert and pause events and Uninitialize takes both back,
 * with subscribed_ keeping the two in step.
 */
#include "game/actors/enemies/DoorController.h"

#include "engine/core/EngineCore.h"
#include "engine/core/GameObject.h"
#include "game/actors/GameComponentSupport.h"
#include "game/actors/enemies/SpawnGuardAction.h"
#include "game/flow/GameEvents.h"

using namespace Tamrik;

namespace Morv
{

TAMRIK_DEFINE_BINDINGS(DoorController)

void DoorController::RegisterBindings(ClassBindings& table)
{
    BindComponentBasics<DoorController>(table);
    table.Bind<DoorController>(Events::kOnFullAlert, &DoorController::OnFullAlert);
    table.Bind<DoorController>(Events::kOnPause, &DoorController::OnPause);
}

DoorController::~DoorController() = default;

void DoorController::Initialize(EngineCore* core)
{
    core_ = core;
    // Repeated calls renew core_ but subscribe only once. A null core leaves the door
    // unsubscribed, and a later call with a real one can still do it.
    if (core_ && !subscribed_)
    {
        core_->GetEvents().Subscribe(Events::kOnPause, this);
        core_->GetEvents().Subscribe(Events::kOnFullAlert, this);
        subscribed_ = true;
    }
}

void DoorController::Uninitialize()
{
    if (core_ && subscribed_)
    {
        core_->GetEvents().Unsubscribe(Events::kOnPause, this);
        core_->GetEvents().Unsubscribe(Events::kOnFullAlert, this);
    }
    subscribed_ = false;
}

IComponent* DoorController::Clone() const
{
    DoorController* copy = new DoorController();
    // The clone's core_ and subscribed_ stay at their defaults, so it must go through its own
    // Initialize before it hears any alert.
    copy->SetSerialized(serialized_);
    return copy;
}

void DoorController::OnFullAlert()
{
    // The guard is made as the action is; a door without a brain lets nobody out.
    if (owner_)
    {
        AddToBrain(owner_, new SpawnGuardAction(owner_->GetId()));
    }
}

} // namespace Morv
