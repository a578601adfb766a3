/*
 * Keeps a map of owned components by TypeId and passes lifecycle calls, named calls, cloning and
 * serialization on to them. An object gets its components by AddComponent, by cloning from another
 * object, or by reading its serialized form; Initialize and PostInitialize then run over them, and
 * Uninitialize ends by deleting them. Component code may change the map during the lifecycle and
 * Invoke walks, so these go on from the last key rather than trust a stored iterator. Two
 * counters, one per object and one shared by all objects, let cached component pointers be checked
 * for staleness.
 */
#include "engine/core/GameObject.h"

#include "engine/core/EngineCore.h"
#include "engine/core/GameObjectManager.h"
#include "engine/core/IComponent.h"
#include "engine/core/ResourceManager.h"
#include "engine/core/SerializerBase.h"

#include <iterator>
#include <vector>

namespace Tamrik
{

TAMRIK_DEFINE_BINDING_TABLE(GameObject)
TAMRIK_DEFINE_OWN_INVOKE(GameObject)

std::atomic<unsigned> GameObject::componentChanges_{0};

void GameObject::RegisterBindings(ClassBindings& table)
{
    // The cast picks the plain TypeId overload; a member template shares the name, so the bare
    // address would not settle on one function.
    table.Bind<GameObject>("GetComponent",
                           static_cast<IComponent* (GameObject::*)(TypeId) const>(&GameObject::GetComponent));
    table.Bind<GameObject>("GetId", &GameObject::GetId);
}

// In TypeId order, stepped by key so that a component may add or remove others meanwhile.
template <typename Fn> void GameObject::ForEachComponent(Fn fn)
{
    for (auto it = components_.begin(); it != components_.end();)
    {
        const TypeId type = it->first;
        fn(it->second);
        // The key was copied before the call, so this works even when fn erased the node that the
        // iterator stood on. If fn emptied the map, upper_bound gives end and the walk stops.
        it = components_.upper_bound(type);
    }
}

GameObject::GameObject() = default;

GameObject::~GameObject() = default;

bool GameObject::Invoke(const char* name, const ArgList& args, Variant& result)
{
    if (Bindings().Call(this, name, args, &result))
    {
        return true;
    }
    // Stepped by key, so a handler may add or remove components of this object.
    bool found = false;
    for (auto it = components_.begin(); it != components_.end();)
    {
        const TypeId type = it->first;
        const unsigned removals = removals_;
        // The call stands left of the ||, so an earlier success never short-circuits the remaining
        // components. All of them are handed the same result object.
        found = it->second->Invoke(name, args, result) || found;
        // Adding to a map moves no node, so without a removal the next node is the one
        // after the key.
        it = removals_ == removals ? std::next(it) : components_.upper_bound(type);
    }
    return found;
}

bool GameObject::Invoke(const char* name, const ArgList& args)
{
    if (Bindings().Call(this, name, args, nullptr))
    {
        return true;
    }
    bool found = false;
    for (auto it = components_.begin(); it != components_.end();)
    {
        const TypeId type = it->first;
        const unsigned removals = removals_;
        found = it->second->Invoke(name, args) || found;
        // Adding to a map moves no node, so without a removal the next node is the one
        // after the key.
        it = removals_ == removals ? std::next(it) : components_.upper_bound(type);
    }
    return found;
}

bool GameObject::Invoke(const char* name, Variant& result)
{
    // The qualified name is bound statically, so an override in a derived class is not reached
    // from here.
    return GameObject::Invoke(name, EmptyArgs(), result);
}

bool GameObject::Invoke(const char* name)
{
    return GameObject::Invoke(name, EmptyArgs());
}

void GameObject::Initialize(EngineCore* core)
{
    core_ = core;
    ForEachComponent([&](IComponent* component) { component->Initialize(core); });
    // Set after the walk, so on a fresh object a component's Initialize still sees IsAlive and
    // IsInitialized answer false.
    flags_ |= kAlive | kInitialized;
}

void GameObject::PostInitialize()
{
    ForEachComponent([&](IComponent* component) { component->PostInitialize(); });
}

void GameObject::Uninitialize()
{
    // Every component is uninitialized before the first is deleted, so they can still reach each
    // other through GetComponent here.
    ForEachComponent([&](IComponent* component) { component->Uninitialize(); });
    RemoveAllComponents();
}

void GameObject::RemoveAllComponents()
{
    // Emptied first, so a component's destructor never finds itself or a dead sibling.
    ComponentMap dying;
    dying.swap(components_);
    // Counted before the deletions. If a handler called from Invoke gets here, the count goes
    // from, say, 3 to 4; Invoke sees the difference and searches by key instead of advancing an
    // iterator whose node is gone.
    ++removals_;
    componentChanges_.fetch_add(1, std::memory_order_relaxed);
    for (const ComponentMap::value_type& entry : dying)
    {
        delete entry.second;
    }
}

bool GameObject::AddComponent(IComponent* component)
{
    // Tested before SetParent, so a refused component keeps the parent it had.
    if (component == nullptr || components_.count(component->GetId()) != 0)
    {
        return false;
    }
    component->SetParent(this);
    components_.emplace(component->GetId(), component);
    componentChanges_.fetch_add(1, std::memory_order_relaxed);
    return true;
}

IComponent* GameObject::GetComponent(TypeId type) const
{
    auto it = components_.find(type);
    return it != components_.end() ? it->second : nullptr;
}

void GameObject::SetAlive(bool alive)
{
    if (alive)
    {
        flags_ |= kAlive;
    }
    else
    {
        flags_ &= ~static_cast<unsigned>(kAlive);
    }
}

GameObject* GameObject::Clone() const
{
    GameObject* clone = new GameObject();
    clone->name_ = name_;
    clone->prototype_ = prototype_;
    // The clone's key stays kNone until GameObjectManager::InitializeObject puts it in the table
    // and sets one.
    clone->CopyComponentsFrom(*this);
    return clone;
}

void GameObject::CopyFrom(const GameObject& source)
{
    if (&source == this)
    {
        return;
    }
    name_ = source.name_;
    prototype_ = source.prototype_;
    // CopyComponentsFrom starts by deleting, so without this test an empty source would strip this
    // object of its components.
    if (!source.components_.empty())
    {
        CopyComponentsFrom(source);
    }
}

void GameObject::CopyComponentsFrom(const GameObject& source)
{
    // Copying from itself would delete the components before they could be cloned.
    if (&source == this)
    {
        return;
    }
    RemoveAllComponents();
    for (const ComponentMap::value_type& entry : source.components_)
    {
        IComponent* copy = entry.second->Clone();
        if (copy == nullptr)
        {
            continue;
        }
        copy->SetParent(this);
        // Keyed by the clone's own id, not the source's key. Should two clones answer the same id,
        // the first stays and the later one is deleted here, as the map did not take it.
        if (!components_.emplace(copy->GetId(), copy).second)
        {
            delete copy;
        }
        componentChanges_.fetch_add(1, std::memory_order_relaxed);
    }
}

void GameObject::Serialize(SerializerBase* serializer)
{
    if (serializer == nullptr)
    {
        return;
    }
    GameObjectManager* manager = GameObjectManager::GetInstance();

    if (serializer->IsWriting())
    {
        if (serializer->Enter("Name"))
        {
            serializer->SerializeString(name_);
            serializer->Leave();
        }
        if (!prototype_.empty() && serializer->Enter("Prototype"))
        {
            serializer->SerializeString(prototype_);
            serializer->Leave();
        }
        for (const ComponentMap::value_type& entry : components_)
        {
            if (!entry.second->IsSerialized())
            {
                continue;
            }
            // A type without a registered name could not be read back, and an element
            // without a tag would spoil the whole document.
            const std::string& tag =
                manager != nullptr ? manager->GetCreators().GetName(entry.first) : std::string();
            if (tag.empty())
            {
                continue;
            }
            if (serializer->Enter(tag))
            {
                entry.second->Serialize(serializer);
                serializer->Leave();
            }
        }
        return;
    }

    if (serializer->Enter("Name"))
    {
        serializer->SerializeString(name_);
        serializer->Leave();
    }
    if (serializer->Enter("Prototype"))
    {
        serializer->SerializeString(prototype_);
        serializer->Leave();
        // The base's components only: name and prototype stay as this form gives them.
        ResourceManager* resources = ResourceManager::GetInstance();
        // This must come before the component elements are read: it replaces the whole map, and
        // would discard anything already read into it.
        const GameObject* base = resources != nullptr ? resources->GetPrototype(prototype_) : nullptr;
        if (base != nullptr && base != this && !base->components_.empty())
        {
            CopyComponentsFrom(*base);
        }
    }
    if (manager == nullptr)
    {
        return;
    }
    // LoadState reads an object before initializing it, so core_ is still null then and the global
    // instance stands in.
    EngineCore* core = core_ != nullptr ? core_ : EngineCore::GetInstance();
    // Driven by the registered names, so an element whose tag has no creator is passed over.
    for (const ComponentCreatorMap::Map::value_type& entry : manager->GetCreators())
    {
        if (!serializer->Enter(entry.first))
        {
            continue;
        }
        // A component cloned from the prototype is reused, so the element is read on top of the
        // prototype's values.
        IComponent* component = GetComponent(entry.second->GetTypeId());
        bool created = false;
        if (component == nullptr)
        {
            component = entry.second->Create();
            created = true;
        }
        if (component == nullptr)
        {
            serializer->Leave();
            continue;
        }
        // Marks the component so that the writing branch above includes it the next time this
        // object is saved.
        component->SetSerialized(true);
        component->Serialize(serializer);
        serializer->Leave();
        if (created && !AddComponent(component))
        {
            // A creator whose components answer another, already held type.
            delete component;
            continue;
        }
        // Runs after AddComponent, so a new component has its parent by now, which it did not have
        // during Serialize.
        component->OnDeserialized(core);
    }
}

} // namespace Tamrik
