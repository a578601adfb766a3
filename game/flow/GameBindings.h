#pragma once

namespace Morv
{

// Builds the binding table of every callable class of the game flow, so that a name bound
// with two argument lists shows at start-up.
void BuildGameFlowBindingTables();

} // namespace Morv
