#pragma once

#include "engine/core/GameAction.h"
#include "engine/world/actions/ActionBounds.h"

namespace Tamrik
{

class EngineCore;

// Eases its object toward the lower corner of a tile of the first collision layer and
// holds back the actions behind it in the list while it runs. Announces arrival once
// ("OnSeekActionTileReached" with its id), then creeps on at a quarter of the rate until
// "OnActionRemove" with its id arrives or the object is gone. Without a loaded collision
// layer it ends at once.
class SeekToTileAction : public GameAction
{
    TAMRIK_DECLARE_BINDINGS(SeekToTileAction)

public:
    // The speed is kept for callers that pass one; the approach does not use it.
    SeekToTileAction(const ActionBounds* bounds, int tileX, int tileY, float speed, int id,
                     const GSlotMapKey& owner);
    ~SeekToTileAction() override;

    int Update(float dt) override;
    // Listens for "OnActionRemove" from construction to its end.
    void OnStart() override;
    void OnEnd() override;

    // Ends the seek whose id this is.
    void OnActionRemove(int id);

    int GetId() const { return id_; }
    float GetSpeed() const { return speed_; }
    bool HasReached() const { return reached_; }
    bool IsRemoveRequested() const { return remove_; }

private:
    void Subscribe();
    void Unsubscribe();

    ActionBounds bounds_;
    int tileX_;
    int tileY_;
    float speed_;
    int id_;
    bool remove_ = false;
    bool reached_ = false;
    bool firstUpdate_ = true;
    bool blocking_ = true;
    EngineCore* subscribedTo_ = nullptr;
};

} // namespace Tamrik
