#include "game/actors/ActorBindings.h"

#include "game/actors/enemies/AlarmBotAIAction.h"
#include "game/actors/enemies/AlarmBotController.h"
#include "game/actors/enemies/BatController.h"
#include "game/actors/enemies/DogController.h"
#include "game/actors/enemies/DoorController.h"
#include "game/actors/enemies/EyeballController.h"
#include "game/actors/enemies/EyeballSpawnerController.h"
#include "game/actors/enemies/GuardController.h"
#include "game/actors/enemies/LavaBallController.h"
#include "game/actors/enemies/LavaSpawnController.h"
#include "game/actors/enemies/MummyController.h"
#include "game/actors/enemies/RaptorController.h"
#include "game/actors/enemies/SpiderController.h"
#include "game/actors/enemies/StatueController.h"
#include "game/actors/enemies/TallGrassController.h"
#include "game/actors/objects/AlarmBoundaryComponent.h"
#include "game/actors/objects/AlarmTrapComponent.h"
#include "game/actors/objects/CheckpointComponent.h"
#include "game/actors/objects/CollisionTriggerComponent.h"
#include "game/actors/objects/DeleteOnTriggerComponent.h"
#include "game/actors/objects/MonologueActivatorComponent.h"
#include "game/actors/objects/MovableWallComponent.h"
#include "game/actors/objects/PopupComponent.h"
#include "game/actors/objects/SeekTileTargetComponent.h"
#include "game/actors/objects/SwitchBasicComponent.h"
#include "game/actors/objects/SwitchSinkComponent.h"
#include "game/actors/objects/SwitchSourceComponent.h"
#include "game/actors/objects/TorchComponent.h"
#include "game/actors/objects/WallUpdateAction.h"
#include "game/actors/player/CharacterController.h"
#include "game/actors/player/GameCameraController.h"
#include "game/actors/player/JumpAction.h"
#include "game/actors/player/WhipComponent.h"

namespace Morv
{

// Every class of the actors library that is callable by name, in the order of the game's
// start-up tables; touching a table builds it.
void BuildActorBindingTables()
{
    DoorController::Bindings();
    CharacterController::Bindings();
    JumpAction::Bindings();
    GameCameraController::Bindings();
    AlarmBotAIAction::Bindings();
    AlarmBotController::Bindings();
    BatController::Bindings();
    DogController::Bindings();
    EyeballController::Bindings();
    EyeballSpawnerController::Bindings();
    GuardController::Bindings();
    MummyController::Bindings();
    SpiderController::Bindings();
    RaptorController::Bindings();
    StatueController::Bindings();
    TallGrassController::Bindings();
    WhipCollisionComponent::Bindings();
    WhipComponent::Bindings();
    AlarmBoundaryComponent::Bindings();
    AlarmTrapComponent::Bindings();
    CheckpointComponent::Bindings();
    CollisionTriggerComponent::Bindings();
    LavaBallController::Bindings();
    LavaSpawnController::Bindings();
    MonologueActivatorComponent::Bindings();
    MovableWallComponent::Bindings();
    PopupComponent::Bindings();
    SeekTileTargetComponent::Bindings();
    SwitchBasicComponent::Bindings();
    SwitchSinkComponent::Bindings();
    SwitchSourceComponent::Bindings();
    TorchComponent::Bindings();
    WallUpdateAction::Bindings();
    DeleteOnTriggerComponent::Bindings();
}

} // namespace Morv
