#pragma once

#include "engine/core/GameAction.h"

#include <vector>

namespace Tamrik
{
class TileCollider;
}

namespace Morv
{

// Steps a guard each frame: walking, the pause before a turn, ledge and wall probes, the
// lamp, the walk animation and the sight test.
class GuardAIAction : public Tamrik::GameAction
{
public:
    explicit GuardAIAction(const Tamrik::GSlotMapKey& guard);

    int Update(float dt) override;

    float GetAlertTimer() const { return alertTimer_; }
    float GetTurnTimer() const { return turnTimer_; }
    int GetPendingTurn() const { return pendingTurn_; }

private:
    float alertTimer_ = 0.0f;
    float turnTimer_ = 0.0f;
    int pendingTurn_ = 0; // 0 none; else the facing to take when the turn timer runs out
    std::vector<Tamrik::TileCollider*> seen_; // kept between frames for its room
};

} // namespace Morv
