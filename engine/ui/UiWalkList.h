#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

namespace Tamrik
{

// An ordered list of pointers that stays correct when entries are added or removed while
// a walk over it runs: removals during a walk leave null holes (closed when the last walk
// ends), appended entries are reached by the running walk.
template <class T> class UiWalkList
{
public:
    void Append(T* item) { items_.push_back(item); }
    void Reserve(size_t count) { items_.reserve(count); }

    // Takes every occurrence out; answers whether there was one.
    bool Remove(const T* item)
    {
        bool found = false;
        for (T*& slot : items_)
        {
            if (slot == item && item != nullptr)
            {
                slot = nullptr;
                found = true;
            }
        }
        if (found)
        {
            holes_ = true;
            Settle();
        }
        return found;
    }

    bool Contains(const T* item) const
    {
        return item != nullptr && std::find(items_.begin(), items_.end(), item) != items_.end();
    }

    // Live entries, in order (a copy without holes).
    std::vector<T*> Items() const
    {
        std::vector<T*> live;
        for (T* item : items_)
        {
            if (item != nullptr)
            {
                live.push_back(item);
            }
        }
        return live;
    }

    size_t Count() const
    {
        return static_cast<size_t>(
            std::count_if(items_.begin(), items_.end(), [](T* t) { return t != nullptr; }));
    }
    bool Empty() const { return Count() == 0; }

    // The last live entry, or null.
    // The first live entry, or null.
    T* Front() const
    {
        for (T* item : items_)
        {
            if (item != nullptr)
            {
                return item;
            }
        }
        return nullptr;
    }

    T* Back() const
    {
        for (auto it = items_.rbegin(); it != items_.rend(); ++it)
        {
            if (*it != nullptr)
            {
                return *it;
            }
        }
        return nullptr;
    }

    // Empties the list (holes while a walk runs).
    void Clear()
    {
        if (walking_ > 0)
        {
            std::fill(items_.begin(), items_.end(), nullptr);
            holes_ = true;
        }
        else
        {
            items_.clear();
        }
    }

    // Calls fn(T*) for each live entry in order; fn answering true stops the walk, and
    // ForEach then answers true.
    template <class F> bool ForEach(F fn)
    {
        Walk walk(*this);
        for (size_t i = 0; i < items_.size(); ++i)
        {
            T* item = items_[i];
            if (item != nullptr && fn(item))
            {
                return true;
            }
        }
        return false;
    }

    // Raw slots for walks written by hand inside a Walk guard; may hold nulls.
    size_t SlotCount() const { return items_.size(); }
    T* Slot(size_t index) const { return index < items_.size() ? items_[index] : nullptr; }

    // Keeps removals as holes for as long as it lives.
    class Walk
    {
    public:
        explicit Walk(UiWalkList& list) : list_(list) { ++list_.walking_; }
        ~Walk()
        {
            --list_.walking_;
            list_.Settle();
        }
        Walk(const Walk&) = delete;
        Walk& operator=(const Walk&) = delete;

    private:
        UiWalkList& list_;
    };

private:
    void Settle()
    {
        if (walking_ == 0 && holes_)
        {
            items_.erase(std::remove(items_.begin(), items_.end(), nullptr), items_.end());
            holes_ = false;
        }
    }

    std::vector<T*> items_;
    int walking_ = 0;
    bool holes_ = false;
};

} // namespace Tamrik
