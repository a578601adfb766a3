/*
 * Runs tile collision for each update, from the registered colliders to the contacts sent to their
 * handlers. Registration only edits a list sorted by handle and raises a flag; the next unpaused
 * Update remakes the entrant list from it. A frame then gathers boxes, lists each grid's cells,
 * resolves blocking tiles and tests pairs, closes the frame, and only then delivers. The broad
 * phase, tile resolution and delivery share entrants_, in which a collider is known by its place.
 * Loading a map replaces the grids, and the colliders stay registered.
 */
#include "engine/world/physics/TileCollision.h"

#include "engine/core/CoreEvents.h"
#include "engine/core/EngineCore.h"
#include "engine/core/GameObject.h"
#include "engine/core/GameObjectManager.h"
#include "engine/world/WorldEvents.h"
#include "engine/world/physics/CollisionTile.h"
#include "engine/world/physics/TileCollider.h"
#include "engine/world/physics/TileResolution.h"
#include "engine/world/render/DebugDraw.h"
#include "engine/world/tiles/TileLayer.h"
#include "engine/world/tiles/TileSystem.h"

#include <algorithm>

namespace Tamrik
{

namespace
{

TileCollision* gInstance = nullptr;

// Initialize, Shutdown and the destructor walk this one list, so what is subscribed and what is
// taken back stay the same. The two object events bound below are not in it.
const char* const kEvents[] = {Events::kOnTileMapLoaded, Events::kOnTileMapUnloaded, Events::kOnPause};

} // namespace

TAMRIK_DEFINE_BINDINGS(TileCollision)

void TileCollision::RegisterBindings(ClassBindings& table)
{
    table.Bind<TileCollision>(Events::kOnGameObjectInitialized, &TileCollision::OnGameObjectInitialized);
    table.Bind<TileCollision>(Events::kOnGameObjectUninitializing,
                              &TileCollision::OnGameObjectUninitializing);
    table.Bind<TileCollision>(Events::kOnTileMapLoaded, &TileCollision::OnTileMapLoaded);
    table.Bind<TileCollision>(Events::kOnTileMapUnloaded, &TileCollision::OnTileMapUnloaded);
    table.Bind<TileCollision>(Events::kOnPause, &TileCollision::OnPause);
}

TileCollision::TileCollision()
{
    gInstance = this;
}

TileCollision::~TileCollision()
{
    // Does the work of Shutdown when that was not called; the flag keeps it from being done twice.
    if (subscribed_ && core_)
    {
        for (const char* event : kEvents)
        {
            core_->GetEvents().Unsubscribe(event, this);
        }
    }
    // A later instance may have taken the pointer over, and then it must stay.
    if (gInstance == this)
    {
        gInstance = nullptr;
    }
}

TileCollision* TileCollision::GetInstance()
{
    return gInstance;
}

void TileCollision::Initialize(EngineCore* core)
{
    ISystem::Initialize(core);
    if (core_ && !subscribed_)
    {
        for (const char* event : kEvents)
        {
            core_->GetEvents().Subscribe(event, this);
        }
        subscribed_ = true;
    }
}

void TileCollision::Shutdown()
{
    if (core_ && subscribed_)
    {
        for (const char* event : kEvents)
        {
            core_->GetEvents().Unsubscribe(event, this);
        }
        subscribed_ = false;
    }
}

void TileCollision::OnGameObjectInitialized(GSlotMapKey key)
{
    GameObject* object = GameObjectManager::Find(key);
    TileCollider* collider = object ? object->GetComponent<TileCollider>(TileCollider::kTypeId) : nullptr;
    if (collider)
    {
        RegisterCollider(key, collider);
    }
}

void TileCollision::OnGameObjectUninitializing(GSlotMapKey key)
{
    UnregisterCollider(key);
}

namespace
{

// Compares an entry with a bare key, as lower_bound needs; all three searches depend on colliders_
// staying sorted by this order.
bool KeyBefore(const std::pair<GSlotMapKey, TileCollider*>& entry, const GSlotMapKey& key)
{
    return entry.first < key;
}

} // namespace

TileCollider* TileCollision::GetCollider(const GSlotMapKey& key) const
{
    auto it = std::lower_bound(colliders_.begin(), colliders_.end(), key, KeyBefore);
    return it != colliders_.end() && it->first == key ? it->second : nullptr;
}

void TileCollision::RegisterCollider(const GSlotMapKey& key, TileCollider* collider)
{
    if (collider)
    {
        // A sorted list, not a map: no node a collider, and most handles come in order.
        auto it = std::lower_bound(colliders_.begin(), colliders_.end(), key, KeyBefore);
        if (it != colliders_.end() && it->first == key)
        {
            // A handle registered again takes the new collider in place, so each handle has one
            // entry at most.
            it->second = collider;
        }
        else
        {
            colliders_.insert(it, std::make_pair(key, collider));
        }
        // Raised for a replaced pointer too, as the entrant list still holds the old one until it
        // is rebuilt.
        collidersChanged_ = true;
        // Its contacts reach the owner's handlers without a look-up by name each.
        collider->GetContactCall().Bind(collider->GetParent());
        ReserveRoom();
    }
}

// The count may exceed the entrants, since a collider listed under two handles becomes one
// entrant; the room is then merely larger than needed.
void TileCollision::ReserveRoom()
{
    const size_t count = colliders_.size();
    broadPhase_.Reserve(count, grids_, entrants_);
    delivery_.Reserve(count);
}

// The entrant list still names the collider after this. The flag makes Update rebuild that list
// before Gather reads through its pointers. An unknown handle changes nothing.
void TileCollision::UnregisterCollider(const GSlotMapKey& key)
{
    auto it = std::lower_bound(colliders_.begin(), colliders_.end(), key, KeyBefore);
    if (it != colliders_.end() && it->first == key)
    {
        colliders_.erase(it);
        collidersChanged_ = true;
    }
}

void TileCollision::OnTileMapLoaded()
{
    const TileSystem* tiles = TileSystem::GetInstance();
    // Without a tile system the empty list still clears the former grids.
    BuildGrids(tiles ? tiles->GetCollisionLayers() : std::vector<TileLayer*>());
}

void TileCollision::OnTileMapUnloaded()
{
    grids_.clear();
    broadPhase_.ForgetCells(entrants_);
}

void TileCollision::OnPause(bool paused)
{
    clock_.SetPaused(paused);
}

void TileCollision::BuildGrids(const std::vector<TileLayer*>& layers)
{
    grids_.clear();
    for (const TileLayer* layer : layers)
    {
        if (layer)
        {
            // Null layers take no place: from A, null, B, the grid of B has index 1, which is what
            // a collider's layerIndex is matched against.
            grids_.emplace_back(new TileCollisionGrid(*layer));
        }
    }
    ReserveRoom();
    // Last frame's spans refer to the old grids. If kept, a collider with an unchanged span would
    // count as already listed and never enter the new grid's empty cells.
    broadPhase_.ForgetCells(entrants_);
}

TileCollisionGrid* TileCollision::GetGrid(int index) const
{
    if (index < 0 || index >= static_cast<int>(grids_.size()))
    {
        return nullptr;
    }
    return grids_[static_cast<size_t>(index)].get();
}

bool TileCollision::TestBoxes(const Vector3& pMin, const Vector3& pMax, const Vector3& qMin,
                              const Vector3& qMax, Vector3& normal, float& penetration)
{
    float depth = 0.0f;
    const int best =
        TileResolution::DeepestFace(pMin.x, pMin.y, pMax.x, pMax.y, qMin.x, qMin.y, qMax.x, qMax.y, depth);
    // A negative face means no overlap, and normal and penetration are left unwritten.
    if (best < 0)
    {
        return false;
    }
    normal = TileContact::NormalOf(static_cast<uint8_t>(best), 0.0f);
    penetration = depth;
    return true;
}

void TileCollision::Update(float dt)
{
    clock_.Update(dt);
    if (clock_.IsPaused())
    {
        // A paused update leaves the frame count, the pending rebuild and the last manifold count
        // as they are.
        return;
    }
    if (collidersChanged_)
    {
        // Must come before Gather, which indexes the lists by entrant that are resized here.
        broadPhase_.Rebuild(colliders_, grids_, entrants_);
        delivery_.Reset(entrants_.Count());
        collidersChanged_ = false;
    }
    // Frames stamp the cells and the tile contacts; when the count wraps, the stamps go.
    if (++entrants_.frame == 0)
    {
        // Rebuild fills the stamps with 0 for "not this frame", so 0 can't be a frame number. The
        // old stamps are cleared because a 1 left from long ago would match the new frame 1.
        entrants_.frame = 1;
        std::fill(entrants_.tileFrame.begin(), entrants_.tileFrame.end(), 0u);
        std::fill(entrants_.movedFrame.begin(), entrants_.movedFrame.end(), 0u);
        for (auto& grid : grids_)
        {
            for (TileCollisionCell& cell : grid->GetCells())
            {
                cell.touched = 0;
            }
        }
    }
    const bool drawing = DebugDraw::IsTaking();
    // All spans must be known before the first grid lists its cells: a collider that changed grids
    // has to leave one and enter the other.
    broadPhase_.Gather(grids_, entrants_, drawing);
    for (size_t g = 0; g < grids_.size(); ++g)
    {
        broadPhase_.ListCells(*grids_[g], static_cast<int>(g), entrants_);
        ProcessCells(*grids_[g], drawing);
    }
    // Waits for all grids, since ListCells compares this frame's spans with the last frame's, and
    // this call swaps them.
    broadPhase_.EndFrame(entrants_);

    // Handlers may change the colliders or even the grids, so each list is taken out
    // before it is sent; its room goes back to the grid in that place after.
    manifoldsLastUpdate_ = 0;
    for (size_t i = 0; i < grids_.size(); ++i)
    {
        std::vector<TileContact> contacts;
        grids_[i]->TakeContacts(contacts);
        manifoldsLastUpdate_ += delivery_.Send(contacts, entrants_);
        // The size is read again because a handler may have unloaded the map. With no grids left,
        // the room is dropped and the loop ends.
        if (i < grids_.size())
        {
            grids_[i]->ReturnRoom(contacts);
        }
    }
}

void TileCollision::ProcessCells(TileCollisionGrid& grid, bool drawing)
{
    const std::vector<TileCollisionActiveCell>& active = grid.GetActiveCells();
    const std::vector<TileCollisionCell>& cells = grid.GetCells();
    const int columns = grid.GetColumns();
    for (size_t k = 0; k < active.size(); ++k)
    {
        const TileCollisionActiveCell& at = active[k];
        TileCellView cell;
        cell.tileValue = cells[static_cast<size_t>(at.column + at.row * columns)].tileValue;
        const bool blocking = CollisionTile::IsBlocking(cell.tileValue);
        // The box is worked out only for a cell that will use it; the pair tests below don't need
        // it.
        if (blocking || drawing)
        {
            grid.CellBox(at.column, at.row, cell.boxMin, cell.boxMax);
            cell.corner = cell.boxMin;
        }
        if (blocking)
        {
            // The cell's colliders are one run of the member list: first 6 and count 3 mean places
            // 6, 7 and 8, each holding an entrant's index.
            const unsigned* in = grid.GetMembers().data() + at.first;
            for (unsigned i = 0; i < at.count; ++i)
            {
                // Runs once for each blocking cell a collider covers, so one lying over two by two
                // blocking cells comes here four times in a frame.
                TileResolution::Resolve(grid, cell, in[i], entrants_);
            }
        }
        broadPhase_.TestPairs(grid, k, entrants_);
        if (drawing)
        {
            DebugDraw::DrawBox(cell.boxMin, cell.boxMax, kTileDebugDepth, 0.0f);
        }
    }
}

} // namespace Tamrik
