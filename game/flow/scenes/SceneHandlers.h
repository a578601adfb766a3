#pragma once

namespace Morv
{

// Registers the game's scene handlers by name with the UI handler factory (the first
// registration of a name wins). Call before the resource manager walks res, so the scene
// files can name them.
void RegisterGameSceneHandlers();

// Builds the binding tables of the scene handlers now, so a signature clash shows at
// start-up.
void BuildGameSceneBindingTables();

} // namespace Morv
