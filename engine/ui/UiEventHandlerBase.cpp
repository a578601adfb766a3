#include "engine/ui/UiEventHandlerBase.h"

#include "engine/ui/UiEventHandlerFactory.h"
#include "engine/ui/UiSystem.h"

namespace Tamrik
{

UiEventHandlerBase::~UiEventHandlerBase()
{
    // A splash or any other handler may die with its scene while its timer is pending.
    if (UiSystem* ui = UiSystem::GetInstance())
    {
        ui->CancelTimersOf(this);
    }
    UiEventHandlerFactory::Forget(this);
}

} // namespace Tamrik
