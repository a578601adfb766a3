#pragma once

#include "engine/core/GameAction.h"

namespace Tamrik
{

// Calls one member function of an object in its first step, then ends. The object must
// outlive the action (it is a component of the brain's own object).
template <class T> class OneTimeCallbackAction : public GameAction
{
public:
    typedef void (T::*Callback)();

    OneTimeCallbackAction(T* object, Callback callback, const GSlotMapKey& owner = GSlotMapKey())
        : GameAction(owner), object_(object), callback_(callback)
    {
    }

    int Update(float) override
    {
        if (object_ && callback_)
        {
            (object_->*callback_)();
        }
        return kFinished;
    }

private:
    T* object_;
    Callback callback_;
};

} // namespace Tamrik
