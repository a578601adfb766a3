#pragma once

namespace Tamrik
{

class GameObjectManager;
class ResourceManager;

// Registers the creators of the world library's components with the object manager.
void RegisterWorldComponents(GameObjectManager& manager);

// Registers the world library's resource loaders (images, tile sets, animations, sounds)
// with the resource manager, before it walks the res tree.
void RegisterWorldLoaders(ResourceManager& manager);

} // namespace Tamrik
