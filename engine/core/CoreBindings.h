#pragma once

namespace Tamrik
{

// Builds every binding table of the engine core now, so a signature clash shows at start-up.
void BuildCoreBindingTables();

} // namespace Tamrik
