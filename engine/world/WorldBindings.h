#pragma once

namespace Tamrik
{

// Builds every binding table of the world library now, so a signature clash shows at start-up.
void BuildWorldBindingTables();

} // namespace Tamrik
