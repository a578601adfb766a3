#include "engine/ui/UiBindings.h"

#include "engine/ui/UiElement.h"
#include "engine/ui/UiScene.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/elements/UiWindow.h"
#include "engine/ui/handlers/HandlerBuilders.h"

namespace Tamrik
{

void BuildUiBindingTables()
{
    // System, scene root and the element base.
    UiSystem::Bindings();
    UiElement::Bindings();
    UiScene::Bindings();
    // Element kinds.
    UiWindow::Bindings();
    // Handlers.
    BuildUiHandlerBindingTables();
}

} // namespace Tamrik
