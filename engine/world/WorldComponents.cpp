/*
 * Holds the list of world component types and connects the world library to the two managers it is
 * given. The list goes to the object manager for creating components, and WorldBindings.cpp walks
 * the same list for the binding tables, so one entry serves both. Loaders have no such list: the
 * modules that own them register them directly.
 */
#include "engine/world/WorldComponents.h"

#include "engine/core/GameObjectManager.h"
#include "engine/core/ResourceManager.h"
#include "engine/world/audio/SoundSystem.h"
#include "engine/world/audio/Voicebox.h"
#include "engine/world/base/Transform.h"
#include "engine/world/base/ZDepth.h"
#include "engine/world/demo/DemoController.h"
#include "engine/world/demo/Health.h"
#include "engine/world/demo/KeyController.h"
#include "engine/world/demo/Killable.h"
#include "engine/world/demo/MouseBehavior.h"
#include "engine/world/physics/Collider.h"
#include "engine/world/physics/RigidBody.h"
#include "engine/world/physics/TileCollider.h"
#include "engine/world/render/Camera.h"
#include "engine/world/render/ParticleEmitter.h"
#include "engine/world/render/RenderResources.h"
#include "engine/world/render/Sprite.h"
#include "engine/world/tiles/LightEmitter.h"

namespace Tamrik
{

const ComponentList& WorldComponentTypes()
{
    // Built on the first call and only once, so the returned reference stays valid until the
    // program exits.
    static const ComponentList types = {
        // Rendering.
        TAMRIK_COMPONENT(Transform),
        TAMRIK_COMPONENT(Sprite),
        TAMRIK_COMPONENT(Camera),
        TAMRIK_COMPONENT(ParticleEmitter),
        // Tiles, light and physics.
        TAMRIK_COMPONENT(RigidBody),
        TAMRIK_COMPONENT(Collider),
        TAMRIK_COMPONENT(TileCollider),
        TAMRIK_COMPONENT(LightEmitter),
        TAMRIK_COMPONENT(ZDepth),
        // Sound.
        TAMRIK_COMPONENT(Voicebox),
        // Basic components.
        TAMRIK_COMPONENT(KeyController),
        TAMRIK_COMPONENT(DemoController),
        TAMRIK_COMPONENT(MouseBehavior),
        TAMRIK_COMPONENT(Health),
        TAMRIK_COMPONENT(Killable),
    };
    return types;
}

void RegisterWorldComponents(GameObjectManager& manager)
{
    // Building the binding tables is a separate step, done by BuildWorldBindingTables.
    RegisterComponents(manager, WorldComponentTypes());
}

// A new module with loaders of its own needs a call here.
void RegisterWorldLoaders(ResourceManager& manager)
{
    // Rendering.
    RenderResources::RegisterLoaders(manager);
    // Sound lists.
    SoundSystem::RegisterLoader(manager);
}

} // namespace Tamrik
