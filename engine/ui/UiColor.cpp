/*
 * Compares optional colours and reads one from a serializer; the unset flag counts as part of the
 * value, so a given transparent black differs from the default.
 */
#include "engine/ui/UiColor.h"

#include "engine/core/SerializerBase.h"

namespace Tamrik
{

bool operator==(const UiColor& left, const UiColor& right)
{
    if (left.unset || right.unset)
    {
        return left.unset == right.unset;
    }
    return left.r == right.r && left.g == right.g && left.b == right.b && left.a == right.a;
}

bool IsDefault(const UiColor& color)
{
    return color == UiColor();
}

bool ReadUiColorField(SerializerBase* serializer, const char* name, UiColor& color)
{
    if (serializer == nullptr || !serializer->IsReading() || !serializer->Enter(name))
    {
        return false;
    }
    // Built from components, so it is already set; color itself stays untouched when the child is
    // missing.
    UiColor read(0.0f, 0.0f, 0.0f, 0.0f);
    ReadUiColor(serializer, read.r, read.g, read.b, read.a);
    serializer->Leave();
    color = read;
    return true;
}

} // namespace Tamrik
