/*
 * Calls Bindings() on the core's classes for its side effect: the first call fills a static table,
 * and each method added registers its signature, which may throw TypeMismatch. Later calls return
 * the same table, so a second run registers nothing again.
 */
#include "engine/core/CoreBindings.h"

#include "engine/core/EngineCore.h"
#include "engine/core/GameAction.h"
#include "engine/core/GameObject.h"
#include "engine/core/GameObjectManager.h"
#include "engine/core/IComponent.h"
#include "engine/core/ISystem.h"
#include "engine/core/LogicSystem.h"
#include "engine/core/ScopedProfiler.h"
#include "engine/core/Window.h"

namespace Tamrik
{

void BuildCoreBindingTables()
{
    // Each reflected class of the core touches its table here.
    ISystem::Bindings();
    EngineCore::Bindings();
    IComponent::Bindings();
    GameObject::Bindings();
    GameAction::Bindings();
    BuildComponentBindingTables(CoreComponentTypes());
    LogicSystem::Bindings();
    GameObjectManager::Bindings();
    Window::Bindings();
    ScopedProfiler::Bindings();
}

} // namespace Tamrik
