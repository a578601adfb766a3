#pragma once

namespace Tamrik
{

// Builds every binding table of the UI library now, so a signature clash shows at start-up.
void BuildUiBindingTables();

} // namespace Tamrik
