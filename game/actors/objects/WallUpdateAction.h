#pragma once

#include "engine/core/GameAction.h"

namespace Tamrik
{
class EngineCore;
}

namespace Morv
{

// Steps a movable wall one tile per interval until "OnActionRemove" with its id arrives
// or the wall is gone.
class WallUpdateAction : public Tamrik::GameAction
{
    TAMRIK_DECLARE_BINDINGS(WallUpdateAction)

public:
    WallUpdateAction(const Tamrik::GSlotMapKey& wall, float interval, int requestId);
    ~WallUpdateAction() override;

    int Update(float dt) override;
    void OnStart() override;
    void OnEnd() override;

    void OnActionRemove(int id);

    int GetRequestId() const { return requestId_; }
    bool IsRemoved() const { return removed_; }

private:
    void Subscribe();
    void Unsubscribe();

    int requestId_;
    bool removed_ = false;
    float delay_;
    Tamrik::EngineCore* subscribedTo_ = nullptr;
};

} // namespace Morv
