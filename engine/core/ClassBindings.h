#pragma once

#include "engine/core/IInvocable.h"
#include "engine/core/MethodBinding.h"
#include "engine/core/SignatureRegistry.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace Tamrik
{

// One class's table of methods callable by name. A class looks only in its own table.
class ClassBindings
{
public:
    explicit ClassBindings(std::string className) : className_(std::move(className)) {}
    ClassBindings(const ClassBindings&) = delete;
    ClassBindings& operator=(const ClassBindings&) = delete;

    const std::string& GetClassName() const { return className_; }
    MethodBinding* Find(std::string_view name) const;
    size_t Size() const { return bindings_.size(); }

    // Takes ownership; registers the signature (may throw TypeMismatch).
    void Add(MethodBinding* binding);

    // Binds a member of C (or of a base of C) under a name, picking the binding kind from its type.
    template <typename C, typename R, typename B, typename... A>
    void Bind(const char* name, R (B::*member)(A...))
    {
        Add(new Binding::MethodBindingImpl<C, false, R, A...>(name, static_cast<R (C::*)(A...)>(member)));
    }
    template <typename C, typename R, typename B, typename... A>
    void Bind(const char* name, R (B::*member)(A...) const)
    {
        Add(new Binding::MethodBindingImpl<C, true, R, A...>(name, static_cast<R (C::*)(A...) const>(member)));
    }

    // Runs the named method of self's class; false when the name is not in this table.
    bool Call(void* self, const char* name, const ArgList& args, Variant* result) const;

private:
    std::string className_;
    std::map<std::string, std::unique_ptr<MethodBinding>, std::less<>> bindings_;
    uint64_t nameBits_[4] = {0, 0, 0, 0}; // see FilterHolds
};

} // namespace Tamrik

// Declares the binding table and the four calls by name over it.
#define TAMRIK_DECLARE_BINDINGS(Class)                                                                       \
public:                                                                                                      \
    static ::Tamrik::ClassBindings& Bindings();                                                              \
    static void RegisterBindings(::Tamrik::ClassBindings& table);                                            \
    bool Invoke(const char* name, const ::Tamrik::ArgList& args, ::Tamrik::Variant& result) override;        \
    bool Invoke(const char* name, const ::Tamrik::ArgList& args) override;                                   \
    bool Invoke(const char* name, ::Tamrik::Variant& result) override;                                       \
    bool Invoke(const char* name) override;                                                                  \
    bool FindBindingTable(const ::Tamrik::ClassBindings*& table, void*& self) override;

// Defines the table only, made on first use; the class writes its own Invoke (for fan-out).
#define TAMRIK_DEFINE_BINDING_TABLE(Class)                                                                   \
    ::Tamrik::ClassBindings& Class::Bindings()                                                               \
    {                                                                                                        \
        static ::Tamrik::ClassBindings* table = [] {                                                         \
            static ::Tamrik::ClassBindings storage(#Class);                                                  \
            Class::RegisterBindings(storage);                                                                \
            return &storage;                                                                                 \
        }();                                                                                                 \
        return *table;                                                                                       \
    }

// For a class that declares its bindings with TAMRIK_DECLARE_BINDINGS and writes its own
// Invoke: its calls by name are not all table look-ups, so none is bound ahead.
#define TAMRIK_DEFINE_OWN_INVOKE(Class)                                                                      \
    bool Class::FindBindingTable(const ::Tamrik::ClassBindings*& table, void*& self)                         \
    {                                                                                                        \
        table = nullptr;                                                                                     \
        self = nullptr;                                                                                      \
        return false;                                                                                        \
    }

// Defines the table and the four calls by name that look only in it.
#define TAMRIK_DEFINE_BINDINGS(Class)                                                                        \
    TAMRIK_DEFINE_BINDING_TABLE(Class)                                                                       \
    bool Class::FindBindingTable(const ::Tamrik::ClassBindings*& table, void*& self)                         \
    {                                                                                                        \
        table = &Bindings();                                                                                 \
        self = this;                                                                                         \
        return true;                                                                                         \
    }                                                                                                        \
    bool Class::Invoke(const char* name, const ::Tamrik::ArgList& args, ::Tamrik::Variant& result)           \
    {                                                                                                        \
        return Bindings().Call(this, name, args, &result);                                                   \
    }                                                                                                        \
    bool Class::Invoke(const char* name, const ::Tamrik::ArgList& args)                                      \
    {                                                                                                        \
        return Bindings().Call(this, name, args, nullptr);                                                   \
    }                                                                                                        \
    bool Class::Invoke(const char* name, ::Tamrik::Variant& result)                                          \
    {                                                                                                        \
        return Class::Invoke(name, ::Tamrik::EmptyArgs(), result);                                           \
    }                                                                                                        \
    bool Class::Invoke(const char* name)                                                                     \
    {                                                                                                        \
        return Class::Invoke(name, ::Tamrik::EmptyArgs());                                                   \
    }
