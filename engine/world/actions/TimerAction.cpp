/*
 * Subtracts each step's time from the delay and, at zero or below, notifies the owner if it still
 * exists, ending either way.
 */
#include "engine/world/actions/TimerAction.h"

#include "engine/core/GameObject.h"
#include "engine/world/actions/ActionSupport.h"

namespace Tamrik
{

TimerAction::TimerAction(float delay, const GSlotMapKey& owner) : GameAction(owner), delay_(delay) {}

int TimerAction::Update(float dt)
{
    delay_ -= dt;
    if (delay_ > 0.0f)
    {
        return kContinue;
    }
    if (GameObject* object = FindActionObject(owner_))
    {
        object->Invoke(eventName_.c_str());
    }
    return kFinished;
}

} // namespace Tamrik
