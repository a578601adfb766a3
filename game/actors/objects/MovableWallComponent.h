#pragma once

#include "engine/core/GSlotMapKey.h"
#include "engine/core/IComponent.h"
#include "engine/core/Vector3.h"

#include <string>
#include <vector>

namespace Tamrik
{
class Brain;
class EngineCore;
class TileLayer;
class Transform;
}

namespace Morv
{

class SeekTileTargetComponent;

// A rectangle of tiles that opens and closes when its switch sink flips: at once, or
// tile by tile with the camera shown the wall and gameplay suspended, with linked walls
// following together or one after another.
class MovableWallComponent : public Tamrik::IComponent
{
    TAMRIK_DECLARE_BINDINGS(MovableWallComponent)

public:
    static constexpr Tamrik::TypeId kTypeId = Tamrik::MakeTypeId("MWCp");

    MovableWallComponent() = default;
    ~MovableWallComponent() override;

    void Initialize(Tamrik::EngineCore* core) override;
    void Uninitialize() override;
    Tamrik::TypeId GetId() const override { return kTypeId; }
    void Serialize(Tamrik::SerializerBase* serializer) override;
    Tamrik::IComponent* Clone() const override;

    void OnLevelLoaded();
    void OnLevelContinued() {}
    void OnSwitchFlipped(Tamrik::GSlotMapKey source, bool state);
    void OnSeekTileReached();
    void OnWallUpdateBegin(int id);
    void OnWallUpdateEnd(int id);
    void NotifyLinkedWallCount(int id, int change);
    // Keeps a running wall stepping through a suspension that a wall after it sends, and
    // ends the chain of walls once gameplay resumes.
    void OnSuspendGameplay(bool suspend);

    // One tile of the running tile-by-tile update (called by the wall's update action).
    void Step();

    // Settings.
    int Width = 1;
    int Height = 1;
    bool Closed = true;
    bool Dramatic = false;
    float DramaticDelay = 0.25f;
    int GfxClearTile = 0;
    int CollisionClearTile = 0;
    std::string GfxLayerName = "ground";
    std::string CollisionLayerName = "collision";
    std::string ChangeSound;
    int Id = 0;
    int LinkTo = 0;
    bool Simultaneous = true;

    bool IsPreviousClosed() const { return previousClosed_; }
    bool IsUpdateDone() const { return updateDone_; }
    bool IsBusy() const { return busy_; }
    int GetRequestId() const { return requestId_; }
    int GetLinkedCount() const { return linkedCount_; }
    int GetCursor() const { return cursor_; }
    size_t GetSavedCount() const { return savedGfx_.size(); }

private:
    void WriteTile(int index, bool closed);
    void ChangeAllTiles();
    void StartDramaticUpdate();
    void BeginTileUpdate();
    void CancelAction();
    void EndUpdate();
    void BecomeBusy();
    // Starts following the leader with that id when this wall follows it in that way.
    bool JoinLeader(int id, bool simultaneous);
    bool AnyOtherWallBusy() const;
    void ActivateBrain();
    // The layer cell of the n-th tile of the rectangle, or -1 (no layer, no cells).
    int CellIndex(const Tamrik::TileLayer* layer, int n) const;
    int TileCount() const;

    Tamrik::EngineCore* core_ = nullptr;
    bool previousClosed_ = true;
    Tamrik::TileLayer* gfxLayer_ = nullptr;
    Tamrik::TileLayer* collisionLayer_ = nullptr;
    Tamrik::Transform* transform_ = nullptr;
    Tamrik::Brain* brain_ = nullptr;
    SeekTileTargetComponent* seekTarget_ = nullptr;
    std::vector<int> savedGfx_;
    std::vector<int> savedCollision_;
    bool startClosed_ = true;
    Tamrik::Vector3 tilePosition_;
    int cursor_ = 0;
    int direction_ = 1;
    bool updateDone_ = false;
    int requestId_ = 0;
    bool quiet_ = false;
    int linkedCount_ = 0;
    bool subscribed_ = false;
    // Taking part in a change: from its start until its own tiles and every wall that
    // followed it are done. A busy wall joins no leader, which ends link cycles.
    bool busy_ = false;
    // Whether the running update follows a leader (which waits for it) or was started by
    // this wall's own switch (which ends the suspension).
    bool following_ = false;
};

} // namespace Morv
