/*
 * Lists the game's scene handlers twice: once to register each with the UI factory and once to
 * build each binding table. The two lists name the same classes in the same order, and a new
 * handler belongs in both.
 */
#include "game/flow/scenes/SceneHandlers.h"

#include "engine/ui/UiEventHandlerFactory.h"
#include "game/flow/scenes/ShHud.h"
#include "game/flow/scenes/ShLevelSelect.h"
#include "game/flow/scenes/ShMenuHandlers.h"
#include "game/flow/scenes/ShMonologueHandler.h"
#include "game/flow/scenes/ShOptions.h"
#include "game/flow/scenes/ShWin.h"

namespace Morv
{

namespace
{

// A handler's registered name is its binding table's name, which Clone looks up.
template <class T> void RegisterHandler(Tamrik::UiEventHandlerFactory& factory)
{
    // Taking the name from the table keeps the factory's key and the name Clone looks up from
    // drifting apart.
    factory.Register<T>(T::Bindings().GetClassName());
}

} // namespace

void RegisterGameSceneHandlers()
{
    Tamrik::UiEventHandlerFactory& factory = Tamrik::UiEventHandlerFactory::GetInstance();
    RegisterHandler<Tamrik::ShHud>(factory);
    RegisterHandler<Tamrik::ShMainMenu>(factory);
    RegisterHandler<Tamrik::ShGameStart>(factory);
    RegisterHandler<ShLevelStart>(factory);
    RegisterHandler<ShLevelSelect>(factory);
    RegisterHandler<ShWin>(factory);
    RegisterHandler<ShMonologueHandler>(factory);
    RegisterHandler<Tamrik::ShOptions>(factory);
}

void BuildGameSceneBindingTables()
{
    // The returned tables are not needed here; the calls are made for the building alone.
    Tamrik::ShHud::Bindings();
    Tamrik::ShMainMenu::Bindings();
    Tamrik::ShGameStart::Bindings();
    ShLevelStart::Bindings();
    ShLevelSelect::Bindings();
    ShWin::Bindings();
    ShMonologueHandler::Bindings();
    Tamrik::ShOptions::Bindings();
}

} // namespace Morv
