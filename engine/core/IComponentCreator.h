#pragma once

#include "engine/core/TypeId.h"

#include <map>
#include <memory>
#include <string>

namespace Tamrik
{

class IComponent;

// Makes fresh components of one type, with their constructor defaults and no owner.
class IComponentCreatorBase
{
public:
    explicit IComponentCreatorBase(TypeId typeId) : typeId_(typeId) {}
    virtual ~IComponentCreatorBase() = default;

    TypeId GetTypeId() const { return typeId_; }
    virtual IComponent* Create() const = 0;

private:
    TypeId typeId_;
};

// The creator of component class T: of the code T::kTypeId, or the one given (the code
// T answers from GetId()).
template <typename T> class IComponentCreator : public IComponentCreatorBase
{
public:
    IComponentCreator() : IComponentCreatorBase(T::kTypeId) {}
    explicit IComponentCreator(TypeId typeId) : IComponentCreatorBase(typeId) {}
    IComponent* Create() const override { return new T(); }
};

// Creators by registered component name, walked in name order. Owns the creators.
class ComponentCreatorMap
{
public:
    typedef std::map<std::string, std::unique_ptr<IComponentCreatorBase>> Map;

    ComponentCreatorMap() = default;
    ComponentCreatorMap(const ComponentCreatorMap&) = delete;
    ComponentCreatorMap& operator=(const ComponentCreatorMap&) = delete;

    // Takes ownership. A name already present keeps its first creator (the new one is
    // deleted); answers whether this one was taken.
    bool Register(const std::string& name, IComponentCreatorBase* creator)
    {
        std::unique_ptr<IComponentCreatorBase> owned(creator);
        if (!owned || creators_.count(name) != 0)
        {
            return false;
        }
        creators_.emplace(name, std::move(owned));
        return true;
    }

    // A new component from the creator of that name, or null.
    IComponent* Create(const std::string& name) const
    {
        const IComponentCreatorBase* creator = Find(name);
        return creator ? creator->Create() : nullptr;
    }

    const IComponentCreatorBase* Find(const std::string& name) const
    {
        Map::const_iterator it = creators_.find(name);
        return it == creators_.end() ? nullptr : it->second.get();
    }

    // The name of the first creator, in name order, that makes this type; "" when none.
    const std::string& GetName(TypeId typeId) const
    {
        static const std::string kNoName;
        for (const Map::value_type& entry : creators_)
        {
            if (entry.second->GetTypeId() == typeId)
            {
                return entry.first;
            }
        }
        return kNoName;
    }

    size_t Size() const { return creators_.size(); }
    Map::const_iterator begin() const { return creators_.begin(); }
    Map::const_iterator end() const { return creators_.end(); }

private:
    Map creators_;
};

} // namespace Tamrik
