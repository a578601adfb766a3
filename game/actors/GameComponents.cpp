#include "game/actors/GameComponents.h"

#include "engine/core/GameObjectManager.h"
#include "engine/core/IComponentCreator.h"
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

// The game's 31 component types, in registration order, with their codes:
//   CharacterController 'CCON', GuardController 'GCON', GameCameraController 'gcct',
//   WhipComponent 'WhCp', WhipCollisionComponent 'WcCp', DoorController 'DoCt',
//   PopupComponent 'PopC', DogController 'DCON', SwitchSourceComponent 'SwSC',
//   SwitchSinkComponent 'SnkT', SwitchBasicComponent 'SwBC', TorchComponent 'ToCp',
//   MovableWallComponent 'MWCp', CheckpointComponent 'ChPC', AlarmBotController 'AbCn',
//   SpiderController 'SpCn', SeekTileTargetComponent 'STTC', MummyController 'MCON',
//   CollisionTriggerComponent 'CTrC', DeleteOnTriggerComponent 'DOTC',
//   LavaSpawnController 'LSPN', LavaBallController 'LBLL', AlarmBoundaryComponent 'AlBC',
//   AlarmTrapComponent 'AlTC', MonologueActivatorComponent 'MlgC', BatController 'BtCn',
//   StatueController 'StCn', TallGrassController 'TLGS', RaptorController 'RPCN',
//   EyeballController 'EyCn', EyeballSpawnerController 'EsCn'.
// Each type's GetId answers the same code as its kTypeId, which the creator holds.
// A type joins by one include and one line below, in its place in that order.

namespace Morv
{

namespace
{

template <class T> void Register(Tamrik::GameObjectManager& manager, const char* name)
{
    manager.RegisterComponentCreator(name, new Tamrik::IComponentCreator<T>());
}

} // namespace

void RegisterGameComponents(Tamrik::GameObjectManager& manager)
{
    Register<CharacterController>(manager, "CharacterController");
    Register<GuardController>(manager, "GuardController");
    Register<GameCameraController>(manager, "GameCameraController");
    Register<WhipComponent>(manager, "WhipComponent");
    Register<WhipCollisionComponent>(manager, "WhipCollisionComponent");
    Register<DoorController>(manager, "DoorController");
    Register<PopupComponent>(manager, "PopupComponent");
    Register<DogController>(manager, "DogController");
    Register<SwitchSourceComponent>(manager, "SwitchSourceComponent");
    Register<SwitchSinkComponent>(manager, "SwitchSinkComponent");
    Register<SwitchBasicComponent>(manager, "SwitchBasicComponent");
    Register<TorchComponent>(manager, "TorchComponent");
    Register<MovableWallComponent>(manager, "MovableWallComponent");
    Register<CheckpointComponent>(manager, "CheckpointComponent");
    Register<AlarmBotController>(manager, "AlarmBotController");
    Register<SpiderController>(manager, "SpiderController");
    Register<SeekTileTargetComponent>(manager, "SeekTileTargetComponent");
    Register<MummyController>(manager, "MummyController");
    Register<CollisionTriggerComponent>(manager, "CollisionTriggerComponent");
    Register<DeleteOnTriggerComponent>(manager, "DeleteOnTriggerComponent");
    Register<LavaSpawnController>(manager, "LavaSpawnController");
    Register<LavaBallController>(manager, "LavaBallController");
    Register<AlarmBoundaryComponent>(manager, "AlarmBoundaryComponent");
    Register<AlarmTrapComponent>(manager, "AlarmTrapComponent");
    Register<MonologueActivatorComponent>(manager, "MonologueActivatorComponent");
    Register<BatController>(manager, "BatController");
    Register<StatueController>(manager, "StatueController");
    Register<TallGrassController>(manager, "TallGrassController");
    Register<RaptorController>(manager, "RaptorController");
    Register<EyeballController>(manager, "EyeballController");
    Register<EyeballSpawnerController>(manager, "EyeballSpawnerController");
}

} // namespace Morv
