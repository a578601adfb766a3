#pragma once

#include "engine/core/KeyCode.h"

namespace Tamrik
{

// Which controls mean what in the menus and scenes: the arrows, the pads' d-pads and
// both sticks steer; Return, Z, X and pad A confirm; Escape and pad B go back; Escape
// and pad Start pause a level.
namespace MenuKeys
{

constexpr bool IsUp(KeyCode key)
{
    return key == kKeyUp || key == kKeyPadDpadUp || key == kKeyLeftStickUp || key == kKeyRightStickUp;
}

constexpr bool IsDown(KeyCode key)
{
    return key == kKeyDown || key == kKeyPadDpadDown || key == kKeyLeftStickDown || key == kKeyRightStickDown;
}

constexpr bool IsLeft(KeyCode key)
{
    return key == kKeyLeft || key == kKeyPadDpadLeft || key == kKeyLeftStickLeft || key == kKeyRightStickLeft;
}

constexpr bool IsRight(KeyCode key)
{
    return key == kKeyRight || key == kKeyPadDpadRight || key == kKeyLeftStickRight || key == kKeyRightStickRight;
}

constexpr bool IsConfirm(KeyCode key)
{
    return key == kKeyReturn || key == 'z' || key == 'x' || key == kKeyPadA;
}

constexpr bool IsBack(KeyCode key)
{
    return key == kKeyEscape || key == kKeyPadB;
}

constexpr bool IsPause(KeyCode key)
{
    return key == kKeyEscape || key == kKeyPadStart;
}

} // namespace MenuKeys
} // namespace Tamrik
