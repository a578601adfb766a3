/*
 * Holds the table of component types that the game adds to the engine and hands it to an object
 * manager. GameComponentTypes builds the table on first use and returns that same table
 * afterwards; RegisterGameComponents passes it on and keeps no state of its own. The includes are
 * needed because each entry names a class that must be declared before the table, so adding or
 * removing a type touches both places.
 */
#include "game/actors/GameComponents.h"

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
#include "game/actors/player/CharacterController.h"
#include "game/actors/player/GameCameraController.h"
#include "game/actors/player/WhipComponent.h"

namespace Morv
{

// The list is a function-local static: C++ builds it once, on the first call, even if two threads
// arrive together, and later calls return a reference to the same object. Callers can hold that
// reference while the program runs and need no copy. WhipCollisionComponent has no include of its
// own above; its declaration arrives through one of the other headers, so dropping an include can
// remove more than the class it is named after.
const Tamrik::ComponentList& GameComponentTypes()
{
    // In the order the game has always registered them; the creators are kept by name.
    static const Tamrik::ComponentList types = {
        TAMRIK_COMPONENT(CharacterController),
        TAMRIK_COMPONENT(GuardController),
        TAMRIK_COMPONENT(GameCameraController),
        TAMRIK_COMPONENT(WhipComponent),
        TAMRIK_COMPONENT(WhipCollisionComponent),
        TAMRIK_COMPONENT(DoorController),
        TAMRIK_COMPONENT(PopupComponent),
        TAMRIK_COMPONENT(DogController),
        TAMRIK_COMPONENT(SwitchSourceComponent),
        TAMRIK_COMPONENT(SwitchSinkComponent),
        TAMRIK_COMPONENT(SwitchBasicComponent),
        TAMRIK_COMPONENT(TorchComponent),
        TAMRIK_COMPONENT(MovableWallComponent),
        TAMRIK_COMPONENT(CheckpointComponent),
        TAMRIK_COMPONENT(AlarmBotController),
        TAMRIK_COMPONENT(SpiderController),
        TAMRIK_COMPONENT(SeekTileTargetComponent),
        TAMRIK_COMPONENT(MummyController),
        TAMRIK_COMPONENT(CollisionTriggerComponent),
        TAMRIK_COMPONENT(DeleteOnTriggerComponent),
        TAMRIK_COMPONENT(LavaSpawnController),
        TAMRIK_COMPONENT(LavaBallController),
        TAMRIK_COMPONENT(AlarmBoundaryComponent),
        TAMRIK_COMPONENT(AlarmTrapComponent),
        TAMRIK_COMPONENT(MonologueActivatorComponent),
        TAMRIK_COMPONENT(BatController),
        TAMRIK_COMPONENT(StatueController),
        TAMRIK_COMPONENT(TallGrassController),
        TAMRIK_COMPONENT(RaptorController),
        TAMRIK_COMPONENT(EyeballController),
        TAMRIK_COMPONENT(EyeballSpawnerController),
    };
    return types;
}

// The list is shared and const, so registering reads it without using it up. If nothing asked for
// the list earlier, this call is also what builds it.
void RegisterGameComponents(Tamrik::GameObjectManager& manager)
{
    Tamrik::RegisterComponents(manager, GameComponentTypes());
}

} // namespace Morv
