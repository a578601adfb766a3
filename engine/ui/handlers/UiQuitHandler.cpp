#include "engine/ui/handlers/UiQuitHandler.h"

#include "engine/core/EngineCore.h"
#include "engine/ui/UiElement.h"
#include "engine/ui/UiSystem.h"

namespace Tamrik
{

TAMRIK_DEFINE_BINDING_TABLE(UiQuitHandler)

void UiQuitHandler::RegisterBindings(ClassBindings& table)
{
    table.Bind<UiQuitHandler>(UiEventName::Activate, &UiQuitHandler::OnUiActivate);
}

void UiQuitHandler::Initialize(UiElement* owner)
{
    if (owner != nullptr)
    {
        owner->GetEvents().Subscribe(UiEventName::Activate, this);
    }
}

void UiQuitHandler::OnUiActivate(bool active)
{
    if (!active)
    {
        return;
    }
    // The core the UI runs in; the process's core when the UI system has none.
    UiSystem* ui = UiSystem::GetInstance();
    EngineCore* core = ui != nullptr && ui->GetCore() != nullptr ? ui->GetCore() : EngineCore::GetInstance();
    if (core != nullptr)
    {
        core->SetRunning(false);
    }
}

} // namespace Tamrik
