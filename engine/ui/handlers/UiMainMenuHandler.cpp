/*
 * All of its effect happens once, in Initialize, so it subscribes to no event and keeps no state.
 */
#include "engine/ui/handlers/UiMainMenuHandler.h"

#include "engine/ui/UiSystem.h"

namespace Tamrik
{

TAMRIK_DEFINE_BINDING_TABLE(UiMainMenuHandler)

void UiMainMenuHandler::RegisterBindings(ClassBindings&) {}

void UiMainMenuHandler::Initialize(UiElement*)
{
    if (UiSystem* ui = UiSystem::GetInstance())
    {
        ui->SetMouseVisible(true);
    }
}

} // namespace Tamrik
