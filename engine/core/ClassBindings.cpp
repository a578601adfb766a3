#include "engine/core/ClassBindings.h"

#include <cstring>
#include <string_view>

namespace Tamrik
{

namespace
{

// One bit of 64 from a name's length and last character: a name whose bit is not set is
// in no table entry, which most calls that fan out to every component are.
uint64_t NameBit(const char* name, size_t length)
{
    const unsigned char last = length > 0 ? static_cast<unsigned char>(name[length - 1]) : 0u;
    return uint64_t(1) << ((length * 31u + last) & 63u);
}

} // namespace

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
    nameBits_ |= NameBit(name.c_str(), name.size());
    bindings_[name] = std::move(owned);
}

bool ClassBindings::Call(void* self, const char* name, const ArgList& args, Variant* result) const
{
    if (!name)
        return false;
    const size_t length = std::strlen(name);
    if ((nameBits_ & NameBit(name, length)) == 0)
        return false;
    auto it = bindings_.find(std::string_view(name, length));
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
