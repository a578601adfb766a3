/*
 * Keeps a spawner throwing by having each throw schedule the next. Initialize takes settings from
 * the object's properties, and OnLevelLoaded sets the light radius from the tiles on either side
 * and, if the spawner is active, queues the first throw. From then on OnObjectSpawned queues
 * another after each spawn, so a single SpawnObjectAction at a time carries the rhythm.
 */
#include "game/actors/enemies/LavaSpawnController.h"

#include "engine/core/AssetNames.h"
#include "engine/core/GameObject.h"
#include "engine/core/PropertiesComponent.h"
#include "engine/core/SerializerBase.h"
#include "engine/world/actions/SpawnObjectAction.h"
#include "engine/world/base/Transform.h"
#include "engine/world/base/ZDepth.h"
#include "engine/world/physics/CollisionTile.h"
#include "engine/world/physics/TileCollider.h"
#include "engine/world/physics/TileCollision.h"
#include "engine/world/tiles/LightEmitter.h"
#include "game/actors/GameComponentSupport.h"
#include "game/actors/enemies/EnemySupport.h"
#include "game/flow/GameEvents.h"

namespace Morv
{

using namespace Tamrik;
using namespace Events;

namespace
{

// Measured from the spawner's centre at its own height: at x 100 the tiles at 91 and 109 are
// tested.
const float kWallProbe = 9.0f; // how far to each side a wall dims the light
const char* const kThrowSound = RequireSound("lavaballpop");

} // namespace

TAMRIK_DEFINE_BINDINGS(LavaSpawnController)

void LavaSpawnController::RegisterBindings(ClassBindings& table)
{
    BindComponentBasics<LavaSpawnController>(table);
    table.Bind<LavaSpawnController>(kOnLevelLoaded, &LavaSpawnController::OnLevelLoaded);
    table.Bind<LavaSpawnController>(kOnObjectSpawned, &LavaSpawnController::OnObjectSpawned);
}

LavaSpawnController::~LavaSpawnController() = default;

void LavaSpawnController::Initialize(EngineCore* core)
{
    core_ = core;
    const PropertiesComponent* properties =
        owner_ ? owner_->GetComponent<PropertiesComponent>(PropertiesComponent::kTypeId) : nullptr;
    // The properties are optional; without them the delays and the active flag keep the values
    // they already have.
    if (!properties)
    {
        return;
    }
    properties->TryGetBool("lavaspawn-active", active);
    properties->TryGetFloat("lavaspawn-start-delay", startDelay);
    properties->TryGetFloat("lavaspawn-spawn-delay", spawnDelay);
}

void LavaSpawnController::Serialize(SerializerBase* serializer)
{
    SerializeField(serializer, "StartDelay", startDelay);
    SerializeField(serializer, "SpawnDelay", spawnDelay);
    // The saved names differ from the property names read in Initialize, and this one fills the
    // active flag.
    SerializeField(serializer, "StartActive", active);
    SerializeField(serializer, "MinLight", minLight);
    SerializeField(serializer, "MaxLight", maxLight);
}

IComponent* LavaSpawnController::Clone() const
{
    LavaSpawnController* copy = new LavaSpawnController();
    // Settings are copied but core_ is not; the copy receives it in its own Initialize.
    copy->serialized_ = serialized_;
    copy->startDelay = startDelay;
    copy->spawnDelay = spawnDelay;
    copy->active = active;
    copy->minLight = minLight;
    copy->maxLight = maxLight;
    return copy;
}

void LavaSpawnController::OnLevelLoaded()
{
    if (!owner_)
    {
        return;
    }
    const Transform* transform = owner_->GetComponent<Transform>(Transform::kTypeId);
    const TileCollider* collider = owner_->GetComponent<TileCollider>(TileCollider::kTypeId);
    LightEmitter* light = owner_->GetComponent<LightEmitter>(LightEmitter::kTypeId);
    // The light needs all three components. If one is missing the radius stays as it was, but the
    // first throw is still scheduled below.
    if (transform && collider && light)
    {
        const Vector3& p = transform->GetPosition();
        const int left = TileCollision::GetTileAt(collider->layerIndex, Vector3(p.x - kWallProbe, p.y, p.z));
        const int right = TileCollision::GetTileAt(collider->layerIndex, Vector3(p.x + kWallProbe, p.y, p.z));
        // One solid side is enough for the smaller radius, 10 against 15 by default. Other tile
        // values, slopes included, do not count as a wall.
        light->Radius = (left == CollisionTile::kSolid || right == CollisionTile::kSolid) ? minLight : maxLight;
    }
    // The flag decides whether the rhythm starts; OnObjectSpawned does not look at it again.
    if (active)
    {
        ScheduleThrow(startDelay);
    }
}

// Which object was spawned does not matter, just that a throw is done. With a start delay of 2 and
// a spawn delay of 1, throws fall due about 2, 3 and 4 seconds after loading.
void LavaSpawnController::OnObjectSpawned(GSlotMapKey)
{
    ScheduleThrow(spawnDelay);
}

void LavaSpawnController::ScheduleThrow(float delay)
{
    const Transform* transform = owner_ ? owner_->GetComponent<Transform>(Transform::kTypeId) : nullptr;
    if (!transform)
    {
        return;
    }
    // A transform was found, so the owner exists here. Without a ZDepth the ball is given depth 0.
    const ZDepth* depth = owner_->GetComponent<ZDepth>(ZDepth::kTypeId);
    AddToBrain(owner_, new SpawnObjectAction(transform->GetPosition(), delay, depth ? depth->GetValue() : 0.0f,
                                             kThrowSound, owner_->GetId()));
}

} // namespace Morv
