#pragma once

#include "engine/core/IInvocable.h"

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace Tamrik
{

// Named events with ordered listener lists; owns the lists, never the listeners.
class EventTable
{
public:
    EventTable() = default;
    EventTable(const EventTable&) = delete;
    EventTable& operator=(const EventTable&) = delete;

    void Subscribe(std::string_view name, IInvocable* listener);
    void Unsubscribe(std::string_view name, IInvocable* listener);
    // Makes the list of a name whose listeners come and go in play (an action's for its
    // run), with room for that many, so that their subscriptions allocate nothing.
    void Prepare(std::string_view name, size_t listeners);
    // The listeners of a name in subscription order; empty when it has none.
    std::vector<IInvocable*> FindListeners(const std::string& name) const;
    bool HasListeners(std::string_view name) const;

    // Sending looks the name up as it is given: an event sent every frame makes no string.
    void Send(std::string_view name);
    void SendWithArgs(std::string_view name, const ArgList& args);

private:
    // Removed listeners leave a null hole while a walk is running, so indices stay put;
    // listeners appended during a walk are reached by the walk itself.
    struct List
    {
        std::vector<IInvocable*> listeners;
        int walking = 0;
        bool holes = false;
    };

    using Lists = std::map<std::string, List, std::less<>>;
    void Deliver(std::string_view name, const ArgList* args);
    void Settle(Lists::iterator it);

    Lists lists_;
};

} // namespace Tamrik
