#include "engine/world/actions/SeekToTileAction.h"

#include "engine/core/EngineCore.h"
#include "engine/core/GameObject.h"
#include "engine/core/Vector3.h"
#include "engine/world/WorldEvents.h"
#include "engine/world/actions/ActionSupport.h"
#include "engine/world/base/Transform.h"
#include "engine/world/physics/RigidBody.h"
#include "engine/world/tiles/TileLayer.h"
#include "engine/world/tiles/TileSystem.h"

#include <cmath>

namespace Tamrik
{

TAMRIK_DEFINE_BINDINGS(SeekToTileAction)

void SeekToTileAction::RegisterBindings(ClassBindings& table)
{
    table.Bind<SeekToTileAction>(Events::kOnActionRemove, &SeekToTileAction::OnActionRemove);
}

namespace
{

// Within this distance of the tile the seek counts as arrived.
const float kArrivalDistance = 32.0f;

TileLayer* FirstCollisionLayer()
{
    TileSystem* tiles = TileSystem::GetInstance();
    return tiles ? tiles->GetFirstCollisionLayer() : nullptr;
}

} // namespace

SeekToTileAction::SeekToTileAction(const ActionBounds* bounds, int tileX, int tileY, float speed, int id,
                                   const GSlotMapKey& owner)
    : GameAction(owner), bounds_(bounds ? *bounds : ActionBounds()), tileX_(tileX), tileY_(tileY),
      speed_(speed), id_(id)
{
    // Listens from the start: a cancel that comes before the list starts the seek (while
    // its add waits for the end of a walk) must still end it before its first step.
    Subscribe();
}

SeekToTileAction::~SeekToTileAction()
{
    Unsubscribe();
}

void SeekToTileAction::OnStart()
{
    Subscribe();
}

void SeekToTileAction::Subscribe()
{
    EngineCore* core = EngineCore::GetInstance();
    if (core && !subscribedTo_)
    {
        core->GetEvents().Subscribe(Events::kOnActionRemove, this);
        subscribedTo_ = core;
    }
}

void SeekToTileAction::OnEnd()
{
    Unsubscribe();
}

void SeekToTileAction::Unsubscribe()
{
    // A core that has gone took its event table with it.
    if (subscribedTo_ && subscribedTo_ == EngineCore::GetInstance())
    {
        subscribedTo_->GetEvents().Unsubscribe(Events::kOnActionRemove, this);
    }
    subscribedTo_ = nullptr;
}

void SeekToTileAction::OnActionRemove(int id)
{
    if (id == id_)
    {
        remove_ = true;
    }
}

int SeekToTileAction::Update(float dt)
{
    if (remove_)
    {
        return kFinished;
    }
    GameObject* object = FindActionObject(owner_);
    Transform* transform = FindActionTransform(object);
    TileLayer* layer = FirstCollisionLayer();
    if (!transform || !layer)
    {
        return kFinished;
    }
    const Vector3 tile = layer->TileToWorld(tileX_, tileY_);
    Vector3 position = transform->GetPosition();
    if (firstUpdate_)
    {
        firstUpdate_ = false;
        Vector3 still;
        ClampToBounds(&bounds_, still, position, dt);
        if (RigidBody* body = object->GetComponent<RigidBody>(RigidBody::kTypeId))
        {
            body->SetVelocity(Vector3());
        }
    }
    // A fraction dt of the remaining way before arrival, dt / 4 after.
    const float k = (reached_ ? 0.5f : 2.0f) * (dt / 2.0f);
    Vector3 step(k * (tile.x - position.x), k * (tile.y - position.y), k * (tile.z - position.z), 0.0f);
    ClampToBounds(&bounds_, step, position, dt);
    if (!reached_ && std::sqrt(step.x * step.x + step.y * step.y) < kArrivalDistance * dt)
    {
        reached_ = true;
        if (EngineCore* core = EngineCore::GetInstance())
        {
            core->GetEvents().SendWithArgs(Events::kOnSeekActionTileReached, ReusedArgs{Variant(id_)});
        }
    }
    PlaceObject(*transform, position.x + step.x, position.y + step.y, position.z + step.z);
    if (blocking_)
    {
        return kStopList;
    }
    return kContinue;
}

} // namespace Tamrik
