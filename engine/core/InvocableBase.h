/*
 * Routes calls by name to the static binding table of T, which must derive from InvocableBase<T>
 * because this is cast down to T.
 */
#pragma once

#include "engine/core/ClassBindings.h"

namespace Tamrik
{

// Implements the four calls by name over the binding table of T.
template <typename T>
class InvocableBase : public IInvocable
{
public:
    bool Invoke(const char* name, const ArgList& args, Variant& result) override
    {
        return T::Bindings().Call(static_cast<T*>(this), name, args, &result);
    }
    bool Invoke(const char* name, const ArgList& args) override
    {
        return T::Bindings().Call(static_cast<T*>(this), name, args, nullptr);
    }
    bool Invoke(const char* name, Variant& result) override
    {
        // The qualified name makes this a non-virtual call, so an override in T is not consulted.
        return InvocableBase::Invoke(name, EmptyArgs(), result);
    }
    bool Invoke(const char* name) override { return InvocableBase::Invoke(name, EmptyArgs()); }
};

} // namespace Tamrik
