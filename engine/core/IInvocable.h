#pragma once

#include "engine/core/Variant.h"

namespace Tamrik
{

// Everything callable by name. Each answer tells whether a method of that name was found.
class IInvocable
{
public:
    virtual ~IInvocable() = default;

    virtual bool Invoke(const char* name, const ArgList& args, Variant& result) = 0;
    virtual bool Invoke(const char* name, const ArgList& args) = 0;
    virtual bool Invoke(const char* name, Variant& result) = 0;
    virtual bool Invoke(const char* name) = 0;
};

} // namespace Tamrik
