/*
 * Holds one depth value and raises an event on the owner before and after SetValue stores it.
 */
#include "engine/world/base/ZDepth.h"

#include "engine/core/GameObject.h"
#include "engine/core/SerializerBase.h"
#include "engine/world/WorldEvents.h"

namespace Tamrik
{

ZDepth::~ZDepth() = default;

void ZDepth::Serialize(SerializerBase* serializer)
{
    SerializeField(serializer, "Value", Value);
}

IComponent* ZDepth::Clone() const
{
    return new ZDepth(*this);
}

void ZDepth::SetValue(float value)
{
    // Without an owner the value is still stored, only no events are raised.
    if (owner_)
    {
        owner_->Invoke(Events::kOnZDepthChanging);
    }
    Value = value;
    if (owner_)
    {
        owner_->Invoke(Events::kOnZDepthChanged);
    }
}

} // namespace Tamrik
