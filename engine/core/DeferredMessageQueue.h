#pragma once

#include "engine/core/GSlotMapKey.h"
#include "engine/core/IInvocable.h"

#include <functional>
#include <vector>

namespace Tamrik
{

struct QueuedMessage
{
    GSlotMapKey object;
    const char* message = nullptr;
    int frames = 2;
};

// Delivers a by-name message to a game object at the third dispatch after posting.
class DeferredMessageQueue
{
public:
    // Resolves a handle to its live object, or null once the object is gone.
    typedef std::function<IInvocable*(const GSlotMapKey&)> Resolver;

    DeferredMessageQueue()
    {
        active_.reserve(8); // posting in play allocates nothing
        pending_.reserve(8);
    }

    // The message is a name that lasts as long as the program (an event's constant): it is
    // kept as given, so posting in play makes no copy.
    void Post(const GSlotMapKey& object, const char* message);
    void Dispatch(const Resolver& resolve);

    size_t GetCount() const { return active_.size() + pending_.size(); }

private:
    std::vector<QueuedMessage> active_;
    std::vector<QueuedMessage> pending_;
    bool dispatching_ = false;
};

} // namespace Tamrik
