/*
 * Waits for the health-depleted event and has the object manager destroy the owner when the event
 * names it. It listens from Initialize until Uninitialize or destruction.
 */
#include "engine/world/demo/Killable.h"

#include "engine/core/EngineCore.h"
#include "engine/core/GameObject.h"
#include "engine/core/GameObjectManager.h"
#include "engine/world/WorldEvents.h"

namespace Tamrik
{

TAMRIK_DEFINE_BINDINGS(Killable)

void Killable::RegisterBindings(ClassBindings& table)
{
    BindComponentBasics<Killable>(table);
    table.Bind<Killable>(Events::kOnHealthDepleted, &Killable::OnHealthDepleted);
}

// Leaves core_ and subscribed_ at their defaults, so a clone subscribes for itself in its own
// Initialize.
Killable::Killable(const Killable& other) : IComponent(other) {}

Killable::~Killable()
{
    Unsubscribe();
}

void Killable::Initialize(EngineCore* core)
{
    core_ = core;
    if (core_ && !subscribed_)
    {
        core_->GetEvents().Subscribe(Events::kOnHealthDepleted, this);
        subscribed_ = true;
    }
}

void Killable::Uninitialize()
{
    Unsubscribe();
}

void Killable::Unsubscribe()
{
    if (subscribed_ && core_)
    {
        core_->GetEvents().Unsubscribe(Events::kOnHealthDepleted, this);
    }
    subscribed_ = false;
}

IComponent* Killable::Clone() const
{
    return new Killable(*this);
}

void Killable::OnHealthDepleted(GSlotMapKey key)
{
    GameObjectManager* objects = GameObjectManager::GetInstance();
    // The event comes through the engine's shared events and may name another object, so the key
    // is compared first.
    if (owner_ && objects && key == owner_->GetId())
    {
        objects->DestroyObject(key);
    }
}

} // namespace Tamrik
