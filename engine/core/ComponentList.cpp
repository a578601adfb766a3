/*
 * Walks a component list either to hand the manager a new creator per type, or to call each type's
 * bindings function, whose first call builds the table.
 */
#include "engine/core/ComponentList.h"

#include "engine/core/ClassBindings.h"
#include "engine/core/GameObjectManager.h"

namespace Tamrik
{

void RegisterComponents(GameObjectManager& manager, const ComponentList& list)
{
    for (const ComponentType& type : list)
    {
        manager.RegisterComponentCreator(type.name, type.makeCreator());
    }
}

void BuildComponentBindingTables(const ComponentList& list)
{
    for (const ComponentType& type : list)
    {
        type.bindings();
    }
}

} // namespace Tamrik
