/*
 * Delivers events by name to listeners in subscription order, and lets them subscribe, unsubscribe
 * or send again during a delivery. Each list counts the Deliver calls walking it; while that count
 * is above zero, Unsubscribe leaves a null hole instead of erasing, and Settle closes the holes
 * when the last walk ends. Listeners are raw pointers the table does not own, so they must
 * unsubscribe before they die.
 */
#include "engine/core/EventTable.h"

#include <algorithm>

namespace Tamrik
{

void EventTable::Subscribe(std::string_view name, IInvocable* listener)
{
    if (!listener)
        return;
    auto it = lists_.find(name);
    if (it == lists_.end())
        it = lists_.emplace(std::string(name), List()).first;
    List& list = it->second;
    // A repeated subscription is ignored, so an event calls the listener once and a single
    // Unsubscribe removes it.
    if (std::find(list.listeners.begin(), list.listeners.end(), listener) != list.listeners.end())
        return;
    list.listeners.push_back(listener);
}

void EventTable::Prepare(std::string_view name, size_t listeners)
{
    auto it = lists_.find(name);
    if (it == lists_.end())
        it = lists_.emplace(std::string(name), List()).first;
    it->second.listeners.reserve(listeners);
}

void EventTable::Unsubscribe(std::string_view name, IInvocable* listener)
{
    auto it = lists_.find(name);
    if (it == lists_.end())
        return;
    List& list = it->second;
    auto pos = std::find(list.listeners.begin(), list.listeners.end(), listener);
    // A search for null can match a hole left during a walk, so a null listener is refused even
    // when found.
    if (pos == list.listeners.end() || !listener)
        return;
    if (list.walking > 0)
    {
        *pos = nullptr;
        list.holes = true;
    }
    else
    {
        list.listeners.erase(pos);
    }
    Settle(it);
}

std::vector<IInvocable*> EventTable::FindListeners(const std::string& name) const
{
    std::vector<IInvocable*> out;
    auto it = lists_.find(name);
    if (it == lists_.end())
        return out;
    for (IInvocable* l : it->second.listeners)
        if (l)
            out.push_back(l);
    return out;
}

bool EventTable::HasListeners(std::string_view name) const
{
    auto it = lists_.find(name);
    if (it == lists_.end())
        return false;
    return std::any_of(it->second.listeners.begin(), it->second.listeners.end(),
                       [](const IInvocable* l) { return l != nullptr; });
}

void EventTable::Send(std::string_view name) { Deliver(name, nullptr); }

void EventTable::SendWithArgs(std::string_view name, const ArgList& args) { Deliver(name, &args); }

void EventTable::Deliver(std::string_view name, const ArgList* args)
{
    auto it = lists_.find(name);
    if (it == lists_.end())
        return;
    // Map nodes are stable, and the list is not erased while walking > 0.
    List& list = it->second;
    const char* const text = it->first.c_str(); // the key: a node that stays while walking
    ++list.walking;
    // The size is read again at each step, so a listener added during the walk also gets this
    // event; an index survives the vector reallocating.
    for (size_t i = 0; i < list.listeners.size(); ++i)
    {
        IInvocable* listener = list.listeners[i];
        if (!listener)
            continue;
        if (args)
            listener->Invoke(text, *args);
        else
            listener->Invoke(text);
    }
    --list.walking;
    Settle(it);
}

void EventTable::Settle(Lists::iterator it)
{
    List& list = it->second;
    // When a listener sends the same event again, walking reaches 2. The inner send ends at 1 and
    // returns here, because closing holes now would shift entries under the outer loop's index and
    // make it skip a listener.
    if (list.walking > 0)
        return;
    if (list.holes)
    {
        list.listeners.erase(std::remove(list.listeners.begin(), list.listeners.end(), nullptr),
                             list.listeners.end());
        list.holes = false;
    }
    // An emptied list stays, with its room: listeners that come and go in play (an
    // action's for its run) then subscribe without allocating.
}

} // namespace Tamrik
