/*
 * Catches the player on contact for as long as the triggered flag is down. The controller puts a
 * watch action in the owner's brain, and that action raises the flag through SetTriggered once the
 * statue has woken.
 */
#include "game/actors/enemies/StatueController.h"

#include "engine/core/GameObject.h"
#include "game/actors/GameComponentSupport.h"
#include "game/actors/enemies/EnemySupport.h"
#include "game/flow/GameEvents.h"
#include "game/actors/enemies/StatueAIAction.h"

namespace Morv
{

using namespace Tamrik;
using namespace Events;

TAMRIK_DEFINE_BINDINGS(StatueController)

void StatueController::RegisterBindings(ClassBindings& table)
{
    BindComponentBasics<StatueController>(table);
    table.Bind<StatueController>(kOnCollision, &StatueController::OnCollision);
}

StatueController::~StatueController() = default;

void StatueController::PostInitialize()
{
    if (owner_)
    {
        // The action's constructor looks this controller up on the owner, so it is made once the
        // components are in place.
        AddToBrain(owner_, new StatueAIAction(owner_->GetId()));
    }
    triggered_ = false;
}

IComponent* StatueController::Clone() const
{
    StatueController* copy = new StatueController();
    copy->serialized_ = serialized_;
    copy->triggered_ = triggered_;
    return copy;
}

void StatueController::OnCollision(const Manifold* manifold)
{
    if (!triggered_)
    {
        AttemptCatchOnContact(manifold);
    }
}

} // namespace Morv
