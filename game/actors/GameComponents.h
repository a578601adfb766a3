#pragma once

#include "engine/core/ComponentList.h"

namespace Tamrik
{
class GameObjectManager;
}

namespace Morv
{

// The game's component types, each under its class name: the one list from which they are
// registered, their binding tables built and their registration tested. A new type is one
// line there, with its include.
const Tamrik::ComponentList& GameComponentTypes();

// Makes the game's component types known to the object manager under their class names,
// so prototypes can name them. Called once after the systems are registered with the core
// and before the core initialises.
void RegisterGameComponents(Tamrik::GameObjectManager& manager);

} // namespace Morv
