#include "engine/core/DeferredMessageQueue.h"

namespace Tamrik
{

void DeferredMessageQueue::Post(const GSlotMapKey& object, const char* message)
{
    if (message == nullptr)
    {
        return;
    }
    QueuedMessage entry;
    entry.object = object;
    entry.message = message;
    entry.frames = 2;
    (dispatching_ ? pending_ : active_).push_back(entry);
}

void DeferredMessageQueue::Dispatch(const Resolver& resolve)
{
    dispatching_ = true;
    // Messages delivered here may post more; those land in pending_, never in the walked list.
    std::vector<QueuedMessage> walking;
    walking.swap(active_);
    for (QueuedMessage& entry : walking)
    {
        IInvocable* target = resolve ? resolve(entry.object) : nullptr;
        if (!target)
            continue;
        if (entry.frames > 0)
        {
            --entry.frames;
            pending_.push_back(entry);
            continue;
        }
        target->Invoke(entry.message);
    }
    dispatching_ = false;
    active_.clear();
    active_.swap(pending_);
    // The walked list's room goes on as the next pending list.
    if (pending_.empty())
    {
        walking.clear();
        pending_.swap(walking);
    }
}

} // namespace Tamrik
