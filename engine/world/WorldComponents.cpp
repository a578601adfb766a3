#include "engine/world/WorldComponents.h"

#include "engine/core/GameObjectManager.h"
#include "engine/core/IComponentCreator.h"
#include "engine/core/ResourceManager.h"
#include "engine/world/audio/SoundSystem.h"
#include "engine/world/audio/Voicebox.h"
#include "engine/world/base/Transform.h"
#include "engine/world/base/ZDepth.h"
#include "engine/world/components/DemoController.h"
#include "engine/world/components/Health.h"
#include "engine/world/components/KeyController.h"
#include "engine/world/components/Killable.h"
#include "engine/world/components/MouseBehavior.h"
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

void RegisterWorldComponents(GameObjectManager& manager)
{
    // Rendering.
    manager.RegisterComponentCreator("Transform", new IComponentCreator<Transform>());
    manager.RegisterComponentCreator("Sprite", new IComponentCreator<Sprite>());
    manager.RegisterComponentCreator("Camera", new IComponentCreator<Camera>());
    manager.RegisterComponentCreator("ParticleEmitter", new IComponentCreator<ParticleEmitter>());
    // Tiles, light and physics.
    manager.RegisterComponentCreator("RigidBody", new IComponentCreator<RigidBody>());
    manager.RegisterComponentCreator("Collider", new IComponentCreator<Collider>());
    manager.RegisterComponentCreator("TileCollider", new IComponentCreator<TileCollider>());
    manager.RegisterComponentCreator("LightEmitter", new IComponentCreator<LightEmitter>());
    manager.RegisterComponentCreator("ZDepth", new IComponentCreator<ZDepth>());
    // Sound.
    manager.RegisterComponentCreator("Voicebox", new IComponentCreator<Voicebox>());
    // Basic components.
    manager.RegisterComponentCreator("KeyController", new IComponentCreator<KeyController>());
    manager.RegisterComponentCreator("DemoController", new IComponentCreator<DemoController>());
    manager.RegisterComponentCreator("MouseBehavior", new IComponentCreator<MouseBehavior>());
    manager.RegisterComponentCreator("Health", new IComponentCreator<Health>());
    manager.RegisterComponentCreator("Killable", new IComponentCreator<Killable>());
}

void RegisterWorldLoaders(ResourceManager& manager)
{
    // Rendering.
    RenderResources::RegisterLoaders(manager);
    // Sound lists.
    SoundSystem::RegisterLoader(manager);
}

} // namespace Tamrik
