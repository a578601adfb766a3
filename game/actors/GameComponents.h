#pragma once

namespace Tamrik
{
class GameObjectManager;
}

namespace Morv
{

// Makes the game's component types known to the object manager under their class names,
// so prototypes can name them. Called once after the systems are registered with the core
// and before the core initialises.
void RegisterGameComponents(Tamrik::GameObjectManager& manager);

} // namespace Morv
