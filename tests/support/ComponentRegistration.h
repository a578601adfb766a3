#pragma once

// What is wrong with the component types an object manager holds, judged against the lists
// of the libraries that registered them: every listed type must be there under its name,
// made with its code, with a binding table that answers the two names every component
// answers, no two listed types may share a name or a code, and the manager may hold no
// type that no list names. The registration tests of each layer are built from this, so
// a new type needs its one line in its list and nothing in the tests.
#include "engine/core/ClassBindings.h"
#include "engine/core/ComponentList.h"
#include "engine/core/GameObjectManager.h"
#include "engine/core/IComponent.h"

#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace TestSupport
{

// One line per fault found; none when the registration matches the lists.
inline std::vector<std::string>
ComponentRegistrationFaults(const Tamrik::GameObjectManager& manager,
                            std::initializer_list<const Tamrik::ComponentList*> lists)
{
    using Tamrik::TypeIdToString;
    std::vector<std::string> faults;
    std::map<std::string, const Tamrik::ComponentType*> byName;
    std::map<Tamrik::TypeId, const Tamrik::ComponentType*> byCode;
    for (const Tamrik::ComponentList* list : lists)
    {
        for (const Tamrik::ComponentType& type : *list)
        {
            const std::string name = type.name;
            if (!byName.emplace(name, &type).second)
            {
                faults.push_back(name + " is listed twice");
                continue;
            }
            auto sharing = byCode.emplace(type.typeId, &type);
            if (!sharing.second)
            {
                faults.push_back(name + " has the code '" + TypeIdToString(type.typeId) + "' of " +
                                 sharing.first->second->name);
            }
            const Tamrik::IComponentCreatorBase* creator = manager.GetCreators().Find(name);
            if (!creator)
            {
                faults.push_back(name + " is not registered");
                continue;
            }
            if (creator->GetTypeId() != type.typeId)
            {
                faults.push_back(name + " is registered with the code '" +
                                 TypeIdToString(creator->GetTypeId()) + "', not '" +
                                 TypeIdToString(type.typeId) + "'");
            }
            std::unique_ptr<Tamrik::IComponent> made(creator->Create());
            if (!made)
            {
                faults.push_back(name + " makes no component");
                continue;
            }
            if (made->GetId() != type.typeId)
            {
                faults.push_back(name + " makes a component answering '" + TypeIdToString(made->GetId()) +
                                 "', not '" + TypeIdToString(type.typeId) + "'");
            }
            if (made->GetParent() != nullptr)
            {
                faults.push_back(name + " makes a component that already has an owner");
            }
            const Tamrik::ClassBindings& table = type.bindings();
            if (!table.Find("GetId") || !table.Find("GetParent"))
            {
                faults.push_back(name + "'s binding table " + table.GetClassName() +
                                 " does not answer GetId and GetParent");
            }
        }
    }
    for (const auto& entry : manager.GetCreators())
    {
        if (byName.count(entry.first) == 0)
        {
            faults.push_back(entry.first + " is registered but in no list");
        }
    }
    return faults;
}

} // namespace TestSupport
