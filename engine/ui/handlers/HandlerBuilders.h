#pragma once

namespace Tamrik
{

class UiEventHandlerFactory;

// Registers the engine's generic handlers with the handler factory by class name.
void RegisterUiHandlerBuilders(UiEventHandlerFactory& factory);

// Builds the binding tables of the generic handlers (part of BuildUiBindingTables).
void BuildUiHandlerBindingTables();

} // namespace Tamrik
