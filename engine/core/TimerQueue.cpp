/*
 * Keeps timers against a clock that Advance moves, and calls the expired ones from Update. Update
 * first drops inactive entries, then collects the due ids, then calls the targets, so a timer
 * added by a callback waits for a later Update.
 */
#include "engine/core/TimerQueue.h"

#include <algorithm>

namespace Tamrik
{

TimerQueue::TimerQueue(std::function<int()> nextId, std::string eventName)
    : nextId_(std::move(nextId)), eventName_(std::move(eventName))
{
}

int TimerQueue::Add(float delay, IInvocable* target)
{
    TimerEntry entry;
    entry.id = nextId_ ? nextId_() : 0;
    entry.fireTime = now_ + delay;
    entry.target = target;
    entries_.push_back(entry);
    return entry.id;
}

void TimerQueue::Cancel(int id)
{
    for (TimerEntry& e : entries_)
        if (e.id == id)
        {
            e.active = false;
            e.cancelled = true;
        }
}

void TimerQueue::CancelAll()
{
    // The firing loop tests cancelled, which stays unset here, so a timer already collected by a
    // running Update still gets its call.
    for (TimerEntry& e : entries_)
        e.active = false;
}

void TimerQueue::Update()
{
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [](const TimerEntry& e) { return !e.active; }),
                   entries_.end());

    std::vector<int> due;
    for (const TimerEntry& e : entries_)
        if (e.active && e.fireTime < now_)
            due.push_back(e.id);

    // Entries are found again by id each time: a callback may add timers and grow the vector.
    for (int id : due)
    {
        auto it = std::find_if(entries_.begin(), entries_.end(), [id](const TimerEntry& e) { return e.id == id; });
        if (it == entries_.end() || it->cancelled)
            continue;
        // Spent before the call, but counted by GetCount until the next Update erases it.
        it->active = false;
        IInvocable* target = it->target;
        if (!target)
            continue;
        ArgList args;
        args.push_back(Variant(id));
        target->Invoke(eventName_.c_str(), args);
    }
}

} // namespace Tamrik
