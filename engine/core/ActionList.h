#pragma once

#include <cstddef>
#include <vector>

namespace Tamrik
{

class GameAction;

// The actions of one brain, stepped front to back. Owns them. Adds and removes made while
// the list is being stepped take effect after the walk.
class ActionList
{
public:
    ActionList();
    // Ends and deletes every running action; deletes actions still waiting to start.
    ~ActionList();

    // Takes ownership. Starts it now, or after the walk when the list is updating.
    void Add(GameAction* action);
    // False when the action is not running in this list. Otherwise ends and deletes it now,
    // or after the walk when the list is updating.
    bool Remove(GameAction* action);
    void RemoveFront();
    void Clear();
    void Update(float dt);

    bool IsEmpty() const { return active_.empty(); }
    size_t GetCount() const { return active_.size(); }
    GameAction* GetFront() const { return active_.empty() ? nullptr : active_.front(); }
    const std::vector<GameAction*>& GetActions() const { return active_; }
    bool Contains(const GameAction* action) const;
    bool IsUpdating() const { return updating_; }

private:
    ActionList(const ActionList&) = delete;
    ActionList& operator=(const ActionList&) = delete;

    bool IsPendingRemove(const GameAction* action) const;
    void EndAndDelete(GameAction* action);

    // Vectors that keep their room: a brain's actions come and go in play without allocating.
    std::vector<GameAction*> active_;
    std::vector<GameAction*> pendingAdds_;
    std::vector<GameAction*> pendingRemoves_;
    bool updating_ = false;
};

} // namespace Tamrik
