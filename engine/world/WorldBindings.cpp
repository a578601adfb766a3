/*
 * Asks each world component, system and by-name action for its binding table once, so that one
 * call gets them all built.
 */
#include "engine/world/WorldBindings.h"

#include "engine/world/WorldComponents.h"
#include "engine/world/actions/SeekToTileAction.h"
#include "engine/world/actions/TileCollisionCheckAction.h"
#include "engine/world/audio/SoundSystem.h"
#include "engine/world/physics/Physics.h"
#include "engine/world/physics/TileCollision.h"
#include "engine/world/render/DebugDraw.h"
#include "engine/world/render/Graphics.h"
#include "engine/world/render/ParticleSystem.h"
#include "engine/world/tiles/TileSystem.h"

namespace Tamrik
{

void BuildWorldBindingTables()
{
    // Components come from the shared list, so one added there needs no line here; a system or an
    // action callable by name does.
    BuildComponentBindingTables(WorldComponentTypes());
    // The systems and the engine actions that are callable by name.
    Graphics::Bindings();
    ParticleSystem::Bindings();
    DebugDraw::Bindings();
    TileSystem::Bindings();
    TileCollision::Bindings();
    Physics::Bindings();
    SoundSystem::Bindings();
    SeekToTileAction::Bindings();
    TileCollisionCheckAction::Bindings();
}

} // namespace Tamrik
