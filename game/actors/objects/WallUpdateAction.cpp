#include "game/actors/objects/WallUpdateAction.h"

#include "engine/core/EngineCore.h"
#include "engine/core/GameObject.h"
#include "engine/core/GameObjectManager.h"
#include "game/actors/objects/MovableWallComponent.h"
#include "game/flow/GameEvents.h"

#include <cmath>

using namespace Tamrik;

namespace Morv
{

TAMRIK_DEFINE_BINDINGS(WallUpdateAction)

void WallUpdateAction::RegisterBindings(ClassBindings& table)
{
    table.Bind<WallUpdateAction>(Events::kOnActionRemove, &WallUpdateAction::OnActionRemove);
}

WallUpdateAction::WallUpdateAction(const GSlotMapKey& wall, float interval, int requestId)
    // A delay that is no number would never gather an interval: such a wall steps every frame.
    : GameAction(wall), requestId_(requestId), delay_(std::isfinite(interval) ? interval : 0.0f)
{
    // Listens from the start: a wall may cancel its update before the brain has started it
    // (the add waits for the end of the brain's walk), and such an update must never step.
    Subscribe();
}

WallUpdateAction::~WallUpdateAction()
{
    Unsubscribe();
}

void WallUpdateAction::OnStart()
{
    Subscribe();
    SetFixedInterval(true, delay_);
}

void WallUpdateAction::Subscribe()
{
    EngineCore* core = EngineCore::GetInstance();
    if (core && !subscribedTo_)
    {
        core->GetEvents().Subscribe(Events::kOnActionRemove, this);
        subscribedTo_ = core;
    }
}

void WallUpdateAction::OnEnd()
{
    Unsubscribe();
}

void WallUpdateAction::Unsubscribe()
{
    if (subscribedTo_ && subscribedTo_ == EngineCore::GetInstance())
    {
        subscribedTo_->GetEvents().Unsubscribe(Events::kOnActionRemove, this);
    }
    subscribedTo_ = nullptr;
}

void WallUpdateAction::OnActionRemove(int id)
{
    if (id == requestId_)
    {
        removed_ = true;
    }
}

int WallUpdateAction::Update(float /*dt*/)
{
    if (removed_)
    {
        return kFinished;
    }
    GameObject* object = GameObjectManager::Find(owner_);
    MovableWallComponent* wall =
        object ? object->GetComponent<MovableWallComponent>(MovableWallComponent::kTypeId) : nullptr;
    if (!wall)
    {
        return kFinished;
    }
    wall->Step();
    return removed_ ? kFinished : kContinue;
}

} // namespace Morv
