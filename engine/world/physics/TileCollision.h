#pragma once

#include "engine/core/Clock.h"
#include "engine/core/GSlotMapKey.h"
#include "engine/core/GameObject.h"
#include "engine/core/ISystem.h"
#include "engine/core/Vector3.h"
#include "engine/world/physics/Manifold.h"
#include "engine/world/physics/TileCollisionGrid.h"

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
// concerns. Also answers tile and line-of-sight queries for the actors.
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

    // The cells of a grid an entrant's box covers this frame (or covered last frame).
    struct Span
    {
        int grid = -1; // none
        int c0 = 0;
        int c1 = -1;
        int r0 = 0;
        int r1 = -1;
        bool Holds(int g, int c, int r) const { return grid == g && c >= c0 && c <= c1 && r >= r0 && r <= r1; }
    };
    // The cell in process, as the tile tests read it.
    struct CellView
    {
        int tileValue = 0;
        Vector3 corner;
        Vector3 boxMin;
        Vector3 boxMax;
    };
    // A registered collider, in handle order: the list the frame walks.
    struct Entrant
    {
        GSlotMapKey key;
        TileCollider* collider = nullptr;
    };
    // The registered colliders as the entrant list, each once; carries last frame's cells over.
    void RebuildEntrants();
    struct Box;
    Span FindSpan(const TileCollisionGrid& grid, int gridIndex, const Box& box) const;
    // This frame's cells and their colliders: those still there in their order, then those
    // that came, in handle order; cells still covered keep their place, new ones follow.
    void ListCells(TileCollisionGrid& grid, int gridIndex);
    void ProcessCells(TileCollisionGrid& grid);
    void ResolveTile(TileCollisionGrid& grid, const CellView& cell, unsigned entrant);
    void ResolveSolid(TileCollisionGrid& grid, const CellView& cell, unsigned entrant);
    void ResolveSlope(TileCollisionGrid& grid, const CellView& cell, unsigned entrant);
    // Keeps the first tile contact of each collider in a frame.
    void AddTileContact(TileCollisionGrid& grid, const TileContact& contact);
    // Moves an entrant's transform in tile processing; its last centre is taken again.
    void MoveEntrant(unsigned entrant, const Vector3& position);
    // Every contact to its parties, in order; answers how many deliveries that was.
    size_t SendContacts(std::vector<TileContact>& contacts);
    // One party's delivery: self receives, with that normal code.
    void Deliver(const TileContact& contact, unsigned self, unsigned other, uint8_t normal);
    // Whether the entrant's owner has handlers of its contacts, found again after any
    // object's components changed.
    bool Listens(unsigned entrant)
    {
        const Receiver& receiver = receivers_[entrant];
        return receiver.known && receiver.changes == GameObject::GetComponentChanges() ? receiver.listens
                                                                                       : FindListens(entrant);
    }
    bool FindListens(unsigned entrant);
    void ForgetCells();
    void ReserveRoom();

    std::vector<std::unique_ptr<TileCollisionGrid>> grids_;
    ColliderList colliders_; // sorted by handle
    bool collidersChanged_ = true; // entrants_ is out of date
    std::vector<Entrant> entrants_;
    // By entrant: this frame's box and cells, last frame's cells, and the frame of its
    // last tile contact.
    struct Box
    {
        float minX = 0.0f;
        float minY = 0.0f;
        float maxX = 0.0f;
        float maxY = 0.0f;
    };
    std::vector<Box> boxes_;
    std::vector<Span> spans_;
    std::vector<Span> lastSpans_;
    std::vector<unsigned> tileFrame_;
    // By entrant, for the frame: its transform (found once a frame, no handler runs until
    // the contacts go out), where its centre was left last frame, and the frame tile
    // processing last moved it.
    struct LastCentre
    {
        float x = 0.0f;
        float y = 0.0f;
        bool known = false;
    };
    std::vector<Transform*> transforms_;
    std::vector<LastCentre> lastCentres_;
    std::vector<unsigned> movedFrame_;
    // By entrant: whether its owner listens to its contacts, as found when the count of
    // component changes was `changes`.
    struct Receiver
    {
        unsigned changes = 0;
        bool known = false;
        bool listens = false;
    };
    std::vector<Receiver> receivers_;
    unsigned frame_ = 0;
    // Kept from frame to frame for their room.
    std::vector<int> newCells_;
    std::vector<unsigned> nextMembers_;
    std::vector<unsigned> remap_;
    ArgList collisionArgs_;
    Clock clock_;
    size_t manifoldsLastUpdate_ = 0;
    bool subscribed_ = false;
};

} // namespace Tamrik
