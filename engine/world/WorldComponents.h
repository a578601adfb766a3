#pragma once

#include "engine/core/ComponentList.h"

namespace Tamrik
{

class GameObjectManager;
class ResourceManager;

// The world library's component types, each under its class name: the one list from which
// they are registered, their binding tables built and their registration tested.
const ComponentList& WorldComponentTypes();

// Registers the creators of the world library's components with the object manager.
void RegisterWorldComponents(GameObjectManager& manager);

// Registers the world library's resource loaders (images, tile sets, animations, sounds)
// with the resource manager, before it walks the res tree.
void RegisterWorldLoaders(ResourceManager& manager);

} // namespace Tamrik
