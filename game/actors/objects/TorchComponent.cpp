/*
 * Sets up a torch once its object is initialised and later lets a switch event control its flame.
 * The light's shape decides at the start whether the flame shows, and a rotate action is given to
 * the brain.
 */
#include "game/actors/objects/TorchComponent.h"

#include "engine/core/GameObject.h"
#include "engine/world/render/ParticleEmitter.h"
#include "engine/world/tiles/LightActions.h"
#include "engine/world/tiles/LightEmitter.h"
#include "game/actors/GameComponentSupport.h"
#include "game/flow/GameEvents.h"

using namespace Tamrik;

namespace Morv
{

TAMRIK_DEFINE_BINDINGS(TorchComponent)

void TorchComponent::RegisterBindings(ClassBindings& table)
{
    BindComponentBasics<TorchComponent>(table);
    table.Bind<TorchComponent>(Events::kOnSwitchFlipped, &TorchComponent::OnSwitchFlipped);
}

TorchComponent::~TorchComponent() = default;

IComponent* TorchComponent::Clone() const
{
    return new TorchComponent(*this);
}

void TorchComponent::PostInitialize()
{
    if (!owner_)
    {
        return;
    }
    const LightEmitter* light = owner_->GetComponent<LightEmitter>(LightEmitter::kTypeId);
    ParticleEmitter* flame = owner_->GetComponent<ParticleEmitter>(ParticleEmitter::kTypeId);
    // A spread of 360 with speed 0 keeps the flame; a spread of 90, or any speed other than 0,
    // hides it. Without a light the flame is left as it is.
    if (light && flame && (light->AngleSpread != 360.0f || light->Speed != 0.0f))
    {
        flame->Active = false;
    }
    AddToBrain(owner_, new LightRotateAction(owner_->GetId()));
}

void TorchComponent::OnSwitchFlipped(GSlotMapKey /*source*/, bool state)
{
    ParticleEmitter* flame = owner_ ? owner_->GetComponent<ParticleEmitter>(ParticleEmitter::kTypeId) : nullptr;
    if (flame)
    {
        // Inverted on purpose of the event's meaning: switch on, flame out.
        flame->Active = !state;
    }
}

} // namespace Morv
