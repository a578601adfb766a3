/*
 * Reads and copies the common fields alone; a serializer that is not reading is left untouched.
 */
#include "engine/ui/elements/UiHidden.h"

#include "engine/ui/elements/ElementSupport.h"

namespace Tamrik
{

void UiHidden::Serialize(SerializerBase* serializer)
{
    if (UiElementSupport::IsReader(serializer))
    {
        ReadCommonAttributes(serializer);
    }
}

UiElement* UiHidden::Clone() const
{
    UiHidden* clone = UiElementSupport::CreateElement<UiHidden>(kTypeName, false);
    CopyTo(clone);
    return clone;
}

} // namespace Tamrik
