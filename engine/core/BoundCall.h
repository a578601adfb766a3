#pragma once

#include "engine/core/TypeId.h"
#include "engine/core/Variant.h"

namespace Tamrik
{

class GameObject;
class IInvocable;
class MethodBinding;

// One name called on one game object again and again (a contact a frame): the methods
// its call by name reaches are found once and called directly after, in the order and
// with the effect of GameObject::Invoke. They are found again when the object's
// components change; a handler that changes them mid-call has the rest of the call made
// by name, as GameObject::Invoke would go on.
class BoundCall
{
public:
    // The name must outlive the call (a string literal).
    explicit BoundCall(const char* name) : name_(name) {}

    const char* GetName() const { return name_; }
    // Finds the methods now (the next call would otherwise).
    void Bind(GameObject* object);
    // The same as object->Invoke(name, args).
    void Call(GameObject* object, const ArgList& args);
    // Forgets what it found (a copy of the holder belongs to another object).
    void Reset();

    // How many targets the last binding found, and whether it calls all by name.
    int GetTargetCount() const { return count_; }
    bool IsByName() const { return byName_; }
    // Whether what it found still holds for the object (its components are unchanged).
    bool IsBound(const GameObject* object) const;

private:
    static constexpr int kMaxTargets = 4;
    struct Target
    {
        TypeId type = 0;
        MethodBinding* method = nullptr; // null: call `byName` by name
        void* self = nullptr;
        IInvocable* byName = nullptr;
    };

    // GameObject::Invoke's walk from the component after `type` on.
    void CallRest(GameObject* object, TypeId type, const ArgList& args);

    const char* name_;
    const GameObject* object_ = nullptr;
    unsigned removals_ = 0;
    size_t components_ = 0;
    bool byName_ = false; // more targets than it holds, or the object answers the name itself
    int count_ = 0;
    Target targets_[kMaxTargets];
};

} // namespace Tamrik
