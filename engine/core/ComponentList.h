#pragma once

#include "engine/core/IComponentCreator.h"
#include "engine/core/TypeId.h"

#include <vector>

namespace Tamrik
{

class ClassBindings;
class GameObjectManager;

// One component type as its library lists it: the name prototypes give it (its class
// name), the code its components answer, and how to make its creator and its binding table.
struct ComponentType
{
    const char* name;
    TypeId typeId;
    IComponentCreatorBase* (*makeCreator)();
    ClassBindings& (*bindings)();
};

template <class T> IComponentCreatorBase* MakeComponentCreator()
{
    return new IComponentCreator<T>();
}

// A library's component types. Its registration, its binding tables and the tests of both
// are made from this one list, so a new type is one TAMRIK_COMPONENT(Class) line there.
typedef std::vector<ComponentType> ComponentList;

// The list entry of a component class, registered under the class's own name.
#define TAMRIK_COMPONENT(Class)                                                                              \
    ::Tamrik::ComponentType                                                                                  \
    {                                                                                                        \
        #Class, Class::kTypeId, &::Tamrik::MakeComponentCreator<Class>, &Class::Bindings                     \
    }

// Registers a creator for every type of the list under its name; a name already there
// keeps its first creator.
void RegisterComponents(GameObjectManager& manager, const ComponentList& list);

// Builds the binding table of every type of the list now, so a clash of signatures shows
// at start-up rather than when a table is first used in play.
void BuildComponentBindingTables(const ComponentList& list);

} // namespace Tamrik
