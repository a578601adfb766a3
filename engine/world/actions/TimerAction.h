#pragma once

#include "engine/core/GameAction.h"
#include "engine/world/WorldEvents.h"

#include <string>

namespace Tamrik
{

// Calls "OnTimerComplete" by name on its object once a delay has run out.
class TimerAction : public GameAction
{
public:
    TimerAction(float delay, const GSlotMapKey& owner);

    int Update(float dt) override;

    const std::string& GetEventName() const { return eventName_; }

private:
    float delay_;
    std::string eventName_ = Events::kOnTimerComplete;
};

} // namespace Tamrik
