#pragma once

#include "engine/core/Variant.h"

namespace Tamrik
{

class ClassBindings;

// Everything callable by name. Each answer tells whether a method of that name was found.
class IInvocable
{
public:
    virtual ~IInvocable() = default;

    virtual bool Invoke(const char* name, const ArgList& args, Variant& result) = 0;
    virtual bool Invoke(const char* name, const ArgList& args) = 0;
    virtual bool Invoke(const char* name, Variant& result) = 0;
    virtual bool Invoke(const char* name) = 0;

    // When every call by name is a look-up in one binding table: that table and this object
    // as its methods take it, so that a caller of one name many times can find the method
    // once. False when the class answers calls by name some other way (call it by name).
    virtual bool FindBindingTable(const ClassBindings*& table, void*& self)
    {
        table = nullptr;
        self = nullptr;
        return false;
    }
};

} // namespace Tamrik
