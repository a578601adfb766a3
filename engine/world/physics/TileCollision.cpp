#include "engine/world/physics/TileCollision.h"

#include "engine/core/CoreEvents.h"
#include "engine/core/EngineCore.h"
#include "engine/core/GameObject.h"
#include "engine/core/GameObjectManager.h"
#include "engine/world/WorldEvents.h"
#include "engine/world/base/Transform.h"
#include "engine/world/physics/CollisionTile.h"
#include "engine/world/physics/TileCollider.h"
#include "engine/world/render/DebugDraw.h"
#include "engine/world/tiles/TileLayer.h"
#include "engine/world/tiles/TileSystem.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <limits>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#endif

namespace Tamrik
{

namespace
{

TileCollision* gInstance = nullptr;

const char* const kEvents[] = {Events::kOnTileMapLoaded, Events::kOnTileMapUnloaded, Events::kOnPause};

const float kDebugDepth = 100.0f;
// The most a collider moves in a frame by itself (two cells); beyond it, it was put there.
const float kLongestStep = 32.0f;
// How far into a cell a collider that came from outside it may have been left.
const float kContactSlack = 1.0f;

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

bool IsFree(int value)
{
    return value == CollisionTile::kFree || value > CollisionTile::kLastBlocking;
}

float Dot3(const Vector3& a, const Vector3& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

// The normals a contact is sent with, by code: the box test's faces +x, +y, -x, -y, then
// the same turned round as the other party receives them (-0 where a 0 was turned), and
// a slope's push, whose y is its penetration.
const float kNormals[8][2] = {{1.0f, 0.0f},  {0.0f, 1.0f},  {-1.0f, 0.0f}, {0.0f, -1.0f},
                              {-1.0f, -0.0f}, {-0.0f, -1.0f}, {1.0f, -0.0f}, {-0.0f, 1.0f}};
const uint8_t kTurned = 4;
const uint8_t kSlopeNormal = 8;

// Whether no cell of the rectangle comes before the active one in the list of covered
// cells (a pair's contacts go out once, from the first cell the two share).
inline bool IsFirstSharedCell(const TileCollisionCell* cells, int columns, int c0, int c1, int r0, int r1, int active)
{
    for (int r = r0; r <= r1; ++r)
    {
        const TileCollisionCell* row = cells + static_cast<size_t>(r * columns);
        for (int c = c0; c <= c1; ++c)
        {
            if (row[c].active < active)
            {
                return false;
            }
        }
    }
    return true;
}

// The face of p that q overlaps least, in the box test's order, or -1 when they do not
// overlap (touching is apart, and so is NaN); the penetration along it.
int DeepestFace(float pMinX, float pMinY, float pMaxX, float pMaxY, float qMinX, float qMinY, float qMaxX,
                float qMaxY, float& penetration)
{
    const float d[4] = {qMinX - pMaxX, qMinY - pMaxY, pMinX - qMaxX, pMinY - qMaxY};
    if (!(d[0] < 0.0f && d[1] < 0.0f && d[2] < 0.0f && d[3] < 0.0f))
    {
        return -1;
    }
    int best = 0;
    for (int i = 1; i < 4; ++i)
    {
        if (d[i] > d[best])
        {
            best = i;
        }
    }
    penetration = -d[best];
    return best;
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

namespace
{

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
            it->second = collider;
        }
        else
        {
            colliders_.insert(it, std::make_pair(key, collider));
        }
        collidersChanged_ = true;
        // Its contacts reach the owner's handlers without a look-up by name each.
        collider->GetContactCall().Bind(collider->GetParent());
        ReserveRoom();
    }
}

namespace
{

// Room for n, grown at least twice over so that colliders made one by one copy little,
// but never past what the list can hold.
template <typename T> void Room(std::vector<T>& list, size_t n, size_t most = ~size_t(0))
{
    n = std::min(n, most);
    if (list.capacity() < n)
    {
        list.reserve(std::min(std::max(n, 2 * list.capacity()), most));
    }
}

} // namespace

void TileCollision::ReserveRoom()
{
    // The lists a frame walks take their room as colliders are made, not in play: one
    // entry a collider, a few cells each (a 16-unit box covers up to four).
    const size_t count = colliders_.size();
    Room(entrants_, count);
    Room(spans_, count);
    Room(lastSpans_, count);
    Room(boxes_, count);
    Room(tileFrame_, count);
    Room(transforms_, count);
    Room(lastCentres_, count);
    Room(movedFrame_, count);
    Room(receivers_, count);
    Room(remap_, count);
    // A grid lists each of its cells once at most.
    size_t cells = 0;
    for (auto& grid : grids_)
    {
        cells = std::max(cells, static_cast<size_t>(grid->GetCellCount()));
    }
    Room(newCells_, 4 * count, cells);
    Room(nextMembers_, 4 * count);
    for (auto& grid : grids_)
    {
        Room(grid->GetActiveCells(), 4 * count, static_cast<size_t>(grid->GetCellCount()));
        Room(grid->GetMembers(), 4 * count);
        // A record a pair of colliders in contact or a collider on a tile: about one a
        // collider. Pairs that share more than four cells are few: the check's table
        // starts small.
        if (grid->GetContacts().capacity() < count)
        {
            grid->ReserveContacts(std::max(count, 2 * grid->GetContacts().capacity()), count / 16 + 16);
        }
    }
}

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
    BuildGrids(tiles ? tiles->GetCollisionLayers() : std::vector<TileLayer*>());
}

void TileCollision::OnTileMapUnloaded()
{
    grids_.clear();
    ForgetCells();
}

void TileCollision::ForgetCells()
{
    // New grids start with no collider in any cell.
    for (Span& span : lastSpans_)
    {
        span = Span();
    }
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
    ReserveRoom();
    ForgetCells();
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
    const int best = DeepestFace(pMin.x, pMin.y, pMax.x, pMax.y, qMin.x, qMin.y, qMax.x, qMax.y, depth);
    if (best < 0)
    {
        return false;
    }
    normal = Vector3(kNormals[best][0], kNormals[best][1], 0.0f, 0.0f);
    penetration = depth;
    return true;
}

void TileCollision::RebuildEntrants()
{
    // Handle order, as the map has it; a collider listed under a second handle is walked
    // once, under the first.
    // Every list here keeps its room: colliders come and go in play (an object destroyed
    // makes the next frame rebuild), and that must not allocate. Two lists by entrant that
    // are made anew below lend theirs for the while: the registered in the order of their
    // colliders, and the marks of those listed before under another handle.
    const size_t count = colliders_.size();
    std::vector<unsigned>& order = movedFrame_;
    std::vector<unsigned>& repeated = tileFrame_;
    order.resize(count);
    for (size_t i = 0; i < count; ++i)
    {
        order[i] = static_cast<unsigned>(i);
    }
    std::sort(order.begin(), order.end(),
              [this](unsigned a, unsigned b)
              {
                  const TileCollider* x = colliders_[a].second;
                  const TileCollider* y = colliders_[b].second;
                  return x != y ? std::less<const TileCollider*>()(x, y) : a < b;
              });
    repeated.assign(count, 0u);
    size_t kept = count;
    for (size_t k = 1; k < count; ++k)
    {
        if (colliders_[order[k]].second == colliders_[order[k - 1]].second)
        {
            repeated[order[k]] = 1u;
            --kept;
        }
    }

    // Both lists are in handle order: one walk pairs each old entrant with its new place.
    const unsigned kGone = ~0u;
    remap_.assign(entrants_.size(), kGone);
    // Last frame's cells by the new places, made in the frame's own list (it is written
    // anew each frame) and then swapped in.
    spans_.assign(kept, Span());
    size_t c = 0;
    unsigned place = 0;
    for (size_t o = 0; o < entrants_.size(); ++o)
    {
        while (c < count && colliders_[c].first < entrants_[o].key)
        {
            place += repeated[c] ? 0u : 1u;
            ++c;
        }
        if (c < count && colliders_[c].first == entrants_[o].key && !repeated[c])
        {
            remap_[o] = place;
            if (o < lastSpans_.size())
            {
                spans_[place] = lastSpans_[o];
            }
        }
    }
    entrants_.clear();
    for (size_t i = 0; i < count; ++i)
    {
        if (!repeated[i])
        {
            Entrant entrant;
            entrant.key = colliders_[i].first;
            entrant.collider = colliders_[i].second;
            entrants_.push_back(entrant);
        }
    }
    // The cells' colliders by their new places; those gone leave.
    for (auto& grid : grids_)
    {
        std::vector<unsigned>& members = grid->GetMembers();
        size_t kept = 0;
        for (TileCollisionActiveCell& cell : grid->GetActiveCells())
        {
            const unsigned first = static_cast<unsigned>(kept);
            for (unsigned i = cell.first; i < cell.first + cell.count; ++i)
            {
                const unsigned to = members[i] < remap_.size() ? remap_[members[i]] : kGone;
                if (to != kGone)
                {
                    members[kept++] = to;
                }
            }
            cell.first = first;
            cell.count = static_cast<unsigned>(kept) - first;
        }
        members.resize(kept);
    }
    lastSpans_.swap(spans_);
    boxes_.assign(entrants_.size(), Box());
    spans_.assign(entrants_.size(), Span());
    tileFrame_.assign(entrants_.size(), 0u);
    transforms_.assign(entrants_.size(), nullptr);
    lastCentres_.assign(entrants_.size(), LastCentre());
    movedFrame_.assign(entrants_.size(), 0u);
    receivers_.assign(entrants_.size(), Receiver());
    collidersChanged_ = false;
}

void TileCollision::Update(float dt)
{
    clock_.Update(dt);
    if (clock_.IsPaused())
    {
        return;
    }
    if (collidersChanged_)
    {
        RebuildEntrants();
    }
    // Frames stamp the cells and the tile contacts; when the count wraps, the stamps go.
    if (++frame_ == 0)
    {
        frame_ = 1;
        std::fill(tileFrame_.begin(), tileFrame_.end(), 0u);
        std::fill(movedFrame_.begin(), movedFrame_.end(), 0u);
        for (auto& grid : grids_)
        {
            for (TileCollisionCell& cell : grid->GetCells())
            {
                cell.touched = 0;
            }
        }
    }
    // One visit to each collider and its transform: what the frame reads of them goes into
    // the lists by entrant. Its centre as it stands is the next frame's last centre unless
    // tile processing moves it; this frame's tests read the one kept from the last.
    // The colliders and transforms lie all over the heap: those a few places on are asked
    // for ahead (the transforms as last frame found them), so that the waits overlap.
    const size_t kAhead = 8;
    for (size_t i = 0; i < entrants_.size(); ++i)
    {
        if (i + kAhead < entrants_.size())
        {
            const char* next = reinterpret_cast<const char*>(entrants_[i + kAhead].collider);
            __builtin_prefetch(next);
            __builtin_prefetch(next + 64);
            __builtin_prefetch(transforms_[i + kAhead]);
        }
        TileCollider& collider = *entrants_[i].collider;
        Transform* transform = collider.GetTransform();
        transforms_[i] = transform;
        if (transform)
        {
            const Vector3& p = transform->GetPosition();
            const Vector3& e = collider.extents;
            collider.boxMin = Vector3(p.x - e.x, p.y - e.y, p.z - e.z, 0.0f);
            collider.boxMax = Vector3(p.x + e.x, p.y + e.y, p.z + e.z, 0.0f);
            LastCentre& last = lastCentres_[i];
            last.x = collider.lastCentre.x;
            last.y = collider.lastCentre.y;
            last.known = collider.hasLastCentre;
            collider.lastCentre = p;
            collider.hasLastCentre = true;
        }
        DebugDraw::DrawBox(collider.boxMin, collider.boxMax, kDebugDepth, 0.0f);
        Box& box = boxes_[i];
        box.minX = collider.boxMin.x;
        box.minY = collider.boxMin.y;
        box.maxX = collider.boxMax.x;
        box.maxY = collider.boxMax.y;
        const int index = collider.layerIndex;
        const TileCollisionGrid* grid = GetGrid(index);
        spans_[i] = grid ? FindSpan(*grid, index, box) : Span();
    }
    for (size_t g = 0; g < grids_.size(); ++g)
    {
        ListCells(*grids_[g], static_cast<int>(g));
        ProcessCells(*grids_[g]);
    }
    lastSpans_.swap(spans_);
    // Before any handler can remove a collider from the list.
    for (size_t i = 0; i < entrants_.size(); ++i)
    {
        if (movedFrame_[i] == frame_)
        {
            entrants_[i].collider->lastCentre = transforms_[i]->GetPosition();
        }
    }

    // Handlers may change the colliders or even the grids, so each list is taken out
    // before it is sent; its room goes back to the grid in that place after.
    manifoldsLastUpdate_ = 0;
    for (size_t i = 0; i < grids_.size(); ++i)
    {
        std::vector<TileContact> contacts;
        grids_[i]->TakeContacts(contacts);
        manifoldsLastUpdate_ += SendContacts(contacts);
        if (i < grids_.size())
        {
            grids_[i]->ReturnRoom(contacts);
        }
    }
}

TileCollision::Span TileCollision::FindSpan(const TileCollisionGrid& grid, int gridIndex, const Box& box) const
{
    const Vector3 low = grid.WorldToGrid(Vector3(box.minX, box.minY));
    const Vector3 high = grid.WorldToGrid(Vector3(box.maxX, box.maxY));
    Span span;
    if (std::isnan(low.x) || std::isnan(low.y) || std::isnan(high.x) || std::isnan(high.y))
    {
        return span;
    }
    const int columns = grid.GetColumns();
    const int rows = grid.GetRows();
    span.grid = gridIndex;
    span.c0 = std::max(TruncateCoordinate(low.x, columns), 0);
    span.c1 = std::min(TruncateCoordinate(high.x, columns), columns - 1);
    span.r0 = std::max(TruncateCoordinate(low.y, rows), 0);
    span.r1 = std::min(TruncateCoordinate(high.y, rows), rows - 1);
    return span;
}

void TileCollision::ListCells(TileCollisionGrid& grid, int gridIndex)
{
    std::vector<TileCollisionCell>& cells = grid.GetCells();
    const int columns = grid.GetColumns();
    // The cells no collider covered last frame, in the order of the colliders and then of
    // the cells row by row, and how many colliders arrive in each cell.
    newCells_.clear();
    for (size_t i = 0; i < entrants_.size(); ++i)
    {
        const Span& span = spans_[i];
        if (span.grid != gridIndex)
        {
            continue;
        }
        const Span& last = lastSpans_[i];
        for (int r = span.r0; r <= span.r1; ++r)
        {
            for (int c = span.c0; c <= span.c1; ++c)
            {
                TileCollisionCell& cell = cells[static_cast<size_t>(c + r * columns)];
                if (cell.touched != frame_)
                {
                    cell.touched = frame_;
                    cell.arrivals = 0;
                    if (cell.active < 0)
                    {
                        newCells_.push_back(c + r * columns);
                    }
                }
                if (!last.Holds(gridIndex, c, r))
                {
                    ++cell.arrivals;
                }
            }
        }
    }

    // Covered cells keep their place; the rest leave, and the new ones follow. The runs of
    // those kept still point into last frame's member list until it is made again below.
    std::vector<TileCollisionActiveCell>& active = grid.GetActiveCells();
    size_t stayed = 0;
    for (const TileCollisionActiveCell& cell : active)
    {
        TileCollisionCell& at = cells[static_cast<size_t>(cell.column + cell.row * columns)];
        if (at.touched == frame_)
        {
            active[stayed++] = cell;
        }
        else
        {
            at.active = -1;
        }
    }
    active.resize(stayed);
    for (int index : newCells_)
    {
        TileCollisionActiveCell cell;
        cell.column = index % columns;
        cell.row = index / columns;
        cell.count = 0;
        active.push_back(cell);
    }

    // The member lists: those that stayed, in their order, then room for the arrivals,
    // whose count becomes the place the next arrival is written to.
    const std::vector<unsigned>& members = grid.GetMembers();
    nextMembers_.clear();
    for (size_t k = 0; k < active.size(); ++k)
    {
        TileCollisionActiveCell& cell = active[k];
        TileCollisionCell& at = cells[static_cast<size_t>(cell.column + cell.row * columns)];
        at.active = static_cast<int>(k);
        const unsigned first = static_cast<unsigned>(nextMembers_.size());
        if (k < stayed)
        {
            for (unsigned m = cell.first; m < cell.first + cell.count; ++m)
            {
                const unsigned entrant = members[m];
                if (spans_[entrant].Holds(gridIndex, cell.column, cell.row))
                {
                    nextMembers_.push_back(entrant);
                }
            }
        }
        const unsigned arriving = at.arrivals;
        at.arrivals = static_cast<unsigned>(nextMembers_.size());
        nextMembers_.resize(nextMembers_.size() + arriving);
        cell.first = first;
        cell.count = static_cast<unsigned>(nextMembers_.size()) - first;
    }
    // The arrivals, in handle order.
    for (size_t i = 0; i < entrants_.size(); ++i)
    {
        const Span& span = spans_[i];
        if (span.grid != gridIndex)
        {
            continue;
        }
        const Span& last = lastSpans_[i];
        for (int r = span.r0; r <= span.r1; ++r)
        {
            for (int c = span.c0; c <= span.c1; ++c)
            {
                if (!last.Holds(gridIndex, c, r))
                {
                    nextMembers_[cells[static_cast<size_t>(c + r * columns)].arrivals++] = static_cast<unsigned>(i);
                }
            }
        }
    }
    grid.GetMembers().swap(nextMembers_);
}

namespace
{

// A collider of the cell in process as its pair tests read it: its box, in the box test's
// lane order, and the cells it covers.
struct CellMember
{
    float box[4]; // min x, min y, max x, max y
    int c0;
    int c1;
    int r0;
    int r1;
    unsigned entrant;
};

// Pairs that share more cells than this are kept once by the grid's table instead:
// walking their shared cells in every one of them would grow with the square.
const long long kScannedCells = 4;

// The pair tests of one cell's colliders, a before b in the cell's order; `member(i)`
// gives the i-th. Each overlapping pair goes out once, from the first covered cell the two
// share (the grid's table keeps the first for pairs that share many).
template <typename Member>
void TestCellPairs(TileCollisionGrid& grid, const TileCollisionCell* cells, int columns, int active,
                   unsigned count, const Member& member)
{
    for (unsigned i = 0; i < count; ++i)
    {
        const CellMember a = member(i); // a copy: the next member may be read into the same place
#if defined(__SSE2__) || defined(_M_X64)
        // The box test's differences, four lanes at once: (a.min - b.max, b.min - a.max),
        // the last two written as -a.max - -b.min, which is the same number.
        const __m128 signs = _mm_set_ps(-0.0f, -0.0f, 0.0f, 0.0f);
        const __m128 ownA = _mm_xor_ps(_mm_loadu_ps(a.box), signs);
#endif
        for (unsigned j = i + 1; j < count; ++j)
        {
            const CellMember& b = member(j);
            // Most pairs in a cell are apart. Overlapping is all four below 0 (NaN is
            // apart), as the box test of b against a has it.
            float d[4];
#if defined(__SSE2__) || defined(_M_X64)
            const __m128 ownB = _mm_loadu_ps(b.box);
            const __m128 facing = _mm_xor_ps(_mm_shuffle_ps(ownB, ownB, _MM_SHUFFLE(1, 0, 3, 2)), signs);
            const __m128 difference = _mm_sub_ps(ownA, facing);
            if (_mm_movemask_ps(_mm_cmplt_ps(difference, _mm_setzero_ps())) != 15)
            {
                continue;
            }
            _mm_storeu_ps(d, difference);
#else
            d[0] = a.box[0] - b.box[2];
            d[1] = a.box[1] - b.box[3];
            d[2] = b.box[0] - a.box[2];
            d[3] = b.box[1] - a.box[3];
            if (!(d[0] < 0.0f && d[1] < 0.0f && d[2] < 0.0f && d[3] < 0.0f))
            {
                continue;
            }
#endif
            const int c0 = std::max(a.c0, b.c0);
            const int c1 = std::min(a.c1, b.c1);
            const int r0 = std::max(a.r0, b.r0);
            const int r1 = std::min(a.r1, b.r1);
            const long long shared = static_cast<long long>(c1 - c0 + 1) * (r1 - r0 + 1);
            const bool scanned = shared <= kScannedCells;
            if (scanned && shared != 1 && !IsFirstSharedCell(cells, columns, c0, c1, r0, r1, active))
            {
                continue; // sent from an earlier cell
            }
            // One record for both directions: a's, then b's with the normal turned.
            int best = 0;
            for (int f = 1; f < 4; ++f)
            {
                if (d[f] > d[best])
                {
                    best = f;
                }
            }
            TileContact pair;
            pair.normal = static_cast<uint8_t>(best);
            pair.penetration = -d[best];
            pair.colliding = true;
            pair.self = a.entrant;
            pair.other = b.entrant;
            if (scanned)
            {
                grid.AppendContact(pair);
            }
            else
            {
                grid.AddContact(pair);
            }
        }
    }
}

} // namespace

void TileCollision::ProcessCells(TileCollisionGrid& grid)
{
    const std::vector<TileCollisionActiveCell>& active = grid.GetActiveCells();
    const std::vector<unsigned>& members = grid.GetMembers();
    const std::vector<TileCollisionCell>& cells = grid.GetCells();
    const int columns = grid.GetColumns();
    // A cell's colliders are read once into this list for its pair tests, which would
    // otherwise go back to the by-entrant lists, all over them, for every pair. A crowd
    // too big for it is read in place.
    const unsigned kGathered = 64;
    CellMember gathered[kGathered];
    for (size_t k = 0; k < active.size(); ++k)
    {
        const TileCollisionActiveCell& at = active[k];
        CellView cell;
        cell.tileValue = cells[static_cast<size_t>(at.column + at.row * columns)].tileValue;
        grid.CellBox(at.column, at.row, cell.boxMin, cell.boxMax);
        cell.corner = cell.boxMin;
        const unsigned* in = members.data() + at.first;
        if (CollisionTile::IsBlocking(cell.tileValue))
        {
            for (unsigned i = 0; i < at.count; ++i)
            {
                ResolveTile(grid, cell, in[i]);
            }
        }
        const auto read = [this, in](unsigned i, CellMember& m)
        {
            const unsigned e = in[i];
            const Box& box = boxes_[e];
            const Span& span = spans_[e];
            m.box[0] = box.minX;
            m.box[1] = box.minY;
            m.box[2] = box.maxX;
            m.box[3] = box.maxY;
            m.c0 = span.c0;
            m.c1 = span.c1;
            m.r0 = span.r0;
            m.r1 = span.r1;
            m.entrant = e;
        };
        if (at.count >= 2 && at.count <= kGathered)
        {
            for (unsigned i = 0; i < at.count; ++i)
            {
                read(i, gathered[i]);
            }
            TestCellPairs(grid, cells.data(), columns, static_cast<int>(k), at.count,
                          [&gathered](unsigned i) -> const CellMember& { return gathered[i]; });
        }
        else if (at.count > kGathered)
        {
            CellMember one;
            TestCellPairs(grid, cells.data(), columns, static_cast<int>(k), at.count,
                          [&read, &one](unsigned i) -> const CellMember&
                          {
                              read(i, one);
                              return one;
                          });
        }
        DebugDraw::DrawBox(cell.boxMin, cell.boxMax, kDebugDepth, 0.0f);
    }
}

void TileCollision::AddTileContact(TileCollisionGrid& grid, const TileContact& contact)
{
    if (tileFrame_[contact.self] != frame_)
    {
        tileFrame_[contact.self] = frame_;
        grid.AppendContact(contact);
    }
}

void TileCollision::MoveEntrant(unsigned entrant, const Vector3& position)
{
    transforms_[entrant]->SetPosition(position);
    movedFrame_[entrant] = frame_;
}

void TileCollision::ResolveTile(TileCollisionGrid& grid, const CellView& cell, unsigned entrant)
{
    if (cell.tileValue == CollisionTile::kSolid)
    {
        ResolveSolid(grid, cell, entrant);
    }
    else if (CollisionTile::IsSlope(cell.tileValue))
    {
        ResolveSlope(grid, cell, entrant);
    }
}

void TileCollision::ResolveSolid(TileCollisionGrid& grid, const CellView& cell, unsigned entrant)
{
    TileCollider& collider = *entrants_[entrant].collider;
    TileContact contact;
    const int face = DeepestFace(cell.boxMin.x, cell.boxMin.y, cell.boxMax.x, cell.boxMax.y, collider.boxMin.x,
                                 collider.boxMin.y, collider.boxMax.x, collider.boxMax.y, contact.penetration);
    if (face < 0)
    {
        return;
    }
    Transform* transform = transforms_[entrant];
    if (collider.StaticGhost || !transform)
    {
        return;
    }
    contact.normal = static_cast<uint8_t>(face);
    contact.colliding = true;
    contact.tileValue = static_cast<uint8_t>(CollisionTile::kSolid);
    contact.self = entrant;

    const Vector3& corner = cell.corner;
    // Beyond the map is no way out: a collider pushed there would fall for ever. (A point
    // past a row's end still reads the next row, a wall in a walled level.)
    const auto open = [&grid](float x, float y)
    {
        const int index = grid.LinearIndex(Vector3(x, y, 1.0f));
        return index >= 0 && IsFree(grid.GetCells()[static_cast<size_t>(index)].tileValue);
    };
    // In the box test's order of faces: +x, +y, -x, -y.
    const bool free[4] = {open(corner.x + 24.0f, corner.y + 8.0f), open(corner.x + 8.0f, corner.y + 24.0f),
                          open(corner.x - 8.0f, corner.y + 8.0f), open(corner.x + 8.0f, corner.y - 8.0f)};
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
    // Unless that face is the far side of the one it came in by since the last frame: a
    // body that sank more than half-way into a floor one cell thick would be sent on through
    // it. It goes back the way it came, or, with that way shut (a floor cell under a wall it
    // landed against), this cell holds it and its neighbours push it out.
    const Vector3& now = transform->GetPosition();
    const LastCentre& last = lastCentres_[entrant];
    // A collider moved further since (placed, or carried back to a checkpoint) came from
    // nowhere in particular.
    if (out >= 0 && last.known && std::fabs(now.x - last.x) <= kLongestStep &&
        std::fabs(now.y - last.y) <= kLongestStep)
    {
        const Vector3& e = collider.extents;
        const bool came[4] = {
            last.x - e.x >= cell.boxMax.x - kContactSlack, last.y - e.y >= cell.boxMax.y - kContactSlack,
            last.x + e.x <= cell.boxMin.x + kContactSlack, last.y + e.y <= cell.boxMin.y + kContactSlack};
        if (came[(out + 2) % 4])
        {
            out = -1;
            for (int i = 0; i < 4; ++i)
            {
                if (free[i] && came[i] && (out < 0 || d[i] > d[out]))
                {
                    out = i;
                }
            }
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
        contact.colliding = false; // walled in: held, not moved
        break;
    }
    if (out >= 0)
    {
        contact.normal = static_cast<uint8_t>(out);
        contact.penetration = -d[out];
    }
    const Vector3 p = grid.GridToWorld(g);
    MoveEntrant(entrant, Vector3(p.x, p.y, p.z, 1.0f));
    AddTileContact(grid, contact);
}

void TileCollision::ResolveSlope(TileCollisionGrid& grid, const CellView& cell, unsigned entrant)
{
    TileCollider& collider = *entrants_[entrant].collider;
    const Transform* transform = transforms_[entrant];
    if (collider.StaticGhost || !transform)
    {
        return;
    }
    const bool floorRisesRight = cell.tileValue == CollisionTile::kSlopeRisingRight;
    // Past the slope's high side the collider stands on the tile's top edge.
    if (floorRisesRight ? collider.boxMax.x > cell.boxMax.x : collider.boxMin.x < cell.boxMin.x)
    {
        const float h = cell.boxMin.y - collider.boxMax.y;
        if (h <= -2.0f)
        {
            const Vector3& p = transform->GetPosition();
            MoveEntrant(entrant, Vector3(p.x, p.y + h, p.z, 1.0f));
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
    MoveEntrant(entrant, Vector3(p.x, p.y - s, p.z, 1.0f));
    TileContact contact;
    contact.colliding = true;
    contact.normal = kSlopeNormal;
    contact.penetration = -s;
    contact.tileValue = static_cast<uint8_t>(cell.tileValue);
    contact.self = entrant;
    AddTileContact(grid, contact);
}

bool TileCollision::FindListens(unsigned entrant)
{
    Receiver& receiver = receivers_[entrant];
    TileCollider& collider = *entrants_[entrant].collider;
    GameObject* owner = collider.GetParent();
    BoundCall& call = collider.GetContactCall();
    if (owner && !call.IsBound(owner))
    {
        call.Bind(owner);
    }
    receiver.listens = owner && (call.GetTargetCount() > 0 || call.IsByName());
    receiver.changes = GameObject::GetComponentChanges();
    receiver.known = true;
    return receiver.listens;
}

void TileCollision::Deliver(const TileContact& contact, unsigned self, unsigned other, uint8_t normal)
{
    Manifold manifold;
    manifold.colliding = contact.colliding;
    if (normal == kSlopeNormal)
    {
        manifold.normal = Vector3(0.0f, contact.penetration, 0.0f, 0.0f);
    }
    else
    {
        manifold.normal = Vector3(kNormals[normal][0], kNormals[normal][1], 0.0f, 0.0f);
    }
    manifold.penetration = contact.penetration;
    manifold.tileValue = contact.tileValue;
    manifold.self = entrants_[self].collider;
    manifold.other = other == TileContact::kNone ? nullptr : entrants_[other].collider;
    // One argument list for every call: building one a contact would allocate.
    collisionArgs_.resize(1);
    collisionArgs_[0] = Variant(static_cast<const void*>(&manifold));
    manifold.self->GetContactCall().Call(manifold.self->GetParent(), collisionArgs_);
}

size_t TileCollision::SendContacts(std::vector<TileContact>& contacts)
{
    size_t sent = 0;
    // Owners without handlers are passed by: their calls would find nothing to call.
    for (const TileContact& contact : contacts)
    {
        if (Listens(contact.self))
        {
            Deliver(contact, contact.self, contact.other, contact.normal);
        }
        ++sent;
        if (contact.other != TileContact::kNone)
        {
            if (Listens(contact.other))
            {
                Deliver(contact, contact.other, contact.self, static_cast<uint8_t>(contact.normal + kTurned));
            }
            ++sent;
        }
    }
    return sent;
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
        if (cell->tileValue == CollisionTile::kSolid)
        {
            return false;
        }
        if (x == targetX && y == targetY)
        {
            return true;
        }
    }
    return goal->tileValue != CollisionTile::kSolid;
}

} // namespace Tamrik
