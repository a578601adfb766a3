#include "engine/core/ClassBindings.h"

namespace Tamrik
{

MethodBinding* ClassBindings::Find(const std::string& name) const
{
    auto it = bindings_.find(name);
    return it == bindings_.end() ? nullptr : it->second.get();
}

void ClassBindings::Add(MethodBinding* binding)
{
    std::unique_ptr<MethodBinding> owned(binding);
    SignatureRegistry::Instance().Register(owned->GetName(), owned->GetArgTypes());
    const std::string name = owned->GetName();
    bindings_[name] = std::move(owned);
}

bool ClassBindings::Call(void* self, const char* name, const ArgList& args, Variant* result) const
{
    if (!name)
        return false;
    auto it = bindings_.find(name);
    if (it == bindings_.end())
        return false;
    const Variant selfValue(static_cast<const void*>(self));
    if (result)
        it->second->Invoke(selfValue, args, *result);
    else
        it->second->Invoke(selfValue, args);
    return true;
}

} // namespace Tamrik
