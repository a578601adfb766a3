#pragma once

#include "engine/core/KeyCode.h"

namespace Tamrik
{

class UiElement;

// The int codes of UiElement::OnUiEvent and DispatchEvent.
namespace UiEventCode
{
enum Value : int
{
    MouseDown = 0,
    MouseUp = 1,
    MouseClick = 2, // reserved; nothing dispatches it
    MouseMove = 3,
    MouseEnter = 4,
    MouseLeave = 5,
    KeyDown = 6,
    KeyUp = 7,
    Focus = 8,
    Activate = 9, // sent with no record (null args)
};

// Codes 0 to 5 carry mouse coordinates and are hit-tested.
inline bool IsMouse(int code)
{
    return code >= MouseDown && code <= MouseLeave;
}
} // namespace UiEventCode

// The argument record of every UI event, owned by the sender for the duration of the
// call. Which fields mean something depends on the code: mouse codes use x, y (in the
// receiving element's parent's coordinates), buttons (1 left, 2 middle, 4 right) and
// released; key codes use key and released; the focus code uses on and target.
struct UiEventArgs
{
    int x = 0;
    int y = 0;
    int buttons = 0;
    bool released = false;
    KeyCode key = 0;
    bool on = false;
    UiElement* target = nullptr;

    static UiEventArgs Mouse(int x, int y, int buttons, bool released)
    {
        UiEventArgs args;
        args.x = x;
        args.y = y;
        args.buttons = buttons;
        args.released = released;
        return args;
    }
    static UiEventArgs Key(KeyCode key, bool released)
    {
        UiEventArgs args;
        args.key = key;
        args.released = released;
        return args;
    }
    static UiEventArgs Focus(bool on, UiElement* target)
    {
        UiEventArgs args;
        args.on = on;
        args.target = target;
        return args;
    }
};

// Names of the events an element sends on its own event table. All but "OnUiActivate"
// carry (Pointer sender UiElement*, Pointer args UiEventArgs*); "OnUiActivate" carries one
// Bool. UI timers call their target with "OnUiTimerExpired" and one Int, the timer id.
namespace UiEventName
{
constexpr const char* MouseDown = "OnUiMouseDown";
constexpr const char* MouseUp = "OnUiMouseUp";
constexpr const char* MouseEnter = "OnUiMouseEnter";
constexpr const char* MouseLeave = "OnUiMouseLeave";
constexpr const char* KeyDown = "OnUiKeyDown";
constexpr const char* MouseClick = "OnUiMouseClick";
constexpr const char* Focus = "OnUiFocus";
constexpr const char* Activate = "OnUiActivate";
constexpr const char* TimerExpired = "OnUiTimerExpired";
// What a scene and a window hear of the events of the elements they hold.
constexpr const char* Event = "OnUiEvent";
} // namespace UiEventName

} // namespace Tamrik
