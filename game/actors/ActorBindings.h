#pragma once

namespace Morv
{

// Builds every binding table of the actors library now, so a signature clash shows at
// start-up.
void BuildActorBindingTables();

} // namespace Morv
