#pragma once

#include "engine/core/GameAction.h"

namespace Morv
{

// Steers an alarm bot in straight legs of whole tiles, one axis at a time: toward the
// player while chasing, away from it while fleeing, until it is well outside the level.
class AlarmBotAIAction : public Tamrik::GameAction
{
    TAMRIK_DECLARE_BINDINGS(AlarmBotAIAction)

public:
    // How many tiles past the level's edge a fleeing bot may still be.
    static constexpr int kFleeMargin = 5;

    explicit AlarmBotAIAction(const Tamrik::GSlotMapKey& bot);

    int Update(float dt) override;

    Tamrik::GSlotMapKey GetPlayer() const { return player_; }
    int GetTargetX() const { return targetX_; }
    int GetTargetY() const { return targetY_; }
    bool IsLegPending() const { return legPending_; }

private:
    Tamrik::GSlotMapKey player_;
    int targetX_ = 0;
    int targetY_ = 0;
    bool legPending_ = true;
};

} // namespace Morv
