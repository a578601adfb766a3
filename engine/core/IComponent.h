#pragma once

#include "engine/core/ClassBindings.h"
#include "engine/core/InvocableBase.h"
#include "engine/core/TypeId.h"

namespace Tamrik
{

class EngineCore;
class GameObject;
class SerializerBase;

// Base of the components a game object holds, one per TypeId. Every component class
// declares its own binding table and registers "GetId" and "GetParent" in it first
// (BindComponentBasics does both).
class IComponent : public InvocableBase<IComponent>
{
public:
    static ClassBindings& Bindings();
    static void RegisterBindings(ClassBindings& table);

    // The two names every component answers; call first in a component's RegisterBindings.
    template <class C> static void BindComponentBasics(ClassBindings& table)
    {
        table.Bind<C>("GetId", &IComponent::GetId);
        table.Bind<C>("GetParent", &IComponent::GetParent);
    }

    IComponent() = default;
    ~IComponent() override;

    virtual void Initialize(EngineCore* core) = 0;
    // Runs once every component of the object is initialised.
    virtual void PostInitialize() {}
    virtual void Uninitialize() = 0;
    virtual TypeId GetId() const = 0;
    // Reads or writes the component's fields at the serializer's current element.
    virtual void Serialize(SerializerBase* serializer) = 0;
    // Called after the fields were read from a file.
    virtual void OnDeserialized(EngineCore* /*core*/) {}
    // A new component of the same type with the same fields and serialized flag, no owner.
    virtual IComponent* Clone() const = 0;

    GameObject* GetParent() const { return owner_; }
    // Set once by whoever attaches the component.
    void SetParent(GameObject* owner) { owner_ = owner; }

    // Whether the component's fields belong in its object's file (clear when it came
    // unchanged from a prototype).
    bool IsSerialized() const { return serialized_; }
    void SetSerialized(bool serialized) { serialized_ = serialized; }

protected:
    IComponent(const IComponent&) = default;
    IComponent& operator=(const IComponent&) = default;

    bool serialized_ = true;
    GameObject* owner_ = nullptr;
};

} // namespace Tamrik
