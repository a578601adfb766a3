/*
 * Makes the engine's generic handlers known in two ways: to the factory, so they can be created by
 * name, and to the binding system, so their methods can be called by event name. Both functions
 * walk the same eleven types in the same order. A new generic handler needs its header here and a
 * line in both lists.
 */
#include "engine/ui/handlers/HandlerBuilders.h"

#include "engine/ui/UiEventHandlerFactory.h"
#include "engine/ui/handlers/SampleUiEventHandler.h"
#include "engine/ui/handlers/UiActivateNavigateHandler.h"
#include "engine/ui/handlers/UiActivateSoundHandler.h"
#include "engine/ui/handlers/UiClickNavigateHandler.h"
#include "engine/ui/handlers/UiKeyDownNavigateHandler.h"
#include "engine/ui/handlers/UiMainMenuHandler.h"
#include "engine/ui/handlers/UiQuitHandler.h"
#include "engine/ui/handlers/UiSlideHandler.h"
#include "engine/ui/handlers/UiSplashHandler.h"
#include "engine/ui/handlers/UiTitleHandler.h"
#include "engine/ui/handlers/UiYesNoHandler.h"

namespace Tamrik
{

namespace
{

// A handler's registered name is its binding table's name, which Clone looks up.
template <class T> void RegisterHandler(UiEventHandlerFactory& factory)
{
    // Taking the name from the table rather than from a literal here keeps the registered name and
    // the one Clone looks up from drifting apart.
    factory.Register<T>(T::Bindings().GetClassName());
}

} // namespace

void RegisterUiHandlerBuilders(UiEventHandlerFactory& factory)
{
    // A type left out of this list cannot be created by name through this factory unless it is
    // registered elsewhere.
    RegisterHandler<SampleUiEventHandler>(factory);
    RegisterHandler<UiSplashHandler>(factory);
    RegisterHandler<UiSlideHandler>(factory);
    RegisterHandler<UiMainMenuHandler>(factory);
    RegisterHandler<UiClickNavigateHandler>(factory);
    RegisterHandler<UiKeyDownNavigateHandler>(factory);
    RegisterHandler<UiYesNoHandler>(factory);
    RegisterHandler<UiQuitHandler>(factory);
    RegisterHandler<UiTitleHandler>(factory);
    RegisterHandler<UiActivateNavigateHandler>(factory);
    RegisterHandler<UiActivateSoundHandler>(factory);
}

void BuildUiHandlerBindingTables()
{
    // The returned tables are dropped; the calls are made for the building alone.
    SampleUiEventHandler::Bindings();
    UiSplashHandler::Bindings();
    UiSlideHandler::Bindings();
    UiMainMenuHandler::Bindings();
    UiClickNavigateHandler::Bindings();
    UiKeyDownNavigateHandler::Bindings();
    UiYesNoHandler::Bindings();
    UiQuitHandler::Bindings();
    UiTitleHandler::Bindings();
    UiActivateNavigateHandler::Bindings();
    UiActivateSoundHandler::Bindings();
}

} // namespace Tamrik
