#pragma once

namespace Tamrik
{

class ResourceManager;
class UiEventHandlerFactory;
class UiFactory;

// Fills the two UI factories with the engine's builders by name: "UiScene", then the
// element kinds (engine/ui/elements/) and the generic handlers (engine/ui/handlers/).
// Call once before the resource manager walks res; a name registered twice keeps the first.
void RegisterUiBuilders();

// Defined beside the element kinds and the generic handlers, each registering its folder.
void RegisterUiElementBuilders(UiFactory& factory);
void RegisterUiHandlerBuilders(UiEventHandlerFactory& factory);

// Registers the loaders of ".scn", ".skn" and ".fnt" with the resource manager: scene
// templates, skins and fonts go to the element factory (the last skin and font loaded
// become current).
void RegisterUiLoaders(ResourceManager& manager);

} // namespace Tamrik
