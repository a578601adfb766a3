#include "game/program/Program.h"

#include "engine/core/AssetNames.h"
#include "engine/core/CoreBindings.h"
#include "engine/core/EngineCore.h"
#include "engine/core/GameObjectManager.h"
#include "engine/core/HiResTimer.h"
#include "engine/core/Input.h"
#include "engine/core/LogicSystem.h"
#include "engine/core/ResourceManager.h"
#include "engine/core/Window.h"
#include "engine/ui/UiBindings.h"
#include "engine/ui/UiRegistration.h"
#include "engine/ui/UiSystem.h"
#include "engine/world/WorldBindings.h"
#include "engine/world/WorldComponents.h"
#include "engine/world/WorldSystems.h"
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
#include "game/flow/scenes/SceneHandlers.h"

#include <unistd.h>

namespace Morv
{

using namespace Tamrik;

namespace
{

const char* const kMainMenu = RequireFile("main-menu.scn");
const char* const kCursor = RequireFile("cursor.png");

} // namespace

UiSettings ShippedUiSettings()
{
    UiSettings settings;
    settings.initialScene = kMainMenu;
    settings.mouseCursor = kCursor;
    settings.visible = true;
    settings.mouseVisible = true;
    settings.mouseLinkedToUi = true;
    settings.enableHotKey = true;
    settings.sounds[UiSystem::kClickSound] = UiSystem::kDefaultClickSound;
    settings.sounds[UiSystem::kHoverSound] = UiSystem::kDefaultHoverSound;
    return settings;
}

void BuildProgramTables()
{
    BuildCoreBindingTables();
    BuildWorldBindingTables();
    BuildUiBindingTables();
    BuildGameFlowBindingTables();
    BuildGameSceneBindingTables();
    BuildActorBindingTables();
    RegisterUiBuilders();
    RegisterGameSceneHandlers();
}

ProgramSystems BuildProgram(ProgramSetup setup)
{
    if (!setup.resRoot.empty())
    {
        // A folder that cannot be entered leaves the process where it is, as for a program
        // started in the wrong place: the engine then finds what res/ holds there.
        const bool entered = chdir(setup.resRoot.c_str()) == 0;
        static_cast<void>(entered);
    }

    ProgramSystems s;
    s.core = setup.timer ? new EngineCore(std::move(setup.timer)) : new EngineCore();
    s.objects = new GameObjectManager();
    RegisterWorldComponents(*s.objects);
    s.physics = new Physics();
    s.tileCollision = new TileCollision();
    s.window = new Window();
    s.sound = new SoundSystem();

    // The window and the sound take their start-up settings from the stored options.
    Options& options = GetOptions();
    if (setup.options)
    {
        options = *setup.options;
    }
    else
    {
        LoadOptions(options);
    }
    // A size the window sets aside is the options file's to answer for.
    s.window->SetRequestedSize(options.width, options.height,
                               setup.options ? std::string() : OptionsFilePath());
    s.window->SetFullScreen(options.fullscreen);
    s.sound->musicMuted = options.mute;

    s.resources = new ResourceManager();
    RegisterWorldLoaders(*s.resources);
    RegisterUiLoaders(*s.resources);
    RegisterMlgLoader(*s.resources);

    // Registered in the fixed order; the rest are created on the way, as the entry always did.
    s.core->AddSystem(s.objects);
    s.core->AddSystem(s.physics);
    s.core->AddSystem(s.tileCollision);
    s.core->AddSystem(s.window);
    s.core->AddSystem(s.graphics = new Graphics());
    s.core->AddSystem(s.sound);
    s.core->AddSystem(s.resources);
    s.core->AddSystem(s.particles = new ParticleSystem());
    s.core->AddSystem(s.debugDraw = new DebugDraw());
    s.core->AddSystem(s.input = setup.pads ? new Input(std::move(setup.pads)) : new Input());
    s.core->AddSystem(s.logic = new LogicSystem());
    s.core->AddSystem(s.ui = new UiSystem());
    // A damaged "UiSystem.cfg" still starts the menus.
    s.ui->SetShippedSettings(ShippedUiSettings());
    s.core->AddSystem(s.tiles = new TileSystem());
    ConnectTileSystemToDrawing(*s.tiles);
    s.core->AddSystem(s.game = new GameSystem());
    s.game->SetLevelsRequired(true);

    RegisterGameComponents(*s.objects);
    return s;
}

} // namespace Morv
