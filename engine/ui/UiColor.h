#pragma once

namespace Tamrik
{

class SerializerBase;

// An optional element colour: components 0 to 1 and a flag telling whether it was ever
// given. The default colour is transparent black and unset.
struct UiColor
{
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 0.0f;
    bool unset = true;

    UiColor() = default;
    // A colour made from components is set.
    UiColor(float red, float green, float blue, float alpha)
        : r(red), g(green), b(blue), a(alpha), unset(false)
    {
    }

    bool IsSet() const { return !unset; }
};

// Equal when both are unset, or both are set with equal components.
bool operator==(const UiColor& left, const UiColor& right);
inline bool operator!=(const UiColor& left, const UiColor& right)
{
    return !(left == right);
}

// True when the colour equals the default one.
bool IsDefault(const UiColor& color);

// The four colours every element may carry.
enum class UiColorKind
{
    Color = 0,
    Hover = 1,
    Active = 2,
    Background = 3,
};

// Reads the colour record (children "r", "g", "b", "a", 0 to 255) under the child element
// `name`; a colour read this way is set. Answers whether the child was there. Readers only.
bool ReadUiColorField(SerializerBase* serializer, const char* name, UiColor& color);

} // namespace Tamrik
