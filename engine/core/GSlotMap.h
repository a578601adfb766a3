#pragma once

#include "engine/core/GSlotMapKey.h"

#include <cstddef>
#include <deque>
#include <iterator>
#include <vector>

namespace Tamrik
{

// Table of objects addressed by GSlotMapKey. Holds references only; the owner deletes the
// objects. T must offer GetId() answering the key stored in it by the caller of Insert.
template <typename T> class GSlotMap
{
public:
    class const_iterator
    {
    public:
        typedef std::forward_iterator_tag iterator_category;
        typedef T* value_type;
        typedef std::ptrdiff_t difference_type;
        typedef T* const* pointer;
        typedef T* reference;

        const_iterator(const std::vector<T*>* slots, size_t index) : slots_(slots), index_(index) { Skip(); }
        T* operator*() const { return (*slots_)[index_]; }
        const_iterator& operator++()
        {
            ++index_;
            Skip();
            return *this;
        }
        const_iterator operator++(int)
        {
            const_iterator before = *this;
            ++*this;
            return before;
        }
        bool operator==(const const_iterator& o) const { return index_ == o.index_; }
        bool operator!=(const const_iterator& o) const { return index_ != o.index_; }
        size_t GetIndex() const { return index_; }

    private:
        void Skip()
        {
            while (index_ < slots_->size() && (*slots_)[index_] == nullptr)
            {
                ++index_;
            }
        }
        const std::vector<T*>* slots_;
        size_t index_;
    };

    GSlotMap() { slots_.reserve(16); }

    // Puts the object in the first freed slot (oldest first), else in a new slot at the end.
    // A null object gets the key {0, 0} and changes nothing.
    GSlotMapKey Insert(T* object, unsigned id)
    {
        if (object == nullptr)
        {
            return GSlotMapKey(0, 0);
        }
        unsigned index;
        if (!free_.empty())
        {
            index = free_.front();
            free_.pop_front();
            slots_[index] = object;
        }
        else
        {
            index = static_cast<unsigned>(slots_.size());
            slots_.push_back(object);
        }
        return GSlotMapKey(id, index);
    }

    // Empties the slot when it still holds the object of that id; otherwise nothing.
    void Remove(const GSlotMapKey& key)
    {
        if (key.index >= slots_.size())
        {
            return;
        }
        T* object = slots_[key.index];
        if (object != nullptr && object->GetId().id == key.id)
        {
            slots_[key.index] = nullptr;
            free_.push_back(key.index);
        }
    }

    // The slot index of the live object the key names, or GetSlotCount() when it names none.
    size_t Find(const GSlotMapKey& key) const
    {
        if (key.id == GSlotMapKey::kNone || key.index >= slots_.size())
        {
            return slots_.size();
        }
        T* object = slots_[key.index];
        if (object == nullptr || object->GetId() != key)
        {
            return slots_.size();
        }
        return key.index;
    }

    // The object the key names, or null for a stale key.
    T* Get(const GSlotMapKey& key) const
    {
        size_t index = Find(key);
        return index < slots_.size() ? slots_[index] : nullptr;
    }

    void Clear()
    {
        slots_.clear();
        free_.clear();
    }

    // Slots by index, for walks that must tolerate insertions (count taken at the start).
    size_t GetSlotCount() const { return slots_.size(); }
    T* GetSlot(size_t index) const { return index < slots_.size() ? slots_[index] : nullptr; }
    size_t GetObjectCount() const { return slots_.size() - free_.size(); }

    // Visits the occupied slots in index order.
    const_iterator begin() const { return const_iterator(&slots_, 0); }
    const_iterator end() const { return const_iterator(&slots_, slots_.size()); }

private:
    std::vector<T*> slots_;
    std::deque<unsigned> free_;
};

} // namespace Tamrik
