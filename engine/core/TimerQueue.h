#pragma once

#include "engine/core/CoreEvents.h"
#include "engine/core/IInvocable.h"

#include <functional>
#include <string>
#include <vector>

namespace Tamrik
{

struct TimerEntry
{
    int id = 0;
    float fireTime = 0.0f;
    IInvocable* target = nullptr;
    bool active = true;
    bool cancelled = false;
};

// Calls a target back by name once its delay has passed; the owner advances the time.
class TimerQueue
{
public:
    // nextId hands out ids from the core's shared counter (first id 1).
    explicit TimerQueue(std::function<int()> nextId, std::string eventName = Events::kOnTimerExpired);

    int Add(float delay, IInvocable* target);
    // Stops one timer for good, even when it is already due in the running update.
    void Cancel(int id);
    void CancelAll();

    void Advance(float dt) { now_ += dt; }
    void Update();

    float GetNow() const { return now_; }
    const std::string& GetEventName() const { return eventName_; }
    size_t GetCount() const { return entries_.size(); }

private:
    std::function<int()> nextId_;
    std::string eventName_;
    float now_ = 0.0f;
    std::vector<TimerEntry> entries_;
};

} // namespace Tamrik
