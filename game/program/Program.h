#pragma once

// The program's systems, built the one way the entry builds them: the core, the fourteen
// systems in their fixed order, the stored options handed to the window and the sound,
// and every registration (bindings, UI builders, scene handlers, loaders, components).
// The entry, the whole-engine tests and the replay runner all start the game through it,
// so what they play is what players play.
#include "engine/core/HiResTimer.h"
#include "engine/core/Input.h"
#include "engine/ui/UiSystem.h"
#include "game/flow/Options.h"

#include <memory>
#include <optional>
#include <string>

namespace Tamrik
{
class DebugDraw;
class EngineCore;
class GameObjectManager;
class Graphics;
class LogicSystem;
class ParticleSystem;
class Physics;
class ResourceManager;
class SoundSystem;
class TileCollision;
class TileSystem;
class UiSystem;
class Window;
} // namespace Tamrik

namespace Morv
{

class GameSystem;

// What a test may set; left alone, every field gives what the program does.
struct ProgramSetup
{
    // The frame clock; none: the platform's counter.
    std::unique_ptr<Tamrik::HiResTimer> timer;
    // Where the pads are read; none: the platform's pads.
    std::unique_ptr<Tamrik::PadSource> pads;
    // Used instead of the options file (and stored as the program's options); none: the
    // options file is read.
    std::optional<Options> options;
    // The folder that holds res/; the process moves there first. Empty: stay.
    std::string resRoot;
};

// The systems of one run. The core owns them all; deleting it deletes them.
struct ProgramSystems
{
    Tamrik::EngineCore* core = nullptr;
    Tamrik::GameObjectManager* objects = nullptr;
    Tamrik::Physics* physics = nullptr;
    Tamrik::TileCollision* tileCollision = nullptr;
    Tamrik::Window* window = nullptr;
    Tamrik::Graphics* graphics = nullptr;
    Tamrik::SoundSystem* sound = nullptr;
    Tamrik::ResourceManager* resources = nullptr;
    Tamrik::ParticleSystem* particles = nullptr;
    Tamrik::DebugDraw* debugDraw = nullptr;
    Tamrik::Input* input = nullptr;
    Tamrik::LogicSystem* logic = nullptr;
    Tamrik::UiSystem* ui = nullptr;
    Tamrik::TileSystem* tiles = nullptr;
    GameSystem* game = nullptr;
};

// The start-up tables the program has before its systems exist: every class binding
// table, the UI element and handler builders and the game's scene handlers. Safe to call
// again (tests that start the program more than once in a process do).
void BuildProgramTables();

// What res/config/UiSystem.cfg says, for the UI to fall back on when that file cannot
// start it.
Tamrik::UiSettings ShippedUiSettings();

// Builds the core and its systems, registered in the program's order, with the options
// applied and every loader and component type registered; nothing is initialised yet.
// The caller runs the core's Initialize, Run (or frames) and Shutdown, then deletes it.
ProgramSystems BuildProgram(ProgramSetup setup = ProgramSetup());

} // namespace Morv
