#include "game/actors/ActorBindings.h"

#include "game/actors/GameComponents.h"
#include "game/actors/enemies/AlarmBotAIAction.h"
#include "game/actors/objects/WallUpdateAction.h"
#include "game/actors/player/JumpAction.h"

namespace Morv
{

void BuildActorBindingTables()
{
    Tamrik::BuildComponentBindingTables(GameComponentTypes());
    // The actions that are callable by name.
    JumpAction::Bindings();
    AlarmBotAIAction::Bindings();
    WallUpdateAction::Bindings();
}

} // namespace Morv
