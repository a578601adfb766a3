/*
 * Builds GameSystem's binding table ahead of its first use.
 */
#include "game/flow/GameBindings.h"

#include "game/flow/GameSystem.h"

namespace Morv
{

void BuildGameFlowBindingTables()
{
    GameSystem::Bindings();
}

} // namespace Morv
