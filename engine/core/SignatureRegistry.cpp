/*
 * Keeps the argument types first registered under a name and holds later registrations of that
 * name to the same list, in count and order.
 */
#include "engine/core/SignatureRegistry.h"

namespace Tamrik
{

SignatureRegistry& SignatureRegistry::Instance()
{
    static SignatureRegistry registry;
    return registry;
}

void SignatureRegistry::Register(const std::string& name, const std::vector<VariantType>& argumentTypes)
{
    auto it = signatures_.find(name);
    if (it == signatures_.end())
    {
        signatures_.emplace(name, argumentTypes);
        return;
    }
    if (it->second != argumentTypes)
        throw TypeMismatch();
}

const std::vector<VariantType>* SignatureRegistry::Find(const std::string& name) const
{
    auto it = signatures_.find(name);
    // No method here erases or changes an entry, and map nodes stay put when others are added, so
    // the pointer stays valid.
    return it == signatures_.end() ? nullptr : &it->second;
}

} // namespace Tamrik
