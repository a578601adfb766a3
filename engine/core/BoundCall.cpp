#include "engine/core/BoundCall.h"

#include "engine/core/ClassBindings.h"
#include "engine/core/GameObject.h"
#include "engine/core/IComponent.h"

namespace Tamrik
{

void BoundCall::Reset()
{
    object_ = nullptr;
    count_ = 0;
    byName_ = false;
}

bool BoundCall::IsBound(const GameObject* object) const
{
    // Adding a component grows the count and taking one away the removal count, so the
    // pair changes with every change of the components.
    return object_ == object && removals_ == object->GetRemovalCount() &&
           components_ == object->GetComponents().size();
}

void BoundCall::Bind(GameObject* object)
{
    Reset();
    if (!object)
    {
        return;
    }
    object_ = object;
    removals_ = object->GetRemovalCount();
    components_ = object->GetComponents().size();
    // An object that answers the name itself stops there: left to its own call.
    if (GameObject::Bindings().Find(name_))
    {
        byName_ = true;
        return;
    }
    for (const auto& entry : object->GetComponents())
    {
        const ClassBindings* table = nullptr;
        void* self = nullptr;
        Target target;
        target.type = entry.first;
        if (entry.second->FindBindingTable(table, self))
        {
            target.method = table->Find(name_);
            target.self = self;
            if (!target.method)
            {
                continue; // this component has no such method
            }
        }
        else
        {
            target.byName = entry.second;
        }
        if (count_ == kMaxTargets)
        {
            byName_ = true;
            return;
        }
        targets_[count_++] = target;
    }
}

void BoundCall::Call(GameObject* object, const ArgList& args)
{
    if (!object)
    {
        return;
    }
    if (!IsBound(object))
    {
        Bind(object);
    }
    if (byName_)
    {
        object->Invoke(name_, args);
        return;
    }
    for (int i = 0; i < count_; ++i)
    {
        const Target& target = targets_[i];
        const TypeId type = target.type;
        if (target.method)
        {
            target.method->Invoke(Variant(static_cast<const void*>(target.self)), args);
        }
        else
        {
            target.byName->Invoke(name_, args);
        }
        if (!IsBound(object))
        {
            // The handler changed the components: the rest as the call by name goes on.
            CallRest(object, type, args);
            return;
        }
    }
}

void BoundCall::CallRest(GameObject* object, TypeId type, const ArgList& args)
{
    const GameObject::ComponentMap& components = object->GetComponents();
    for (auto it = components.upper_bound(type); it != components.end(); it = components.upper_bound(type))
    {
        type = it->first;
        it->second->Invoke(name_, args);
    }
}

} // namespace Tamrik
