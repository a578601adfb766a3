#include "engine/world/physics/TileCollision.h"

#include "engine/core/CoreEvents.h"
#include "engine/core/EngineCore.h"
#include "engine/core/GameObject.h"
#include "engine/core/GameObjectManager.h"
#include "engine/world/WorldEvents.h"
#include "engine/world/physics/TileCollider.h"
#include "engine/world/render/DebugDraw.h"
#include "engine/world/render/Transform.h"
#include "engine/world/tiles/TileLayer.h"
#include "engine/world/tiles/TileSystem.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace Tamrik
{

namespace
{

TileCollision* gInstance = nullptr;

const char* const kEvents[] = {Events::kOnTileMapLoaded, Events::kOnTileMapUnloaded, Events::kOnPause};

const float kDebugDepth = 100.0f;

// A grid coordinate truncated toward zero, clamped in float first to [-1, count] so that
// NaN and huge values never become integers.
int TruncateCoordinate(float value, int count)
{
    if (std::isnan(value) || value < -1.0f)
    {
        return -1;
    }
    if (value > static_cast<float>(count))
    {
        return count;
    }
    return static_cast<int>(value);
}

bool Contains(const std::vector<GSlotMapKey>& keys, const GSlotMapKey& key)
{
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}

void RemoveAll(std::vector<GSlotMapKey>& keys, const std::vector<GSlotMapKey>& remove)
{
    if (remove.empty())
    {
        return;
    }
    keys.erase(std::remove_if(keys.begin(), keys.end(),
                              [&](const GSlotMapKey& key) { return Contains(remove, key); }),
               keys.end());
}

bool IsFree(int value)
{
    return value == 0 || value >= 96;
}

float Dot3(const Vector3& a, const Vector3& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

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
    if (subscribed_ && core_)
    {
        for (const char* event : kEvents)
        {
            core_->GetEvents().Unsubscribe(event, this);
        }
    }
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

void TileCollision::RegisterCollider(const GSlotMapKey& key, TileCollider* collider)
{
    if (collider)
    {
        colliders_[key] = collider;
        collidersChanged_ = true;
    }
}

void TileCollision::UnregisterCollider(const GSlotMapKey& key)
{
    if (colliders_.erase(key) != 0)
    {
        collidersChanged_ = true;
    }
}

void TileCollision::OnTileMapLoaded()
{
    const TileSystem* tiles = TileSystem::GetInstance();
    BuildGrids(tiles ? tiles->GetCollisionLayers() : std::vector<TileLayer*>());
}

void TileCollision::OnTileMapUnloaded()
{
    grids_.clear();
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
            grids_.emplace_back(new TileCollisionGrid(*layer));
        }
    }
}

TileCollisionGrid* TileCollision::GetGrid(int index) const
{
    if (index < 0 || index >= static_cast<int>(grids_.size()))
    {
        return nullptr;
    }
    return grids_[static_cast<size_t>(index)].get();
}

TileCollider* TileCollision::FindCollider(const GSlotMapKey& key) const
{
    if (key.index < bySlot_.size())
    {
        const SlotEntry& entry = bySlot_[key.index];
        if (!entry.shared)
        {
            return entry.id == key.id ? entry.collider : nullptr;
        }
    }
    auto it = colliders_.find(key);
    return it == colliders_.end() ? nullptr : it->second;
}

void TileCollision::IndexSlots()
{
    // Handles carry the object's slot, so a table by slot answers most look-ups at once;
    // slots far past the number of colliders, and slots two handles share, go to the map.
    const size_t limit = 2 * ordered_.size() + 1024;
    size_t size = 0;
    for (const auto& entry : ordered_)
    {
        if (entry.first.index < limit)
        {
            size = std::max(size, static_cast<size_t>(entry.first.index) + 1);
        }
    }
    bySlot_.assign(size, SlotEntry());
    for (const auto& entry : ordered_)
    {
        if (entry.first.index >= size)
        {
            continue;
        }
        SlotEntry& slot = bySlot_[entry.first.index];
        if (slot.collider || slot.shared)
        {
            slot.shared = true;
            continue;
        }
        slot.id = entry.first.id;
        slot.collider = entry.second;
    }
}

bool TileCollision::TestBoxes(const Vector3& pMin, const Vector3& pMax, const Vector3& qMin,
                              const Vector3& qMax, Vector3& normal, float& penetration)
{
    const float d[4] = {qMin.x - pMax.x, qMin.y - pMax.y, pMin.x - qMax.x, pMin.y - qMax.y};
    // Written so that NaN counts as apart as well.
    if (!(d[0] < 0.0f && d[1] < 0.0f && d[2] < 0.0f && d[3] < 0.0f))
    {
        return false;
    }
    int best = 0;
    for (int i = 1; i < 4; ++i)
    {
        if (d[i] > d[best])
        {
            best = i;
        }
    }
    static const float kNormals[4][2] = {{1.0f, 0.0f}, {0.0f, 1.0f}, {-1.0f, 0.0f}, {0.0f, -1.0f}};
    normal = Vector3(kNormals[best][0], kNormals[best][1], 0.0f, 0.0f);
    penetration = -d[best];
    return true;
}

void TileCollision::Update(float dt)
{
    clock_.Update(dt);
    if (clock_.IsPaused())
    {
        return;
    }
    // The map copied into a flat list, in handle order, only when it changed: walking its
    // scattered nodes every frame costs more than the boxes.
    if (collidersChanged_)
    {
        ordered_.assign(colliders_.begin(), colliders_.end());
        IndexSlots();
        collidersChanged_ = false;
    }
    for (const auto& entry : ordered_)
    {
        entry.second->UpdateBox();
        DebugDraw::DrawBox(entry.second->boxMin, entry.second->boxMax, kDebugDepth, 0.0f);
    }
    for (const auto& entry : ordered_)
    {
        TileCollisionGrid* grid = GetGrid(entry.second->layerIndex);
        if (grid)
        {
            RegisterInCells(*grid, entry.first, *entry.second);
        }
    }
    for (auto& grid : grids_)
    {
        TileCollisionCell* cell = grid->GetActiveHead();
        while (cell)
        {
            if (!cell->active)
            {
                // No collider this frame: the cell leaves the active list.
                grid->Recycle(*cell);
                cell = grid->Deactivate(*cell);
                continue;
            }
            // The confirmed keys are among the previous ones (the previous list is the current
            // one as it was processed, and a collider registers once a cell): when all came
            // back, none left.
            if (cell->confirmed.size() == cell->previous.size())
            {
                cell->previous.clear();
            }
            else
            {
                RemoveAll(cell->previous, cell->confirmed);
            }
            cell->confirmed.clear();
            RemoveAll(cell->current, cell->previous); // those that left the cell
            cell->previous.clear();
            ProcessCell(*grid, *cell);
            cell = cell->nextActive;
        }
    }
    // Handlers may change the colliders or even the grids, so each list is taken out
    // before it is sent.
    // The grid gets the spare list's room for the next frame, and the spare list gets the
    // sent one's back.
    manifoldsLastUpdate_ = 0;
    for (size_t i = 0; i < grids_.size(); ++i)
    {
        std::vector<Manifold> manifolds;
        manifolds.swap(spareManifolds_);
        grids_[i]->TakeManifolds(manifolds);
        manifoldsLastUpdate_ += manifolds.size();
        SendManifolds(manifolds);
        manifolds.clear();
        spareManifolds_.swap(manifolds);
    }
}

void TileCollision::RegisterInCells(TileCollisionGrid& grid, const GSlotMapKey& key,
                                    const TileCollider& collider)
{
    const Vector3 low = grid.WorldToGrid(collider.boxMin);
    const Vector3 high = grid.WorldToGrid(collider.boxMax);
    const int columns = grid.GetColumns();
    const int rows = grid.GetRows();
    const int c0 = std::max(TruncateCoordinate(low.x, columns), 0);
    const int c1 = std::min(TruncateCoordinate(high.x, columns), columns - 1);
    const int r0 = std::max(TruncateCoordinate(low.y, rows), 0);
    const int r1 = std::min(TruncateCoordinate(high.y, rows), rows - 1);
    if (std::isnan(low.x) || std::isnan(low.y) || std::isnan(high.x) || std::isnan(high.y))
    {
        return;
    }
    for (int r = r0; r <= r1; ++r)
    {
        for (int c = c0; c <= c1; ++c)
        {
            TileCollisionCell& cell = *grid.CellAt(c, r);
            // The corner is the same every time: set when the cell joins the active list.
            if (!cell.listed)
            {
                grid.Equip(cell);
                cell.corner = grid.GridToWorld(Vector3(static_cast<float>(c), static_cast<float>(r), 1.0f, 0.0f));
            }
            // Colliders that stay register in the order they are listed, so the next one
            // to come back is most often just after those already back.
            const size_t next = cell.confirmed.size();
            const bool listed = (next < cell.current.size() && cell.current[next] == key) || Contains(cell.current, key);
            if (!listed)
            {
                cell.current.push_back(key);
            }
            else
            {
                cell.confirmed.push_back(key);
            }
            cell.active = true;
            grid.Activate(cell);
        }
    }
}

void TileCollision::ProcessCell(TileCollisionGrid& grid, TileCollisionCell& cell)
{
    // Each key looked up once: nothing here registers or removes a collider.
    inCell_.clear();
    for (const GSlotMapKey& key : cell.current)
    {
        inCell_.push_back(FindCollider(key));
    }
    if (cell.tileValue >= 1 && cell.tileValue <= 95)
    {
        for (TileCollider* collider : inCell_)
        {
            if (collider)
            {
                ResolveTile(grid, cell, *collider);
            }
        }
    }
    for (size_t i = 0; i < cell.current.size(); ++i)
    {
        TileCollider* a = inCell_[i];
        for (size_t j = i + 1; a && j < cell.current.size(); ++j)
        {
            TileCollider* b = inCell_[j];
            Vector3 normal;
            float penetration = 0.0f;
            if (b && TestBoxes(b->boxMin, b->boxMax, a->boxMin, a->boxMax, normal, penetration))
            {
                Manifold toA;
                toA.colliding = true;
                toA.normal = normal;
                toA.penetration = penetration;
                toA.self = a;
                toA.other = b;
                // The two directions are always added together, so a pair met in an
                // earlier cell of this frame is held both ways already.
                if (!grid.AddManifold(toA))
                {
                    continue;
                }
                Manifold toB = toA;
                toB.normal = Vector3(-normal.x, -normal.y, 0.0f, 0.0f);
                toB.self = b;
                toB.other = a;
                grid.AddManifold(toB);
            }
        }
        cell.previous.push_back(cell.current[i]);
    }
    cell.active = false;
    DebugDraw::DrawBox(cell.boxMin, cell.boxMax, kDebugDepth, 0.0f);
}

void TileCollision::ResolveTile(TileCollisionGrid& grid, TileCollisionCell& cell, TileCollider& collider)
{
    if (cell.tileValue == 1)
    {
        ResolveSolid(grid, cell, collider);
    }
    else if (cell.tileValue == 2 || cell.tileValue == 3)
    {
        ResolveSlope(grid, cell, collider);
    }
}

void TileCollision::ResolveSolid(TileCollisionGrid& grid, TileCollisionCell& cell, TileCollider& collider)
{
    Manifold manifold;
    if (!TestBoxes(cell.boxMin, cell.boxMax, collider.boxMin, collider.boxMax, manifold.normal,
                   manifold.penetration))
    {
        return;
    }
    Transform* transform = collider.GetTransform();
    if (collider.StaticGhost || !transform)
    {
        return;
    }
    manifold.colliding = true;
    manifold.tileValue = 1;
    manifold.self = &collider;

    const Vector3& corner = cell.corner;
    // In the box test's order of faces: +x, +y, -x, -y.
    const bool free[4] = {IsFree(grid.TileAtWorld(Vector3(corner.x + 24.0f, corner.y + 8.0f, 1.0f))),
                          IsFree(grid.TileAtWorld(Vector3(corner.x + 8.0f, corner.y + 24.0f, 1.0f))),
                          IsFree(grid.TileAtWorld(Vector3(corner.x - 8.0f, corner.y + 8.0f, 1.0f))),
                          IsFree(grid.TileAtWorld(Vector3(corner.x + 8.0f, corner.y - 8.0f, 1.0f)))};
    // The collider leaves by the face it overlaps least among those open to free space. A
    // face shared with another solid cell lies inside the wall: a body landing across two
    // floor cells at two or three physics steps a frame overlaps each less sideways than
    // downwards, and pushed through those faces it would never be pushed at all.
    const float d[4] = {collider.boxMin.x - cell.boxMax.x, collider.boxMin.y - cell.boxMax.y,
                        cell.boxMin.x - collider.boxMax.x, cell.boxMin.y - collider.boxMax.y};
    int out = -1;
    for (int i = 0; i < 4; ++i)
    {
        if (free[i] && (out < 0 || d[i] > d[out]))
        {
            out = i;
        }
    }

    // Out to that face of the cell, not of the cell the centre is in: a centre that has
    // passed half-way into the cell would be sent on through it.
    Vector3 g = grid.WorldToGrid(transform->GetPosition());
    const Vector3 at = grid.WorldToGrid(cell.boxMin);
    const float column = std::round(at.x);
    const float row = std::round(at.y);
    const float size = static_cast<float>(TileCollisionGrid::kCellSize);
    const float ex = collider.extents.x / size;
    const float ey = collider.extents.y / size;
    static const float kNormals[4][2] = {{1.0f, 0.0f}, {0.0f, 1.0f}, {-1.0f, 0.0f}, {0.0f, -1.0f}};
    switch (out)
    {
    case 0:
        g.x = column + 1.0f + ex;
        break;
    case 1:
        g.y = row + 1.0f + ey;
        break;
    case 2:
        g.x = column - ex;
        break;
    case 3:
        g.y = row - ey;
        break;
    default:
        manifold.colliding = false; // walled in: held, not moved
        break;
    }
    if (out >= 0)
    {
        manifold.normal = Vector3(kNormals[out][0], kNormals[out][1], 0.0f, 0.0f);
        manifold.penetration = -d[out];
    }
    const Vector3 p = grid.GridToWorld(g);
    transform->SetPosition(Vector3(p.x, p.y, p.z, 1.0f));
    grid.AddManifold(manifold);
}

void TileCollision::ResolveSlope(TileCollisionGrid& grid, TileCollisionCell& cell, TileCollider& collider)
{
    Transform* transform = collider.GetTransform();
    if (collider.StaticGhost || !transform)
    {
        return;
    }
    const bool floorRisesRight = cell.tileValue == 2;
    // Past the slope's high side the collider stands on the tile's top edge.
    if (floorRisesRight ? collider.boxMax.x > cell.boxMax.x : collider.boxMin.x < cell.boxMin.x)
    {
        const float h = cell.boxMin.y - collider.boxMax.y;
        if (h <= -2.0f)
        {
            const Vector3& p = transform->GetPosition();
            transform->SetPosition(Vector3(p.x, p.y + h, p.z, 1.0f));
        }
        return;
    }
    float d = 0.0f;
    if (floorRisesRight)
    {
        Vector3 n(-1.0f, -1.0f, 0.0f, 0.0f);
        n.Normalize();
        const Vector3 onSlope(cell.boxMin.x, cell.boxMin.y + 16.0f, cell.boxMin.z, 0.0f);
        d = Dot3(n, Vector3(collider.boxMax.x - onSlope.x, collider.boxMax.y - onSlope.y,
                            collider.boxMax.z - onSlope.z));
    }
    else
    {
        // The collider's corner of smaller x and larger y, whatever its height.
        Vector3 n(1.0f, -1.0f, 0.0f, 0.0f);
        n.Normalize();
        d = Dot3(n, Vector3(collider.boxMin.x - cell.boxMin.x, collider.boxMax.y - cell.boxMin.y,
                            collider.boxMin.z - cell.boxMin.z));
    }
    if (!(d < 0.0f))
    {
        return;
    }
    const float s = std::sqrt(2.0f * d * d);
    const Vector3& p = transform->GetPosition();
    transform->SetPosition(Vector3(p.x, p.y - s, p.z, 1.0f));
    Manifold manifold;
    manifold.colliding = true;
    manifold.normal = Vector3(0.0f, -s, 0.0f, 0.0f);
    manifold.penetration = -s;
    manifold.tileValue = cell.tileValue;
    manifold.self = &collider;
    grid.AddManifold(manifold);
}

void TileCollision::SendManifolds(std::vector<Manifold>& manifolds)
{
    for (Manifold& manifold : manifolds)
    {
        GameObject* owner = manifold.self ? manifold.self->GetParent() : nullptr;
        if (owner)
        {
            // One argument list for every call: building one a contact would allocate.
            collisionArgs_.resize(1);
            collisionArgs_[0] = Variant(static_cast<const void*>(&manifold));
            owner->Invoke(Events::kOnCollision, collisionArgs_);
        }
    }
}

int TileCollision::GetTileAt(int gridIndex, const Vector3& world)
{
    const TileCollisionGrid* grid = gInstance ? gInstance->GetGrid(gridIndex) : nullptr;
    return grid ? grid->TileAtWorld(world) : 0;
}

void TileCollision::QueryColliders(const TileCollider* collider, const Vector3& point,
                                   std::vector<TileCollider*>& found)
{
    const Transform* transform = collider ? collider->GetTransform() : nullptr;
    if (!gInstance || !transform)
    {
        return;
    }
    const Vector3& p = transform->GetPosition();
    const float minX = std::min(point.x, p.x);
    const float maxX = std::max(point.x, p.x);
    const float minY = std::min(point.y, p.y);
    const float maxY = std::max(point.y, p.y);
    for (const auto& entry : gInstance->colliders_)
    {
        const TileCollider* other = entry.second;
        if (other == collider)
        {
            continue;
        }
        if (other->boxMin.x <= maxX && other->boxMax.x >= minX && other->boxMin.y <= maxY &&
            other->boxMax.y >= minY)
        {
            found.push_back(entry.second);
        }
    }
}

bool TileCollision::HasLineOfSight(const Vector3& target, const Vector3& viewer)
{
    const TileCollisionGrid* grid = gInstance ? gInstance->GetGrid(0) : nullptr;
    if (!grid)
    {
        return false;
    }
    const Vector3 a = grid->WorldToGrid(target);
    const Vector3 b = grid->WorldToGrid(viewer);
    const TileCollisionCell* goal = grid->CellAtGrid(a.x, a.y);
    if (!goal || !grid->CellAtGrid(b.x, b.y))
    {
        return false; // cells outside the grid are never read
    }
    const int targetX = static_cast<int>(a.x);
    const int targetY = static_cast<int>(a.y);
    int x = static_cast<int>(b.x);
    int y = static_cast<int>(b.y);
    if (x == targetX && y == targetY)
    {
        return true;
    }
    const float dx = a.x - b.x;
    const float dy = a.y - b.y;
    const int sx = dx >= 0.0f ? 1 : -1;
    const int sy = dy >= 0.0f ? 1 : -1;
    const float inf = std::numeric_limits<float>::infinity();
    const float tDeltaX = dx != 0.0f ? std::sqrt(1.0f + (dy / dx) * (dy / dx)) : inf;
    const float tDeltaY = dy != 0.0f ? std::sqrt((dx / dy) * (dx / dy) + 1.0f) : inf;
    const float toX = sx > 0 ? std::floor(b.x) + 1.0f - b.x : b.x - std::floor(b.x);
    const float toY = sy > 0 ? std::floor(b.y) + 1.0f - b.y : b.y - std::floor(b.y);
    float tMaxX = dx != 0.0f ? toX * tDeltaX : inf;
    float tMaxY = dy != 0.0f ? toY * tDeltaY : inf;
    // A straight walk needs exactly this many steps; rounding at cell corners must not
    // let it wander on.
    const int steps = std::abs(targetX - x) + std::abs(targetY - y);
    for (int i = 0; i < steps; ++i)
    {
        if (tMaxY > tMaxX)
        {
            x += sx;
            tMaxX += tDeltaX;
        }
        else
        {
            y += sy;
            tMaxY += tDeltaY;
        }
        const TileCollisionCell* cell = grid->CellAt(x, y);
        if (!cell)
        {
            break;
        }
        if (cell->tileValue == 1)
        {
            return false;
        }
        if (x == targetX && y == targetY)
        {
            return true;
        }
    }
    return goal->tileValue != 1;
}

} // namespace Tamrik
