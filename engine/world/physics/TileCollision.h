#pragma once

#include "engine/core/Clock.h"
#include "engine/core/GSlotMapKey.h"
#include "engine/core/ISystem.h"
#include "engine/core/Vector3.h"
#include "engine/world/physics/Manifold.h"
#include "engine/world/physics/TileBroadPhase.h"
#include "engine/world/physics/TileCollisionGrid.h"
#include "engine/world/physics/TileContactDelivery.h"
#include "engine/world/physics/TileEntrants.h"

#include <memory>
#include <utility>
#include <vector>

namespace Tamrik
{

class TileCollider;
class TileLayer;
class Transform;

// Pushes tile colliders out of the level's solid and slope tiles, finds colliders that
// touch each other, and delivers every contact with "OnCollision" to the object it
// concerns. Also answers tile and line-of-sight queries for the actors
// (TileCollisionQueries.cpp). A frame runs its rooms in order: the broad phase
// (TileBroadPhase) finds each collider's cells, then each covered cell has its tile
// resolved against its colliders (TileResolution) and its colliders' pairs tested, and
// delivery (TileContactDelivery) sends the contacts.
class TileCollision : public ISystem
{
    TAMRIK_DECLARE_BINDINGS(TileCollision)

public:
    static constexpr TypeId kTypeId = MakeTypeId("tile");

    TileCollision();
    ~TileCollision() override;

    // The one instance, or null.
    static TileCollision* GetInstance();

    // ISystem
    void Initialize(EngineCore* core) override;
    void Shutdown() override;
    void Update(float dt) override;
    TypeId GetTypeId() const override { return kTypeId; }
    std::string GetName() const override { return "Tile Collision"; }

    // Bound handlers.
    void OnGameObjectInitialized(GSlotMapKey key);
    void OnGameObjectUninitializing(GSlotMapKey key);
    // One grid per collision layer of the tile system.
    void OnTileMapLoaded();
    void OnTileMapUnloaded();
    void OnPause(bool paused);

    // The grids of these layers, in order, in place of any held now.
    void BuildGrids(const std::vector<TileLayer*>& layers);
    void RegisterCollider(const GSlotMapKey& key, TileCollider* collider);
    void UnregisterCollider(const GSlotMapKey& key);

    // The value of the cell under a world point in one grid (a point past a row's end
    // reads the next row); 0 outside the grid or without such a grid.
    static int GetTileAt(int gridIndex, const Vector3& world);
    // Every other collider whose box meets the rectangle between the point and the given
    // collider's position (touching counts), in handle order.
    static void QueryColliders(const TileCollider* collider, const Vector3& point,
                               std::vector<TileCollider*>& found);
    // False when a solid cell of the first grid lies between the viewer's cell and the
    // target's (the target's counts, the viewer's does not). False too when either point is
    // outside the first grid or there is none.
    static bool HasLineOfSight(const Vector3& target, const Vector3& viewer);

    // Box test with the normal from p toward q; touching boxes do not collide.
    static bool TestBoxes(const Vector3& pMin, const Vector3& pMax, const Vector3& qMin, const Vector3& qMax,
                          Vector3& normal, float& penetration);

    int GetGridCount() const { return static_cast<int>(grids_.size()); }
    TileCollisionGrid* GetGrid(int index) const;
    // The registered colliders in handle order.
    typedef std::vector<std::pair<GSlotMapKey, TileCollider*>> ColliderList;
    const ColliderList& GetColliders() const { return colliders_; }
    // The collider registered under a handle, or null.
    TileCollider* GetCollider(const GSlotMapKey& key) const;
    Clock& GetClock() { return clock_; }
    // How many contacts the last update delivered.
    size_t GetManifoldsLastUpdate() const { return manifoldsLastUpdate_; }

private:
    TileCollision(const TileCollision&) = delete;
    TileCollision& operator=(const TileCollision&) = delete;

    // Each covered cell in its order: its tile against its colliders, then their pairs
    // (and its box drawn when debug drawing takes shapes).
    void ProcessCells(TileCollisionGrid& grid, bool drawing);
    void ReserveRoom();

    std::vector<std::unique_ptr<TileCollisionGrid>> grids_;
    ColliderList colliders_;       // sorted by handle
    bool collidersChanged_ = true; // the entrant list is out of date
    TileEntrants entrants_;
    TileBroadPhase broadPhase_;
    TileContactDelivery delivery_;
    Clock clock_;
    size_t manifoldsLastUpdate_ = 0;
    bool subscribed_ = false;
};

} // namespace Tamrik
