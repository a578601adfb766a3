#include "game/actors/objects/MovableWallComponent.h"

#include "engine/core/AssetNames.h"
#include "engine/core/Brain.h"
#include "engine/core/EngineCore.h"
#include "engine/core/GameObject.h"
#include "engine/core/GameObjectManager.h"
#include "engine/core/Numbers.h"
#include "engine/core/SerializerBase.h"
#include "engine/world/audio/SoundSystem.h"
#include "engine/world/base/Transform.h"
#include "engine/world/physics/TileCollision.h"
#include "engine/world/tiles/TileLayer.h"
#include "engine/world/tiles/TileSystem.h"
#include "game/actors/GameComponentSupport.h"
#include "game/actors/objects/SeekTileTargetComponent.h"
#include "game/actors/objects/TileMath.h"
#include "game/actors/objects/WallUpdateAction.h"
#include "game/flow/GameEvents.h"

#include <algorithm>
#include <cmath>
#include <vector>

using namespace Tamrik;

namespace Morv
{

TAMRIK_DEFINE_BINDINGS(MovableWallComponent)

void MovableWallComponent::RegisterBindings(ClassBindings& table)
{
    BindComponentBasics<MovableWallComponent>(table);
    table.Bind<MovableWallComponent>(Events::kOnLevelLoaded, &MovableWallComponent::OnLevelLoaded);
    table.Bind<MovableWallComponent>(Events::kOnLevelContinued, &MovableWallComponent::OnLevelContinued);
    table.Bind<MovableWallComponent>(Events::kOnSwitchFlipped, &MovableWallComponent::OnSwitchFlipped);
    table.Bind<MovableWallComponent>(Events::kOnSeekTileReached, &MovableWallComponent::OnSeekTileReached);
    table.Bind<MovableWallComponent>(Events::kOnWallUpdateBegin, &MovableWallComponent::OnWallUpdateBegin);
    table.Bind<MovableWallComponent>(Events::kOnWallUpdateEnd, &MovableWallComponent::OnWallUpdateEnd);
    table.Bind<MovableWallComponent>(Events::kNotifyLinkedWallCount,
                                     &MovableWallComponent::NotifyLinkedWallCount);
    table.Bind<MovableWallComponent>(Events::kOnSuspendGameplay, &MovableWallComponent::OnSuspendGameplay);
}

namespace
{

const char* const kWidthKey = "movable-wall-width";
const char* const kHeightKey = "movable-wall-height";
const char* const kClosedKey = "movable-wall-closed";
const char* const kGfxClearTileKey = "movable-wall-gfx-clear-tile";
const char* const kCollisionClearTileKey = "movable-wall-collision-clear-tile";
const char* const kGfxLayerNameKey = "movable-wall-gfx-layer-name";
const char* const kCollisionLayerNameKey = "movable-wall-collision-layer-name";
const char* const kChangeSoundKey = "movable-wall-change-sound";
const char* const kDramaticKey = "movable-wall-dramatic";
const char* const kDramaticDelayKey = "movable-wall-dramatic-delay";
const char* const kIdKey = "movable-wall-id";
const char* const kLinkToKey = "movable-wall-link-to";
const char* const kSimultaneousKey = "movable-wall-simultaneous";
const char* const kDefaultGfxLayer = "ground";
const char* const kDefaultCollisionLayer = "collision";
const char* const kDefaultChangeSound = RequireSound("movable-wall-change.xm");

const char* const kHubEvents[] = {Events::kOnWallUpdateBegin, Events::kOnWallUpdateEnd,
                                  Events::kNotifyLinkedWallCount, Events::kOnSuspendGameplay};

int ClampIndex(long long value, int count)
{
    return value < 0 ? 0 : ClampToInt(value, 0, count - 1);
}

} // namespace

MovableWallComponent::~MovableWallComponent()
{
    Uninitialize();
}

void MovableWallComponent::Initialize(EngineCore* core)
{
    core_ = core;
    if (core_ && !subscribed_)
    {
        for (const char* name : kHubEvents)
        {
            core_->GetEvents().Subscribe(name, this);
        }
        // A wall's change and the camera's seek to it listen for their removal while they run.
        core_->GetEvents().Prepare(Events::kOnActionRemove, 8);
        subscribed_ = true;
    }
    updateDone_ = false;

    const ComponentProperties properties(*this);
    properties.ReadOr(kWidthKey, Width, 1);
    properties.ReadOr(kHeightKey, Height, 1);
    properties.ReadOr(kClosedKey, Closed, true);
    properties.ReadOr(kDramaticKey, Dramatic, false);
    properties.ReadOr(kDramaticDelayKey, DramaticDelay, 0.25f);
    properties.ReadOr(kGfxClearTileKey, GfxClearTile, 0);
    properties.ReadOr(kCollisionClearTileKey, CollisionClearTile, 0);
    properties.ReadOr(kGfxLayerNameKey, GfxLayerName, kDefaultGfxLayer);
    properties.ReadOr(kCollisionLayerNameKey, CollisionLayerName, kDefaultCollisionLayer);
    properties.ReadOr(kChangeSoundKey, ChangeSound, kDefaultChangeSound);
    properties.Read(kIdKey, Id);
    properties.Read(kLinkToKey, LinkTo);
    properties.Read(kSimultaneousKey, Simultaneous);
    FallbackIfEmpty(ChangeSound, kDefaultChangeSound);

    seekTarget_ = owner_ ? owner_->GetComponent<SeekTileTargetComponent>(SeekTileTargetComponent::kTypeId)
                         : nullptr;
}

void MovableWallComponent::Uninitialize()
{
    if (subscribed_ && core_ && core_ == EngineCore::GetInstance())
    {
        for (const char* name : kHubEvents)
        {
            core_->GetEvents().Unsubscribe(name, this);
        }
    }
    subscribed_ = false;
}

void MovableWallComponent::Serialize(SerializerBase* serializer)
{
    SerializeField(serializer, kWidthKey, Width);
    SerializeField(serializer, kHeightKey, Height);
    SerializeField(serializer, kClosedKey, Closed);
    SerializeField(serializer, kGfxClearTileKey, GfxClearTile);
    SerializeField(serializer, kCollisionClearTileKey, CollisionClearTile);
    SerializeField(serializer, kGfxLayerNameKey, GfxLayerName);
    SerializeField(serializer, kCollisionLayerNameKey, CollisionLayerName);
    SerializeField(serializer, kChangeSoundKey, ChangeSound);
    SerializeField(serializer, kDramaticKey, Dramatic);
    SerializeField(serializer, kDramaticDelayKey, DramaticDelay);
    SerializeField(serializer, kIdKey, Id);
    SerializeField(serializer, kLinkToKey, LinkTo);
    SerializeField(serializer, kSimultaneousKey, Simultaneous);
}

IComponent* MovableWallComponent::Clone() const
{
    MovableWallComponent* copy = new MovableWallComponent();
    copy->Width = Width;
    copy->Height = Height;
    copy->Closed = Closed;
    copy->Dramatic = Dramatic;
    copy->DramaticDelay = DramaticDelay;
    copy->GfxClearTile = GfxClearTile;
    copy->CollisionClearTile = CollisionClearTile;
    copy->GfxLayerName = GfxLayerName;
    copy->CollisionLayerName = CollisionLayerName;
    copy->ChangeSound = ChangeSound;
    copy->Id = Id;
    copy->LinkTo = LinkTo;
    copy->Simultaneous = Simultaneous;
    copy->cursor_ = cursor_;
    copy->direction_ = direction_;
    copy->quiet_ = quiet_;
    copy->SetSerialized(IsSerialized());
    return copy;
}

int MovableWallComponent::TileCount() const
{
    if (Width <= 0 || Height <= 0)
    {
        return 0;
    }
    // A rectangle bigger than any layer is bad data: it has no tiles at all.
    const long long count = static_cast<long long>(Width) * Height;
    return count > TileLayer::kMaxCells ? 0 : static_cast<int>(count);
}

int MovableWallComponent::CellIndex(const TileLayer* layer, int n) const
{
    if (!layer || layer->width <= 0 || layer->height <= 0 || Width <= 0 || n < 0)
    {
        return -1;
    }
    const long long column = static_cast<long long>(TruncateCoordinate(tilePosition_.x)) + n % Width;
    const long long row = static_cast<long long>(TruncateCoordinate(tilePosition_.y)) + n / Width;
    const long long index =
        ClampIndex(column, layer->width) + static_cast<long long>(ClampIndex(row, layer->height)) * layer->width;
    return index < static_cast<long long>(layer->tiles.size()) ? static_cast<int>(index) : -1;
}

void MovableWallComponent::WriteTile(int n, bool closed)
{
    if (n < 0 || n >= static_cast<int>(savedGfx_.size()) || n >= static_cast<int>(savedCollision_.size()))
    {
        return;
    }
    const int gfxValue = closed ? savedGfx_[n] : GfxClearTile;
    const int collisionValue = closed ? savedCollision_[n] : CollisionClearTile;
    const int gfxIndex = CellIndex(gfxLayer_, n);
    if (gfxIndex >= 0)
    {
        gfxLayer_->tiles[gfxIndex] = gfxValue;
    }
    const int collisionIndex = CellIndex(collisionLayer_, n);
    if (collisionIndex >= 0)
    {
        collisionLayer_->tiles[collisionIndex] = collisionValue;
    }

    // The grid takes the value only at the rectangle's own cell, not at a clamped edge cell.
    TileCollision* collision = TileCollision::GetInstance();
    TileCollisionGrid* grid = collision && collision->GetGridCount() > 0 ? collision->GetGrid(0) : nullptr;
    if (grid && Width > 0)
    {
        const int column = AddTiles(TruncateCoordinate(tilePosition_.x), n % Width);
        const int row = AddTiles(TruncateCoordinate(tilePosition_.y), n / Width);
        if (TileCollisionCell* cell = grid->CellAt(column, row))
        {
            cell->tileValue = collisionValue;
        }
    }
}

void MovableWallComponent::OnLevelLoaded()
{
    gfxLayer_ = TileSystem::FindLayerByName(GfxLayerName);
    collisionLayer_ = TileSystem::FindLayerByName(CollisionLayerName);
    transform_ = owner_ ? owner_->GetComponent<Transform>(Transform::kTypeId) : nullptr;
    brain_ = owner_ ? owner_->GetComponent<Brain>(Brain::kTypeId) : nullptr;

    // Without both layers and a place the wall has no tiles and changes nothing.
    savedGfx_.clear();
    savedCollision_.clear();
    if (gfxLayer_ && collisionLayer_ && transform_)
    {
        tilePosition_ = collisionLayer_->WorldToTile(transform_->GetPosition());
        const int count = TileCount();
        savedGfx_.reserve(count);
        savedCollision_.reserve(count);
        for (int n = 0; n < count; ++n)
        {
            const int gfxIndex = CellIndex(gfxLayer_, n);
            const int collisionIndex = CellIndex(collisionLayer_, n);
            savedGfx_.push_back(gfxIndex >= 0 ? gfxLayer_->tiles[gfxIndex] : 0);
            savedCollision_.push_back(collisionIndex >= 0 ? collisionLayer_->tiles[collisionIndex] : 0);
        }
    }

    if (!Closed)
    {
        for (int n = 0; n < static_cast<int>(savedGfx_.size()); ++n)
        {
            WriteTile(n, false);
        }
    }
    startClosed_ = Closed;
    previousClosed_ = Closed;
}

void MovableWallComponent::OnSwitchFlipped(GSlotMapKey /*source*/, bool state)
{
    previousClosed_ = Closed;
    Closed = startClosed_ ? !state : state;
    quiet_ = false;
    if (Closed == previousClosed_)
    {
        return;
    }
    if (Dramatic)
    {
        // Moved again by its own switch while it follows a leader, it still reports to
        // that leader, which waits for it.
        if (!busy_)
        {
            following_ = false;
            BecomeBusy();
        }
        StartDramaticUpdate();
    }
    else
    {
        ChangeAllTiles();
    }
}

void MovableWallComponent::ChangeAllTiles()
{
    for (int n = 0; n < static_cast<int>(savedGfx_.size()); ++n)
    {
        WriteTile(n, Closed);
    }
    if (!quiet_)
    {
        SoundSystem::PlaySound(ChangeSound);
    }
}

void MovableWallComponent::ActivateBrain()
{
    if (brain_)
    {
        brain_->SetActive(true);
    }
}

void MovableWallComponent::BecomeBusy()
{
    busy_ = true;
    linkedCount_ = 0;
}

void MovableWallComponent::StartDramaticUpdate()
{
    if (core_)
    {
        core_->GetEvents().SendWithArgs(Events::kOnSuspendGameplay, ReusedArgs{Variant(true)});
    }
    updateDone_ = false;
    ActivateBrain();
    // Without a target that can bring the camera (and tell this wall by the name it
    // handles) no arrival would ever come and gameplay would stay suspended: start now.
    const bool waiting = seekTarget_ && seekTarget_->ReachedMessage == Events::kOnSeekTileReached &&
                         seekTarget_->Seek();
    if (!waiting)
    {
        BeginTileUpdate();
    }
}

void MovableWallComponent::OnSeekTileReached()
{
    // Only a wall that asked for the camera waits for it: a wall begins only while busy,
    // so every follower that starts is counted by a leader that waits for it.
    if (busy_)
    {
        BeginTileUpdate();
    }
}

void MovableWallComponent::BeginTileUpdate()
{
    if (Closed)
    {
        cursor_ = 0;
        direction_ = 1;
    }
    else
    {
        cursor_ = static_cast<int>(savedGfx_.size()) - 1;
        direction_ = -1;
    }
    // The count of running followers is kept: followers of an earlier begin that are still
    // running report to this wall when they are done.
    CancelAction();
    if (core_)
    {
        core_->GetEvents().SendWithArgs(Events::kOnWallUpdateBegin, ReusedArgs{Variant(Id)});
    }

    if (core_ && brain_ && owner_)
    {
        // Another wall's suspension may have stopped this brain while it waited for the
        // camera.
        ActivateBrain();
        requestId_ = core_->NextId();
        AddToBrain(owner_, new WallUpdateAction(owner_->GetId(), DramaticDelay, requestId_));
        return;
    }
    // Nothing to step it: the whole update happens now (one step more reports the end).
    updateDone_ = false;
    for (size_t step = 0; step <= savedGfx_.size() && !updateDone_; ++step)
    {
        Step();
    }
}

void MovableWallComponent::Step()
{
    const int count = static_cast<int>(savedGfx_.size());
    if ((direction_ < 0 && cursor_ < 0) || (direction_ > 0 && cursor_ >= count))
    {
        updateDone_ = true;
        CancelAction();
        if (core_)
        {
            core_->GetEvents().SendWithArgs(Events::kOnWallUpdateEnd, ReusedArgs{Variant(Id)});
        }
        EndUpdate();
        return;
    }
    WriteTile(cursor_, Closed);
    if (!quiet_)
    {
        SoundSystem::PlaySound(ChangeSound);
    }
    cursor_ += direction_;
}

void MovableWallComponent::CancelAction()
{
    if (requestId_ == 0)
    {
        return;
    }
    const int id = requestId_;
    requestId_ = 0;
    if (core_)
    {
        core_->GetEvents().SendWithArgs(Events::kOnActionRemove, ReusedArgs{Variant(id)});
    }
}

void MovableWallComponent::EndUpdate()
{
    CancelAction();
    if (seekTarget_)
    {
        seekTarget_->CancelSeek();
    }
    // Done once its own tiles and every wall that followed it are; only then does it tell
    // its leader.
    if (!busy_ || linkedCount_ > 0 || !updateDone_)
    {
        return;
    }
    busy_ = false;
    if (!core_)
    {
        return;
    }
    // Gameplay goes on when the last busy wall is done. Usually that is the wall whose own
    // switch started the change, after all its followers; but two walls may start together
    // (one switch, two dramatic walls), and with ids shared by several walls a leader may
    // be done before a follower it never counted.
    const bool last = !AnyOtherWallBusy();
    if (following_)
    {
        core_->GetEvents().SendWithArgs(Events::kNotifyLinkedWallCount,
                                        ReusedArgs{Variant(LinkTo), Variant(-1)});
    }
    if (last)
    {
        core_->GetEvents().SendWithArgs(Events::kOnSuspendGameplay, ReusedArgs{Variant(false)});
    }
}

bool MovableWallComponent::AnyOtherWallBusy() const
{
    GameObjectManager* objects = GameObjectManager::GetInstance();
    if (!objects)
    {
        return false;
    }
    // Asked as each wall ends its change: a walk, no list.
    for (GameObject* object : objects->GetObjects())
    {
        const MovableWallComponent* wall =
            object ? object->GetComponent<MovableWallComponent>(kTypeId) : nullptr;
        if (wall && wall != this && wall->busy_)
        {
            return true;
        }
    }
    return false;
}

bool MovableWallComponent::JoinLeader(int id, bool simultaneous)
{
    // A wall takes part in a change once, until it and its own followers are done: a link
    // to itself, or a cycle of links back to a wall still busy, would otherwise start walls
    // again without end and leave the counts of those waiting for them wrong.
    if (LinkTo == 0 || id != LinkTo || Simultaneous != simultaneous || LinkTo == Id || busy_)
    {
        return false;
    }
    if (core_)
    {
        core_->GetEvents().SendWithArgs(Events::kNotifyLinkedWallCount, ReusedArgs{Variant(LinkTo), Variant(1)});
    }
    BecomeBusy();
    following_ = true;
    updateDone_ = false;
    ActivateBrain();
    Closed = !Closed;
    return true;
}

void MovableWallComponent::OnWallUpdateBegin(int id)
{
    if (JoinLeader(id, true))
    {
        quiet_ = true;
        BeginTileUpdate();
    }
}

void MovableWallComponent::OnWallUpdateEnd(int id)
{
    if (JoinLeader(id, false))
    {
        quiet_ = false;
        StartDramaticUpdate();
    }
}

void MovableWallComponent::NotifyLinkedWallCount(int id, int change)
{
    // Only a busy wall counts its followers. With ids shared by several walls a follower's
    // end may reach a wall that never counted its start: the count stays at zero.
    if (id != Id || !busy_)
    {
        return;
    }
    linkedCount_ = std::max(0, linkedCount_ + change);
    if (linkedCount_ == 0 && updateDone_)
    {
        EndUpdate();
    }
}

void MovableWallComponent::OnSuspendGameplay(bool suspend)
{
    // A later wall's suspension stops every brain: one still stepping keeps going.
    if (suspend && requestId_ != 0)
    {
        ActivateBrain();
    }
}

} // namespace Morv
