/*
 * Sends the camera to a tile and passes its arrival on to the owning object. Seek takes a new
 * request id from the core and hands it to the camera controller with the tile; the arrival event
 * brings an id back, which must match requestId_ before ReachedMessage is invoked on the owner.
 * OnLevelLoaded has to run before Seek, since it finds the camera. CancelSeek forgets the id and
 * sends a remove event for it, so one request at most is current.
 */
#include "game/actors/objects/SeekTileTargetComponent.h"

#include "engine/core/EngineCore.h"
#include "engine/core/GameObject.h"
#include "engine/core/GameObjectManager.h"
#include "engine/core/Numbers.h"
#include "engine/core/SerializerBase.h"
#include "engine/world/base/Transform.h"
#include "engine/world/tiles/TileLayer.h"
#include "engine/world/tiles/TileSystem.h"
#include "game/actors/GameComponentSupport.h"
#include "game/actors/objects/TileMath.h"
#include "game/actors/player/GameCameraController.h"
#include "game/flow/GameEvents.h"

#include <vector>

using namespace Tamrik;

namespace Morv
{

TAMRIK_DEFINE_BINDINGS(SeekTileTargetComponent)

void SeekTileTargetComponent::RegisterBindings(ClassBindings& table)
{
    BindComponentBasics<SeekTileTargetComponent>(table);
    table.Bind<SeekTileTargetComponent>(Events::kOnLevelLoaded, &SeekTileTargetComponent::OnLevelLoaded);
    table.Bind<SeekTileTargetComponent>(Events::kOnLevelContinued, &SeekTileTargetComponent::OnLevelContinued);
    table.Bind<SeekTileTargetComponent>(Events::kOnSeekActionTileReached,
                                        &SeekTileTargetComponent::OnSeekActionTileReached);
}

namespace
{

const char* const kXOffsetKey = "seek-tile-x-offset";
const char* const kYOffsetKey = "seek-tile-y-offset";
const char* const kReachedMessageKey = "seek-tile-reached-msg";

} // namespace

SeekTileTargetComponent::~SeekTileTargetComponent()
{
    // Drops the subscription so the event table is not left with a pointer to a destroyed
    // component. After an earlier Uninitialize this does nothing, as subscribed_ is already false.
    Uninitialize();
}

void SeekTileTargetComponent::Initialize(EngineCore* core)
{
    core_ = core;
    // The flag keeps a repeated Initialize from subscribing twice.
    if (core_ && !subscribed_)
    {
        core_->GetEvents().Subscribe(Events::kOnSeekActionTileReached, this);
        subscribed_ = true;
    }
    if (!owner_)
    {
        return;
    }
    const ComponentProperties properties(*this);
    properties.ReadOr(kXOffsetKey, XOffset, 0);
    properties.ReadOr(kYOffsetKey, YOffset, 0);
    properties.ReadOr(kReachedMessageKey, ReachedMessage, Events::kOnSeekTileReached);
    transform_ = owner_->GetComponent<Transform>(Transform::kTypeId);
}

void SeekTileTargetComponent::Uninitialize()
{
    // core_ is used only while it is still the current instance; a pointer to a core that has been
    // replaced is compared but not followed.
    if (subscribed_ && core_ && core_ == EngineCore::GetInstance())
    {
        core_->GetEvents().Unsubscribe(Events::kOnSeekActionTileReached, this);
    }
    subscribed_ = false;
}

void SeekTileTargetComponent::Serialize(SerializerBase* serializer)
{
    SerializeField(serializer, kXOffsetKey, XOffset);
    SerializeField(serializer, kYOffsetKey, YOffset);
    SerializeField(serializer, kReachedMessageKey, ReachedMessage);
}

IComponent* SeekTileTargetComponent::Clone() const
{
    // Built fresh instead of copied, so the request id, camera and subscribed_ start clean. A
    // copied subscribed_ of true would make the clone's Initialize skip its own subscription.
    SeekTileTargetComponent* copy = new SeekTileTargetComponent();
    copy->XOffset = XOffset;
    copy->YOffset = YOffset;
    copy->ReachedMessage = ReachedMessage;
    copy->SetSerialized(IsSerialized());
    return copy;
}

void SeekTileTargetComponent::OnLevelLoaded()
{
    // Cleared first, so a level without a camera does not keep the key from the level before.
    camera_ = GSlotMapKey();
    GameObjectManager* objects = GameObjectManager::GetInstance();
    if (!objects)
    {
        return;
    }
    std::vector<GSlotMapKey> cameras;
    objects->FindObjectsByName("camera", cameras);
    if (!cameras.empty())
    {
        camera_ = cameras.front();
    }
}

bool SeekTileTargetComponent::Seek()
{
    CancelSeek();
    if (!core_)
    {
        return false;
    }
    requestId_ = core_->NextId();

    TileSystem* tiles = TileSystem::GetInstance();
    if (!transform_ || !tiles || tiles->GetGraphicsLayers().empty())
    {
        return false;
    }
    const Vector3 tile = tiles->GetGraphicsLayers().front()->WorldToTile(transform_->GetPosition());
    // The offsets are added after the conversion, so they count tiles and not world units: an
    // object in column 12 with an XOffset of -3 aims at column 9.
    const int column = AddTiles(TruncateCoordinate(tile.x), XOffset);
    const int row = AddTiles(TruncateCoordinate(tile.y), YOffset);

    GameObject* camera = GameObjectManager::Find(camera_);
    GameCameraController* controller =
        camera ? camera->GetComponent<GameCameraController>(GameCameraController::kTypeId) : nullptr;
    if (!controller)
    {
        return false;
    }
    return controller->SeekToTile(column, row, requestId_);
}

void SeekTileTargetComponent::CancelSeek()
{
    if (requestId_ == 0)
    {
        return;
    }
    // The id is cleared before the event goes out, so a handler that runs during the send already
    // sees no request under way.
    const int id = requestId_;
    requestId_ = 0;
    if (core_ && core_ == EngineCore::GetInstance())
    {
        core_->GetEvents().SendWithArgs(Events::kOnActionRemove, ReusedArgs{Variant(id)});
    }
}

void SeekTileTargetComponent::OnSeekActionTileReached(int id)
{
    // Arrivals of other components' seeks come through the same event, and the id tells them
    // apart. Zero stands for no request and so matches nothing.
    if (id != 0 && id == requestId_ && owner_)
    {
        owner_->Invoke(ReachedMessage.c_str());
    }
}

} // namespace Morv
