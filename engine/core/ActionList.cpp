#include "engine/core/ActionList.h"

#include "engine/core/GameAction.h"

#include <algorithm>

namespace Tamrik
{

namespace
{
// Room for a brain's usual few actions, taken when the brain is made.
const size_t kRoom = 8;
} // namespace

ActionList::ActionList()
{
    active_.reserve(kRoom);
    pendingAdds_.reserve(kRoom);
    pendingRemoves_.reserve(kRoom);
}

ActionList::~ActionList()
{
    updating_ = false;
    while (!active_.empty())
    {
        GameAction* action = active_.front();
        active_.erase(active_.begin());
        action->OnEnd();
        delete action;
    }
    // Never started, so never ended either.
    for (GameAction* action : pendingAdds_)
    {
        delete action;
    }
    pendingAdds_.clear();
    pendingRemoves_.clear();
}

bool ActionList::Contains(const GameAction* action) const
{
    return std::find(active_.begin(), active_.end(), action) != active_.end();
}

bool ActionList::IsPendingRemove(const GameAction* action) const
{
    return std::find(pendingRemoves_.begin(), pendingRemoves_.end(), action) != pendingRemoves_.end();
}

void ActionList::Add(GameAction* action)
{
    // The list owns what it holds: taking the same action twice would delete it twice.
    if (action == nullptr || Contains(action) ||
        std::find(pendingAdds_.begin(), pendingAdds_.end(), action) != pendingAdds_.end())
    {
        return;
    }
    if (updating_)
    {
        pendingAdds_.push_back(action);
        return;
    }
    active_.push_back(action);
    action->OnStart();
}

void ActionList::EndAndDelete(GameAction* action)
{
    active_.erase(std::remove(active_.begin(), active_.end(), action), active_.end());
    // A deleted address may be reused by a later action; it must not stay marked.
    pendingRemoves_.erase(std::remove(pendingRemoves_.begin(), pendingRemoves_.end(), action),
                          pendingRemoves_.end());
    action->OnEnd();
    delete action;
}

bool ActionList::Remove(GameAction* action)
{
    if (action == nullptr || !Contains(action))
    {
        return false;
    }
    if (updating_)
    {
        if (!IsPendingRemove(action))
        {
            pendingRemoves_.push_back(action);
        }
        return true;
    }
    EndAndDelete(action);
    return true;
}

void ActionList::RemoveFront()
{
    if (!active_.empty())
    {
        Remove(active_.front());
    }
}

void ActionList::Clear()
{
    if (updating_)
    {
        for (GameAction* action : active_)
        {
            if (!IsPendingRemove(action))
            {
                pendingRemoves_.push_back(action);
            }
        }
        return;
    }
    // Ends may add new actions; those belong to the emptied list and stay.
    std::vector<GameAction*> ending;
    ending.swap(active_);
    for (GameAction* action : ending)
    {
        pendingRemoves_.erase(std::remove(pendingRemoves_.begin(), pendingRemoves_.end(), action),
                              pendingRemoves_.end());
        action->OnEnd();
        delete action;
    }
    if (active_.empty())
    {
        ending.clear();
        active_.swap(ending); // the room stays with the list
    }
}

void ActionList::Update(float dt)
{
    // An action stepping its own list again would walk it twice in one frame.
    if (updating_)
    {
        return;
    }
    for (GameAction* action : active_)
    {
        updating_ = true;
        // Removed earlier in this walk: it waits for deletion and is not stepped again.
        if (IsPendingRemove(action))
        {
            continue;
        }
        int status = action->Step(dt);
        if (status == GameAction::kFinished)
        {
            Remove(action);
        }
        else if (status == GameAction::kStopList)
        {
            break;
        }
    }
    updating_ = false;

    std::vector<GameAction*> adds;
    adds.swap(pendingAdds_);
    for (GameAction* action : adds)
    {
        Add(action);
    }
    // The room goes back for the next walk's adds, unless a start added more meanwhile.
    if (pendingAdds_.empty())
    {
        adds.clear();
        adds.swap(pendingAdds_);
    }
    // Taken one at a time: an end may remove (and so unmark) others.
    while (!pendingRemoves_.empty())
    {
        GameAction* action = pendingRemoves_.front();
        pendingRemoves_.erase(pendingRemoves_.begin());
        Remove(action);
    }
}

} // namespace Tamrik
