// The program's entry: builds the core and its fourteen systems in their fixed order,
// applies the stored options, registers the game, and runs until the loop ends.
#include "engine/core/CoreBindings.h"
#include "engine/core/EngineCore.h"
#include "engine/core/GameObjectManager.h"
#include "engine/core/Input.h"
#include "engine/core/LogicSystem.h"
#include "engine/core/ResourceManager.h"
#include "engine/core/Window.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/StopRequest.h"
#include "engine/ui/UiBindings.h"
#include "engine/ui/UiRegistration.h"
#include "engine/ui/UiSystem.h"
#include "engine/world/WorldBindings.h"
#include "engine/world/WorldComponents.h"
#include "engine/world/audio/SoundSystem.h"
#include "engine/world/physics/Physics.h"
#include "engine/world/physics/TileCollision.h"
#include "engine/world/render/DebugDraw.h"
#include "engine/world/render/Graphics.h"
#include "engine/world/render/ParticleSystem.h"
#include "engine/world/tiles/TileSystem.h"
#include "game/actors/ActorBindings.h"
#include "game/actors/GameComponents.h"
#include "game/flow/GameBindings.h"
#include "game/flow/GameSystem.h"
#include "game/flow/MonologueLoader.h"
#include "game/flow/Options.h"
#include "game/flow/scenes/SceneHandlers.h"

using namespace Tamrik;

int main(int, char**)
{
    // First of all: from here on a stop request only sets a flag, which the core checks
    // between its start-up steps and before each frame.
    Platform::InstallStopHandlers();
    // The res tree under the working directory, else the one the program was installed with.
    Platform::ChangeToDataFolder(BRELLOMAR_DATA_DIR);

    BuildCoreBindingTables();
    BuildWorldBindingTables();
    BuildUiBindingTables();
    Morv::BuildGameFlowBindingTables();
    Morv::BuildGameSceneBindingTables();
    Morv::BuildActorBindingTables();
    RegisterUiBuilders();
    Morv::RegisterGameSceneHandlers();

    EngineCore* core = new EngineCore();
    GameObjectManager* objects = new GameObjectManager();
    RegisterWorldComponents(*objects);
    Physics* physics = new Physics();
    TileCollision* tileCollision = new TileCollision();
    Window* window = new Window();
    SoundSystem* sound = new SoundSystem();

    Morv::Options& options = Morv::GetOptions();
    Morv::LoadOptions(options);
    window->SetRequestedSize(options.width, options.height);
    window->SetFullScreen(options.fullscreen);
    sound->musicMuted = options.mute;

    ResourceManager* resources = new ResourceManager();
    RegisterWorldLoaders(*resources);
    RegisterUiLoaders(*resources);
    Morv::RegisterMlgLoader(*resources);

    core->AddSystem(objects);
    core->AddSystem(physics);
    core->AddSystem(tileCollision);
    core->AddSystem(window);
    core->AddSystem(new Graphics());
    core->AddSystem(sound);
    core->AddSystem(resources);
    core->AddSystem(new ParticleSystem());
    core->AddSystem(new DebugDraw());
    core->AddSystem(new Input());
    core->AddSystem(new LogicSystem());
    core->AddSystem(new UiSystem());
    core->AddSystem(new TileSystem());
    core->AddSystem(new Morv::GameSystem());

    Morv::RegisterGameComponents(*objects);

    core->Initialize();
    core->Run();
    core->Shutdown();
    delete core;
    return 0;
}
