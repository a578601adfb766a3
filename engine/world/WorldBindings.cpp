#include "engine/world/WorldBindings.h"

#include "engine/world/actions/SeekToTileAction.h"
#include "engine/world/actions/TileCollisionCheckAction.h"
#include "engine/world/audio/SoundSystem.h"
#include "engine/world/audio/Voicebox.h"
#include "engine/world/base/Transform.h"
#include "engine/world/components/DemoController.h"
#include "engine/world/components/Health.h"
#include "engine/world/components/KeyController.h"
#include "engine/world/components/Killable.h"
#include "engine/world/components/MouseBehavior.h"
#include "engine/world/physics/Collider.h"
#include "engine/world/physics/Physics.h"
#include "engine/world/physics/RigidBody.h"
#include "engine/world/physics/TileCollider.h"
#include "engine/world/physics/TileCollision.h"
#include "engine/world/render/Camera.h"
#include "engine/world/render/DebugDraw.h"
#include "engine/world/render/Graphics.h"
#include "engine/world/render/ParticleEmitter.h"
#include "engine/world/render/ParticleSystem.h"
#include "engine/world/render/Sprite.h"
#include "engine/world/tiles/LightEmitter.h"
#include "engine/world/tiles/TileSystem.h"

namespace Tamrik
{

void BuildWorldBindingTables()
{
    // Rendering.
    Transform::Bindings();
    Camera::Bindings();
    Sprite::Bindings();
    ParticleEmitter::Bindings();
    Graphics::Bindings();
    ParticleSystem::Bindings();
    DebugDraw::Bindings();
    // Tiles, light and physics.
    TileSystem::Bindings();
    LightEmitter::Bindings();
    TileCollision::Bindings();
    TileCollider::Bindings();
    Physics::Bindings();
    RigidBody::Bindings();
    Collider::Bindings();
    // Sound.
    SoundSystem::Bindings();
    Voicebox::Bindings();
    // Basic components and engine actions.
    KeyController::Bindings();
    MouseBehavior::Bindings();
    Health::Bindings();
    Killable::Bindings();
    DemoController::Bindings();
    SeekToTileAction::Bindings();
    TileCollisionCheckAction::Bindings();
}

} // namespace Tamrik
