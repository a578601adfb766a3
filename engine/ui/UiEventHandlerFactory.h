#pragma once

#include "engine/core/ClassBindings.h"
#include "engine/ui/UiEventHandlerBase.h"

#include <map>
#include <memory>
#include <set>
#include <string>

namespace Tamrik
{

// Inserts the builder under the name unless the name is there already (the first
// registration wins; a refused builder is deleted). Answers whether it was taken.
template <class Builder>
bool RegisterUiBuilder(const std::string& name, std::map<std::string, std::unique_ptr<Builder>>& builders,
                       Builder* builder)
{
    std::unique_ptr<Builder> owned(builder);
    if (!owned)
    {
        return false;
    }
    return builders.emplace(name, std::move(owned)).second;
}

// Makes one kind of object by name.
template <class Base> class UiGenericBuilder
{
public:
    explicit UiGenericBuilder(std::string name) : name_(std::move(name)) {}
    virtual ~UiGenericBuilder() = default;
    const std::string& GetName() const { return name_; }
    virtual Base* Create() = 0;

private:
    std::string name_;
};

template <class T, class Base> class UiGenericBuilderInstance : public UiGenericBuilder<Base>
{
public:
    explicit UiGenericBuilderInstance(std::string name) : UiGenericBuilder<Base>(std::move(name)) {}
    Base* Create() override { return new T(); }
};

// Makes UI event handlers by type name and remembers every handler it made until it is
// released (UiElement::ReleaseTree) or the factory dies at exit.
class UiEventHandlerFactory
{
public:
    typedef UiGenericBuilder<UiEventHandlerBase> Builder;

    static UiEventHandlerFactory& GetInstance();

    // First registration of a name wins.
    bool RegisterBuilder(Builder* builder);
    template <class T> bool Register(const std::string& name)
    {
        return RegisterBuilder(new UiGenericBuilderInstance<T, UiEventHandlerBase>(name));
    }
    bool HasBuilder(const std::string& name) const { return builders_.count(name) != 0; }

    // A new handler of that type, neither serialised nor initialised; null when the name
    // has no builder.
    UiEventHandlerBase* Create(const std::string& name);
    // Forgets a handler (its owner releases and deletes it).
    void Release(UiEventHandlerBase* handler) { created_.erase(handler); }
    // Every handler forgets itself when it is deleted, so nothing is deleted twice at
    // exit. Does nothing once the factory is gone.
    static void Forget(UiEventHandlerBase* handler);
    bool IsCreated(const UiEventHandlerBase* handler) const
    {
        return created_.count(const_cast<UiEventHandlerBase*>(handler)) != 0;
    }
    size_t GetCreatedCount() const { return created_.size(); }

    // Deletes every handler still remembered (tests; the destructor does it at exit).
    void DeleteCreated();

    ~UiEventHandlerFactory();

private:
    UiEventHandlerFactory();
    UiEventHandlerFactory(const UiEventHandlerFactory&) = delete;
    UiEventHandlerFactory& operator=(const UiEventHandlerFactory&) = delete;

    std::map<std::string, std::unique_ptr<Builder>> builders_;
    std::set<UiEventHandlerBase*> created_;
};

// Supplies the four calls by name over T::Bindings() (T declares the table with
// TAMRIK_DECLARE_BINDINGS and defines it with TAMRIK_DEFINE_BINDING_TABLE; a T that uses
// TAMRIK_DEFINE_BINDINGS instead overrides these with the same behaviour).
template <class T, class Base> class UiEventHandlerBaseProvider : public Base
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
        return UiEventHandlerBaseProvider::Invoke(name, EmptyArgs(), result);
    }
    bool Invoke(const char* name) override { return UiEventHandlerBaseProvider::Invoke(name, EmptyArgs()); }
};

// The base every handler class T derives through. Clone makes the copy through the
// handler factory under T's registered name, which is its binding table's name (the
// class name), then calls copy->CopyFrom(source): T defines
//     void CopyFrom(const T& source);
// to copy its configuration (the default here copies nothing). When the name has no
// builder the copy is made directly.
template <class T, class Base, class Factory>
class UiGenericProvider : public UiEventHandlerBaseProvider<T, Base>
{
public:
    Base* Clone() const override
    {
        Base* made = Factory::GetInstance().Create(T::Bindings().GetClassName());
        T* copy = dynamic_cast<T*>(made);
        if (copy == nullptr)
        {
            if (made != nullptr)
            {
                Factory::GetInstance().Release(made);
                delete made;
            }
            copy = new T();
        }
        copy->CopyFrom(static_cast<const T&>(*this));
        return copy;
    }

protected:
    void CopyFrom(const T&) {}
};

} // namespace Tamrik
