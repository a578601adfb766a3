/*
 * Connects a spider to its AI action: it makes the action once the components are in place, asks
 * for a catch on contact, and turns the spider round when it runs into a solid tile. The brain
 * holds the action, so this class reaches it through GetAction.
 */
#include "game/actors/enemies/SpiderController.h"

#include "engine/core/Brain.h"
#include "engine/core/GameObject.h"
#include "engine/world/physics/CollisionTile.h"
#include "engine/world/physics/Manifold.h"
#include "game/actors/GameComponentSupport.h"
#include "game/actors/enemies/EnemySupport.h"
#include "game/actors/enemies/SpiderAIAction.h"
#include "game/flow/GameEvents.h"

namespace Morv
{

using namespace Tamrik;

namespace
{


} // namespace

TAMRIK_DEFINE_BINDINGS(SpiderController)

void SpiderController::RegisterBindings(ClassBindings& table)
{
    BindComponentBasics<SpiderController>(table);
    table.Bind<SpiderController>(Events::kOnCollision, &SpiderController::OnCollision);
}

SpiderController::~SpiderController() = default;

void SpiderController::PostInitialize()
{
    if (!owner_)
    {
        return;
    }
    // The action's constructor looks up the spider's Transform and Sprite, so they have to be
    // there by now.
    SpiderAIAction* action = new SpiderAIAction(owner_->GetId());
    action_ = AddToBrain(owner_, action) ? action : nullptr;
}

IComponent* SpiderController::Clone() const
{
    SpiderController* copy = new SpiderController();
    copy->serialized_ = serialized_;
    // The action belongs to this spider's brain; the copy starts its own.
    return copy;
}

SpiderAIAction* SpiderController::GetAction() const
{
    Brain* brain = owner_ ? owner_->GetComponent<Brain>(Brain::kTypeId) : nullptr;
    // action_ is not cleared when the action finishes, so it counts only while the brain still
    // lists it.
    if (!action_ || !brain || !brain->GetActions().Contains(action_))
    {
        return nullptr;
    }
    return action_;
}

void SpiderController::OnCollision(const Manifold* manifold)
{
    if (!manifold)
    {
        return;
    }
    AttemptCatchOnContact(manifold);
    // A normal without an x part is a floor or ceiling, which must not turn the spider.
    if (manifold->other || manifold->tileValue != CollisionTile::kSolid || manifold->normal.x == 0.0f)
    {
        return;
    }
    if (SpiderAIAction* action = GetAction())
    {
        action->Turn(action->GetDirection() > 0.0f ? -1.0f : 1.0f);
    }
}

} // namespace Morv
