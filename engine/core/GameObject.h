#pragma once

#include "engine/core/ClassBindings.h"
#include "engine/core/GSlotMapKey.h"
#include "engine/core/TypeId.h"

#include <atomic>
#include <map>
#include <string>

namespace Tamrik
{

class EngineCore;
class IComponent;
class SerializerBase;

// A named bag of components keyed by TypeId. A name the object does not bind is repeated
// on each component in TypeId order.
class GameObject : public IInvocable
{
    TAMRIK_DECLARE_BINDINGS(GameObject)

public:
    typedef std::map<TypeId, IComponent*> ComponentMap;

    enum Flags : unsigned
    {
        kAlive = 1u << 0, // not queued for destruction
        kInitialized = 1u << 1,
    };

    GameObject();
    // Deletes no components: Uninitialize or RemoveAllComponents does that.
    ~GameObject() override;

    // Components initialise in TypeId order; the object is then alive and initialised.
    void Initialize(EngineCore* core);
    void PostInitialize();
    // Uninitialises the components in TypeId order, then deletes them.
    void Uninitialize();
    void RemoveAllComponents();

    // Takes ownership and sets the owner. A second component of a TypeId already held is
    // refused: answers false and the caller keeps it.
    bool AddComponent(IComponent* component);
    IComponent* GetComponent(TypeId type) const;
    template <class T> T* GetComponent(TypeId type) const { return dynamic_cast<T*>(GetComponent(type)); }
    const ComponentMap& GetComponents() const { return components_; }
    // Grows each time components are taken away, so a component found once stays valid
    // while it is unchanged.
    unsigned GetRemovalCount() const { return removals_; }
    // Grows each time any object's components change (added, taken away, replaced), so
    // what was found on many objects stays valid while it is unchanged.
    static unsigned GetComponentChanges() { return componentChanges_.load(std::memory_order_relaxed); }

    GSlotMapKey GetId() const { return key_; }
    void SetId(const GSlotMapKey& key) { key_ = key; }

    const std::string& GetName() const { return name_; }
    void SetName(const std::string& name) { name_ = name; }
    const std::string& GetPrototype() const { return prototype_; }
    void SetPrototype(const std::string& prototype) { prototype_ = prototype; }

    unsigned GetFlags() const { return flags_; }
    bool IsAlive() const { return (flags_ & kAlive) != 0; }
    void SetAlive(bool alive);
    bool IsInitialized() const { return (flags_ & kInitialized) != 0; }

    EngineCore* GetCore() const { return core_; }

    // Same name and prototype, a clone of each component; no key, flags or core.
    GameObject* Clone() const;
    // Name and prototype; the components too when the source has any.
    void CopyFrom(const GameObject& source);

    // The ".gobj" form at the serializer's current element.
    void Serialize(SerializerBase* serializer);

private:
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    template <typename Fn> void ForEachComponent(Fn fn);
    // Replaces this object's components by clones of the source's.
    void CopyComponentsFrom(const GameObject& source);

    GSlotMapKey key_;
    std::string name_;
    std::string prototype_;
    ComponentMap components_;
    unsigned removals_ = 0; // counts the times components were taken away
    static std::atomic<unsigned> componentChanges_;
    unsigned flags_ = 0;
    EngineCore* core_ = nullptr;
};

} // namespace Tamrik
