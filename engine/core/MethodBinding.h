/*
 * Adapts typed member functions to one untyped call, so that a method can be run from an object's
 * address and a list of Variants. MethodBinding keeps the name and signature as data.
 * MethodBindingImpl gets the class and parameter types as template arguments, reads each argument
 * through Arg, calls the stored member pointer and wraps the returned value through Result. The
 * specializations of Arg and Result decide at compile time which types can be bound.
 */
#pragma once

#include "engine/core/Variant.h"

#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace Tamrik
{

// One bound member function, callable with an ArgList on an object passed as a Pointer Variant.
class MethodBinding
{
public:
    MethodBinding(std::string name, VariantType returnType, std::vector<VariantType> argTypes)
        : name_(std::move(name)), returnType_(returnType), argTypes_(std::move(argTypes))
    {
    }
    virtual ~MethodBinding() = default;

    const std::string& GetName() const { return name_; }
    VariantType GetReturnType() const { return returnType_; }
    int GetArgCount() const { return static_cast<int>(argTypes_.size()); }
    VariantType GetArgType(int index) const
    {
        // An index outside the signature gives Void: with two arguments, both -1 and 2 do.
        return index >= 0 && index < GetArgCount() ? argTypes_[index] : VariantType::Void;
    }
    const std::vector<VariantType>& GetArgTypes() const { return argTypes_; }

    virtual void Invoke(const Variant& self, const ArgList& args, Variant& result) = 0;
    virtual void Invoke(const Variant& self, const ArgList& args) = 0;

private:
    std::string name_;
    VariantType returnType_;
    std::vector<VariantType> argTypes_;
};

namespace Binding
{

// There is no general body, so a method with a parameter type not covered below fails to compile.
// The second template parameter carries the enable_if conditions.
template <typename T, typename = void>
struct Arg;

// A missing argument (a list shorter than the signature) reads as the type's default.
inline const Variant* ArgAt(const ArgList& args, size_t i)
{
    return i < args.size() ? &args[i] : nullptr;
}

template <>
struct Arg<bool>
{
    static constexpr VariantType kType = VariantType::Bool;
    static bool Get(const Variant* v) { return v ? v->ToBool() : false; }
};
template <>
struct Arg<int>
{
    static constexpr VariantType kType = VariantType::Int;
    static int Get(const Variant* v) { return v ? v->ToInt() : 0; }
};
template <>
struct Arg<unsigned int>
{
    static constexpr VariantType kType = VariantType::UInt;
    static unsigned int Get(const Variant* v) { return v ? v->ToUInt() : 0u; }
};
template <>
struct Arg<float>
{
    static constexpr VariantType kType = VariantType::Float;
    static float Get(const Variant* v) { return v ? v->ToFloat() : 0.0f; }
};
template <>
struct Arg<GSlotMapKey>
{
    static constexpr VariantType kType = VariantType::SlotMapKey;
    static GSlotMapKey Get(const Variant* v) { return v ? v->ToSlotMapKey() : GSlotMapKey(0, 0); }
};
template <>
struct Arg<std::string>
{
    static constexpr VariantType kType = VariantType::String;
    static std::string Get(const Variant* v) { return v ? v->ToText() : std::string(); }
};
// The address passes through void*, so it must be that of the T itself; no adjustment between base
// and derived class takes place.
template <typename T>
struct Arg<T*>
{
    static constexpr VariantType kType = VariantType::Pointer;
    static T* Get(const Variant* v)
    {
        return v ? static_cast<T*>(v->ToPointer()) : nullptr;
    }
};
// References read the object at the stored address; with none there, a default object.
template <typename T>
struct Arg<T&, std::enable_if_t<!std::is_same<std::decay_t<T>, std::string>::value &&
                               !std::is_same<std::decay_t<T>, GSlotMapKey>::value>>
{
    static constexpr VariantType kType = VariantType::Pointer;
    static T& Get(const Variant* v)
    {
        T* p = v ? static_cast<T*>(v->ToPointer()) : nullptr;
        if (p)
            return *p;
        // One object for each T, reset on every use so that what an earlier call wrote into it is
        // not seen again. T must be default constructible and assignable, and two references of
        // the same T that both fall back share this object.
        static std::decay_t<T> fallback;
        fallback = std::decay_t<T>();
        return fallback;
    }
};
// Handles by reference travel as handles, like by value, or as the address of one.
template <>
struct Arg<const GSlotMapKey&>
{
    static constexpr VariantType kType = VariantType::Pointer;
    // Returns by value; the temporary lasts until the bound call has returned, so a method must
    // not keep the reference.
    static GSlotMapKey Get(const Variant* v)
    {
        if (!v)
            return GSlotMapKey(0, 0);
        if (v->GetType() == VariantType::SlotMapKey)
            return v->ToSlotMapKey();
        const GSlotMapKey* p = static_cast<const GSlotMapKey*>(v->ToPointer());
        return p ? *p : GSlotMapKey(0, 0);
    }
};
// Reads the text into a temporary string that lasts until the bound call returns. The general
// reference reader excludes strings, so a non-const std::string& parameter has no match and does
// not compile.
template <>
struct Arg<const std::string&> : Arg<std::string>
{
};

// As with Arg, a return type without a specialization cannot be bound; that includes other classes
// returned by value.
template <typename R, typename = void>
struct Result;

// Has no Make, since there is no value to wrap; Invoke treats void apart.
template <>
struct Result<void>
{
    static constexpr VariantType kType = VariantType::Void;
};
template <typename R>
struct Result<R, std::enable_if_t<std::is_same<R, bool>::value || std::is_same<R, int>::value ||
                                  std::is_same<R, unsigned int>::value || std::is_same<R, float>::value ||
                                  std::is_same<R, GSlotMapKey>::value || std::is_same<R, std::string>::value>>
{
    // Taken from Arg so that a type carries the same tag as a result and as an argument.
    static constexpr VariantType kType = Arg<R>::kType;
    static Variant Make(const R& r) { return Variant(r); }
};
template <typename T>
struct Result<T*>
{
    static constexpr VariantType kType = VariantType::Pointer;
    // Only the address is stored, so the Variant is of use no longer than the object it points to.
    static Variant Make(T* r) { return Variant(static_cast<const void*>(r)); }
};
template <typename T>
struct Result<T&>
{
    static constexpr VariantType kType = VariantType::Pointer;
    // Reports the address of the object, with no copy of its value. This holds for const
    // std::string& too, although as an argument that type travels as text.
    static Variant Make(T& r) { return Variant(static_cast<const void*>(&r)); }
};

// Const and non-const member functions have different pointer types; IsConst selects the matching
// one.
template <typename C, bool IsConst, typename R, typename... A>
struct MemberPtr;
template <typename C, typename R, typename... A>
struct MemberPtr<C, false, R, A...>
{
    typedef R (C::*Type)(A...);
    typedef C Object;
};
template <typename C, typename R, typename... A>
struct MemberPtr<C, true, R, A...>
{
    typedef R (C::*Type)(A...) const;
    typedef const C Object;
};

// The common body of the MethodBinding_N_M family.
template <typename C, bool IsConst, typename R, typename... A>
class MethodBindingImpl : public MethodBinding
{
public:
    typedef typename MemberPtr<C, IsConst, R, A...>::Type Member;

    // Expanding A lists the tags in parameter order: for (int, const std::string&) the signature
    // is {Int, String}.
    MethodBindingImpl(const std::string& name, Member member)
        : MethodBinding(name, Result<R>::kType, std::vector<VariantType>{Arg<A>::kType...}), member_(member)
    {
    }

    void Invoke(const Variant& self, const ArgList& args, Variant& result) override
    {
        C* target = static_cast<C*>(self.ToPointer());
        // With no object there is no call, and result keeps the value it had.
        if (!target)
            return;
        // The branch must be resolved at compile time, because Result<void>::Make does not exist
        // and the other branch would not compile for void methods.
        if constexpr (std::is_void<R>::value)
        {
            Call(target, args, std::index_sequence_for<A...>());
            // Clears what the caller's Variant held before, so an old value is not taken for a
            // result.
            result = Variant();
        }
        else
        {
            result = Result<R>::Make(Call(target, args, std::index_sequence_for<A...>()));
        }
    }

    void Invoke(const Variant& self, const ArgList& args) override
    {
        C* target = static_cast<C*>(self.ToPointer());
        if (!target)
            return;
        Call(target, args, std::index_sequence_for<A...>());
    }

private:
    template <size_t... I>
    R Call(C* target, const ArgList& args, std::index_sequence<I...>)
    {
        (void)args;
        return (target->*member_)(Arg<A>::Get(ArgAt(args, I))...);
    }

    Member member_;
};

} // namespace Binding

// The family named by result (0 none, 1 a value), argument count, and c for const methods.
template <typename C>
using MethodBinding_0_0 = Binding::MethodBindingImpl<C, false, void>;
template <typename C, typename A1>
using MethodBinding_0_1 = Binding::MethodBindingImpl<C, false, void, A1>;
template <typename C, typename A1, typename A2>
using MethodBinding_0_2 = Binding::MethodBindingImpl<C, false, void, A1, A2>;
template <typename C, typename A1, typename A2, typename A3>
using MethodBinding_0_3 = Binding::MethodBindingImpl<C, false, void, A1, A2, A3>;
template <typename C, typename R>
using MethodBinding_1_0 = Binding::MethodBindingImpl<C, false, R>;
template <typename C, typename R>
using MethodBinding_1_0c = Binding::MethodBindingImpl<C, true, R>;
template <typename C, typename R, typename A1>
using MethodBinding_1_1 = Binding::MethodBindingImpl<C, false, R, A1>;
// For example, MethodBinding_1_1c<C, int, bool> binds a const method that takes a bool and returns
// an int.
template <typename C, typename R, typename A1>
using MethodBinding_1_1c = Binding::MethodBindingImpl<C, true, R, A1>;
template <typename C, typename R, typename A1, typename A2>
using MethodBinding_1_2 = Binding::MethodBindingImpl<C, false, R, A1, A2>;
template <typename C, typename R, typename A1, typename A2, typename A3>
using MethodBinding_1_3 = Binding::MethodBindingImpl<C, false, R, A1, A2, A3>;

} // namespace Tamrik
